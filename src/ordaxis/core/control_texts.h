#pragma once
// The control's own text table: text n of every language.

#include "basic/langtext_rows.h"

namespace ordaxis {

using ControlText = KtTextRow;

// Texts 0 to 54: English, simplified Chinese, traditional Chinese.
constexpr ControlText kControlTexts[] = {
    {u"Client", u"委托人", u"委託人"},
    {u"Futures", u"期货", u"期貨"},
    {u"General ", u"普通", u"普通"},
    {u"Block ", u"定盘", u"定盤"},
    {u"Odd ", u"零股", u"零股"},
    {u"Stocks ", u"现股", u"現股"},
    {u"Margin ", u"融资", u"融資"},
    {u"Short ", u"融券", u"融券"},
    {u"Expired", u"有效日期", u"有效日期"},
    {u"Account", u"账号", u"帳號"},
    {u"Order", u"委托书", u"委託書"},
    {u"Commodity name", u"商品名称", u"商品名稱"},
    {u"Order Type", u"委托种类", u"委託種類"},
    {u"Shares", u"股数", u"股數"},
    {u"Price", u"价位", u"價位"},
    {u"Last Date", u"最后交易日", u"最後交易日"},
    {u"Sell", u"卖出", u"賣出"},
    {u"Buy", u"买进", u"買進"},
    {u"Order Type", u"委托条件", u"委託條件"},
    {u"Trade Kind", u"仓别", u"倉別"},
    {u"Diff", u"价差/价和", u"價差/價和"},
    {u"Delivery", u"交割月份", u"交割月份"},
    {u"Strike", u"履约价格", u"履約價格"},
    {u"Lots", u"契约口数", u"契約口數"},
    {u"Premium", u"权利金", u"權利金"},
    {u"Standard", u"一般单式", u"一般單式"},
    {u"Open", u"新仓", u"新倉"},
    {u"Flatten", u"平仓", u"平倉"},
    {u"Auto", u"自动", u"自動"},
    {u"Unspecified", u"未指定", u"未指定"},
    {u"Month", u"交易月份", u"交易月份"},
    {u"Lots", u"口数", u"口數"},
    {u"Block Price", u"定盘价", u"定盤價"},
    {u"Limit+", u"涨停价", u"漲停價"},
    {u"Limit-", u"跌停价", u"跌停價"},
    {u"Mkt Price", u"市价", u"市價"},
    {u"Time Spread", u"时间价差", u"時間價差"},
    {u"Loading error!  please reselect correct path", u"签章元件路径载入错误,是否重新选择路径?", u"簽章元件路徑載入錯誤,是否重新選擇路徑?"},
    {u"Logged in", u"已登录", u"已登錄"},
    {u"Not logged in", u"未登录", u"未登錄"},
    {u"Price Spread", u"价格价差", u"價格價差"},
    {u"Straddle", u"跨式组合", u"跨式組合"},
    {u"Strangle", u"勒式组合", u"勒式組合"},
    {u"Conversion/Reversal", u"逆转转换", u"逆轉轉換"},
    {u"Confirm the order form before you order again!", u"请确认委托书后才可再次下单！", u"請確認委託書後才可再次下單！"},
    {u"This account cannot order futures or options!", u"该帐号不能下期货、选择权商品！", u"該帳號不能下期貨、選擇權商品！"},
    {u"This account cannot order stocks!", u"该帐号不能下证券商品！", u"該帳號不能下證券商品！"},
    {u"CA Error", u"凭证签章错误", u"憑證簽章錯誤"},
    {u"Send Error", u"委托失败", u"委託失敗"},
    {u"Send Error", u"委托失败，平仓数量超过可平仓数量！", u"委託失敗，平倉數量超過可平倉數量！"},
    {u"Your computer was busy and took too long over the order: the order is void, please order again.", u"您的电脑忙碌，处理下单超过正常范围、此委托单无效，请您重新下单。", u"您的電腦忙碌，處理下單超過正常范圍、此委託單無效，請您重新下單。"},
    {u"Order Error", u"委托错误", u"委託錯誤"},
    {u"Please log in to trading first.", u"登入交易后可使用该功能", u"登入交易後可使用該功能"},
    // The control's own: a quantity the order record cannot hold is refused, not cut.
    {u"The quantity is too large: an order takes at most 2,147,483,647 shares or lots.",
     u"委托数量过大：一笔委托最多 2,147,483,647 股或口。", u"委託數量過大：一筆委託最多 2,147,483,647 股或口。"},
    // Trading is not connected (the link went while the order's confirmation was open): the
    // order never left.
    {u"The order was not sent: there is no connection to the trading server.", u"委托未送出：未连线到交易主机。",
     u"委託未送出：未連線到交易主機。"},
};

} // namespace ordaxis
