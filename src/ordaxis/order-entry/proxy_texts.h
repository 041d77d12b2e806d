/*
 * Holds the captions and notices of the order forms as compile-time tables of UTF-16 text, one
 * table per form and one row per text, with the languages in a fixed column order. A row carries
 * no key, so its zero-based position is what identifies it, and an inserted or removed row shifts
 * those after it. That is why the futures table keeps empty rows 24 and 25: the liquidity warning
 * stays at 26. The same caption can sit at different positions, as the risk notice does at 25, 23
 * and 31, so an index holds for one table only.
 */
#pragma once
// The text tables of the three order forms (English, simplified, traditional Chinese).

#include "basic/langtext_rows.h"

namespace ordaxis::proxytexts {

// Row 0 of all three tables, so a change here reaches every form. The apostrophe is written as an
// escape, which keeps the English line plain ASCII.
inline constexpr char16_t kExchangeNoticeEn[] =
    u"Your order relating to price limit and stock warning status shall subject to exchange\u2019s announcement.";
// Tells investors to go by the information shown during the session and the regulator's
// announcements on price limits and abnormal securities. The characters are written directly, so
// the compiler must read the source as UTF-8.
inline constexpr char16_t kExchangeNoticeSc[] =
    u"明确之下单价位及异常有价证券等限制，投资人应以盘中揭示资讯为主管监管公告资料为准";
// The same sentence in traditional characters; a change of meaning belongs in both.
inline constexpr char16_t kExchangeNoticeTc[] =
    u"明確之下單價位及異常有價證券等限制，投資人應以盤中揭示資訊為主管監管公告資料為準";
// The two literals are joined by the compiler, so the space that ends the first one separates "or"
// from "incomplete". The line break after the heading is part of the text in all three languages.
inline constexpr char16_t kRiskNoticeEn[] =
    u"Risk notice:\nThis function watches prices on your own computer: your computer's settings, the network and late or "
    u"incomplete data may delay it or make it fail.";
// Says that the function runs on the client's own computer, and that its settings, the network
// quality and slow or incomplete data may cause delay or failure.
inline constexpr char16_t kRiskNoticeSc[] =
    u"风险告知：\n本功能洗价执行在您客户端的电脑系统执行，若因客户端的个人电脑设定，网路传输品质及资料速度延迟或不完整，可能造成时间延误或失误。";
// Matches the simplified notice clause by clause, with the same full-width punctuation and the
// same break after the heading.
inline constexpr char16_t kRiskNoticeTc[] =
    u"風險告知：\n本功能洗價執行在您客戶端的電腦系統執行，若因客戶端的個人電腦設定，網路傳輸品質及資料速度延遲或不完整，可能造成時間延誤或失誤。";

// The stock form.
inline constexpr ::KtTextRow kStock[] = {
    {kExchangeNoticeEn, kExchangeNoticeSc, kExchangeNoticeTc},
    {u"Sell", u"卖出", u"賣出"},
    {u"Buy", u"买进", u"買進"},
    {u"Symbol Name", u"商品名称", u"商品名稱"},
    {u"Entrust Type", u"委托种类", u"委託種類"},
    {u"General ", u"普通", u"普通"},
    {u"Block ", u"定盘", u"定盤"},
    {u"Odd ", u"零股", u"零股"},
    {u"Stocks ", u"现股", u"現股"},
    {u"Margin ", u"融资", u"融資"},
    {u"Short ", u"融券", u"融券"},
    {u"Block Price", u"定盘价", u"定盤價"},
    {u"Shares", u"股数", u"股數"},
    {u"Limit+", u"涨停价", u"漲停價"},
    {u"Limit-", u"跌停价", u"跌停價"},
    {u"Price", u"价位", u"價位"},
    {u"Last Date", u"最后交易日", u"最後交易日"},
    {u"Client:", u"委托人：", u"委託人："},
    {u"Account:", u"账号：", u"帳號："},
    {u"Order", u"委托书", u"委託書"},
    {u"Expire:", u"有效日期：", u"有效日期："},
    {u"Day-Trade Sell", u"冲卖", u"沖賣"},
    {u"*Mind the day-trading risk.", u"*请注意当冲风险。", u"*請注意當沖風險。"},
    {u"*Note: this commodity may not be day-traded; mind the trading risk.", u"*注意：此商品「不可现冲」，请注意交易风险。",
     u"*注意：此商品「不可現沖」，請注意交易風險。"},
    {u"*Note: this is a day-trade order: once it is filled, close it with an opposite order before the market closes. "
     u"Enter sends it if it is right, Esc cancels it.",
     u"*注意：本笔委托为「现冲单」，成交後请务必於收盘前执行「反向冲销」，若确认无误请按「确定」送出，否则请按「取消」。",
     u"*注意：本筆委託為「現沖單」，成交後請務必於收盤前執行「反向沖銷」，若確認無誤請按「確定」送出，否則請按「取消」。"},
    {kRiskNoticeEn, kRiskNoticeSc, kRiskNoticeTc},
    {u"Order Type:", u"委托条件：", u"委託條件："},
    {u"Mkt", u"市价", u"市價"},
};

// The futures form (rows 24 and 25 are not used).
inline constexpr ::KtTextRow kFutures[] = {
    {kExchangeNoticeEn, kExchangeNoticeSc, kExchangeNoticeTc},
    {u"Sell", u"卖出", u"賣出"},
    {u"Buy", u"买进", u"買進"},
    {u"Symbol Name", u"商品名称", u"商品名稱"},
    {u"Entrust Type:", u"委托种类：", u"委託種類："},
    {u"Lots", u"口数", u"口數"},
    {u"Price", u"价位", u"價位"},
    {u"Last Date", u"最后交易日", u"最後交易日"},
    {u"Client:", u"委托人：", u"委託人："},
    {u"Account:", u"账号：", u"帳號："},
    {u"Order", u"委托书", u"委託書"},
    {u"Trade Date:", u"交易日期：", u"交易日期："},
    {u"Order Type:", u"委托条件：", u"委託條件："},
    {u"Trade Kind:", u"仓别：", u"倉別："},
    {u"Standard", u"一般单式", u"一般單式"},
    {u"Time Spread", u"时间价差", u"時間價差"},
    {u"Open", u"新仓", u"新倉"},
    {u"Flatten", u"平仓", u"平倉"},
    {u"Auto", u"自动", u"自動"},
    {u"Month", u"交易月份", u"交易月份"},
    {u"Mkt", u"市价", u"市價"},
    {u"MKT", u"范围市价", u"範圍市價"},
    {u"Day Trade", u"当冲", u"當沖"},
    {kRiskNoticeEn, kRiskNoticeSc, kRiskNoticeTc},
    {u"", u"", u""},
    {u"", u"", u""},
    {u"\r\nMind the liquidity risk when day-trading futures of the second-nearest month", u"\r\n交易人进行次近月份期货契约当日冲销时应注意流动性风险",
     u"\r\n交易人進行次近月份期貨契約當日沖銷時應注意流動性風險"},
};

// The options form (rows 32 and 33 are not used).
inline constexpr ::KtTextRow kOptions[] = {
    {kExchangeNoticeEn, kExchangeNoticeSc, kExchangeNoticeTc},
    {u"Sell", u"卖出", u"賣出"},
    {u"Buy", u"买进", u"買進"},
    {u"Symbol Name", u"商品名称", u"商品名稱"},
    {u"Entrust Type:", u"委托种类：", u"委託種類："},
    {u"Limit+", u"涨停价", u"漲停價"},
    {u"Limit-", u"跌停价", u"跌停價"},
    {u"Last Date", u"最后交易日", u"最後交易日"},
    {u"Client:", u"委托人：", u"委託人："},
    {u"Account:", u"账号：", u"帳號："},
    {u"Order", u"委托书", u"委託書"},
    {u"Expire:", u"有效日期：", u"有效日期："},
    {u"Order Type:", u"委托条件：", u"委託條件："},
    {u"Trade Kind:", u"仓别：", u"倉別："},
    {u"Standard", u"一般单式", u"一般單式"},
    {u"Time Spread", u"时间价差", u"時間價差"},
    {u"Open", u"新仓", u"新倉"},
    {u"Flatten", u"平仓", u"平倉"},
    {u"Auto", u"自动", u"自動"},
    {u"Mkt", u"市价", u"市價"},
    {u"Diff", u"价差/价和", u"價差/價和"},
    {u"Unspecified", u"未指定", u"未指定"},
    {u"Delivery", u"交割月份", u"交割月份"},
    {u"Strike", u"履约价格", u"履約價格"},
    {u"Lots", u"契约口数", u"契約口數"},
    {u"Premium", u"权利金", u"權利金"},
    {u"Price Spread", u"价格价差", u"價格價差"},
    {u"Straddle", u"跨式组合", u"跨式組合"},
    {u"Strangle", u"勒式组合", u"勒式組合"},
    {u"Conversion/Reversal", u"逆转转换", u"逆轉轉換"},
    {u"Limit Price", u"范围市价", u"範圍市價"},
    {kRiskNoticeEn, kRiskNoticeSc, kRiskNoticeTc},
};

} // namespace ordaxis::proxytexts
