// The strategy window's two text tables: the 95 texts of its controls and messages, and the 42
// texts of its daily log. The log's English texts use the words the order windows use for the
// same terms (Trade Kind, Order No, Order ID, B/S, Touch, Stop/Profit, Trailing Stop), so an
// English log tells what happened as the Chinese one does.
#include "ordaxis/strategy/strategy_texts.h"

#include "basic/langtext_rows.h"

#include <iterator>

namespace ordaxis {

namespace {

// The columns run English, simplified Chinese, traditional Chinese, and the number behind a row is
// its position. Equal wordings stay separate rows, such as 10 and 14 (OCO) or 9, 18 and 72
// (Touch), so one position can be reworded without touching the others. Rows 3 and 70 share the
// English "Out of range" but speak of lots and of shares in Chinese. The wordings of a message
// must agree in the type and order of their placeholders, since one argument list has to serve
// whichever language is shown: row 27 takes one %d and then five %s.
constexpr KtTextRow kUiTexts[] = {
    {u"Futures/Options", u"期货/选择权", u"期貨/選擇權"}, // 0
    {u"This commodity isn’t futures", u"此商品不是期货商品", u"此商品不是期貨商品"}, // 1
    {u"Please enter the number!", u"请您输入数字!", u"請您輸入數字!"}, // 2
    {u"Out of range", u"口数必须在设定范围内", u"口數必須在設定範圍內"}, // 3
    {u"Checking your order condition", u"条件不全,请检查", u"條件不全,請檢查"}, // 4
    {u"Del", u"删", u"刪"}, // 5
    {u"One", u"(脚一)", u"(腳一)"}, // 6
    {u"Run", u"执行", u"執行"}, // 7
    {u"Stop", u"停止", u"停止"}, // 8
    {u"Touch", u"触价", u"觸價"}, // 9
    {u"OCO", u"OCO", u"OCO"}, // 10
    {u"Stop", u"停损停利", u"停損停利"}, // 11
    {u"Stop", u"移动停损", u"移動停損"}, // 12
    {u"Stop", u"停止洗价", u"停止洗價"}, // 13
    {u"OCO", u"OCO", u"OCO"}, // 14
    {u"Stop", u"停损停利", u"停損停利"}, // 15
    {u"Stop", u"移动停损", u"移動停損"}, // 16
    {u"Stop", u"抢价下单", u"搶價下單"}, // 17
    {u"Touch", u"触价", u"觸價"}, // 18
    {u"The number of strategies is at its limit", u"策略数量已上限", u"策略數量已上限"}, // 19
    {u"Risk notice:\nThis function watches prices on your own computer: your computer's settings, the network and late or incomplete data may delay it or make it fail.", u"风险告知：\n本功能洗价执行在您客户端的电脑系统执行，若因客户端的个人电脑设定，网路传输品质及资料速度延迟或不完整，可能造成时间延误或失误。", u"風險告知：\n本功能洗價執行在您客戶端的電腦系統執行，若因客戶端的個人電腦設定，網路傳輸品質及資料速度延遲或不完整，可能造成時間延誤或失誤。"}, // 20
    {u"Open", u"新仓", u"新倉"}, // 21
    {u"Flatten", u"平仓", u"平倉"}, // 22
    {u"Auto", u"自动", u"自動"}, // 23
    {u"Day Trade", u"当冲", u"當沖"}, // 24
    {u"Buy", u"买", u"買"}, // 25
    {u"Sell", u"卖", u"賣"}, // 26
    {u"##Strategy: Touch##\r\nQuantity: %d\r\nTrade Kind: %s\r\nCondition: Last %s %s do %s\r\nPrice: %s\r\n", u"##策略模式：触价##\r\n数量：%d\r\n仓别：%s\r\n条件：成交价%s%s执行%s\r\n价格：%s\r\n", u"##策略模式：觸價##\r\n數量：%d\r\n倉別：%s\r\n條件：成交價%s%s執行%s\r\n價格：%s\r\n"}, // 27
    {u"##Strategy: OCO##\r\nNo: %s\r\nQuantity: %d\r\nTrade Kind: %s\r\nCondition: Last %s %s do %s\r\nPrice: %s\r\nState: %s\r\n", u"##策略模式：OCO##\r\n编号：%s\r\n数量：%d\r\n仓别：%s\r\n条件：成交价%s%s执行%s\r\n价格：%s\r\n状态：%s\r\n", u"##策略模式：OCO##\r\n編號：%s\r\n數量：%d\r\n倉別：%s\r\n條件：成交價%s%s執行%s\r\n價格：%s\r\n狀態：%s\r\n"}, // 28
    {u"Reached. %s Last %s %s %s\r\n", u"达成。%s成交价%s%s%s\r\n", u"達成。%s成交價%s%s%s\r\n"}, // 29
    {u"##Strategy: Stop/Profit##\r\n==Watching==\r\nNo: %s\r\nQuantity: %d\r\nStop: %d, Profit: %d\r\n", u"##策略模式：停损停利##\r\n==洗价中==\r\n编号：%s\r\n数量：%d\r\n停损：%d、停利：%d\r\n", u"##策略模式：停損停利##\r\n==洗價中==\r\n編號：%s\r\n數量：%d\r\n停損：%d、停利：%d\r\n"}, // 30
    {u"==Order filled==\r\nNo: %s\r\nQuantity: %d\r\nTrade Kind: %s\r\nStop: %d, Profit: %d\r\nCost: %s\r\nCondition: Last %s %s do %s %s\r\nPrice: %s\r\nState: %s\r\n", u"==委托单成交==\r\n编号：%s\r\n数量：%d\r\n仓别：%s\r\n停損：%d、停利：%d\r\n成本：%s\r\n条件：成交价%s%s执行%s%s\r\n价格：%s\r\n状态：%s\r\n", u"==委託單成交==\r\n編號：%s\r\n數量：%d\r\n倉別：%s\r\n停損：%d、停利：%d\r\n成本：%s\r\n條件：成交價%s%s執行%s%s\r\n價格：%s\r\n狀態：%s\r\n"}, // 31
    {u"Profit", u"停利", u"停利"}, // 32
    {u"Stop", u"停损", u"停損"}, // 33
    {u"##Strategy: Trailing Stop##\r\n==Watching==\r\nNo: %s\r\nQuantity: %d\r\nStop: %d\r\n", u"##策略模式：移动停损##\r\n==洗价中==\r\n编号：%s\r\n数量：%d\r\n停损：%d\r\n", u"##策略模式：移動停損##\r\n==洗價中==\r\n編號：%s\r\n數量：%d\r\n停損：%d\r\n"}, // 34
    {u"==Order filled==\r\nNo: %s\r\nQuantity: %d\r\nTrade Kind: %s\r\nStop: %d\r\nCost: %s\r\nCondition: Last %s %s do %s %s\r\nPrice: %s\r\nState: %s\r\n", u"==委托单成交==\r\n编号：%s\r\n数量：%d\r\n仓别：%s\r\n停損：%d\r\n成本：%s\r\n条件：成交价%s%s执行%s%s\r\n价格：%s\r\n状态：%s\r\n", u"==委託單成交==\r\n編號：%s\r\n數量：%d\r\n倉別：%s\r\n停損：%d\r\n成本：%s\r\n條件：成交價%s%s執行%s%s\r\n價格：%s\r\n狀態：%s\r\n"}, // 35
    {u"Clear the running strategy settings:\r\n\r\nswitching the account, commodity or strategy, or clicking\r\n\"Stop strategy\", \"Flatten\" and the like\r\nclears the strategy settings now running.\r\n\r\nClear the running strategy settings?", u"清除目前执行中的策略设定：\r\n\r\n切换「账号、商品、策略」或是点击\r\n「停止执行策略」及「平仓」等等，\r\n将会清除目前执行中的策略设定。\r\n\r\n确认清除目前执行中的策略设定？", u"清除目前執行中的策略設定：\r\n\r\n切換「帳號、商品、策略」或是點擊\r\n「停止執行策略」及「平倉」等等，\r\n將會清除目前執行中的策略設定。\r\n\r\n確認清除目前執行中的策略設定？"}, // 36
    {u"Price Grab", u"抢价策略", u"搶價策略"}, // 37
    {u"How to Use", u"使用说明", u"使用說明"}, // 38
    {u"Disclaimer", u"免责说明", u"免責說明"}, // 39
    {u"Risk Notice", u"风险预告", u"風險預告"}, // 40
    {u"Marks", u"特别标记", u"特別標記"}, // 41
    {u"", u"Record_%s", u"Record_%s"}, // 42
    {u"Price Grab (price watch log, file No. %s)", u"抢价策略（洗价记录 档案编号 %s）", u"搶價策略（洗價記錄 檔案編號 %s）"}, // 43
    {u"The quantity must be from 1 to 9999!", u"输入数量需介于1-9999！", u"輸入數量需介於1-9999！"}, // 44
    {u"Commodity %s is outside its price limits %s-%s!\r\nThe strategy cannot be set.", u"商品%s,超过涨跌停价%s-%s!\r\n该策略无法成立。", u"商品%s,超過漲跌停價%s-%s!\r\n該策略無法成立。"}, // 45
    {u"Stocks", u"证券", u"證券"}, // 46
    {u"Liquidate", u"出清", u"出清"}, // 47
    {u"Trail Liquidate", u"移动出清", u"移動出清"}, // 48
    {u"Trail Flatten", u"移动平仓", u"移動平倉"}, // 49
    {u"Stocks ", u"现股", u"現股"}, // 50
    {u"Day-Trade Sell", u"现冲卖", u"現沖賣"}, // 51
    {u"The price-grab strategy does not order emerging-market stocks!", u"抢价策略不提供兴柜商品下单！", u"搶價策略不提供興櫃商品下單！"}, // 52
    {u"Trade Kind", u"仓别", u"倉別"}, // 53
    {u"Cash", u"现股", u"現股"}, // 54
    {u"Margin", u"融资", u"融資"}, // 55
    {u"Short", u"融券", u"融券"}, // 56
    {u"Only cash and margin buys are supported", u"仅支援现股买进及融资买进", u"僅支援現股買進及融資買進"}, // 57
    {u"Only short and day-trade sells are supported", u"仅支援融券卖出及现冲卖出", u"僅支援融券賣出及現沖賣出"}, // 58
    {u"A buy strategy cannot day-trade sell", u"买策不支援现冲卖", u"買策不支援現沖賣"}, // 59
    {u"Lots", u"口数", u"口數"}, // 60
    {u"Shares", u"张数", u"張數"}, // 61
    {u"Outside trading hours: the price grab strategy is closed", u"非可交易时段，不开放抢价策略", u"非可交易時段，不開放搶價策略"}, // 62
    {u"DLimit+", u"涨停价", u"漲停價"}, // 63
    {u"DLimit-", u"跌停价", u"跌停價"}, // 64
    {u"Order at Set Price", u"指定价格委托下单", u"指定價格委託下單"}, // 65
    {u"Order at Stop/Take Price", u"停损/停利价格委托下单", u"停損/停利價格委託下單"}, // 66
    {u"Flatten prices support only Mkt and Range", u"平仓价位仅支援市价及范围市价", u"平倉價位僅支援市價及範圍市價"}, // 67
    {u"Limit Up/Down", u"涨/跌停价", u"漲/跌停價"}, // 68
    {u"First set \"the order price once the condition is met\", then use the price grab", u"请先指定“策略条件触发后委托送单价格”再使用策略抢价", u"請先指定“策略條件觸發後委託送單價格”再使用策略搶價"}, // 69
    {u"Out of range", u"张数必须在设定范围内", u"張數必須在設定範圍內"}, // 70
    {u"Strategy Summary", u"策略使用摘要说明", u"策略使用摘要說明"}, // 71
    {u"Touch", u"触价", u"觸價"}, // 72
    {u"Stop/Profit", u"停损停利", u"停損停利"}, // 73
    {u"Trailing Stop", u"移动停损", u"移動停損"}, // 74
    {u"Pull Strategies", u"策略全删", u"策略全刪"}, // 75
    {u"Pull All", u"全删", u"全刪"}, // 76
    {u"Long", u"多", u"多"}, // 77
    {u"Short", u"空", u"空"}, // 78
    {u"Open Lots", u"留仓口数", u"留倉口數"}, // 79
    {u"Cost", u"成本价格", u"成本價格"}, // 80
    {u"Mrg", u"资", u"資"}, // 81
    {u"Sht", u"券", u"券"}, // 82
    {u"How the closable quantity is counted\nCash buy: (negative: buy stock, positive: sell stock)\n  yesterday's stock + bought today - sold today = 25 + 1 - 0\nMargin (yesterday):\n  yesterday's margin - margin sold today = 1 - 0\nMargin buy:\n  margin bought today - short sold today = 0 - 0\nShort (yesterday):\n  yesterday's short - short bought back today = 0 - 0\nShort sell:\n  short sold today - margin bought today = 0 - 0\nNote:\nthe Clear button does not count orders still open: check the quantity yourself", u"可清数量计算方式\n普买数量：（负数带现股买进、正数带现股卖出）\n  昨余现股数量 + 今买成的数量 - 今卖成的数量 = 25 + 1 - 0\n资昨数量：\n  昨余融资数量 - 资卖成的数量 = 1 - 0\n资买数量：\n  资买成的数量 - 券卖成的数量 = 0 - 0\n券昨数量：\n  昨余融券数量 - 券买成的数量 = 0 - 0\n券卖数量：\n  券卖成的数量 - 资买成的数量 = 0 - 0\n加注说明：\n出清按钮未加减在途委托数量，请自行确认委托数量", u"可清數量計算方式\n普買數量：（負數帶現股買進、正數帶現股賣出）\n  昨餘現股數量 + 今買成的數量 - 今賣成的數量 = 25 + 1 - 0\n資昨數量：\n  昨餘融資數量 - 資賣成的數量 = 1 - 0\n資買數量：\n  資買成的數量 - 券賣成的數量 = 0 - 0\n券昨數量：\n  昨餘融券數量 - 券買成的數量 = 0 - 0\n券賣數量：\n  券賣成的數量 - 資買成的數量 = 0 - 0\n加注說明：\n出清按鈕未加減在途委託數量，請自行確認委託數量"}, // 83
    {u"Order types: ROD: good for the day\n  IOC: fill at once or cancel\n  FOK: fill all or cancel\nMarket strategies always order IOC\nLimit strategies always order ROD", u"委托条件说明：ROD：当日盘有效\n  IOC：立即成交，否则取消\n  FOK：全部成交，否则取消\n市价策略：一律用IOC条件委托\n限价策略：一律用ROD条件委托", u"委託條件說明：ROD：當日盤有效\n  IOC：立即成交，否則取消\n  FOK：全部成交，否則取消\n市價策略：一律用IOC條件委託\n限價策略：一律用ROD條件委託"}, // 84
    {u"Normal (default)", u"一般（预设）", u"一般（預設）"}, // 85
    {u"Day trade, sell first", u"可现股当冲先卖后买", u"可現股當沖先賣后買"}, // 86
    {u"Day trade, buy first", u"可现股当冲先买后卖", u"可現股當沖先買后賣"}, // 87
    {u"Day trade, either first", u"可现股当冲先买或先卖", u"可現股當沖先買或先賣"}, // 88
    {u"Strategy mode running", u"目前执行策略模式", u"目前執行策略模式"}, // 89
    {u"Buy orders sent (filled)", u"买进已委托数量与（成交数量）", u"買進已委託數量與（成交數量）"}, // 90
    {u"Market bid volume", u"市场委挂买进量", u"市場委掛買進量"}, // 91
    {u"Market ask volume", u"市场委挂卖出量", u"市場委掛賣出量"}, // 92
    {u"Sell orders sent (filled)", u"卖出已委托数量与（成交数量）", u"賣出已委托數量與（成交數量）"}, // 93
    // This window's own: a fired strategy order the control refused or that had no price.
    {u"Strategy order not sent: %s %s, quantity %d", u"策略委托未送出：买卖：%s，委托价格：%s，数量：%d", u"策略委託未送出：買賣：%s，委託價格：%s，數量：%d"}, // 94
    {u"The page could not be opened. Please try again later.", u"无法开启该页面，请稍后再试。", u"無法開啟該頁面，請稍後再試。"}, // 95
};
// Stops the build when the rows and the count disagree, for instance after a row is added without
// raising kStrategyTextCount. The rows run from 0 to 95, so the count is 96. Only the number is
// compared: two swapped rows, or one removed and another added elsewhere, still compile while
// positions now hold other texts. A new text therefore belongs at the end; a row put in at 40
// would move the former 40 to 41, and so on down to the last.
static_assert(std::size(kUiTexts) == kStrategyTextCount);

// Same columns as the table above. No row carries a line end, because AppendStrategyLog puts the
// time in front and CR LF behind. Rows that look alike can take their arguments in another order:
// 28 to 30 want trade kind, quantity and then side, while 33 and 34 want side, price, trade kind
// and then quantity. The types differ as well: the side is a single character (%c) in rows 10 to
// 14, 17 and 18, but a text (%s) in 26, 28 to 30, 33 and 34. A price is %.4f where a condition is
// set up and %s where it has been met.
constexpr KtTextRow kLogTexts[] = {
    {u"####################<Window opened>####################", u"####################<视窗开启>####################", u"####################<視窗開啟>####################"}, // 0
    {u"<Account switched><%s>", u"<切换账号><%s>", u"<切換賬號><%s>"}, // 1
    {u"<Commodity switched><mExch = %d,Symbol = %s>", u"<切换商品><mExch = %d,Symbol = %s>", u"<切換商品><mExch = %d,Symbol = %s>"}, // 2
    {u"<Strategy switched><%s => %s>", u"<切换策略><%s => %s>", u"<切換策略><%s => %s>"}, // 3
    {u"<All buy strategies cancelled>", u"<全部买策略取消>", u"<全部買策略取消>"}, // 4
    {u"<All sell strategies cancelled>", u"<全部卖策略取消>", u"<全部賣策略取消>"}, // 5
    {u"<All strategies cancelled>", u"<全部策略取消>", u"<全部策略取消>"}, // 6
    {u"<Start>", u"<开始>", u"<開始>"}, // 7
    {u"<End>", u"<结束>", u"<結束>"}, // 8
    {u"<Strategy added>", u"<新增洗价策略>", u"<新增洗價策略>"}, // 9
    {u"<Strategy: OCO><Condition 1><Strategy No: %s><Trade Kind: %s, Quantity: %d><When Last %s %.4f do %c>", u"<策略：OCO><条件一><策略编号：%s><仓别：%s，数量：%d><当成交价%s %.4f 执行 %c>", u"<策略：OCO><條件一><策略編號：%s><倉別：%s，數量：%d><當成交價%s %.4f 執行 %c>"}, // 10
    {u"<Strategy: Stop/Profit><Strategy No: %s><Trade Kind: %s, Quantity: %d, Price: %.4f, B/S: %c, Stop steps: %d, Profit steps: %d>", u"<策略：停利停损><策略编号：%s><仓别：%s，数量：%d，价格：%.4f，买卖：%c，停损档位：%d，停利档位：%d>", u"<策略：停利停損><策略編號：%s><倉別：%s，數量：%d，價格：%.4f，買賣：%c，停損檔位：%d，停利檔位：%d>"}, // 11
    {u"<Strategy: Trailing Stop><Strategy No: %s><Trade Kind: %s, Quantity: %d, Price: %.4f, B/S: %c, Stop steps: %d>", u"<策略：移动停损><策略编号：%s><仓别：%s，数量：%d，价格：%.4f，买卖：%c,停损档位：%d>", u"<策略：移動停損><策略編號：%s><倉別：%s，數量：%d，價格：%.4f，買賣：%c，停損檔位：%d>"}, // 12
    {u"<Strategy: Stop/Profit><Strategy No: %s><Trade Kind: %s, Quantity: %d, Order No: %s, Fill price: %s><When Last %s %.4f do %c, Stop steps: %d, Profit steps: %d>", u"<策略：停利停损><策略编号：%s><仓别：%s，数量：%d，委托单号：%s，成交价格：%s><当成交价%s %.4f 执行 %c，停损档位：%d，停利档位：%d>", u"<策略：停利停損><策略編號：%s><倉別：%s，數量：%d，委託單號：%s，成交價格：%s><當成交價%s %.4f 執行 %c，停損檔位：%d，停利檔位：%d>"}, // 13
    {u"<Strategy: Trailing Stop><Strategy No: %s><Trade Kind: %s, Quantity: %d, Order No: %s, Fill price: %s><When Last %s %.4f do %c, Stop steps: %d>", u"<策略：移动停损><策略编号：%s><仓别：%s，数量：%d，委托单号：%s，成交价格：%s><当成交价%s %.4f 执行 %c,停损档位：%d>", u"<策略：移動停損><策略編號：%s><倉別：%s，數量：%d，委託單號：%s，成交價格：%s><當成交價%s %.4f 執行 %c，停損檔位：%d>"}, // 14
    {u"<Strategy No: %s>", u"<策略编号：%s>", u"<策略編號：%s>"}, // 15
    {u"<Window closing, strategies deleted>", u"<视窗即将关闭，删除洗价物件>", u"<視窗即將關閉，刪除洗價物件>"}, // 16
    {u"<Strategy: Touch><Trade Kind: %s, Quantity: %d><When Last %s %.4f do %c>", u"<策略：触价><仓别：%s，数量：%d><当成交价%s %.4f 执行 %c>", u"<策略：觸價><倉別：%s，數量：%d><當成交價%s %.4f 執行 %c>"}, // 17
    {u"<Strategy: OCO><Condition 2><Strategy No: %s><Trade Kind: %s, Quantity: %d><When Last %s %.4f do %c>", u"<策略：OCO><条件二><策略编号：%s><仓别：%s，数量：%d><当成交价%s %.4f 执行 %c>", u"<策略：OCO><條件二><策略編號：%s><倉別：%s，數量：%d><當成交價%s %.4f 執行 %c>"}, // 18
    {u"<Strategy condition met>", u"<策略条件达成>", u"<策略條件達成>"}, // 19
    {u"<Strategy: Touch><Trade Kind: %s, Quantity: %d><Time: %s, Last %s %s %s, strategy completed>", u"<策略：触价><仓别：%s，数量：%d><时间：%s，成交价%s %s %s，该策略完成>", u"<策略：觸價><倉別：%s，數量：%d><時間：%s，成交價%s %s %s，該策略完成>"}, // 20
    {u"<Strategy: OCO><Strategy No: %s><Trade Kind: %s, Quantity: %d><Time: %s, Last %s %s %s, strategy completed>", u"<策略：OCO><策略编号：%s><仓别：%s，数量：%d><时间：%s，成交价%s %s %s，该策略完成>", u"<策略：OCO><策略編號：%s><倉別：%s，數量：%d><時間：%s，成交價%s %s %s，該策略完成>"}, // 21
    {u"<Strategy: Stop/Profit><Strategy No: %s><Trade Kind: %s, Quantity: %d><Time: %s, Last %s %s %s, strategy completed>", u"<策略：停损停利><策略编号：%s><仓别：%s，数量：%d><时间：%s，成交价%s %s %s，该策略完成>", u"<策略：停損停利><策略編號：%s><倉別：%s，數量：%d><時間：%s，成交價%s %s %s，該策略完成>"}, // 22
    {u"<Strategy: Trailing Stop><Strategy No: %s><Trade Kind: %s, Quantity: %d><Time: %s, Last %s %s %s, strategy completed>", u"<策略：移动停损><策略编号：%s><仓别：%s，数量：%d><时间：%s，成交价%s %s %s，该策略完成>", u"<策略：移動停損><策略編號：%s><倉別：%s，數量：%d><時間：%s，成交價%s %s %s，該策略完成>"}, // 23
    {u"<All strategy settings cleared>", u"<清除所有洗价设定>", u"<清除所有洗價設定>"}, // 24
    {u"<All stop order settings deleted>", u"<全部删除停损单设定>", u"<全部刪除停損單設定>"}, // 25
    {u"<Delete strategy settings><Filter: %s, B/S: %s, Price: %s>", u"<删除洗价设定><过滤条件：%s，买卖:%s，价格:%s>", u"<刪除洗價設定><過濾條件：%s，買賣:%s，價格:%s>"}, // 26
    {u"<Delete strategy settings><Deletion ended>", u"<删除洗价设定><删除结束>", u"<刪除洗價設定><刪除結束>"}, // 27
    {u"<Delete strategy settings><Matched><Strategy: %s><Trade Kind: %s, Quantity: %d, B/S: %s>", u"<删除洗价设定><符合删除设定><策略：%s><仓别：%s，数量：%d，买卖：%s>", u"<刪除洗價設定><符合刪除設定><策略：%s><倉別：%s，數量：%d，買賣：%s>"}, // 28
    {u"<Delete strategy settings><Matched><State: %s><Strategy: %s><Strategy No: %s><Trade Kind: %s, Quantity: %d, B/S: %s>", u"<删除洗价设定><符合删除设定><洗价状态：%s><策略：%s><策略编号：%s><仓别：%s，数量：%d，买卖：%s>", u"<刪除洗價設定><符合刪除設定><洗價狀態：%s><策略：%s><策略編號：%s><倉別：%s，數量：%d，買賣：%s>"}, // 29
    {u"<Delete strategy settings><Matched><State: %s><Strategy: %s><Strategy No: %s><Trade Kind: %s, Quantity: %d, B/S: %s, Stop steps: %d, Profit steps: %d><Order ID: %s, Order No: %s>", u"<删除洗价设定><符合删除设定><洗价状态：%s><策略：%s><策略编号：%s><仓别：%s，数量：%d，买卖：%s，停损档位：%d，停利档位：%d><电子单号：%s,委托书号：%s>", u"<刪除洗價設定><符合刪除設定><洗價狀態：%s><策略：%s><策略編號：%s><倉別：%s，數量：%d，買賣：%s，停損檔位：%d，停利檔位：%d><電子單號：%s,委託書號：%s>"}, // 30
    {u"MTL", u"范围市价", u"範圍市價"}, // 31
    {u"MKT", u"市价", u"市價"}, // 32
    {u"<Touch price reached, order sent><Strategy: Touch><Order: B/S: %s, Price: %s, Trade Kind: %s, Quantity: %d>", u"<触到价格送单><策略：触价><委托单：买卖：%s,委托价格：%s,仓别：%s，数量：%d>", u"<觸到價格送單><策略：觸價><委託單：買賣：%s,委託價格：%s,倉別：%s，數量：%d>"}, // 33
    {u"<Touch price reached, order sent><Strategy: %s><Strategy No: %s><Order: B/S: %s, Price: %s, Trade Kind: %s, Quantity: %d>", u"<触到价格送单><策略：%s><策略编号：%s><委托单：买卖：%s,委托价格：%s,仓别：%s，数量：%d>", u"<觸到價格送單><策略：%s><策略編號：%s><委託單：買賣：%s,委託價格：%s,倉別：%s，數量：%d>"}, // 34
    {u"<Strategy run><Strategy: Trailing Stop><Strategy No: %s><Stop price moved><Trailing stop steps: %d, from %s to %s><Base: %s><Cost: %s>", u"<执行洗价><策略：移动停损><策略编号：%s><调整停损价><移动停损档位：%d 档，由 %s 改为 %s><调整基准：%s><成本价：%s>", u"<執行洗價><策略：移動停損><策略編號：%s><調整停損價><移動停損檔位：%d 檔，由 %s 改為 %s><調整基準：%s><成本價：%s>"}, // 35
    {u"Not met", u"未达成", u"未達成"}, // 36
    {u"Met", u"已达成", u"已達成"}, // 37
    {u"<Trade Kind switched> %s => %s", u"<切换仓别> %s => %s", u"<切換倉別> %s => %s"}, // 38
    {u"<Order price kind after the condition switched>", u"<切换策略条件委托送单价格>", u"<切換策略條件委託送單價格>"}, // 39
    {u"<Limit: trigger price offset by steps><Offset %s steps><Price kind switched>", u"<限价：以触发价格偏移档位><偏移%s档><价格类别切换>", u"<限價：以觸發價格偏移檔位><偏移%s檔><價格類別切換>"}, // 40
    {u"<Limit: trigger price offset by steps><Offset %s steps><Offset changed>", u"<限价：以触发价格偏移档位><偏移%s档><调整偏移档位>", u"<限價：以觸發價格偏移檔位><偏移%s檔><調整偏移檔位>"}, // 41
};
// The rows run from 0 to 41, so the count is 42; it is separate from the count of the window's
// texts, and one table can grow without the other. The check does not look at placeholders.
// Turning a %d into a %s still compiles, yet in printf-style formatting a number read as a text is
// undefined behaviour. Some rows form families that should change together: 10 and 18 are the two
// conditions of an OCO pair with the same six arguments, 21 to 23 share seven, and 12 and 14 are
// 11 and 13 without the last %d.
static_assert(std::size(kLogTexts) == kStrategyLogTextCount);

} // namespace

// Loads the texts of the window's controls and messages into a table that the caller owns and
// passes by reference. It has to run before a caption or message is read from that table. Text 42
// is no caption but the pattern of the log's file name, whose "%s" StrategyLogPath replaces with
// the server day and the window number. Keep this table apart from the one filled by
// FillStrategyLogTexts: both count from 0, so the same position means different things, for
// example 7 is "Run" here and the start mark in the log.
void FillStrategyTexts(KtLangText& table)
{
    // Some of these rows describe rules that are coded elsewhere and must change with them. Row 84
    // says that market strategies order IOC and limit strategies ROD, which for futures and
    // options is the choice MakeStrategyOrder makes; its stock orders are ROD in either case. The
    // sums in row 83 are fixed sample figures within the text, not placeholders: 25 + 1 - 0 gives
    // 26, and a positive result stands for selling stock.
    KtFillTexts(table, kUiTexts);
}

// Loads the log's patterns into a table of their own. A row with placeholders must be formatted
// before it goes to StrategyLogFile::write, which adds nothing but the time and the line end. Row
// 17, for example, with "Open", 2, ">=", 105.5 and 'B' reads "Trade Kind: Open, Quantity: 2" and
// "When Last >= 105.5000 do B". Rows 31, 32, 36 and 37 are bare words rather than whole lines:
// "Not met" and "Met" suit the State placeholder of rows 29 and 30, and "MTL" and "MKT" name price
// kinds.
void FillStrategyLogTexts(KtLangText& table)
{
    // Step counts are numbers (%d) in rows 11 to 14, 30 and 35, but the offset in rows 40 and 41
    // is a text (%s), so a caller has to convert it first. Row 35 takes the strategy number, the
    // steps as a number and then four texts in this order: old stop price, new stop price, base
    // and cost. Swapping two of those texts would go unnoticed, since their types are the same.
    KtFillTexts(table, kLogTexts);
}

} // namespace ordaxis
