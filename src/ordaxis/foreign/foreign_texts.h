/*
 * Holds the fixed wording of the foreign futures windows in two forms. The tables are compile-time
 * arrays whose rows carry English, simplified and traditional Chinese in that order and are
 * reached by position, so inserting or moving a row changes the text behind the numbers after it.
 * ByLanguage serves single captions: the caller passes the three wordings in the same order and
 * gets back the one to show. The ticket's table and the OCO form's table share three messages
 * under different numbers (rows 14, 16 and 17 against 0, 1 and 2), so a change of wording has to
 * be made in both.
 */
#pragma once
// The texts of the foreign futures windows: the ticket's table and the words of its controls in
// the interface language.

#include "basic/langtext_rows.h"
#include "ordaxis/core/combination_texts.h"

#include <QString>

#include <iterator>

namespace ordaxis::foreign {

// English (1033), simplified (2052) or traditional Chinese (1028, 3076 and any other language).
QString ByLanguage(const char16_t* english, const char16_t* simplified, const char16_t* traditional);

// The ticket's text table, text k in row k.
inline constexpr ::KtTextRow kTicketTexts[] = {
    {u"Bid", u"买入价", u"買入價"},
    {u"Ask", u"卖出价", u"賣出價"},
    {u"Last", u"成交价", u"成交價"},
    {u"Chg", u"涨跌", u"漲跌"},
    {u"Account information is empty!", u"帐号栏位提示无资料", u"帳號欄位提示無資料"},
    {u"Auto", u"自动", u"自動"},
    {u"Open", u"新仓", u"新倉"},
    {u"Flatten", u"平仓", u"平倉"},
    {u"Code", u"代码", u"代碼"},
    {u"Name", u"名称", u"名稱"},
    {u"Quick", u"快捷", u"快捷"},
    {u"Checking your order condition!", u"送单条件不全,请检查!", u"送單條件不全,請檢查!"},
    {u"Please choose a commodity!", u"请选择商品!", u"請選擇商品!"},
    {u"DayTrade", u"当冲", u"當沖"},
    {u"Please enter the right number", u"请您输入正确的数字!", u"請您輸入正確的數字!"},
    {u"Futures", u"期货", u"期貨"},
    {u"Out of range1~9999", u"数量为1~9999", u"數量為1~9999"},
    {u"The error price!", u"价格格式不正确!", u"價格格式不正確!"},
    {u"The price you clicked is outside the current session. Send the order anyway?\r\nYes sends it, No lets you order again.", u"您点选的价格非现行交易时段，是否继续下单委托\r\n按“是”继续下单，按“否”重新委托。",
     u"您點選的價格非現行交易時段，是否繼續下單委託\r\n按“是”繼續下單，按“否”重新委託。"},
};

// The reports and positions window's table, text k in row k: window texts 0-14, the report
// columns' titles 15-28, the position columns' titles 29-46, then side, price and combination
// words.
inline constexpr auto kImmediateTexts = WithCombinationKinds({
    {u"Status", u"委托状态", u"委託狀態"},
    {u"Exchange", u"交易所", u"交易所"},
    {u"Commodity", u"商品名称", u"商品名稱"},
    {u"B/S", u"买卖别", u"買賣別"},
    {u"Types", u"委托条件", u"委託條件"},
    {u"Source", u"委托来源", u"委託來源"},
    {u"Send", u"委托时间", u"委託時間"},
    {u"Matched", u"成交时间", u"成交時間"},
    {u"Expire", u"有效日", u"有效日"},
    {u"Order ID", u"电子单号", u"電子單號"},
    {u"Please input the right query condition!", u"请输入正确的查询条件!", u"請輸入正確的查詢條件!"},
    {u"Reports", u"即时回报", u"即時回報"},
    {u"Positions", u"即时部位", u"即時部位"},
    {u"Please login", u"请先登录!", u"請先登錄!"},
    {u"Futures", u"期货", u"期貨"},
    {u"Delete/Chg", u"删/改", u"刪/改"},
    {u"Status", u"委托状态", u"委託狀態"},
    {u"Exchange", u"交易所", u"交易所"},
    {u"Commodity", u"商品", u"商品"},
    {u"B/S", u"买卖别", u"買賣別"},
    {u"Types", u"委托条件", u"委託條件"},
    {u"Price", u"委托价", u"委託價"},
    {u"Lots", u"委删量/委托量", u"委刪量/委託量"},
    {u"Filled/Unfilled", u"成交/未成交", u"成交/未成交"},
    {u"Source", u"来源", u"來源"},
    {u"Send", u"委托时间", u"委託時間"},
    {u"Matched", u"成交时间", u"成交時間"},
    {u"Expire", u"有效日", u"有效日"},
    {u"Order ID", u"电子单号", u"電子單號"},
    {u"Combination", u"组合", u"組合"},
    {u"Commodity", u"商品", u"商品"},
    {u"Prev Positions(Buy)", u"昨仓(买)", u"昨倉(買)"},
    {u"Prev Positions(Sell)", u"昨仓(卖)", u"昨倉(賣)"},
    {u"Pending Buy", u"委托(买)", u"委託(買)"},
    {u"Pending Sell", u"委托(卖)", u"委託(賣)"},
    {u"Fill (Buy)", u"成交(买)", u"成交(買)"},
    {u"Fill (Sell)", u"成交(卖)", u"成交(賣)"},
    {u"Realized", u"本日了结", u"本日了結"},
    {u"Positions(Buy)", u"今仓(买)", u"今倉(買)"},
    {u"Positions(Sell)", u"今仓(卖)", u"今倉(賣)"},
    {u"Price", u"即时价", u"即時價"},
    {u"Buy Cost", u"买成本", u"買成本"},
    {u"Sell Cost", u"卖成本", u"賣成本"},
    {u"Diff (Buy)", u"价差(买)", u"價差(買)"},
    {u"Diff (Sell)", u"价差(卖)", u"價差(賣)"},
    {u"P/L", u"损益", u"損益"},
    {u"Currency", u"币别", u"幣別"},
    {u"Buy", u"买", u"買"},
    {u"Sell", u"卖", u"賣"},
    {u"Block price", u"定盘价", u"定盤價"},
    {u"Limit+", u"涨停", u"漲停"},
    {u"Limit-", u"跌停", u"跌停"},
    {u"Price", u"市价", u"市價"},
}, {
    {u"Futures Spread", u"期货价差", u"期貨價差"},
});
// The two lists above hold 53 rows and 1 row, so WithCombinationKinds contributes the other seven.
// The check stops the build when a row is added or lost, which would shift the numbers of the rows
// after it: the position titles, for instance, start at 29 only because 15 window texts and 14
// report titles precede them. It sees the count alone, so two swapped rows still pass. Rows that
// look like duplicates, such as Status in 0 and 16, are separate entries and both have to stay.
static_assert(kImmediateTexts.size() == 61);

// The OCO form's table.
inline constexpr ::KtTextRow kOcoTexts[] = {
    {u"Please enter the right number", u"请您输入正确的数字!", u"請您輸入正確的數字!"},
    {u"Out of range1~9999", u"数量为1~9999", u"數量為1~9999"},
    {u"The error price!", u"价格格式不正确!", u"價格格式不正確!"},
};

} // namespace ordaxis::foreign
