/*
 * Supplies the order report window's texts in English, simplified Chinese and traditional Chinese
 * from constant rows. The window texts carry their own numbers, so they are first spread over an
 * array with an entry for every number, and the combination texts shared with other code are added
 * to it. The column titles need no such step, since their position is their column type. Both sets
 * end in KtFillTexts, which puts them into the table the caller passes.
 */
#include "ordaxis/order-report/report_texts.h"

#include "basic/langtext_rows.h"
#include "ordaxis/core/combination_texts.h"

#include <array>
#include <utility>

namespace ordaxis::reporttext {

namespace {

// The number is used as an array index without a check, so it must lie from 0 to kCount - 1. If
// two entries carry the same number, the later one wins.
struct NumberedText {
    int number;
    KtTextRow row;
};

// The texts the window shows; numbers without an entry stay empty.
constexpr NumberedText kWindowTexts[] = {
    {kFutures, {u"Futures/Options", u"期货/选择权", u"期貨/選擇權"}},
    {kStock, {u"Stock", u"证券", u"證券"}},
    {kDeleteChange, {u"Delete/Chg", u"删/改", u"刪/改"}},
    {kCommodity, {u"Commodity", u"商品", u"商品"}},
    {kBuy, {u"Buy", u"买", u"買"}},
    {kSell, {u"Sell", u"卖", u"賣"}},
    {kLimitUp, {u"Limit+", u"涨停", u"漲停"}},
    {kLimitDown, {u"Limit-", u"跌停", u"跌停"}},
    {kMarket, {u"Mkt", u"市价", u"市價"}},
    {kBlockPrice, {u"Block price", u"定盘价", u"定盤價"}},
    {kNotTradable, {u"This commodity can\u2019t be traded", u"此商品不可交易", u"此商品不可交易"}},
    {kRange, {u"Range", u"范围市价", u"範圍市價"}},
    {kFlush, {u"Flush", u"冲", u"沖"}},
    {kGeneral, {u"General", u"普通", u"普通"}},
    {kBlock, {u"Block", u"定盘", u"定盤"}},
    {kOdd, {u"Odd", u"零股", u"零股"}},
    {kCash, {u"Stock", u"现", u"現"}},
    {kShort, {u"Short", u"券", u"券"}},
    {kMargin, {u"Margin", u"资", u"資"}},
    {kAllOrders, {u"AllOrder", u"全部委托单", u"全部委託單"}},
    {kGeneralOrders, {u"General", u"普通委托单", u"普通委託單"}},
    {kAutoOrders, {u"AutoOrder", u"自动交易委托单", u"自動交易委託單"}},
    {kNewPosition, {u"Open", u"新仓", u"新倉"}},
    {kClosePosition, {u"Flatten", u"平仓", u"平倉"}},
    {kAutomatic, {u"Auto", u"自动", u"自動"}},
    {kDayTrade, {u"Day Trade", u"当冲", u"當沖"}},
    {kNotes,
     {u"Note 1: a stock whose name ends in * may be day-traded buying first only.\r\nNote 2: a stock whose name ends in ** may be "
      u"day-traded.\r\nNote 3: net orders are the ordered buys less the ordered sells (not for emerging stocks).\r\nNote 4: whole stock lots "
      u"count in sheets, gold in taels.",
      u"注1：股票名称后面有 * 者表该股为只能先买后卖现股当冲标的。\r\n注2：股票名称后面有 ** 者表该股为现股当冲 标的。\r\n"
      u"注3：委托净额表委买委卖差量（兴柜商品不显示）。\r\n注4：股票整股单位为【张】，黄金单位为【台两】。",
      u"註1：股票名稱後面有 * 者表該股為只能先買後賣現股當沖標的。\r\n註2：股票名稱後面有 ** 者表該股為現股當沖 標的。\r\n"
      u"註3：委託凈額表委買委賣差量（興櫃商品不顯示）。\r\n註4：股票整股單位為【張】，黃金單位為【臺兩】。"}},
    {kSubtotal, {u"Subtotal", u"小计", u"小計"}},
    {kGrandTotal, {u"Total Estimated P/L", u"总计试算损益", u"總計試算損益"}},
    {kExport, {u"Export", u"汇出", u"匯出"}},
    {kExportPrefix, {u"PL Estimate-", u"试算损益-", u"試算損益-"}},
    {kConfirmCancelBuy, {u"Delete all buy order!", u"确认要删除所有买单吗!", u"確認要刪除所有買單嗎!"}},
    {kConfirmCancelSell, {u"Delete all sell order!", u"确认要删除所有卖单吗!", u"確認要刪除所有賣單嗎!"}},
    {kConfirmCancelAll, {u"Delete all order!", u"确认要删除所有委托单吗!", u"確認要刪除所有委託單嗎!"}},
    {kConfirmCancelChecked,
     {u"Delete all order!", u"是否确定将委托单删除\r\n点击确定后即送出", u"是否確定將委托單刪除\r\n點擊確定後即送出"}},
    {kStockFutures, {u"S&F", u"证期", u"證期"}},
    {kFuturesMarket, {u"Futures", u"期货", u"期貨"}},
    {kOptionsMarket, {u"Options", u"选择权", u"選擇權"}},
    {kEmerging, {u"Emerging", u"兴柜", u"興櫃"}},
};

// The index is the column type, so "Price" at index 8 is the title of type 8. A title put in or
// moved shifts the ones after it to other types, and kColumnTypes must match the number of rows.
constexpr KtTextRow kColumnTitles[kColumnTypes] = {
    {u" ", u" ", u" "},
    {u"Delete/Chg", u"删/改", u"刪/改"},
    {u"Status", u"委托状态", u"委託狀態"},
    {u"Commodity", u"商品", u"商品"},
    {u"Combination", u"组合", u"組合"},
    {u"Order No", u"委托书号", u"委託書號"},
    {u"B/S", u"买卖别", u"買賣別"},
    {u"Types", u"委托条件", u"委託條件"},
    {u"Price", u"委托价", u"委託價"},
    // The quantities count shares of a stock and lots of futures and options: each title says so,
    // as the Chinese ones do.
    {u"Order Qty (sh/lots)", u"委托量(股/口)", u"委託量(股/口)"},
    {u"Del Qty (sh/lots)", u"委删量(股/口)", u"委刪量(股/口)"},
    {u"Fill Price", u"成交均价", u"成交均價"},
    {u"Fill Qty (sh/lots)", u"成交量(股/口)", u"成交量(股/口)"},
    {u"Order/Report", u"委托来源", u"委託來源"},
    {u"Send", u"委托时间", u"委託時間"},
    {u"Matched", u"成交时间", u"成交時間"},
    {u"Expire", u"有效日期", u"有效日期"},
    {u"Order ID", u"电子单号", u"電子單號"},
};

} // namespace

// The order of the steps matters: empty rows first, then the numbered texts, then the
// combinations, each step writing over what the one before left.
void FillWindowTexts(KtLangText& table)
{
    std::array<KtTextRow, kCount> rows;
    // The array starts without defined contents. Filling it gives unused numbers, such as 3, an
    // empty text in all three languages.
    rows.fill({u"", u"", u""});
    for (const NumberedText& t : kWindowTexts)
        rows[static_cast<std::size_t>(t.number)] = t.row;
    // 19 names the single order, 20 to 25 the combinations ('1' to '5', 'Z').
    rows[kCombinationFirst] = kCombinationKindRows.back();
    // The last row already stands at 19, so the loop stops before it and the others follow one
    // place on: index 0 goes to 20, index 1 to 21. The block has to end at 25; one more
    // combination would overwrite kBuy at 26.
    for (std::size_t i = 0; i + 1 < kCombinationKindRows.size(); ++i)
        rows[kCombinationFirst + 1 + i] = kCombinationKindRows[i];
    KtFillTexts(table, rows);
}

void FillColumnTitles(KtLangText& table)
{
    KtFillTexts(table, kColumnTitles);
}

} // namespace ordaxis::reporttext
