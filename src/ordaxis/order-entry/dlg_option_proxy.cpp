/*
 * Draws the confirmation sheet for one futures or options order and builds the log line that
 * records it. The shared form behaviour comes from ConfirmationForm; the code here supplies the
 * layouts, the text rows, the caption, the risk notice and the painting. Painting does more than
 * draw: paintForm also stores the texts it worked out through setDisplay, and logLine reads them
 * back instead of looking the symbol up again. A line built before the first paint therefore lacks
 * whatever paintForm would have stored.
 */
#include "ordaxis/order-entry/dlg_option_proxy.h"

#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/drivers/market_rules.h"
#include "ordaxis/order-entry/confirm_log.h"
#include "ordaxis/order-entry/proxy_texts.h"

#include "platform/codepage.h"

#include <QLabel>

#include <cstdio>

namespace ordaxis {

namespace {

// Values count up from 0 and serve as text numbers for qtext, so order matters. kUnused24 and
// kUnused25 hold their places to keep kLiquidity at 26; a new entry in the middle would shift
// every later text.
enum Text : int { kNotice, kSell, kBuy, kSymbolName, kEntrustType, kNumber, kPrice, kLastDateLabel, kPrincipalLabel,
                  kAccountLabel, kTitle, kExpire, kOrderType, kPositionLabel, kStandard, kTimeSpread, kOpen, kFlatten,
                  kAuto, kMonth, kMarket, kRangeMarket, kDayTrade, kStrategyRisk, kUnused24, kUnused25, kLiquidity };

constexpr ConfirmationForm::Template kNormal{246, 416, 199, QRect(8, 159, 116, 33), QRect(282, 161, 62, 17),
                                             QRect(348, 161, 62, 17), QRect(134, 151, 137, 47), QRect()};
constexpr ConfirmationForm::Template kLarge{318, 416, 185, QRect(5, 144, 121, 38), QRect(283, 161, 62, 17),
                                            QRect(348, 161, 62, 17), QRect(127, 141, 151, 37), QRect()};

constexpr int kCentred = Qt::AlignCenter | Qt::TextSingleLine;
constexpr int kWordBreak = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

} // namespace

DlgOptionProxy::DlgOptionProxy(COrdaxisCtrl& control, const OrderStrRecordEx& order)
    : ConfirmationForm(control, kConfirmFutures, order)
{
}

const ConfirmationForm::Template& DlgOptionProxy::templateOf(bool large) const
{
    return large ? kLarge : kNormal;
}

std::span<const KtTextRow> DlgOptionProxy::textRows() const
{
    return proxytexts::kFutures;
}

// The language is read off the loaded word for sell: "Sell" gives the English caption, the
// simplified word the simplified one, and anything else falls through to the traditional one.
// Rewording that text row therefore changes the caption too.
QString DlgOptionProxy::caption() const
{
    const std::u16string_view sell(const_cast<DlgOptionProxy*>(this)->text(kSell));
    return QString::fromUtf16(sell == u"Sell" ? u"Order Confirmation" : sell == u"卖出" ? u"期货下单委托书" : u"期貨下單委託書");
}

void DlgOptionProxy::initForm()
{
    if (order_.OrderInfo.view().find('S') != std::string_view::npos)
        riskStatic()->setText(qtext(kStrategyRisk));
    // Tested second on purpose or not, this notice replaces the strategy one when an order meets
    // both conditions, since both write the same label.
    if (order_.oType == '2')
        riskStatic()->setText(qtext(kLiquidity));
}

QString DlgOptionProxy::priceText()
{
    // S0 and T0 are the price codes OnMarketSend passes for market and range market orders. They
    // must be caught before grouped, which is meant for a typed price.
    const std::string_view price = order_.Price.view();
    if (price == "S0")
        return qtext(kMarket);
    if (price == "T0")
        return qtext(kRangeMarket);
    return wide(grouped(std::string(price)));
}

void DlgOptionProxy::paintForm(platform::Dc& dc, const QRect& client)
{
    // Zero means the symbol was not found. Every symbol read below is then skipped: name, month
    // and commodity stay empty and the last date shows as "--".
    const std::int64_t hInfo = lookUp(order_.Symbol.view());
    const QFont font = mainFont();
    const platform::COLORREF black = platform::rgb(0, 0, 0);
    const int cw = client.width(), ch = client.height();
    // The sheet takes the upper three quarters of the client. With a height of 200, fb is 150, fh
    // 140 and s 84, so the table starts at gt 108 and each of its two rows is 21 high.
    const int fw = cw - 20, fb = r(ch * 15.0 / 20), fh = fb - 10, s = r(fh * 3.0 / 5);
    sheet(dc, ltrb(10, 10, cw - 10, fb));
    dc.setPen(black);
    dc.line(QPoint(20, s), QPoint(cw - 20, s));
    const int gx = r(fw * 3.0 / 20), gt = r(fh * 3.0 / 5) + r(fh * 2.0 / 20) + 10;
    const int h = r((fb - gt) * 0.5), gw = cw - 10 - gx;
    // Without the null brush the rectangle would fill its inside and paint over the sheet.
    dc.setNullBrush();
    dc.rectangle(ltrb(gx, gt, cw - 10, fb));
    dc.line(QPoint(10, gt), QPoint(gx, gt));
    dc.line(QPoint(gx, gt + h), QPoint(cw - 10, gt + h));
    // Column edges, as shares of the table width that add up to one. For a client 220 wide, gx is
    // 30 and gw 180, giving 30, 84, 120, 147, 174 and 210, the last being the table's right edge.
    int x[6];
    x[0] = gx;
    x[1] = gx + r(gw * 3.0 / 10);
    x[2] = x[1] + r(gw * 2.0 / 10);
    x[3] = x[2] + r(gw * 3.0 / 20);
    x[4] = x[3] + r(gw * 3.0 / 20);
    x[5] = x[4] + r(gw * 1.0 / 5);
    for (int k = 1; k <= 4; ++k)
        dc.line(QPoint(x[k], gt), QPoint(x[k], fb));

    // Only a blank type and '2' have a wording; any other kind leaves the cell, and the log's
    // field, empty.
    const QString combination = order_.MtType == ' ' ? qtext(kStandard) : order_.MtType == '2' ? qtext(kTimeSpread)
                                                                                               : QString();
    QString effect;
    switch (order_.oType) {
    case '0': effect = qtext(kOpen); break;
    case '1': effect = qtext(kFlatten); break;
    case '2': effect = qtext(kDayTrade); break;
    case '9': effect = qtext(kAuto); break;
    default: break;
    }
    const QString labels[3] = {qtext(kEntrustType), qtext(kOrderType), qtext(kPositionLabel)};
    const QString values[3] = {combination, wide(order_.Fordt.view()), effect};
    headerBand(dc, fw, s + 10, gt, labels, values);
    // Anything other than 'B' is worded as a sell.
    fitted(dc, ltrb(10, gt, gx, fb), font, sideColour_, qtext(order_.BuySell == 'B' ? kBuy : kSell), kCentred);

    const QString name = hInfo ? symbolName() : QString();
    const std::string month = hInfo ? std::to_string(symbolAux_.get_Setm()) : std::string();
    const std::string last = hInfo ? lastDate() : std::string("--");
    const std::string commodity = hInfo ? platform::toNarrow(std::u16string_view(symbolAux_.get_Comn())) : std::string();
    const int labelsOf[5] = {kSymbolName, kMonth, kNumber, kPrice, kLastDateLabel};
    for (int k = 1; k <= 5; ++k)
        fitted(dc, ltrb(x[k - 1], gt, x[k], gt + h), font, black, qtext(labelsOf[k - 1]), kCentred);
    // The first column's value cell is split in half, symbol above and name below; the other
    // columns use the full row height.
    fitted(dc, ltrb(gx, fb - h, x[1], fb - r(h * 0.5)), font, sideColour_, wide(order_.Symbol.view()), kCentred);
    fitted(dc, ltrb(gx, fb - r(h * 0.5), x[1], fb), font, sideColour_, name, kCentred);
    fitted(dc, ltrb(x[1], fb - h, x[2], fb), font, sideColour_, wide(month), kCentred);
    fitted(dc, ltrb(x[2], fb - h, x[3], fb), font, sideColour_, QString::number(order_.Qty), kCentred);
    fitted(dc, ltrb(x[3], fb - h, x[4], fb), font, sideColour_, priceText(), kCentred);
    fitted(dc, ltrb(x[4], fb - h, x[5], fb), font, sideColour_, wide(last), kCentred);

    std::string holder;
    const bool found = holderName(kFuturesAccountKinds, holder);
    fitted(dc, ltrb(20, 20, r(fw * 3.0 / 10), r(fh * 3.0 / 10) + 10), font, black,
           qtext(kPrincipalLabel) + QStringLiteral("\n\t") + (found ? wide(holder) : QString()), kWordBreak);
    fitted(dc, ltrb(20, r(fb * 2.0 / 5), r(fw * 3.0 / 10), r(fh * 3.0 / 5) - 5), font, black,
           qtext(kAccountLabel) + QStringLiteral("\n\t") + wide(order_.BranchNo.view()) + QLatin1Char('-') +
               wide(order_.Account.view()),
           kWordBreak);
    // The upper part holds three blocks side by side. At a client width of 220 they span 20 to 60,
    // 70 to 140 and 150 to 200.
    fitted(dc, ltrb(r(fw * 3.0 / 10) + 10, 20, r(fw * 3.0 / 10) + r(fw * 4.0 / 10), r(fh * 3.0 / 5) - 5), titleFont(),
           black, qtext(kTitle), kCentred);
    const std::string date = tradingDate();
    const int left = cw - 10 - r(fw * 3.0 / 10);
    fitted(dc, ltrb(left, 20, cw - 20, 45), font, black, qtext(kExpire) + shownDate(date), kWordBreak);
    hours_ = wide(tradingHours(commodity));
    fitted(dc, ltrb(left, 55, cw - 20, 80), font, black, hours_, kWordBreak);

    // Kept for logLine, and rewritten on every paint.
    setDisplay(kCombination, narrow(combination));
    setDisplay(kPositionEffect, narrow(effect));
    setDisplay(kLastDate, last);
    setDisplay(kTradingDate, date);
    setDisplay(kSymbolText, std::string(order_.Symbol.view()) + recordName(name));
    // A failed lookup leaves the sheet's name blank but keeps the earlier principal_, so the log
    // still gets the last name known.
    if (found)
        principal_ = holder;
    setDisplay(kPrincipal, principal_);
}

std::string DlgOptionProxy::logLine(std::int32_t date, std::int32_t time) const
{
    const std::vector<std::string>& d = displayTexts();
    // An index past the stored texts yields an empty string. The pointers stay valid because d
    // refers to the form's own list, which is not changed before the line is formatted.
    auto at = [&d](std::size_t i) { return i < d.size() ? d[i].c_str() : ""; };
    const OrderStrRecordEx& o = record();
    char line[2048];
    std::snprintf(line, sizeof line, "%c %ld%ld %s %s %s-%s %c %s %s %d %s %s %s \r\n", o.lType,
                  static_cast<long>(date), static_cast<long>(time), at(kPrincipal), at(kTradingDate), o.BranchNo.text(),
                  o.Account.text(), o.BuySell, at(kSymbolText), at(kCombination), o.Qty, o.Price.text(), at(kLastDate),
                  o.Fordt.text());
    return BoundedLogLine(line, 200);
}

} // namespace ordaxis
