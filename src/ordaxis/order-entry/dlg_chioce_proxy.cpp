/*
 * Draws an options order as a confirmation sheet, supplies the window's captions and layouts, and
 * turns the order into a line for the log. paintForm() does most of the work: it looks up one or
 * two legs, fills the nine-row grid, paints it and keeps the resulting strings as display texts of
 * the base form. logLine() later combines those display texts with the order's own fields, so it
 * depends on a paint having come first. combination() decides throughout whether the second leg's
 * cells hold values or placeholders.
 */
#include "ordaxis/order-entry/dlg_chioce_proxy.h"

#include "basic/controls/draw_helpers.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/service_helpers.h"
#include "ordaxis/drivers/market_rules.h"
#include "ordaxis/order-entry/confirm_log.h"
#include "ordaxis/order-entry/proxy_texts.h"

#include "platform/codepage.h"

#include <QLabel>

#include <cstdio>

namespace ordaxis {

namespace {

// The values are row numbers for text() and qtext(), so their order has to stay that of
// proxytexts::kOptions; a new text in the middle would shift those after it.
enum Text : int { kNotice, kSell, kBuy, kSymbolName, kEntrustType, kLimitUp, kLimitDown, kLastDateLabel,
                  kPrincipalLabel, kAccountLabel, kTitle, kExpire, kOrderType, kPositionLabel, kStandard, kTimeSpread,
                  kOpen, kFlatten, kAuto, kMarket, kDiff, kUnspecified, kDelivery, kStrike, kLots, kPremium,
                  kPriceSpread, kStraddle, kStrangle, kConversion, kRangeMarket, kStrategyRisk };

constexpr ConfirmationForm::Template kNormal{244, 416, 281, QRect(11, 230, 110, 43), QRect(265, 254, 62, 17),
                                             QRect(345, 254, 62, 17), QRect(122, 230, 141, 43), QRect()};
constexpr ConfirmationForm::Template kLarge{317, 487, 281, QRect(11, 230, 110, 43), QRect(265, 254, 62, 17),
                                            QRect(375, 254, 62, 17), QRect(126, 230, 139, 43), QRect()};

constexpr int kCentred = Qt::AlignCenter | Qt::TextSingleLine;
// Without the single-line flag a line feed counts, which puts a value under its label in the upper
// corners of the sheet.
constexpr int kWordBreak = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

// One leg's column of the grid. Month, strike and last date start as "--" and keep it when the
// leg's lookup fails, so the cells still show something; the symbol comes from the order either
// way.
struct Leg {
    QString name;
    std::string symbol, month = "--", strike = "--", callPut = "--", last = "--", commodity;
    bool found = false;
};

// Strikes get separators when they start with a digit, or with '-' not followed by another.
std::string groupedStrike(const std::string& strike)
{
    if (strike.empty())
        return strike;
    const bool digit = strike[0] >= '0' && strike[0] <= '9';
    // The second character tells a negative strike from the placeholder: "-5" gets separators,
    // "--" is returned as it is.
    const bool minus = strike[0] == '-' && !(strike.size() > 1 && strike[1] == '-');
    return digit || minus ? platform::toNarrow(AddThousandSep2(platform::toWide(strike))) : strike;
}

} // namespace

DlgChioceProxy::DlgChioceProxy(COrdaxisCtrl& control, const OrderStrRecordEx& order)
    : ConfirmationForm(control, kConfirmOption, order)
{
}

const ConfirmationForm::Template& DlgChioceProxy::templateOf(bool large) const
{
    return large ? kLarge : kNormal;
}

std::span<const KtTextRow> DlgChioceProxy::textRows() const
{
    return proxytexts::kOptions;
}

QString DlgChioceProxy::caption() const
{
    // The word for selling serves as the language test: "Sell" means English, "卖出" simplified
    // Chinese and anything else traditional Chinese. A change to that text in the table would
    // therefore change the caption too. The cast is there because text() is not const.
    const std::u16string_view sell(const_cast<DlgChioceProxy*>(this)->text(kSell));
    return QString::fromUtf16(sell == u"Sell" ? u"Order Confirmation" : sell == u"卖出" ? u"选择权下单委托书" : u"選擇權下單委託書");
}

QString DlgChioceProxy::okText() const
{
    const std::u16string_view sell(const_cast<DlgChioceProxy*>(this)->text(kSell));
    return QString::fromUtf16(sell == u"Sell" ? u"Enter" : sell == u"卖出" ? u"确定（ENTER）" : u"確定（ENTER）");
}

QString DlgChioceProxy::cancelText() const
{
    // Two cases are enough here, as both Chinese scripts write the cancel caption alike.
    const std::u16string_view sell(const_cast<DlgChioceProxy*>(this)->text(kSell));
    return QString::fromUtf16(sell == u"Sell" ? u"Esc" : u"取消（Esc）");
}

void DlgChioceProxy::initForm()
{
    // An 'S' at any position of OrderInfo is enough to show the risk notice.
    if (order_.OrderInfo.view().find('S') != std::string_view::npos)
        riskStatic()->setText(qtext(kStrategyRisk));
}

bool DlgChioceProxy::combination() const
{
    // Both conditions count: "--" in Symbol2 stands for no second leg even when FTimes is 1. An
    // empty Symbol2 is not that placeholder and would pass as a leg.
    return order_.FTimes == 1 && order_.Symbol2.view() != "--";
}

QRect DlgChioceProxy::legFill(int row, int leg) const
{
    // Not range-checked: row has to be 0 to 8 and leg 0 or 1. Row 0 has no fill, so its rectangles
    // are null, as all are before the first paint.
    return fills_[row][leg];
}

QString DlgChioceProxy::priceText()
{
    // The field holds a number or one of four codes. "M0" becomes the limit-up text, for example,
    // while "1250" falls through to grouped().
    const std::string_view price = order_.Price.view();
    if (price == "S0")
        return qtext(kMarket);
    if (price == "M0")
        return qtext(kLimitUp);
    if (price == "D0")
        return qtext(kLimitDown);
    if (price == "T0")
        return qtext(kRangeMarket);
    return wide(grouped(std::string(price)));
}

// Each call works everything out anew from the order, the symbol records and the client size. Data
// comes first, then the grid's texts, then the drawing from back to front, and last the display
// texts for the log.
void DlgChioceProxy::paintForm(platform::Dc& dc, const QRect& client)
{
    // The legs as the data centre knows them; the commodity is that of the record put last.
    Leg legs[2];
    std::string commodity;
    const std::string_view symbols[2] = {order_.Symbol.view(), order_.Symbol2.view()};
    for (int i = 0; i < 2; ++i) {
        Leg& leg = legs[i];
        leg.symbol = std::string(symbols[i]);
        // The record behind symbolAux_ is replaced by the next leg's lookup, so everything needed
        // of this leg is copied within the same pass.
        if (!lookUp(symbols[i]))
            continue;
        leg.found = true;
        const int d = symbolAux_.get_fpDeciamlPoint();
        char strike[64];
        // The symbol's own number of decimals is used: 1250.5 with two decimals becomes "1250.50".
        std::snprintf(strike, sizeof strike, "%.*f", d, symbolAux_.get_Eprc());
        leg.strike = strike;
        leg.month = std::to_string(symbolAux_.get_Setm());
        leg.callPut = platform::toNarrow(std::u16string_view(symbolAux_.get_Poc()));
        leg.last = lastDate();
        leg.name = symbolName();
        commodity = platform::toNarrow(std::u16string_view(symbolAux_.get_Comn()));
    }
    const bool both = combination();
    auto callPut = [](const std::string& poc) { return std::string(poc == "C" ? "Call" : "Put"); };
    const std::string callPut1 = callPut(legs[0].callPut);
    const std::string callPut2 = both ? callPut(legs[1].callPut) : std::string("--");
    const std::string strike1 = groupedStrike(legs[0].strike), strike2 = groupedStrike(legs[1].strike);

    const QFont font = mainFont();
    const platform::COLORREF black = platform::rgb(0, 0, 0);
    const int cw = client.width(), ch = client.height();
    // The sheet takes the upper four fifths of the client area with a margin of 10. A client 500
    // wide and 500 high gives fw 480, fb 400 and fh 390.
    const int fw = cw - 20, fb = r(ch * 4.0 / 5), fh = fb - 10, s = r(fh * 7.0 / 20);
    sheet(dc, ltrb(10, 10, cw - 10, fb));
    dc.setPen(black);
    dc.line(QPoint(20, s), QPoint(cw - 20, s));
    const int gt = r(fh * 7.0 / 20) + r(fh / 10.0);
    // The leg columns are equally wide and the label column is narrower. With fw 480 the edges are
    // 178 and 322, which makes the columns 168, 144 and 168 wide.
    const int c1 = 10 + r(fw * 7.0 / 20), c2 = 10 + r(fw * 13.0 / 20);
    const int rh = r((fb - gt) / 9.0);

    // Any value but 'B' is shown as a sale; the fill colour below follows the same rule.
    const QString side1 = qtext(order_.BuySell == 'B' ? kBuy : kSell);
    const QString price = priceText();
    // The rows are appended below, so without this a second paint would leave 18 of them and the
    // loop, which reads rows 0 to 8, would go on showing the old texts.
    for (std::vector<QString>& column : grid_)
        column.clear();
    auto row = [this](const QString& a, const QString& b, const QString& c) {
        grid_[0].push_back(a);
        grid_[1].push_back(b);
        grid_[2].push_back(c);
    };
    const QString dash = QStringLiteral("--");
    row(QString(), qtext(kDiff), QString());
    // The price of a combination belongs to both legs, so it stands in the middle column under the
    // difference heading. A single option's price goes to leg 1's premium cell further down, and
    // this cell gets the dash.
    row(side1, both ? price : dash, both ? qtext(order_.BuySell2 == 'B' ? kBuy : kSell) : qtext(kUnspecified));
    row(wide(legs[0].symbol) + legs[0].name, qtext(kSymbolName), wide(legs[1].symbol) + legs[1].name);
    row(wide(legs[0].month), qtext(kDelivery), wide(legs[1].month));
    row(wide(strike1), qtext(kStrike), wide(strike2));
    row(wide(callPut1), QStringLiteral("Call/Put"), wide(callPut2));
    // Both legs trade the same number of lots, the order having only one quantity.
    row(QString::number(order_.Qty), qtext(kLots), both ? QString::number(order_.Qty) : dash);
    row(both ? dash : price, qtext(kPremium), dash);
    row(wide(legs[0].last), qtext(kLastDateLabel), wide(legs[1].last));

    const platform::COLORREF red = platform::rgb(255, 0, 0), green = platform::rgb(136, 216, 108);
    for (int i = 0; i < 9; ++i) {
        const int top = gt + i * rh, bottom = gt + (i + 1) * rh;
        platform::COLORREF fill1 = 0, fill2 = 0;
        bool filled = true;
        if (i == 0) {
            filled = false;
        } else if (i == 1) {
            // Only this row takes the side's colour, red for buying and green for selling. Below
            // it a leg's cells are orange, and cyan tones mark the second column of a single
            // option.
            fill1 = order_.BuySell == 'B' ? red : green;
            fill2 = both ? (order_.BuySell2 == 'B' ? red : green) : platform::rgb(0, 255, 255);
        } else {
            fill1 = platform::rgb(255, 153, 51);
            fill2 = both ? platform::rgb(255, 153, 51) : platform::rgb(153, 255, 255);
        }
        fills_[i][0] = fills_[i][1] = QRect();
        if (filled) {
            // Nine rounded row heights need not add up to the grid's height: 220 pixels give rows
            // of 24, which cover only 216. The last fill therefore ends at the sheet's edge and
            // not at its computed bottom.
            const bool last = i == 8;
            fills_[i][0] = ltrb(11, top + (last ? 1 : 0), last ? c1 - 1 : c1, last ? fb - 1 : bottom);
            fills_[i][1] = ltrb(c2 + 1, top + 1 + (last ? 1 : 0), cw - 11, last ? fb - 1 : bottom);
            // QRect's right() and bottom() are the last pixels inside, hence the 1 added to reach
            // the outer edge. The same colour at both ends makes the gradient a flat fill.
            basic::GradientFillRect(dc, fills_[i][0].left(), fills_[i][0].top(), fills_[i][0].right() + 1,
                             fills_[i][0].bottom() + 1, fill1, fill1);
            basic::GradientFillRect(dc, fills_[i][1].left(), fills_[i][1].top(), fills_[i][1].right() + 1,
                             fills_[i][1].bottom() + 1, fill2, fill2);
        }
        const platform::COLORREF legText = i == 1 ? platform::rgb(255, 255, 255) : black;
        fitted(dc, ltrb(10, top, c1, bottom), font, legText, grid_[0][i], kCentred);
        fitted(dc, ltrb(c1, top, c2, bottom), font, black, grid_[1][i], kCentred);
        fitted(dc, ltrb(c2, top, cw - 10, bottom), font, legText, grid_[2][i], kCentred);
    }
    dc.setPen(black);
    // With a brush set, the frame's rectangle would paint over the finished grid.
    dc.setNullBrush();
    dc.rectangle(ltrb(10, gt, cw - 10, fb));
    dc.line(QPoint(c1, gt), QPoint(c1, fb));
    dc.line(QPoint(c2, gt), QPoint(c2, fb));
    for (int i = 0; i < 8; ++i)
        dc.line(QPoint(10, gt + (i + 1) * rh), QPoint(cw - 10, gt + (i + 1) * rh));

    QString kind;
    // A type that is not listed leaves the text empty, both in the header band and in the display
    // text kept for the log.
    switch (order_.MtType) {
    case ' ': kind = qtext(kStandard); break;
    case '1': kind = qtext(kPriceSpread); break;
    case '2': kind = qtext(kTimeSpread); break;
    case '3': kind = qtext(kStraddle); break;
    case '4': kind = qtext(kStrangle); break;
    case '5': kind = qtext(kConversion); break;
    default: break;
    }
    QString effect;
    switch (order_.oType) {
    case '0': effect = qtext(kOpen); break;
    case '1': effect = qtext(kFlatten); break;
    case '9': effect = qtext(kAuto); break;
    default: break;
    }
    const QString labels[3] = {qtext(kEntrustType), qtext(kOrderType), qtext(kPositionLabel)};
    const QString values[3] = {kind, wide(order_.Fordt.view()), effect};
    headerBand(dc, fw, s + 10, gt, labels, values);

    std::string holder;
    const bool found = holderName(kFuturesAccountKinds, holder);
    fitted(dc, ltrb(20, 20, r(fw * 3.0 / 10), r(fh * 3.0 / 10) + 10), font, black,
           qtext(kPrincipalLabel) + QStringLiteral("\n\t") + (found ? wide(holder) : QString()), kWordBreak);
    fitted(dc, ltrb(20, r(fh / 5.0) + 10, r(fw * 3.0 / 10), r(fh * 7.0 / 20) - 10), font, black,
           qtext(kAccountLabel) + QStringLiteral("\n\t") + wide(order_.BranchNo.view()) + QLatin1Char('-') +
               wide(order_.Account.view()),
           kWordBreak);
    dc.painter().setPen(Qt::black);
    dc.painter().setFont(titleFont());
    // The title lies between the two corner blocks. At a client width of 500 it runs from 154 to
    // 336, with the names ending at 144 and the dates starting at 346.
    dc.painter().drawText(ltrb(r(fw * 3.0 / 10) + 10, 20, r(fw * 3.0 / 10) + r(fw * 4.0 / 10), r(fh * 7.0 / 20) - 10),
                          kCentred, qtext(kTitle));
    const std::string date = tradingDate();
    const int left = cw - 10 - r(fw * 3.0 / 10);
    fitted(dc, ltrb(left, 20, cw - 20, 45), font, black, qtext(kExpire) + shownDate(date), kWordBreak);
    fitted(dc, ltrb(left, 55, cw - 20, 80), font, black, wide(tradingHours(commodity)), kWordBreak);

    // The legs are local to this method, so the log line can only get at their values through
    // these display texts. They are the strings as drawn, strikes with separators included.
    setDisplay(kCombination, narrow(kind));
    setDisplay(kPositionEffect, narrow(effect));
    setDisplay(kTradingDate, date);
    setDisplay(kSymbol1, legs[0].symbol + recordName(legs[0].name));
    setDisplay(kSymbol2, legs[1].symbol + recordName(legs[1].name));
    setDisplay(kMonth1, legs[0].month);
    setDisplay(kMonth2, legs[1].month);
    setDisplay(kStrike1, strike1);
    setDisplay(kStrike2, strike2);
    setDisplay(kCallPut1, callPut1);
    setDisplay(kCallPut2, callPut2);
    setDisplay(kLastDate1, legs[0].last);
    setDisplay(kLastDate2, legs[1].last);
    // A failed lookup leaves principal_ as it was, while the sheet shows the bare label.
    if (found)
        principal_ = holder;
    setDisplay(kPrincipal, principal_);
}

// Reads the legs' texts from the last paint and sides, lots, price and account straight from the
// record. The arguments have to follow the format string one by one, since only their order ties
// them together.
std::string DlgChioceProxy::logLine(std::int32_t date, std::int32_t time) const
{
    const std::vector<std::string>& d = displayTexts();
    // Display texts not set yet come out as empty strings instead of an access past the vector's
    // end.
    auto at = [&d](std::size_t i) { return i < d.size() ? d[i].c_str() : ""; };
    const OrderStrRecordEx& o = record();
    char line[8192];
    // Date and time are joined without a separator or padding: 12 and 5 would print as "125".
    // snprintf cuts the text at the buffer's size, and BoundedLogLine is then given the limit of
    // 2000.
    std::snprintf(line, sizeof line,
                  "%c %ld%ld %s %s %s-%s %c %c %s %s %s %s %s %s %s %s %s %d %s %s %s %s \r\n", o.lType,
                  static_cast<long>(date), static_cast<long>(time), at(kPrincipal), at(kTradingDate), o.BranchNo.text(),
                  o.Account.text(), o.BuySell, o.BuySell2, at(kSymbol1), at(kSymbol2), at(kMonth1), at(kMonth2),
                  at(kStrike1), at(kStrike2), at(kCallPut1), at(kCallPut2), at(kCombination), o.Qty, o.Price.text(),
                  at(kLastDate1), at(kLastDate2), o.Fordt.text());
    return BoundedLogLine(line, 2000);
}

} // namespace ordaxis
