#pragma once
// The texts of the foreign futures windows: the ticket's table and the words of its controls in
// the interface language.

#include "basic/langtext_rows.h"

#include <QString>

namespace ordaxis::foreign {

// English (1033), simplified (2052) or traditional Chinese (1028, 3076 and any other language).
QString ByLanguage(const char16_t* english, const char16_t* simplified, const char16_t* traditional);

// The ticket's text table, text k in row k.
inline constexpr ::KtTextRow kTicketTexts[] = {
    {u"Buy Price", u"买入价", u"買入價"},
    {u"Sell Price", u"卖出价", u"賣出價"},
    {u"Transaction Price", u"成交价", u"成交價"},
    {u"Ups and Downs", u"涨跌", u"漲跌"},
    {u"Account information is empty!", u"帐号栏位提示无资料", u"帳號欄位提示無資料"},
    {u"Auto", u"自动", u"自動"},
    {u"Open", u"新仓", u"新倉"},
    {u"Flatten", u"平仓", u"平倉"},
    {u"Code", u"代码", u"代碼"},
    {u"Name", u"名称", u"名稱"},
    {u"Quick", u"快捷", u"快捷"},
    {u"Checking your order condition!", u"送单条件不全,请检查!", u"送單條件不全,請檢查!"},
    {u"Please change goods!", u"请选择商品!", u"請選擇商品!"},
    {u"DayTrade", u"当冲", u"當沖"},
    {u"Please enter the right number", u"请您输入正确的数字!", u"請您輸入正確的數字!"},
    {u"Futures", u"期货", u"期貨"},
    {u"Out of range1~9999", u"数量为1~9999", u"數量為1~9999"},
    {u"The error price!", u"价格格式不正确!", u"價格格式不正確!"},
    {u"",
     u"您点选的价格非现行交易时段，是否继续下单委托\r\n按“是”继续下单，按“否”重新委托。",
     u"您點選的價格非現行交易時段，是否繼續下單委託\r\n按“是”繼續下單，按“否”重新委託。"},
};

} // namespace ordaxis::foreign
