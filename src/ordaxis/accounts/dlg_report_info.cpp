/*
 * Queues order reports that arrive on the bus and lays out the front one as a row of a pop-up
 * list, with a second row for a two-legged order. onBus just adds to the queue; showHead and
 * secondsOfHead look at the front without taking it off, so both speak of the same notice until
 * popHead removes it. The visible words come from one table that is filled in the constructor and
 * read by position, so the order of its rows matters to the code.
 */
#include "ordaxis/accounts/dlg_report_info.h"

#include "basic/ktregistry.h"
#include "basic/langtext_rows.h"
#include "ordaxis/core/combination_texts.h"
#include "ordaxis/core/preset_ranges.h"
#include "ordaxis/core/service_helpers.h"
#include "ordaxis/core/text_helpers.h"
#include "ordaxis/core/trading_bus.h"
#include "ordaxis/drivers/market_rules.h"
#include "platform/bus_record.h"

#include <QTreeWidget>

#include <cstring>

namespace ordaxis {

namespace {

// Counted from 0, this is the row " sec until this window closes" in the table below, so a row
// added or removed above it shifts the number.
enum Text : int { kSecText = 19 };

} // namespace

Dlg_ReportInfo::Dlg_ReportInfo(COrdaxisCtrl& owner) : NoticePopupDlg(owner, Corner::BottomLeft, 493, kSecText, 5)
{
    // Rows 0 to 10 are the column heads and 11 to 25 the fixed words. ShowReport reads the
    // combination names at 26 to 32 and the range text at 33, so seven combination rows have to
    // land between the two groups.
    static constexpr auto kTexts = WithCombinationKinds({
        {u"Account", u"账号", u"帳號"},
        {u"B/S", u"买卖别", u"買賣別"},
        {u"Status", u"委托状态", u"委託狀態"},
        {u"Commodity", u"商品名称", u"商品名稱"},
        {u"Combination", u"组合", u"組合"},
        {u"Price", u"委托价格", u"委託價格"},
        {u"Qty (sh/lots)", u"委托股/口数", u"委託股/口數"},
        {u"Input", u"输入时间", u"輸入時間"},
        {u"Send", u"委托时间", u"委託時間"},
        {u"From", u"委托来源", u"委託來源"},
        {u"Order ID", u"电子单号", u"電子單號"},
        {u"General ", u"普通", u"普通"},
        {u"Block ", u"定价", u"定價"},
        {u"Odd ", u"零股", u"零股"},
        {u"Stock ", u"现", u"現"},
        {u"Margin ", u"资", u"資"},
        {u"Short ", u"券", u"券"},
        {u"Buy ", u"买", u"買"},
        {u"Sell ", u"卖", u"賣"},
        {u" sec until this window closes", u"秒后窗口自动关闭", u"秒後窗口自動關閉"},
        {u"Buy", u"买进", u"買進"},
        {u"Sell", u"卖出", u"賣出"},
        {u"Limit+", u"涨停", u"漲停"},
        {u"Limit-", u"跌停", u"跌停"},
        {u"Mkt", u"市价", u"市價"},
        // The block board's fixed price, as the report calls it.
        {u"Block price", u"定盘价", u"定盤價"},
    }, {
        {u"Range", u"范围市价", u"範圍市價"},
    });
    KtFillTexts(texts_, kTexts);
    initColumns(11);
}

void Dlg_ReportInfo::onBus(const platform::BusEvent& record)
{
    if (record.Type != BUS_ORD_REPORTSPECIAL)
        return;
    if (const auto* report = platform::busRecord<tagORDERREPORT>(record))
        QueueReport(*report);
}

bool Dlg_ReportInfo::showHead()
{
    // False both for an empty queue and for a report whose symbols do not resolve; the notice
    // stays queued either way.
    const std::optional<tagREPORTNOTICE> head = queue_.Front();
    return head && ShowReport(*head);
}

std::int32_t Dlg_ReportInfo::secondsOfHead() const
{
    const std::optional<tagREPORTNOTICE> head = queue_.Front();
    return PresetReportSeconds(head && head->cdi == 'I' ? u"m_OrderNum" : u"m_DeleteNum");
}

bool Dlg_ReportInfo::ShowReport(const tagREPORTNOTICE& n)
{
    // Cleared before the lookups, so a false return leaves an empty list and not the previous
    // report.
    list()->clear();
    const std::int64_t hInfo = lookUp(n.mexch, n.symbol);
    if (!hInfo)
        return false;
    const QString name = nameOf(hInfo);
    const bool twoLegs = std::string_view(n.symbol2) != "--";
    QString name2;
    if (twoLegs) {
        const std::int64_t hInfo2 = lookUp(n.mexch, n.symbol2);
        if (!hInfo2)
            return false;
        name2 = nameOf(hInfo2);
    }

    auto sideOf = [this](char side) { return side == 'B' ? text(20) : side == 'S' ? text(21) : QString(); };
    QString side;
    // Here the text is joined from three parts: trantype 'C', otype '0' and buysell 'B' give
    // "General Stock Buy " in English. An unlisted trantype loses just the first word.
    if (n.mexch == 1) {
        switch (n.trantype) {
        case 'C': side = text(11); break;
        case 'D': side = text(13); break;
        case 'F': side = text(12); break;
        default: break;
        }
        const int type = n.otype == '0' ? 14 : n.otype == '1' || n.otype == '3' ? 15 : n.otype == '2' || n.otype == '4' ? 16 : -1;
        const int buySell = n.buysell == 'B' ? 17 : n.buysell == 'S' ? 18 : -1;
        // An order type or side outside the lists empties the whole text.
        side = type < 0 || buySell < 0 ? QString() : side + text(type) + text(buySell);
    } else {
        side = sideOf(n.buysell);
    }
    QString combination;
    if (twoLegs) {
        switch (n.mttype) {
        case ' ': combination = text(32); break;
        case '1': combination = text(26); break;
        case '2': combination = text(27); break;
        case '3': combination = text(28); break;
        case '4': combination = text(29); break;
        case '5': combination = text(30); break;
        case 'Z': combination = text(31); break;
        default: break;
        }
    }
    // A letter code in the price becomes a word, and other text is shown with thousand separators.
    // "S0" depends on the market: the market word on a futures exchange, elsewhere the block price
    // for "LMT" and the market word otherwise.
    const std::string_view price(n.tprice);
    QString priceText;
    if (price == "M0")
        priceText = text(22);
    else if (price == "D0")
        priceText = text(23);
    else if (price == "S0")
        priceText = IsFuturesExchange(static_cast<std::uint16_t>(n.mexch)) ? text(24) : std::string_view(n.prcml) == "LMT" ? text(25) : text(24);
    else if (price == "T0")
        priceText = text(33);
    else
        priceText = QString::fromStdU16String(AddThousandSep(wide(n.tprice).toStdU16String()));
    // This comes last so that it replaces what the price gave: "M0" with "MTL" shows the range
    // text, not limit-up.
    if (std::string_view(n.prcml) == "MTL")
        priceText = text(33);
    const QString lots =
        n.tqty == 0 ? QStringLiteral("--")
                    : QString::fromStdU16String(FormatNumber(0, QString::number(n.tqty).toStdU16String()));
    const QString input = QString::fromStdU16String(FormatTimeHmsMs(static_cast<std::uint32_t>(n.ktime)));
    const QString ordered = n.trantype == 'S'
                                ? QString::fromStdU16String(FormatHHMMSS(static_cast<std::uint32_t>(n.btime)))
                                : QStringLiteral("--");

    auto* row = new QTreeWidgetItem();
    row->setText(0, wide(n.branchno) + QLatin1Char('-') + wide(n.account));
    row->setText(1, side);
    // For ltype 'S' the status is at most the first eight bytes of msg; strnlen stops there even
    // when no terminator comes earlier.
    row->setText(2, n.ltype == 'S' ? wide(std::string(n.msg, strnlen(n.msg, 8)).c_str()) : wide(n.statusstr));
    row->setText(3, wide(n.symbol) + name);
    row->setText(4, combination);
    row->setText(5, priceText);
    row->setText(6, lots);
    row->setText(7, input);
    row->setText(8, ordered);
    row->setText(9, wide(n.scoden));
    row->setText(10, wide(n.keyno));
    list()->addTopLevelItem(row);
    // The second leg leaves account, status, combination and price blank, as the row above shows
    // them for the order, while quantity, input time, source and order ID are repeated.
    if (twoLegs) {
        auto* second = new QTreeWidgetItem();
        second->setText(1, sideOf(n.buysell2));
        second->setText(3, wide(n.symbol2) + name2);
        second->setText(6, lots);
        second->setText(7, input);
        second->setText(8, QStringLiteral("--"));
        second->setText(9, wide(n.scoden));
        second->setText(10, wide(n.keyno));
        list()->addTopLevelItem(second);
    }
    for (int r = 0; r < list()->topLevelItemCount(); ++r)
        for (int c = 0; c < 11; ++c)
            list()->topLevelItem(r)->setTextAlignment(c, Qt::AlignCenter);
    return true;
}

} // namespace ordaxis
