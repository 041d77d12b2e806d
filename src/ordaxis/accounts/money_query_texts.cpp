/*
 * Holds two constant tables of three-language texts and looks them up by number for the
 * order-and-account window. Main searches kRows and Caption searches kCaptions; each scans from
 * the top and hands the first matching row to pick, which chooses one text by the user's interface
 * language. The two sets of numbers are separate: 0 is "Securities" in Main but "Order/Reports" in
 * Caption. Nothing is cached here, so the language is asked for again on each successful lookup.
 */
#include "ordaxis/accounts/money_query_texts.h"

#include "basic/langtext_rows.h"

#include "platform/language.h"


namespace ordaxis::mqtext {

namespace {

// n is written out in each row because the header's numbers have gaps (1 is followed by 3), so an
// array index could not stand in for it.
struct Row {
    int n;
    KtTextRow text;
};

// Row order carries no meaning: kExportPrefix (129) stands before kToListed (128). Give a number
// one row only, since the search stops at the first match. Each row lists English, simplified
// Chinese and traditional Chinese, in that order. Marks such as the %s in kTradeUnit are returned
// as they stand, for the caller to fill.
constexpr Row kRows[] = {
    {kSecurities, {u"Securities", u"证券", u"證券"}},
    {kFutures, {u"Futures", u"期货", u"期貨"}},
    {kGeneral, {u"General", u"普通", u"普通"}},
    {kBlock, {u"Block", u"定盘", u"定盤"}},
    {kOdd, {u"Odd", u"零股", u"零股"}},
    {kStock, {u"Stock", u"现股", u"現股"}},
    {kMargin, {u"Margin", u"融资", u"融資"}},
    {kShort, {u"Short", u"融券", u"融券"}},
    {kCommodity, {u"Commodity", u"商品", u"商品"}},
    {kOptions, {u"Options", u"选择权", u"選擇權"}},
    {kLots, {u"Lots", u"张数", u"張數"}},
    {kContracts, {u"Lots", u"口数", u"口數"}},
    {kBoth, {u"S&F", u"证期", u"證期"}},
    {kChooseCommodity, {u"Please select the commodity", u"请选择商品", u"請選擇商品"}},
    {kBlockPrice, {u"Block price", u"定盘价", u"定盤價"}},
    {kNotTradable, {u"This commodity can’t be traded", u"此商品不可交易", u"此商品不可交易"}},
    {kIncomplete, {u"Checking your order condition", u"送单条件不全,请检查", u"送單條件不全,請檢查"}},
    {kNotSecurities, {u"This commodity isn’t securities", u"此商品不是证券商品", u"此商品不是證券商品"}},
    {kNotFutures, {u"This commodity isn’t futures", u"此商品不是期货商品", u"此商品不是期貨商品"}},
    {kLimitUp, {u"Limit+", u"涨停", u"漲停"}},
    {kLimitDown, {u"Limit-", u"跌停", u"跌停"}},
    {kMarket, {u"Mkt", u"市价", u"市價"}},
    {kPleaseLogin, {u"Please login", u"请先登录!", u"請先登錄!"}},
    {kCaExpiry, {u"CA expired:", u"CA到期时间", u"CA到期時間"}},
    {kEmerging, {u"Emerging", u"兴柜", u"興櫃"}},
    {kOutOfRange, {u"Out of range", u"张数必须在设定范围内", u"張數必須在設定範圍內"}},
    {kOddLotMaximum, {u"The number of odd lot less than", u"零股交易不得超过%d股！", u"零股交易不得超過%d股！"}},
    {kEnterNumber, {u"Please enter the number!", u"请您输入数字!", u"請您輸入數字!"}},
    {kCancelBuys, {u"Delete all buy order!", u"确认要删除所有买单吗!", u"確認要刪除所有買單嗎!"}},
    {kCancelSells, {u"Delete all sell order!", u"确认要删除所有卖单吗!", u"確認要刪除所有賣單嗎!"}},
    {kCancelAll, {u"Delete all order!", u"确认要删除所有委托单吗!", u"確認要刪除所有委託單嗎!"}},
    {kDayTradeSell, {u"Day-Trade Sell", u"现冲卖", u"現沖賣"}},
    {kFuturesOptions, {u"Futures/Options", u"期权", u"期權"}},
    {kOffHours,
     {u"The price you clicked is outside the current session. Send the order anyway?\r\nYes sends it, No lets you order again.", u"您点选的价格非现行交易时段，是否继续下单委托\r\n按“是”继续下单，按“否”重新委托。",
      u"您點選的價格非現行交易時段，是否繼續下單委託\r\n按“是”繼續下單，按“否”重新委託。"}},
    {kFlush, {u"Flush", u"冲", u"沖"}},
    {kAllOrders, {u"AllOrder", u"全部委托单", u"全部委託單"}},
    {kGeneralOrders, {u"General", u"普通委托单", u"普通委託單"}},
    {kAutoOrders, {u"AutoOrder", u"自动交易委托单", u"自動交易委託單"}},
    {kNotes,
     {u"Note 1: a stock whose name ends in * may be day-traded buying first only.\r\nNote 2: a stock whose name ends in ** may be "
      u"day-traded.\r\nNote 3: net orders are the ordered buys less the ordered sells (not for emerging stocks).\r\nNote 4: whole stock lots "
      u"count in sheets, gold in taels.",
      u"注1：股票名称后面有 * 者表该股为只能先买后卖现股当冲标的。\r\n注2：股票名称后面有 ** 者表该股为现股当冲 "
      u"标的。\r\n注3：委托净额表委买委卖差量（兴柜商品不显示）。\r\n注4：股票整股单位为【张】，黄金单位为【台两】。",
      u"註1：股票名稱後面有 * 者表該股為只能先買後賣現股當沖標的。\r\n註2：股票名稱後面有 ** 者表該股為現股當沖 "
      u"標的。\r\n註3：委託凈額表委買委賣差量（興櫃商品不顯示）。\r\n註4：股票整股單位為【張】，黃金單位為【臺兩】。"}},
    {kSubtotal, {u"Subtotal", u"小计", u"小計"}},
    {kGrandTotal, {u"Total Estimated P/L", u"总计试算损益", u"總計試算損益"}},
    {kExport, {u"Export", u"汇出", u"匯出"}},
    {kTradeUnit, {u"Trade unit: %s", u"交易单位：%s", u"交易單位：%s"}},
    {kShares, {u" shares", u"股", u"股"}},
    {kToEmerging,
     {u"To order an emerging-market stock choose the Emerging type: OK switches to it now,\r\nCancel goes back to Listed/OTC", u"欲下兴柜股票请选择《兴柜类别》现在切换到兴柜下单请按「确定」\r\n回到上市/柜请按「取消」",
      u"欲下興櫃股票請選擇《興櫃類別》現在切換到興櫃下單請按「確定」\r\n回到上市/櫃請按「取消」"}},
    {kExportPrefix, {u"PL Estimate-", u"试算损益-", u"試算損益-"}},
    {kToListed,
     {u"To order a listed or OTC stock choose the Listed/OTC type: OK switches to it now,\r\nCancel goes back to Emerging", u"欲下上市/柜股票请选择《上市/柜类别》现在切换到上市/柜下单请按「确定」\r\n回到兴柜请按「取消」",
      u"欲下上市/櫃股票請選擇《上市/櫃類別》現在切換到上市/櫃下單請按「確定」\r\n回到興櫃請按「取消」"}},
    {kCancelChecked, {u"Delete all order!", u"是否确定将委托单删除\r\n点击确定后即送出", u"是否確定將委托單刪除\r\n點擊確定後即送出"}},
    {kNoMarketOrders,
     {u"--", u"非逐笔交易时间，不提供市价委托。\r\n按\"确定\"继续下单，按\"取消\"修改价格。",
      u"非逐筆交易時間，不提供市價委托。\r\n按\"確定\"繼續下單，按\"取消\"修改價格。"}},
};

// Same shape as Row, but id is a control's number, with 0 for the window itself. Two ids may carry
// the same texts, as 395 and 396 do.
struct CaptionRow {
    int id;
    KtTextRow text;
};

// The template's captions; where it has no English one, the nearest English text.
constexpr CaptionRow kCaptions[] = {
    {0, {u"Order/Reports", u"下单/账务", u"下單/帳務"}},
    {350, {u"Account", u"交易账号", u"交易賬號"}},
    {220, {u"Setting", u"设定", u"設定"}},
    {400, {u"Multi-account", u"多账号", u"多賬號"}},
    // The limit buttons send the limit-up or limit-down price on the side the bar shows: the
    // English says that price, as the Chinese does, and as the order form and the report do.
    {337, {u"Limit+", u"涨停", u"漲停"}},
    {339, {u"Limit-", u"跌停", u"跌停"}},
    {396, {u"Mkt Price", u"市  价", u"市  價"}},
    {395, {u"Mkt Price", u"市  价", u"市  價"}},
    {1069, {u"Range", u"范围市价", u"範圍市價"}},
    {264, {u"Reports", u"即时回报", u"即時回報"}},
    {312, {u"Position", u"即时部位", u"即時部位"}},
    {239, {u"Settlement", u"账务查询", u"帳務查詢"}},
    {240, {u"P/L Estimate", u"试算损益", u"試算損益"}},
    {241, {u"Quota", u"资券现冲配额", u"資券現沖配額"}},
    {381, {u"Pull Bids", u"买单全删", u"買單全刪"}},
    {382, {u"Pull Offers", u"卖单全删", u"賣單全刪"}},
    {245, {u"Pull All", u"委托全删", u"委托全刪"}},
    {246, {u"Select DEL", u"勾选全删", u"勾選全刪"}},
    {385, {u"Fill", u"成交", u"成交"}},
    {210, {u"Pending", u"未成交", u"未成交"}},
    {542, {u"Order", u"委托", u"委托"}},
    {212, {u"Error", u"错误", u"錯誤"}},
    {598, {u"Loading, please wait...", u"正在加载数据，请稍等...", u"正在加載數據，請稍等..."}},
};

// The pointer returned leads to a string literal of a constant table, so it stays valid for the
// whole run and must not be freed.
const char16_t* pick(const KtTextRow& row)
{
    switch (platform::userUiLanguage()) {
    case platform::kLangSimplifiedChinese: return row.simplified;
    // Taiwan and Hong Kong share the traditional text; a language without a case here ends at the
    // English default.
    case platform::kLangTaiwan:
    case platform::kLangHongKong: return row.traditional;
    default: return row.english;
    }
}

} // namespace

// Example: for Taiwan, Main(51) finds the kContracts row and gives 口數; in English it gives "Lots",
// the same word as Main(50), so the English text cannot tell the two apart.
QString Main(int n)
{
    for (const Row& r : kRows)
        if (r.n == n)
            return QString::fromUtf16(pick(r.text));
    // A number with no row, such as 2 or kTextCount (132), ends here: the caller gets an empty
    // string and no error.
    return {};
}

QString Caption(int id)
{
    for (const CaptionRow& r : kCaptions)
        if (r.id == id)
            return QString::fromUtf16(pick(r.text));
    // A control whose id has no row gets an empty caption, so a new captioned control needs a row
    // in kCaptions.
    return {};
}

} // namespace ordaxis::mqtext
