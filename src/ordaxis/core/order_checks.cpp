#include "ordaxis/core/order_checks.h"

#include "ordaxis/core/ordaxis_app.h"
#include "ordaxis/drivers/market_rules.h"

#include "basic/langtext_rows.h"
#include "platform/messagebox.h"

#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>

namespace ordaxis {

namespace {

// Row n is the words of OrderCheck n; the lot rows follow, by market.
constexpr KtTextRow kWords[] = {
    {u"", u"", u""},
    {u"Please log in to trading first.", u"请先登录交易。", u"請先登入交易。"},
    {u"Please choose a commodity.", u"请选择商品。", u"請選擇商品。"},
    {u"Please enter a price.", u"请输入价格。", u"請輸入價格。"},
    {u"Please enter a price above 0.", u"请输入大于0的价格。", u"請輸入大於0的價格。"},
    {u"Out of range", u"张数必须在设定范围内", u"張數必須在設定範圍內"},
    {u"Please enter the quantity as a whole number above 0.", u"请输入大于0的整数数量。", u"請輸入大於0的整數數量。"},
    {u"This account does not trade this commodity.", u"此账户不能交易此商品。", u"此帳戶不能交易此商品。"},
    {u"Please choose buy or sell.", u"请选择买或卖。", u"請選擇買或賣。"},
    {u"Out of range", u"口数必须在设定范围内", u"口數必須在設定範圍內"},
};
constexpr int kFuturesLots = static_cast<int>(std::size(kWords)) - 1;

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

bool digit(char c)
{
    return c >= '0' && c <= '9';
}

// Digits only, at least one.
bool allDigits(std::string_view s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), digit);
}

// A whole part of digits, or of one to three digits then groups of ",ddd".
bool wholePart(std::string_view s, std::string& plain)
{
    if (s.find(',') == std::string_view::npos) {
        plain += s;
        return allDigits(s);
    }
    const std::size_t first = s.find(',');
    if (first == 0 || first > 3 || !allDigits(s.substr(0, first)))
        return false;
    plain += s.substr(0, first);
    for (std::size_t at = first; at < s.size(); at += 4) {
        if (s[at] != ',' || s.size() - at < 4 || !allDigits(s.substr(at + 1, 3)))
            return false;
        plain += s.substr(at + 1, 3);
    }
    return true;
}

// A plain decimal number taking the whole text: a minus, a whole part (grouped or not), a point
// and digits; either part may be missing but not both. `plain` gets it without its commas. Read
// alike in every locale.
bool readNumber(std::string_view text, double& value, std::string* plainOut = nullptr)
{
    std::string plain;
    std::string_view s = text;
    if (!s.empty() && s.front() == '-') {
        plain += s.front();
        s.remove_prefix(1);
    }
    const std::size_t point = s.find('.');
    const std::string_view whole = s.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : s.substr(point + 1);
    if (whole.empty() && fraction.empty())
        return false;
    if (!whole.empty() && !wholePart(whole, plain))
        return false;
    if (point != std::string_view::npos) {
        if (!fraction.empty() && !allDigits(fraction))
            return false;
        plain += '.';
        plain += fraction;
    }
    const char* const end = plain.data() + plain.size();
    const std::from_chars_result read = std::from_chars(plain.data(), end, value, std::chars_format::fixed);
    if (read.ec != std::errc() || read.ptr != end || !std::isfinite(value))
        return false;
    if (plainOut)
        *plainOut = std::move(plain);
    return true;
}

// A limit price as ReadLimitPrice reads it, and its text without blanks around and commas.
bool readLimitPrice(std::string_view text, double& value, std::string& plain)
{
    const std::string_view s = trimmed(text);
    const std::size_t slash = s.find('/');
    if (slash == std::string_view::npos)
        return readNumber(s, value, &plain);
    // "W N/D" or "N/D": the fraction after the last blank.
    const std::size_t blank = s.rfind(' ', slash);
    double whole = 0, numerator = 0, denominator = 0;
    std::string wholeText;
    if (blank != std::string_view::npos && !readNumber(trimmed(s.substr(0, blank)), whole, &wholeText))
        return false;
    const std::size_t from = blank == std::string_view::npos ? 0 : blank + 1;
    const std::string_view top = s.substr(from, slash - from), bottom = s.substr(slash + 1);
    if (!allDigits(top) || !allDigits(bottom) || !readNumber(top, numerator) || !readNumber(bottom, denominator) ||
        denominator <= 0)
        return false;
    value = whole + (std::signbit(whole) ? -numerator : numerator) / denominator;
    plain = (blank == std::string_view::npos ? std::string() : wholeText + ' ') + std::string(top) + '/' +
            std::string(bottom);
    return true;
}

} // namespace

bool IsPriceCode(std::string_view price)
{
    return price == "M0" || price == "D0" || price == "S0" || price == "T0";
}

bool ReadLimitPrice(std::string_view text, double& value)
{
    std::string plain;
    return readLimitPrice(text, value, plain);
}

