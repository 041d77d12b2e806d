/*
 * Paints the stock order as a confirmation sheet and later turns the same order into a log line.
 * Painting does more than draw: it asks for the symbol's risk and stores the display texts that
 * logLine() reads, so a log line written before a paint has blanks there. The risk answer comes
 * back through onBusEvent(), which ignores answers until the query flag is set and then writes the
 * warning that fits the order type.
 */
#include "ordaxis/order-entry/dlg_stock_proxy.h"

#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/service_helpers.h"
#include "ordaxis/core/text_helpers.h"
#include "ordaxis/core/trading_bus.h"
#include "ordaxis/drivers/market_rules.h"
#include "ordaxis/order-entry/confirm_log.h"
#include "ordaxis/order-entry/proxy_texts.h"

#include "platform/bus_record.h"
#include "platform/codepage.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>

#include <cstdio>

namespace ordaxis {

namespace {

// Row numbers into the table returned by textRows(). A text inserted or moved in that table has to
// be inserted or moved here too, or the sheet shows the wrong wording.
enum Text : int { kNotice, kSell, kBuy, kSymbolName, kEntrustType, kGeneral, kBlock, kOdd, kStocks, kMargin, kShort,
                  kBlockPrice, kLots, kLimitUp, kLimitDown, kPrice, kLastDateLabel, kPrincipalLabel, kAccountLabel,
                  kTitle, kExpire, kDayTradeSell, kDayTradeRisk, kNoDayTrade, kDayTradeOrder, kStrategyRisk,
                  kOrderType, kMarket };

constexpr ConfirmationForm::Template kNormal{241, 416, 226, QRect(9, 141, 136, 36), QRect(278, 161, 62, 17),
                                             QRect(342, 161, 62, 17), QRect(147, 141, 121, 47),
                                             QRect(9, 189, 396, 33)};
constexpr ConfirmationForm::Template kLarge{316, 416, 260, QRect(6, 161, 110, 43), QRect(284, 161, 62, 17),
                                            QRect(348, 161, 62, 17), QRect(132, 161, 140, 43),
                                            QRect(0, 216, 407, 44)};

constexpr int kCentred = Qt::AlignCenter | Qt::TextSingleLine;
constexpr int kWordBreak = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

} // namespace

DlgStockProxy::DlgStockProxy(COrdaxisCtrl& control, const OrderStrRecordEx& order)
    : ConfirmationForm(control, kConfirmStock, order)
{
}

const ConfirmationForm::Template& DlgStockProxy::templateOf(bool large) const
{
    return large ? kLarge : kNormal;
}

std::span<const KtTextRow> DlgStockProxy::textRows() const
{
    return proxytexts::kStock;
}

QString DlgStockProxy::caption() const
{
    // The language is told from the wording of the sell text: "Sell" gives the English title, "卖出"
    // the Simplified Chinese one, and anything else the Traditional Chinese one. Rewording that
    // row in the text table therefore changes which title appears. The cast is needed because
    // text() is not callable on a const form.
    const std::u16string_view sell(const_cast<DlgStockProxy*>(this)->text(kSell));
    return QString::fromUtf16(sell == u"Sell" ? u"Order Confirmation" : sell == u"卖出" ? u"股票下单委托书" : u"股票下單委託書");
}

void DlgStockProxy::initForm()
{
    control_.AddHWnd(platform::handleToInt(handle()));
    const std::int32_t variant = control_.confirmationVariant();
    // Only variants 1 and 2 replace the warning's font, at 22 and 35 pixels; with other values the
    // label keeps the font it had.
    if (variant == 1 || variant == 2) {
        warningFont_ = QFont(QStringLiteral("arial"));
        warningFont_.setPixelSize(variant == 1 ? 22 : 35);
        warningFont_.setWeight(QFont::Medium);
        warningStatic()->setFont(warningFont_);
    }
    // An 'S' at any position counts, so both "S" and "AS1" bring up the strategy text.
    if (order_.OrderInfo.view().find('S') != std::string_view::npos)
        riskStatic()->setText(qtext(kStrategyRisk));
}

void DlgStockProxy::onBusEvent(const platform::BusEvent& record)
{
    const auto* active = record.Type == BUS_ORD_ACTIVE ? platform::busRecord<ActiveEventRecord>(record) : nullptr;
    if (!active || !riskQuerySent_)
        return;
    if (active->Type != 520)
        return;
    // The length is passed along with the data, so the message needs no terminating null.
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(active->Msg.view().data(),
                                                                 static_cast<qsizetype>(active->Msg.view().size())));
    // Risk has to be a JSON string. {"Risk":"2"} is a risk, while {"Risk":"0"}, {"Risk":2}, a
    // missing field and text that does not parse all end as no risk.
    const QJsonValue riskValue = doc.isObject() ? doc.object().value(QStringLiteral("Risk")) : QJsonValue();
    const QString risk = riskValue.isString() ? riskValue.toString() : QString();
    const bool none = risk.isEmpty() || risk == QStringLiteral("0");
    // Stays -1 for order types other than '0' and '7', which leaves the present warning untouched.
    // With Risk "2", type '0' shows kDayTradeRisk and type '7' shows kDayTradeOrder; without a
    // risk both show kNoDayTrade.
    int shown = -1;
    if (order_.oType == '0')
        shown = none ? kNoDayTrade : kDayTradeRisk;
    else if (order_.oType == '7')
        shown = none ? kNoDayTrade : kDayTradeOrder;
    if (shown >= 0)
        warningStatic()->setText(qtext(shown));
}

