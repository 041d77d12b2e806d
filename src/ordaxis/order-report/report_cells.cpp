/*
 * Turns an order report into the texts and flags of its list cells, and decides whether it passes
 * the list's filters. Cell picks the formatter by column type; on a second-leg row it takes the
 * second symbol, side, quantity and price. The formatters keep nothing between calls: words come
 * from the caller's text table, figures from the report. Only the unfilled filter and the cancel
 * need the control.
 */
#include "ordaxis/order-report/report_cells.h"

#include "basic/controls/draw_helpers.h"
#include "basic/controls/kt_headerctrl.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/service_helpers.h"
#include "ordaxis/core/text_helpers.h"
#include "ordaxis/drivers/market_rules.h"
#include "ordaxis/order-report/report_texts.h"

#include "platform/codepage.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace ordaxis::reportcell {

namespace {

QString text(KtLangText& texts, int n)
{
    // A null text becomes an empty string, so callers can join or show the result unchecked.
    const char16_t* t = texts.GetText(n);
    return t ? QString::fromUtf16(t) : QString();
}

} // namespace

QString ShownText(std::string_view narrow)
{
    // The cast matters where char is signed: a byte of 0x80 or more would be negative there and
    // pass for ASCII.
    if (std::all_of(narrow.begin(), narrow.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return QString::fromLatin1(narrow.data(), static_cast<qsizetype>(narrow.size()));
    // A view need not end in a zero, so toWide gets the C string of a copy.
    return QString::fromStdU16String(platform::toWide(std::string(narrow).c_str()));
}

// Quantities and dates are written straight into one buffer: a reload formats them for every
// row of a list of 10,000.
QString Quantity(std::int32_t value)
{
    if (value == 0)
        return QStringLiteral("--");
    char digits[16];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    // The sign is kept out of the grouping; counted as a digit, it would turn -100 into "-,100".
    // For -1234567 the count is 7, and commas go in where 6 and 3 digits remain: "-1,234,567".
    const char* first = digits + (value < 0 ? 1 : 0);
    const int count = static_cast<int>(end - first);
    char out[24];
    int n = 0;
    if (value < 0)
        out[n++] = '-';
    for (int i = 0; i < count; ++i) {
        if (i > 0 && (count - i) % 3 == 0)
            out[n++] = ',';
        out[n++] = first[i];
    }
    return QString::fromLatin1(out, n);
}

QString Date(std::uint32_t date)
{
    char digits[16];
    // The zero padding keeps the slashes in place for short values: 20240315 gives "2024/03/15"
    // and 0 gives "0000/00/00". A ten-digit value keeps its extra digits at the end, and both
    // buffers have room for it.
    const int count = std::snprintf(digits, sizeof digits, "%.8u", date);
    char out[20];
    int n = 0;
    for (int i = 0; i < count; ++i) {
        if (i == 4 || i == 6)
            out[n++] = '/';
        out[n++] = digits[i];
    }
    return QString::fromLatin1(out, n);
}

QString GroupedIfNumber(const QString& t)
{
    // Words and "--" pass through here unchanged, and so does a negative number, because its first
    // character is the sign.
    if (t.isEmpty() || !t.front().isDigit())
        return t;
    return QString::fromStdU16String(AddThousandSep(t.toStdU16String()));
}

QString Price(KtLangText& texts, const tagORDERREPORT& r)
{
    using namespace reporttext;
    // The codes must match whole; any other text is shown as the price itself. "S0" has two
    // readings: the block price word when the exchange is not a futures one and Prcml is "LMT",
    // otherwise the market word.
    const std::string_view price = r.tprice.view();
    QString t;
    if (price == "M0")
        t = text(texts, kLimitUp);
    else if (price == "D0")
        t = text(texts, kLimitDown);
    else if (price == "S0")
        t = !IsFuturesExchange(static_cast<std::uint16_t>(r.mExch)) && r.Prcml.view() == "LMT" ? text(texts, kBlockPrice) : text(texts, kMarket);
    else if (price == "T0")
        t = text(texts, kRange);
    else
        t = ShownText(price);
    if (r.Prcml.view() == "MTL")
        t = text(texts, kRange);
    return GroupedIfNumber(t);
}

QString FillPrice(const tagORDERREPORT& r, int decimals)
{
    if (r.TranType != 'T' || r.ftimes.view() == "00")
        return GroupedIfNumber(ShownText(r.aprice.view()));
    // This test must come before the conversion: strtod reads "--" as 0, and the difference would
    // then look like a real price.
    if (r.price2.view() == "--" || r.aprice.view() == "--")
        return QStringLiteral("--");
    const double leg = std::strtod(std::string(r.price2.view()).c_str(), nullptr);
    const double average = std::strtod(std::string(r.aprice.view()).c_str(), nullptr);
    char buffer[64];
    // With price2 "105.5", aprice "100" and 2 decimals this gives "5.50"; with the two prices
    // exchanged it gives "-5.50".
    std::snprintf(buffer, sizeof buffer, "%.*lf", decimals, leg - average);
    return GroupedIfNumber(QString::fromLatin1(buffer));
}

QString SideText(KtLangText& texts, const SideWords& w, char tranType, char buySell, char oType, char dayTrade)
{
    // -1 stands for no word, and the join below skips it. TranType 'D', oType '3' and side 'S'
    // give the odd, margin and sell words; TranType 'T', oType '1' and side 'B' have no prefix and
    // give close position and buy.
    int prefix = -1, middle = -1;
    const bool stockTrade = tranType == 'C' || tranType == 'D' || tranType == 'F';
    switch (tranType) {
    case 'C': prefix = w.general; break;
    case 'D': prefix = w.odd; break;
    case 'F': prefix = w.block; break;
    default: break;
    }
    // The same oType digit means different things by trade: '0' is cash for a stock trade, but
    // otherwise a new position or a day trade, depending on dayTrade. Outside stock trades '2' is
    // a day trade whatever dayTrade says.
    if (stockTrade) {
        switch (oType) {
        case '0': middle = w.cash; break;
        case '1': case '3': middle = w.margin; break;
        case '2': case '4': middle = w.shortSale; break;
        case '7': middle = w.flush; break;
        default: break;
        }
    } else if (oType == '0' && dayTrade == 'N') {
        middle = w.newPosition;
    } else if ((oType == '0' && dayTrade == 'Y') || oType == '2') {
        middle = w.dayTrade;
    } else if (oType == '1') {
        middle = w.closePosition;
    } else if (oType == '9') {
        middle = w.automatic;
    }
    const int suffix = buySell == 'B' ? w.buy : buySell == 'S' ? w.sell : -1;
    // Joined as Chinese reads them ("普通現買"); English words keep a blank between them.
    QString t;
    for (int n : {prefix, middle, suffix})
        if (n >= 0)
            t = JoinWords(t, text(texts, n));
    return t;
}

QString SideText(KtLangText& texts, char tranType, char buySell, char oType, char dayTrade)
{
    using namespace reporttext;
    // The values are matched to the SideWords fields by order alone and are all plain ints, so a
    // change of order on one side would swap words without a compile error.
    static constexpr SideWords kReportWords{kGeneral, kOdd, kBlock, kCash, kMargin, kShort, kFlush,
                                            kNewPosition, kDayTrade, kClosePosition, kAutomatic, kBuy, kSell};
    return SideText(texts, kReportWords, tranType, buySell, oType, dayTrade);
}

QString Combination(KtLangText& texts, char mttype)
{
    // A kind's place here is its text's distance from kCombinationFirst: '3' takes the fourth
    // text, 'Z' the seventh. A new kind needs its text at the matching number and a higher loop
    // bound.
    static constexpr char kKinds[] = {' ', '1', '2', '3', '4', '5', 'Z'};
    for (int i = 0; i < 7; ++i)
        if (kKinds[i] == mttype)
            return text(texts, reporttext::kCombinationFirst + i);
    return {};
}

CellContent Cell(KtLangText& texts, int type, const tagORDERREPORT& r, bool secondLeg, bool changeable,
                 const QString& name, int decimals, const QString& changeText, const WideText& wide)
{
    CellContent c;
    switch (type) {
    case kCheck:
        // OnCancelChecked looks for this flag as well as the checked one, so a row without it is
        // left out of that cancel.
        c.flags = changeable ? basic::cellflag::CheckBox : 0;
        break;
    case kChange:
        if (changeable) {
            c.flags = basic::cellflag::Button;
            c.text = changeText;
        }
        break;
    case kStatus:
        if (!secondLeg) {
            c.flags = basic::cellflag::Button;
            c.text = ShownWords(r.statustext.view());
        }
        break;
    case kSymbol: c.text = JoinWords(wide(secondLeg ? r.symbol2.view() : r.Symbol.view()), name); break;
    case kCombination: c.text = Combination(texts, r.mttype); break;
    case kSheet: c.text = wide(r.OrderSheet.view()); break;
    case kSide: c.text = SideText(texts, r.TranType, secondLeg ? r.buysell2 : r.BuySell, r.oType, r.DayTrade); break;
    case kFordt: c.text = wide(r.Fordt.view()); break;
    case kPrice: c.text = Price(texts, r); break;
    // The quantity ordered, filled or not (what remains is the ordered less the deleted and
    // the filled).
    case kLots: c.text = Quantity(secondLeg ? r.tqty2 : r.tqty); break;
    case kCancelled: c.text = Quantity(r.cqty); break;
    // The second-leg row shows price2 itself, while the first row of a spread shows the difference
    // of the two prices.
    case kFillPrice: c.text = secondLeg ? GroupedIfNumber(wide(r.price2.view())) : FillPrice(r, decimals); break;
    case kFilled: c.text = Quantity(r.mqty); break;
    case kSource: c.text = wide(r.scoden.view()); break;
    case kSendTime: c.text = QString::fromStdU16String(FormatTimeHmsMs(static_cast<std::uint32_t>(r.ktime))); break;
    case kMatchTime:
        // A time without any filled quantity still shows "--", and so does a fill whose time is 0.
        c.text = r.mqty != 0 && r.ttime != 0 ? QString::fromStdU16String(FormatTimeHmsMs(static_cast<std::uint32_t>(r.ttime)))
                                             : QStringLiteral("--");
        break;
    case kExpire: c.text = Date(static_cast<std::uint32_t>(r.bdate)); break;
    case kKeyNo: c.text = wide(r.KeyNo.view()); break;
    default: break;
    }
    return c;
}

unsigned Alignment(int type)
{
    // The range test relies on the order of ColumnType: a type inserted between kFordt and kFilled
    // becomes right-aligned.
    return type >= kFordt && type <= kFilled ? basic::hdf::Right : type == kCheck ? basic::hdf::Center : basic::hdf::Left;
}

bool IsRejected(std::int32_t state)
{
    return state == 1040 || state == 1056 || state == 1088;
}

bool PassesStateFilter(const COrdaxisCtrl& control, const tagORDERREPORT& r, bool filled, bool unfilled, bool errors,
                       bool orders)
{
    const std::int32_t state = r.reporttype;
    // One matching box is enough, and with no box set nothing passes. The filled, error and order
    // boxes split the states without overlap; the unfilled box cuts across them, and the control
    // is asked only when the others have not let the report through.
    return (filled && state == 8) || (errors && IsRejected(state)) || (orders && state != 8 && !IsRejected(state)) ||
           (unfilled && control.CanChangeOrder(r));
}

bool PassesOrderClass(char orderClass, const tagORDERREPORT& r)
{
    // front() must not be called on an empty view. The 0 used instead matches neither letter, so a
    // report without order info fails both 'G' and 'T' and passes any other class.
    const char info = r.OrderInfo.view().empty() ? 0 : r.OrderInfo.view().front();
    return !((orderClass == 'G' && info != 'H') || (orderClass == 'T' && info != 'A'));
}

void CancelReported(COrdaxisCtrl& control, const tagORDERREPORT& r)
{
    // The copies also supply the closing zero that CancelOrder's C strings need and a view does
    // not promise.
    const std::string branch(r.BranchNo.view()), account(r.Account.view()), keyNo(r.KeyNo.view()),
        sheet(r.OrderSheet.view()), orderNo(r.OrderNo.view());
    control.CancelOrder(static_cast<std::int8_t>(r.lType), branch.c_str(), account.c_str(), keyNo.c_str(), sheet.c_str(),
                        orderNo.c_str(), static_cast<std::uint32_t>(r.bdate));
}

} // namespace ordaxis::reportcell
