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
    {u"The price has more digits than an order can carry.", u"价格位数过多，无法下单。", u"價格位數過多，無法下單。"},
    {u"Please enter a stop price above 0.", u"请输入大于0的触发价。", u"請輸入大於0的觸發價。"},
    {u"An odd-lot order takes at most %d shares.", u"零股交易不得超过%d股！", u"零股交易不得超過%d股！"},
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

// Zeros before the first digit of a whole part, which keeps one digit: "0005" is "5", "000" "0".
void dropLeadingZeros(std::string& plain, std::size_t from)
{
    const std::size_t first = plain.find_first_not_of('0', from);
    const std::size_t keep = first == std::string::npos ? plain.size() - 1 : first;
    if (keep > from)
        plain.erase(from, keep - from);
}

// A plain decimal number taking the whole text: a minus, a whole part (grouped or not), a point
// and digits; either part may be missing but not both. `plain` gets it without its commas and
// without zeros before its whole part's first digit. Read alike in every locale.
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
    if (!whole.empty()) {
        const std::size_t from = plain.size();
        if (!wholePart(whole, plain))
            return false;
        dropLeadingZeros(plain, from);
    }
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
    if (IsSpreadContract(t.exch, t.subExch))
        return true;
    const std::string_view leg2 = trimmed(t.symbol2);   // "--": a record's none
    return t.board == Board::Options && t.legs == 1 && t.combination != ' ' && t.combination != 0 && !leg2.empty() &&
           leg2 != "--";
}

namespace {

// Whether a limit or stop price text is a price the order may carry: a number (any for a net
// price, else above 0) whose plain text fits the order library's field. Refused, with the check
// that names the kind of price.
OrderCheck checkPriceText(std::string_view text, bool netPriced, std::size_t characters, OrderCheck noNumber,
                          OrderCheck notAboveZero)
{
    double value = 0;
    std::string plain;
    if (!readLimitPrice(text, value, plain))
        return noNumber;
    if (!netPriced && !(value > 0))
        return notAboveZero;
    return plain.size() > characters ? OrderCheck::PriceTooLong : OrderCheck::Passed;
}

OrderCheck checkLimitPrice(const OrderTicket& t, bool net)
{
    // The after-hours fixed-price board trades at the price the exchange sets: the order
    // library sends no price of the order's for it.
    if (t.priceKind == PriceKind::Market || t.priceKind == PriceKind::MarketRange || IsPriceCode(t.price) ||
        t.board == Board::FixedPrice)
        return OrderCheck::Passed;
    if (!std::isnan(t.priceValue))
        return net || t.priceValue > 0 ? OrderCheck::Passed : OrderCheck::PriceNotAboveZero;
    return checkPriceText(t.price, net, kPriceCharacters, net ? OrderCheck::NoPrice : OrderCheck::PriceNotAboveZero,
                          OrderCheck::PriceNotAboveZero);
}

// A stop price goes on the wire as written: when there is one, a number as a limit price is.
OrderCheck checkStopPrice(const OrderTicket& t, bool net)
{
    const std::string_view stop = trimmed(t.stopPrice);
    if (stop.empty() || stop == "--")
        return OrderCheck::Passed;
    return checkPriceText(stop, net, kStopPriceCharacters, OrderCheck::StopPriceNotAboveZero,
                          OrderCheck::StopPriceNotAboveZero);
}

} // namespace

OrderCheck CheckPrice(const OrderTicket& t)
{
    const bool net = NetPriced(t);
    if (const OrderCheck limit = checkLimitPrice(t, net); limit != OrderCheck::Passed)
        return limit;
    return checkStopPrice(t, net);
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

OrderCheck CheckOrder(const OrderTicket& t, const OrderBounds& bounds)
{
    if (const OrderCheck account = CheckAccount(t); account != OrderCheck::Passed)
        return account;
    if (t.side != Side::Buy && t.side != Side::Sell)
        return OrderCheck::NoSide;
    if (t.lots < 1)
        return OrderCheck::LotsNotANumber;
    const std::optional<LotMarket> market = LotMarketOf(t.board);
    if (market && bounds.counted) {
        // A closing futures or options order may close all that is open, beyond the range too;
        // with nothing open it is held to the range as an opening one.
        LotRange range = PresetLotRange(*market);
        if (*market != LotMarket::Stock && t.openClose == OpenClose::Close && bounds.open > range.high)
            range.high = static_cast<std::int32_t>(std::min<std::int64_t>(bounds.open, kMaxOrderQuantity));
        if (const OrderCheck lots = CheckLots(t.lots, range); lots != OrderCheck::Passed)
            return lots;
    }
    if (t.board == Board::OddLot && bounds.oddShares > 0 && t.lots > bounds.oddShares)
        return OrderCheck::OddSharesOutOfRange;
    // Whatever no range holds is held to what the send record's quantity field holds.
    if (!FitsOrderRecord(t))
        return OrderCheck::LotsOutOfRange;
    return CheckPrice(t);
}

OrderCheck CheckTicket(const OrderTicket& t, bool loggedIn, const OrderBounds& bounds)
{
    if (!loggedIn)
        return OrderCheck::NotLoggedIn;
    if (trimmed(t.symbol).empty())
        return OrderCheck::NoCommodity;
    return CheckOrder(t, bounds);
}

namespace {

template <class Char>
bool readLots(std::basic_string_view<Char> text, std::int64_t& lots)
{
    while (!text.empty() && (text.front() == Char(' ') || text.front() == Char('\t')))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == Char(' ') || text.back() == Char('\t')))
        text.remove_suffix(1);
    if (text.empty())
        return false;
    std::int64_t value = 0;
    for (Char c : text) {
        if (c < Char('0') || c > Char('9'))
            return false;
        const int digit = static_cast<int>(c - Char('0'));
        value = value > (std::numeric_limits<std::int64_t>::max() - digit) / 10 ? std::numeric_limits<std::int64_t>::max()
                                                                               : value * 10 + digit;
    }
    lots = value;
    return true;
}

} // namespace

bool ReadLots(std::u16string_view text, std::int64_t& lots)
{
    return readLots(text, lots);
}

bool ReadLots(std::string_view text, std::int64_t& lots)
{
    return readLots(text, lots);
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
    if (check == OrderCheck::OddSharesOutOfRange)
        return QString::fromStdU16String(out)
            .replace(QStringLiteral("%d"), QString::number(range.high))
            .toStdU16String();
    if (check == OrderCheck::LotsOutOfRange)
        out += QStringLiteral("%1~%2").arg(range.low).arg(range.high).toStdU16String();
    return out;
}

void ShowOrderWords(QWidget* parent, const std::u16string& words)
{
    if (words.empty())
        return;
    COrdaxisApp& module = COrdaxisApp::instance();
    module.sendMessageFlag = 1;
    platform::messageBox(parent, words, module.Text(COrdaxisApp::kMessageCaption), platform::MB_OK);
}

void ShowOrderCheck(QWidget* parent, OrderCheck check, LotMarket market, LotRange range)
{
    ShowOrderWords(parent, OrderCheckText(check, market, range));
}

} // namespace ordaxis