// Joins two parts, the session from Tran and the trade type from oType: 'D' with '1' gives the
// odd-lot text followed by the margin text. A code outside the cases adds nothing, so two such
// codes give an empty string.
QString DlgStockProxy::kindText()
{
    QString kind;
    switch (order_.Tran) {
    case 'C': kind = qtext(kGeneral); break;
    case 'D': kind = qtext(kOdd); break;
    case 'F': kind = qtext(kBlock); break;
    default: break;
    }
    switch (order_.oType) {
    case '0': kind += qtext(kStocks); break;
    case '1': kind += qtext(kMargin); break;
    case '2': kind += qtext(kShort); break;
    case '7': kind += qtext(kDayTradeSell); break;
    default: break;
    }
    return kind;
}

QString DlgStockProxy::priceText()
{
    // M0, D0 and S0 are codes, not numbers, and must be caught before the number grouping below.
    // S0 alone also depends on StockPrcml: "LMT" reads as the block price, anything else as
    // market.
    const std::string_view price = order_.Price.view();
    if (price == "M0")
        return qtext(kLimitUp);
    if (price == "D0")
        return qtext(kLimitDown);
    if (price == "S0")
        return qtext(order_.StockPrcml.view() == "LMT" ? kBlockPrice : kMarket);
    return wide(grouped(std::string(price)));
}

