/*
 * Turns the bytes of a command file into text and one command of it into the fields of an
 * AutoOrder. A caller reads the text, cuts off one command, parses it with ParseAutoCommand and
 * then asks MissingAutoField whether enough is known to send. Each item passes a check of key and
 * value before it touches the order. The order and its set of given keys carry over from command
 * to command, so a later command need only name what changes.
 */
#include "ordaxis/core/auto_order.h"

#include "ordaxis/core/order_checks.h"
#include "platform/codepage.h"

#include <QString>

#include <algorithm>
#include <array>
#include <utility>

namespace ordaxis {

namespace {

// Keys taken with any value.
constexpr std::array<std::string_view, 10> kAnyValue = {"BranchNo", "Account", "Symbol",  "Price",   "lType",
                                                         "mExch",    "sExch",   "Qty",     "Symbol2", "BuySell2"};
// Keys taken with the listed values only.
struct KeyValues {
    std::string_view key;
    std::initializer_list<std::string_view> values;
};
// Values are compared whole, so "BuySell@Buy" is refused although only the first character would
// be stored. An empty value matches none of these lists, so "Tran@" is refused too.
const KeyValues kListed[] = {
    {"Tran", {"C", "F", "D", "T", "O"}},
    {"oType", {"0", "1", "2", "3", "4", "7", "9"}},
    {"BuySell", {"B", "S"}},
    {"Fordt", {"ROD", "IOC", "FOK"}},
    {"Prcml", {"MKT", "LMT"}},
    {"DayTrade", {"Y", "N"}},
    {"MTType", {" ", "1", "2", "3", "4", "5", "Z"}},
    {"FTimes", {"1", "0"}},
};

// An exchange number read whole: digits of a 16-bit number, never the digits a text begins with.
bool exchange(std::string_view value)
{
    std::int64_t n = 0;
    return ReadLots(value, n) && std::in_range<std::uint16_t>(n);
}

bool accepted(std::string_view key, std::string_view value)
{
    // The exchange keys must pass this before the any-value list lets them through; that is what
    // makes the 16-bit casts in setField lossless. "65535" passes and "65536" is refused.
    if ((key == "mExch" || key == "sExch") && !exchange(value))
        return false;
    if (std::find(kAnyValue.begin(), kAnyValue.end(), key) != kAnyValue.end())
        return true;
    for (const KeyValues& k : kListed)
        if (k.key == key)
            return std::find(k.values.begin(), k.values.end(), value) != k.values.end();
    return false;
}

std::int64_t decimal(std::string_view value)
{
    // A text that ReadLots does not accept counts as 0.
    std::int64_t n = 0;
    return ReadLots(value, n) ? n : 0;
}


void setField(AutoOrder& o, std::string_view key, std::string_view value)
{
    // Single-character fields keep the first character of the value. An empty lType or BuySell2
    // sets the field to 0 and still counts as given.
    const char first = value.empty() ? '\0' : value.front();
    const auto text = [&](std::string& field) {
        if (!value.empty())
            field = value;
    };
    // An empty text sets nothing, so it does not count as given; but an empty price is no price.
    if (value.empty() && (key == "BranchNo" || key == "Account" || key == "Symbol" || key == "Fordt" ||
                          key == "Prcml" || key == "Symbol2"))
        return;
    if (key == "BranchNo") text(o.BranchNo);
    else if (key == "Account") text(o.Account);
    else if (key == "Symbol") text(o.Symbol);
    else if (key == "Price") o.Price = value;
    else if (key == "Fordt") text(o.Fordt);
    else if (key == "Prcml") text(o.Prcml);
    else if (key == "Symbol2") text(o.Symbol2);
    else if (key == "lType") o.lType = first;
    else if (key == "Tran") o.Tran = first;
    else if (key == "oType") o.oType = first;
    else if (key == "BuySell") o.BuySell = first;
    else if (key == "DayTrade") o.DayTrade = first;
    else if (key == "BuySell2") o.BuySell2 = first;
    else if (key == "MTType") o.MTType = first;
    else if (key == "mExch") o.mExch = static_cast<std::uint16_t>(decimal(value));
    else if (key == "sExch") o.sExch = static_cast<std::uint16_t>(decimal(value));
    else if (key == "Qty") o.Qty = decimal(value);
    else if (key == "FTimes") o.FTimes = static_cast<std::uint16_t>(decimal(value));
    o.given.insert(std::string(key));
}

} // namespace

std::string ReadCommandText(std::string_view bytes)
{
    std::string text;
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        text = platform::toNarrow(QString::fromUtf8(bytes.data() + 3, static_cast<qsizetype>(bytes.size() - 3)).toStdU16String());
    } else if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFF\xFE") {
        // Two bytes make one character, low byte first: 42 00 becomes "B". An odd last byte is
        // dropped by the division.
        std::u16string wide((bytes.size() - 2) / 2, u'\0');
        for (std::size_t i = 0; i < wide.size(); ++i)
            wide[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 + 2 * i]) |
                                            (static_cast<unsigned char>(bytes[3 + 2 * i]) << 8));
        text = platform::toNarrow(wide);
    } else {
        text = bytes;
    }
    // Line breaks go too, so a command may be spread over several lines of the file.
    std::erase_if(text, [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b < 32 || b == 255;
    });
    return text;
}

bool ParseAutoCommand(std::string_view command, AutoOrder& order, std::string& badItem)
{
    std::size_t at = 0;
    while (at < command.size()) {
        // The key runs to the next "@" (a piece without one joins the following key), the value
        // to the next ";".
        const std::size_t sign = command.find('@', at);
        // With "Tran@O;Qty@2" the first round finds "@" at 4 and ";" at 6, reads Tran and O, and
        // goes on at 7; the second reads Qty and 2 and ends the loop. A last piece without "@" is
        // a key with an empty value. In "x;Tran@O" the key is "x;Tran", which is refused.
        std::string_view key, value;
        if (sign == std::string_view::npos) {
            key = command.substr(at);
            at = command.size();
        } else {
            key = command.substr(at, sign - at);
            const std::size_t end = command.find(';', sign + 1);
            value = command.substr(sign + 1, end == std::string_view::npos ? std::string_view::npos : end - sign - 1);
            at = end == std::string_view::npos ? command.size() : end + 1;
        }
        if (!accepted(key, value)) {
            badItem = std::string(key) + "@" + std::string(value);
            return false;
        }
        setField(order, key, value);
    }
    order.OrderInfo = "A";
    return true;
}

std::string MissingAutoField(const AutoOrder& order)
{
    // The order of the names decides which missing field is reported first. The test is whether a
    // key was given, not what its value is, so a quantity of 0 or an empty price is not missing
    // here.
    static const char* const kCommon[] = {"BranchNo", "Account", "lType", "Tran", "mExch", "sExch",
                                          "Symbol",   "oType",   "BuySell", "Price", "Qty"};
    static const char* const kFutures[] = {"Fordt", "Prcml", "DayTrade"};
    for (const char* key : kCommon)
        if (!order.given.count(key))
            return key;
    if (order.Tran == 'O' || order.Tran == 'T')
        for (const char* key : kFutures)
            if (!order.given.count(key))
                return key;
    return {};
}

} // namespace ordaxis
