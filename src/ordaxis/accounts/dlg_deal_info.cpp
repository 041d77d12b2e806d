/*
 * Turns fill reports from the bus into one-row pop-up notices. onBus accepts a single record type
 * and queues a notice made from it; showHead draws the notice at the front without removing it,
 * and popHead takes it off later. ShowDeal does the drawing: it resolves the symbol, then
 * translates the record's codes into words through the text table. An unresolved symbol makes both
 * ShowDeal and showHead return false.
 */
#include "ordaxis/accounts/dlg_deal_info.h"

#include "basic/ktregistry.h"
#include "basic/langtext_rows.h"
#include "ordaxis/core/preset_ranges.h"
#include "ordaxis/core/service_helpers.h"
#include "ordaxis/core/text_helpers.h"
#include "ordaxis/core/trading_bus.h"
#include "platform/bus_record.h"

#include <QTreeWidget>

#include <cstring>

namespace ordaxis {

namespace {

// The position of the "sec until this window closes" row in the table below; it has to move with
// that row.
enum Text : int { kSecText = 17 };

} // namespace

// ShowDeal picks texts by number, so new rows belong at the end. Rows 0 to 7 stand in the same
// order as the eight columns it fills.
Dlg_DealInfo::Dlg_DealInfo(COrdaxisCtrl& owner) : NoticePopupDlg(owner, Corner::BottomRight, 479, kSecText, 0)
{
    KtFillTexts(texts_, {
        {u"Account", u"账号", u"帳號"},
        {u"B/S", u"买卖别", u"買賣別"},
        {u"Status", u"委托状态", u"委託狀態"},
        {u"Name", u"商品名称", u"商品名稱"},
        {u"Fill price", u"成交价格", u"成交價格"},
        {u"Fill Qty (sh/lots)", u"成交股/口数", u"成交股/口數"},
        {u"Match", u"成交时间", u"成交時間"},
        {u"Order ID", u"委托单号", u"委託單號"},
        {u"Order ID", u"电子单号", u"電子單號"},
        {u"General ", u"普通", u"普通"},
        {u"Block ", u"定盘", u"定盤"},
        {u"Odd ", u"零股", u"零股"},
        {u"Stock ", u"现", u"現"},
        {u"Margin ", u"资", u"資"},
        {u"Short ", u"券", u"券"},
        {u"Buy", u"买", u"買"},
        {u"Sell", u"卖", u"賣"},
        {u" sec until this window closes", u"秒后窗口自动关闭", u"秒後窗口自動關閉"},
        {u"Buy", u"买进", u"買進"},
        {u"Sell", u"卖出", u"賣出"},
        // The price words the order form and the report use for the same prices.
        {u"Limit+", u"涨停", u"漲停"},
        {u"Limit-", u"跌停", u"跌停"},
        {u"Mkt", u"市价", u"市價"},
        {u"Block price", u"定盘价", u"定盤價"},
        {u"Range", u"范围市价", u"範圍市價"},
    });
    initColumns(8);
}

void Dlg_DealInfo::onBus(const platform::BusEvent& record)
{
    if (record.Type != BUS_ORD_DEALSPECIAL)
        return;
    // A record that does not yield an order report is dropped without queuing anything.
    if (const auto* deal = platform::busRecord<tagORDERREPORT>(record))
        QueueDeal(*deal);
}

bool Dlg_DealInfo::showHead()
{
    const std::optional<tagDEALNOTICE> head = queue_.Front();
    return head && ShowDeal(*head);
}

std::int32_t Dlg_DealInfo::secondsOfHead() const
{
    return PresetReportSeconds(u"m_DealNum");
}

bool Dlg_DealInfo::ShowDeal(const tagDEALNOTICE& n)
{
    // Cleared before the lookup, so a symbol that fails to resolve leaves an empty list rather
    // than the previous fill.
    list()->clear();
    const std::int64_t hInfo = lookUp(n.mexch, n.symbol);
    if (!hInfo)
        return false;
    const QString name = nameOf(hInfo);

    QString side;
    // On market 1 the text is built from up to three parts: trantype 'C', otype '3' and buysell
    // 'B' give "General Margin Buy" in English, the spaces coming from the table rows. An unknown
    // code adds nothing. Other markets show just the longer buy or sell word.
    if (n.mexch == 1) {
        switch (n.trantype) {
        case 'C': side += text(9); break;
        case 'D': side += text(11); break;
        case 'F': side += text(10); break;
        default: break;
        }
        switch (n.otype) {
        case '0': side += text(12); break;
        case '1':
        case '3': side += text(13); break;
        case '2':
        case '4': side += text(14); break;
        default: break;
        }
        side += n.buysell == 'B' ? text(15) : n.buysell == 'S' ? text(16) : QString();
    } else {
        side = n.buysell == 'B' ? text(18) : n.buysell == 'S' ? text(19) : QString();
    }
    // The code in aprice decides whether a word is shown; the number itself comes from mprice.
    // "S0" reads as the block price on market 1 and as the market price elsewhere.
    const std::string_view code(n.aprice);
    QString price;
    if (code == "M0")
        price = text(20);
    else if (code == "D0")
        price = text(21);
    else if (code == "S0")
        price = text(n.mexch == 1 ? 23 : 22);
    else if (code == "T0")
        price = text(24);
    else
        price = QString::fromStdU16String(AddThousandSep(wide(n.mprice).toStdU16String()));
    const QString lots =
        n.mqty == 0 ? QStringLiteral("--")
                    : QString::fromStdU16String(FormatNumber(0, QString::number(n.mqty).toStdU16String()));
    const QString time = QString::fromStdU16String(FormatFillTime(n.trantype, n.ttime));
    auto* row = new QTreeWidgetItem();
    row->setText(0, wide(n.branchno) + QLatin1Char('-') + wide(n.account));
    row->setText(1, side);
    // For kind 'S' the status column shows the start of msg. strnlen stops at 8 characters, so the
    // read stays bounded even if no null character comes sooner.
    row->setText(2, n.trantype == 'S' ? wide(std::string(n.msg, strnlen(n.msg, 8)).c_str()) : wide(n.statusstr));
    row->setText(3, JoinWords(wide(n.symbol), name));
    row->setText(4, price);
    row->setText(5, lots);
    row->setText(6, time);
    row->setText(7, wide(n.ordersheet));
    for (int c = 0; c < 8; ++c)
        row->setTextAlignment(c, Qt::AlignCenter);
    // The list takes ownership of the row, and the clear() of the next notice deletes it.
    list()->insertTopLevelItem(0, row);
    return true;
}

} // namespace ordaxis
