#include "ordaxis/core/order_checks.h"

#include "ordaxis/core/ordaxis_app.h"
#include "ordaxis/drivers/market_rules.h"

#include "basic/langtext_rows.h"
#include "platform/messagebox.h"

#include <QString>

#include <cmath>
#include <cstdlib>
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
    {u"Out of range", u"口数必须在设定范围内", u"口數必須在設定範圍內"},
};
constexpr int kFuturesLots = 8;

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// A decimal number taking the whole text.
bool readNumber(std::string_view text, double& value)
{
    if (text.empty())
        return false;
    const std::string s(text);
    char* end = nullptr;
    value = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(value);
}

} // namespace

bool IsPriceCode(std::string_view price)
{
    return price == "M0" || price == "D0" || price == "S0" || price == "T0";
}

bool ReadLimitPrice(std::string_view text, double& value)
{
    std::string plain;
    for (char c : trimmed(text))
        if (c != ',')
            plain += c;
    const std::string_view s = plain;
    const std::size_t slash = s.find('/');
    if (slash == std::string_view::npos)
        return readNumber(s, value);
    // "W N/D" or "N/D": the fraction after the last blank.
    const std::size_t blank = s.rfind(' ', slash);
    double whole = 0, numerator = 0, denominator = 0;
    if (blank != std::string_view::npos && !readNumber(trimmed(s.substr(0, blank)), whole))
        return false;
    const std::size_t from = blank == std::string_view::npos ? 0 : blank + 1;
    if (!readNumber(s.substr(from, slash - from), numerator) || !readNumber(s.substr(slash + 1), denominator) ||
        denominator <= 0 || numerator < 0)
        return false;
    value = whole + (std::signbit(whole) ? -numerator : numerator) / denominator;
    return true;
}

bool NetPriced(const OrderTicket& t)
{
    return t.legs == 1 || (t.combination != ' ' && t.combination != 0);
}

OrderCheck CheckPrice(const OrderTicket& t)
{
    if (t.priceKind == PriceKind::Market || t.priceKind == PriceKind::MarketRange || IsPriceCode(t.price))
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

OrderCheck CheckTicket(const OrderTicket& t, bool loggedIn)
{
    if (!loggedIn)
        return OrderCheck::NotLoggedIn;
    if (trimmed(t.symbol).empty())
        return OrderCheck::NoCommodity;
    if (const OrderCheck account = CheckAccount(t); account != OrderCheck::Passed)
        return account;
    if (t.lots < 1)
        return OrderCheck::LotsNotANumber;
    return CheckPrice(t);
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