std::string PlainPrice(std::string_view price)
{
    double value = 0;
    std::string plain;
    return readLimitPrice(price, value, plain) ? plain : std::string(price);
}

bool NetPriced(const OrderTicket& t)
{
    return t.legs == 1 || (t.combination != ' ' && t.combination != 0);
}

OrderCheck CheckPrice(const OrderTicket& t)
{
    // The after-hours fixed-price board trades at the price the exchange sets: the order
    // library sends no price of the order's for it.
    if (t.priceKind == PriceKind::Market || t.priceKind == PriceKind::MarketRange || IsPriceCode(t.price) ||
        t.board == Board::FixedPrice)
        return OrderCheck::Passed;
    double value = 0;
    const bool number = !std::isnan(t.priceValue) ? (value = t.priceValue, true) : ReadLimitPrice(t.price, value);
    if (NetPriced(t))
        return number ? OrderCheck::Passed : OrderCheck::NoPrice;
    return number && value > 0 ? OrderCheck::Passed : OrderCheck::PriceNotAboveZero;
}

OrderCheck CheckAccount(const OrderTicket& t)
{
    if (t.accountType == 0 || !IsDomesticExchange(t.exch))
        return OrderCheck::Passed;
    return AccountKindsFor(t.exch).find(t.accountType) == std::string_view::npos ? OrderCheck::AccountNotForMarket
                                                                                 : OrderCheck::Passed;
}

std::optional<LotMarket> LotMarketOf(Board board)
{
    switch (board) {
    case Board::Regular:
    case Board::Emerging:
    case Board::FixedPrice:
        return LotMarket::Stock;
    case Board::Futures:
        return LotMarket::Futures;
    case Board::Options:
        return LotMarket::Options;
    case Board::OddLot:
    case Board::Foreign:
        break;
    }
    return std::nullopt;
}

OrderCheck CheckOrder(const OrderTicket& t, bool lotRange)
{
    if (const OrderCheck account = CheckAccount(t); account != OrderCheck::Passed)
        return account;
    if (t.side != Side::Buy && t.side != Side::Sell)
        return OrderCheck::NoSide;
    if (t.lots < 1)
        return OrderCheck::LotsNotANumber;
    // A closing futures or options order is held to what is open, not to the range.
    const std::optional<LotMarket> market = LotMarketOf(t.board);
    const bool closing = market && *market != LotMarket::Stock && t.openClose == OpenClose::Close;
    if (lotRange && market && !closing)
        if (const OrderCheck lots = CheckLots(t.lots, PresetLotRange(*market)); lots != OrderCheck::Passed)
            return lots;
    return CheckPrice(t);
}

OrderCheck CheckTicket(const OrderTicket& t, bool loggedIn)
{
    if (!loggedIn)
        return OrderCheck::NotLoggedIn;
    if (trimmed(t.symbol).empty())
        return OrderCheck::NoCommodity;
    return CheckOrder(t);
}

bool ReadLots(std::u16string_view text, std::int64_t& lots)
{
    while (!text.empty() && (text.front() == u' ' || text.front() == u'\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == u' ' || text.back() == u'\t'))
        text.remove_suffix(1);
    if (text.empty())
        return false;
    std::int64_t value = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9')
            return false;
        const int digit = c - u'0';
        value = value > (std::numeric_limits<std::int64_t>::max() - digit) / 10 ? std::numeric_limits<std::int64_t>::max()
                                                                               : value * 10 + digit;
    }
    lots = value;
    return true;
}

OrderCheck CheckLotsText(std::u16string_view text, LotRange range)
{
    // An empty field is no lots, which the range refuses with its bounds; a text is a number or
    // none at all.
    std::int64_t lots = 0;
    if (!ReadLots(text, lots) && text.find_first_not_of(u" \t") != std::u16string_view::npos)
        return OrderCheck::LotsNotANumber;
    return CheckLots(lots, range);
}

std::u16string OrderCheckText(OrderCheck check, LotMarket market, LotRange range)
{
    KtLangText texts;
    KtFillTexts(texts, kWords);
    const int row = check == OrderCheck::LotsOutOfRange && market != LotMarket::Stock ? kFuturesLots
                                                                                       : static_cast<int>(check);
    const char16_t* words = texts.GetText(row);
    std::u16string out = words ? words : u"";
    if (check == OrderCheck::LotsOutOfRange)
        out += QStringLiteral("%1~%2").arg(range.low).arg(range.high).toStdU16String();
    return out;
}

void ShowOrderCheck(QWidget* parent, OrderCheck check, LotMarket market, LotRange range)
{
    if (check == OrderCheck::Passed)
        return;
    COrdaxisApp& module = COrdaxisApp::instance();
    module.sendMessageFlag = 1;
    platform::messageBox(parent, OrderCheckText(check, market, range), module.Text(COrdaxisApp::kMessageCaption),
                         platform::MB_OK);
}

} // namespace ordaxis