void DlgStockProxy::paintForm(platform::Dc& dc, const QRect& client)
{
    // The risk grade of the symbol comes back later on the bus (at once when it is cached).
    riskQuerySent_ = true;
    // The flag goes up before this call because a cached answer can arrive during it, and
    // onBusEvent() drops answers while the flag is down.
    control_.QueryConfirmationRisk(order_.mExch, order_.sExch, order_.Symbol.text());

    const QFont font = mainFont();
    dc.setPen(platform::rgb(0, 0, 0));
    const int cw = client.width(), ch = client.height();
    // The sheet takes the upper six tenths of the client, and s is the rule between its heading
    // and the order details. A client of 420 by 300 gives fw 400, fb 180, fh 170 and s 102.
    const int fw = cw - 20, fb = r(ch * 6.0 / 10), fh = fb - 10, s = r(fh * 3.0 / 5);
    sheet(dc, ltrb(10, 10, cw - 10, fb));
    dc.setPen(platform::rgb(0, 0, 0));
    dc.line(QPoint(20, s), QPoint(cw - 20, s));
    const int gx = r(fw * 3.0 / 20), gt = s + 40, h = r((fb - gt) * 0.5), gw = cw - 10 - gx;
    // Without a brush the rectangle is an outline only and does not paint over the sheet.
    dc.setNullBrush();
    dc.rectangle(ltrb(gx, gt, cw - 10, fb));
    dc.line(QPoint(gx, gt + h), QPoint(cw - 10, gt + h));
    // Column edges. The shares are 30, 20, 15, 15 and 20 percent of gw, so a gw of 400 gives
    // widths of 120, 80, 60, 60 and 80. They must add up to 100 for the last column to end at the
    // frame.
    int x[6];
    x[0] = gx;
    x[1] = gx + r(gw * 3.0 / 10);
    x[2] = x[1] + r(gw * 2.0 / 10);
    x[3] = x[2] + r(gw * 3.0 / 20);
    x[4] = x[3] + r(gw * 3.0 / 20);
    x[5] = x[4] + r(gw * 1.0 / 5);
    // The frame already draws the outer edges, so only the four inner ones are ruled here; x[5]
    // just bounds the last cell.
    for (int k = 1; k <= 4; ++k)
        dc.line(QPoint(x[k], gt), QPoint(x[k], fb));

    const platform::COLORREF black = platform::rgb(0, 0, 0);
    fitted(dc, ltrb(20, s + 10, r(fw / 5.0), s + 30), font, black, qtext(kOrderType), kWordBreak);
    fitted(dc, ltrb(r(fw / 5.0), s + 10, r(fw / 5.0) + 50, s + 30), font, platform::rgb(0, 0, 255),
           wide(order_.StockFordt.view()), kWordBreak);
    fitted(dc, ltrb(10, gt, gx, fb), font, sideColour_, qtext(order_.BuySell == 'B' ? kBuy : kSell), kCentred);

    // Symbol text: the code, then the name the data centre knows; the log keeps them joined, the
    // form keeps a Latin name apart from the code.
    std::string symbolText(order_.Symbol.view());
    QString name;
    std::string last = "--";
    // When the lookup fails the name stays empty, the last date reads "--" and the symbol text is
    // the bare code.
    if (lookUp(order_.Symbol.view())) {
        name = symbolName();
        symbolText += recordName(name);
        last = lastDate();
    }
    const QString kind = kindText();
    const QString lots = QString::fromStdU16String(FormatNumber(0, QString::number(order_.Qty).toStdU16String()));
    // Runs parallel to labels: entry k - 1 of both belongs to the column between x[k - 1] and
    // x[k]. A new column needs an entry in each, another edge and a higher loop bound.
    const QString values[5] = {JoinWords(wide(order_.Symbol.view()), name), kind, lots, priceText(), wide(last)};
    const int labels[5] = {kSymbolName, kEntrustType, kLots, kPrice, kLastDateLabel};
    for (int k = 1; k <= 5; ++k) {
        fitted(dc, ltrb(x[k - 1], gt, x[k], gt + h), font, black, qtext(labels[k - 1]), kCentred);
        // Measured up from fb rather than down from gt + h, so the value row ends on the frame
        // even when the height does not halve evenly.
        fitted(dc, ltrb(x[k - 1], fb - h, x[k], fb), font, sideColour_, values[k - 1], kCentred);
    }

    std::string holder;
    const bool found = holderName(kStockAccountKinds, holder);
    fitted(dc, ltrb(20, 20, r(fw * 3.0 / 10), r(fh * 3.0 / 10) + 10), font, black,
           qtext(kPrincipalLabel) + QStringLiteral("\n\t") + (found ? wide(holder) : QString()), kCentred);
    fitted(dc, ltrb(20, r(fb * 2.0 / 5), r(fw * 3.0 / 10), r(fh * 3.0 / 5) - 5), font, black,
           qtext(kAccountLabel) + QStringLiteral("\n\t") + wide(order_.BranchNo.view()) + QLatin1Char('-') +
               wide(order_.Account.view()),
           kCentred);
    dc.painter().setPen(Qt::black);
    dc.painter().setFont(titleFont());
    dc.painter().drawText(ltrb(r(fw * 3.0 / 10) + 10, 20, r(fw * 3.0 / 10) + r(fw * 4.0 / 10), r(fh * 3.0 / 5) - 5),
                          kCentred, qtext(kTitle));
    const std::string date = tradingDate();
    fitted(dc, ltrb(cw - 10 - r(fw * 3.0 / 10), 20, cw - 20, r(fh * 3.0 / 10) + 10), font, black,
           qtext(kExpire) + shownDate(date), kWordBreak);

    // Keeps the texts just painted for logLine(), which has no lookups of its own.
    setDisplay(kSymbolText, symbolText);
    setDisplay(kKindText, narrow(kind));
    setDisplay(kLastDate, last);
    setDisplay(kTradingDate, date);
    // Without a holder the sheet leaves the name blank, but principal_ keeps its earlier value and
    // that is what the log receives.
    if (found)
        principal_ = holder;
    setDisplay(kPrincipal, principal_);
}

std::string DlgStockProxy::logLine(std::int32_t date, std::int32_t time) const
{
    const std::vector<std::string>& d = displayTexts();
    // Gives an empty string for a text not stored yet. The pointers lead into the stored texts, so
    // they hold only while those stay unchanged, which covers the call below.
    auto at = [&d](std::size_t i) { return i < d.size() ? d[i].c_str() : ""; };
    const OrderStrRecordEx& o = record();
    char line[2048];
    std::snprintf(line, sizeof line, "%c %ld%ld %s %s %s-%s %c %s %s %d %s %s %s \r\n", o.lType,
                  static_cast<long>(date), static_cast<long>(time), at(kPrincipal), at(kTradingDate), o.BranchNo.text(),
                  o.Account.text(), o.BuySell, at(kSymbolText), at(kKindText), o.Qty, o.StockFordt.text(),
                  o.Price.text(), at(kLastDate));
    // The buffer above limits the formatting to 2048 bytes; this sets the tighter bound of 200 for
    // the log.
    return BoundedLogLine(line, 200);
}

} // namespace ordaxis
