/*
 * Keeps the fixed wordings of the main frame and its dialogs as rows of English, Simplified
 * Chinese and Traditional Chinese, and puts them into text tables the caller owns. A row carries
 * no key: its number is its position, counted from 0, and the enums in the header repeat those
 * positions by hand. Each loader hands its own static array to fillTextTable, so the loaders share
 * no rows. A table has to be loaded before a text is read from it, as Dlg_Login does first in its
 * constructor.
 */
#include "tessel/frame/frame_texts.h"

#include <cstdint>

namespace tessel {

// The loaders below all end in this call, so the way a table is filled is decided in one place.
// The span has to be in number order, because a row's position is its number.
void fillTextTable(KtLangText& table, std::span<const TextRow> rows) { KtFillTexts(table, rows); }

// FrameMsg names only some of the rows and is not itself in number order, so count rows here, not
// lines of the enum. "Order: Login" is 20 because twenty rows stand before it; row 19, "News", has
// no name there.
void loadFrameMsgTexts(KtLangText& table)
{
    // Add a new row at the end, with its enum value. One put in the middle moves each later text
    // by one, and MSG_TRADE_OFFER (43) would then show row 42. Placeholders must agree across the
    // three columns in kind and order: the traffic row takes a number, a string and a number. The
    // retry text starts with a line break, so it can follow another message.
    static const TextRow rows[] = {
        {u"\n Do you want to retry?", u"\n 是否重试?", u"\n 是否重試?"},
        {u"Quote:Connecting……", u"报价:连接中", u"報價:連接中"},
        {u"Quote:Waiting……", u"报价:登录中", u"報價:登錄中"},
        {u"Quote: Login", u"报价:已登录", u"報價:已登錄"},
        {u"Quote: Time out", u"报价:已失败", u"報價:已失敗"},
        {u"Quote:Disconnect", u"报价:已断开", u"報價:已斷線"},
        {u" ", u"  ", u"  "},
        {u" ", u"  ", u"  "},
        {u"Traffic:%0.2f%s Speed:(KB/S)%0.2f", u"流量:%0.2f%s 速度:(KB/S)%0.2f", u"流量:%0.2f%s 速度:(KB/S)%0.2f"},
        {u"Already logged in to quotes", u"报价已登录", u"報價已登錄"},
        {u"Quote Disconnect", u"报价已断开", u"報價已斷線"},
        {u"Quote log out?", u"是否登出报价?", u"是否登出報價?"},
        {u"Code", u"代码", u"代碼"},
        {u"Name", u"名称", u"名稱"},
        {u"Price", u"价格", u"價格"},
        {u"Catalog", u"分类", u"分類"},
        {u"List", u"列表", u"列表"},
        {u"Position", u"持仓", u"庫存"},
        {u"Tessel[Radar]", u"Tessel[雷达]", u"Tessel[雷達]"},
        {u"News", u"新闻", u"新聞"},
        {u"Order: Login", u"交易:已登录", u"交易:已登錄"},
        {u"Order: Disconnect", u"交易:已断开", u"交易:已斷線"},
        {u"Order: Time out", u"交易:已失败", u"交易:已失敗"},
        {u"Order Login", u"交易已登录", u"交易已登錄"},
        {u"Order log out?", u"是否登出交易?", u"是否登出交易?"},
        {u"Do you want to exit?", u"是否退出程序?", u"是否結束程式?"},
        {u"Portfolio sync complete!\r\n Last sync time: %s", u"自选股同步完成!\r\n 最近同步时间: %s",
         u"自選股同步完成!\r\n 最近同步時間: %s"},
        {u"Quote log out", u"报价已登出", u"報價已登出"},
        {u"Order log out", u"交易已登出", u"交易已登出"},
        {u"Sync failed. Please try again.", u"同步失败，请重试。", u"同步失敗，請重試。"},
        {u"Sorry! You can’t use the table viewer when your status in log out!", u"对不起！登出状态下不能使用报表功能！",
         u"對不起！登出狀態下不能使用報表功能！"},
        {u"Prompt Info", u"提示信息", u"提示訊息"},
        {u"Main Window", u"主窗口", u"主視窗"},
        {u"Status : Printing……", u"状态：打印中……", u"狀態：列印中……"},
        {u"Supplier: Haldmere", u"系统提供：Haldmere", u"系統提供：Haldmere"},
        {u"Data Feed: TWSE, TAIFEX, OTC", u"数据来源：证交所、期交所、柜买中心", u"資料來源：證交所、期交所、櫃買中心"},
        {u"No real-time quote includes block trades; the exchange's announcement is the standard.",
         u"所有即时报价不含巨额交易，以交易所公告为准。", u"所有即時報價不含鉅額交易，以交易所公告為準。"},
        {u"Sorry Communication failure", u"对不起，通讯失败", u"對不起，通訊失敗"},
        {u"OPT List", u"期权列表", u"選擇權列表"},
        {u"<No commodity>", u"<无商品>", u"<無商品>"},
        {u"Stock News[%s]<%s>", u"个股新闻[%s]<%s>", u"個股新聞[%s]<%s>"},
        {u"  connected", u"  连线", u"  連線"},
        {u"  No notices", u"  暂无公告", u"  暫無公告"},
        {u"The quote server offers to log you in to trading as %1 with your quote password.\nLog in to trading now?",
         u"报价服务器提议以账号 %1 和报价密码登录交易。\n现在登录交易吗?",
         u"報價伺服器提議以帳號 %1 和報價密碼登錄交易。\n現在登錄交易嗎?"},
        {u"Order: Off", u"交易:未启用", u"交易:未啟用"},
        {u"Login failed: unknown user or wrong password", u"登录失败：账号或密码错误", u"登入失敗：帳號或密碼錯誤"},
    };
    fillTextTable(table, rows);
}

// The header names a single row of this table, FUNC_NOT_LOGGED_IN (30). It depends on the thirty
// rows above it: with one of them removed, even an unnamed one, number 30 would show the next
// text, "Risk".
void loadFrameFuncTexts(KtLangText& table)
{
    // The company pages are rows 4 to 10 here and 31 to 37 in the menu table, with the same
    // English but partly different Traditional wording: "Stock" is 個股 here and 籌碼分析 there. A
    // change in one table does not reach the other.
    static const TextRow rows[] = {
        {u"Zoom in", u"放大", u"放大"},
        {u"Zoom out", u"缩小", u"縮小"},
        {u"Reset", u"还原", u"還原"},
        {u"", u"", u""},
        {u"Co. Profile", u"公司简介", u"公司簡介"},
        {u"XD/XR", u"除权除息", u"除權除息"},
        {u"Maj. Holders", u"大股东", u"大股東"},
        {u"Margin", u"融资融券", u"融資融券"},
        {u"FRR", u"财务比率", u"財務比率"},
        {u"Stock", u"个股", u"個股"},
        {u"Inst.", u"法人", u"法人"},
        {u"Opinion", u"券商观点", u"券商觀點"},
        {u"Consultant", u"投顾", u"投顧"},
        {u"", u"", u""},
        {u"Summary", u"概况", u"概況"},
        {u"Distribution", u"分布", u"分佈"},
        {u"Ranking", u"排行", u"排行"},
        {u"Pro. Filter", u"专业选股", u"專業選股"},
        {u"Dr. Examiner", u"个股诊断", u"個股診斷"},
        {u"Hide the 1st tool bar", u"隐藏第一工具栏", u"隱藏第一工具列"},
        {u"Hide the 2nd tool bar", u"隐藏第二工具栏", u"隱藏第二工具列"},
        {u"Recovery the 1st tool bar", u"恢复第一工具栏", u"恢復第一工具列"},
        {u"Recovery the 2nd tool bar", u"恢复第二工具栏", u"恢復第二工具列"},
        {u"Global Index", u"国际指数", u"國際指數"},
        {u"RLX", u"Selind首页", u"Selind首頁"},
        {u"VersionInfo", u"版本信息", u"版本資訊"},
        {u"Risk Expert", u"风险专家", u"風險專家"},
        {u"Fundamental Analysis", u"基本分析", u"基本分析"},
        {u"Market News", u"市场新闻", u"市場新聞"},
        {u"BS Radar", u"买卖雷达", u"買賣雷達"},
        {u"Sorry! You can’t use this function when your status in log out!", u"对不起！登出状态下不能使用此功能！",
         u"對不起！登出狀態下不能使用此功能！"},
        {u"Risk", u"风险", u"風險"},
        {u"FOrder Def", u"国外下单标准", u"海外下單標準"},
        {u"FOrder Big", u"国外下单放大", u"海外下單放大"},
        {u"The program recovered from an error; please restart it.", u"程序从错误中恢复，请重新启动。", u"程式從錯誤中恢復，請重新啟動。"},
        {u"Restore the default layout?", u"是否恢复默认版面？", u"是否恢復預設版面？"},
        {u"Error!", u"恢复默认版面失败！", u"恢復預設版面失敗！"},
    };
    fillTextTable(table, rows);
}

// The row is a piece of a web address, not a text to show. The Chinese suffixes begin with an
// ampersand, so they fit only behind an address that already has a query part.
void loadFrameUrlLangTexts(KtLangText& table)
{
    static const TextRow rows[] = {{u"", u"&lang=cn", u"&lang=tw"}};
    fillTextTable(table, rows);
}

// The rows match LoginText one for one. Row 2 is used twice in Dlg_Login, as the window title and
// as the login button's caption, so a new wording changes both.
void loadLoginTexts(KtLangText& table)
{
    static const TextRow rows[] = {
        {u"Please enter your account", u"您没有输入账号", u"您沒有輸入帳號"},
        {u"Please enter your password", u"您没有输入密码", u"您沒有輸入密碼"},
        {u"Login", u"登录", u"登錄"},
        {u"Account NO.", u"账号", u"帳號"},
        {u"Password", u"密码", u"密碼"},
        {u"Remember the account", u"记住账号", u"記住帳號"},
        {u"Cancel", u"取消", u"取消"},
        {u"Chg. PW", u"修改密码", u"修改密碼"},
        {u"Quotes are for reference only; the exchanges' own announcements prevail.",
         u"报价仅供参考，以交易所公告为准。", u"報價僅供參考，以交易所公告為準。"},
    };
    fillTextTable(table, rows);
}

// An ampersand marks the next letter as the access key, and the Chinese columns carry the same
// letter in brackets, as in &Order and 交易(&O). The tab in the Delete row parts the caption from
// its shortcut. Keep both marks in all three columns when rewording.
void loadFrameMenuTexts(KtLangText& table)
{
    // An enum name ending in FIRST stands for a run of rows, and the rows after the first have no
    // name of their own. MENU_LAYOUT_USER_FIRST (44) covers 44 to 47, so "Layout 3" is 44 + 2 =
    // 46. Such a run must stay unbroken and in order.
    static const TextRow rows[] = {
        {u"&System", u"系统(&S)", u"系統(&S)"},
        {u"Quote login", u"报价登录", u"報價登錄"},
        {u"Quote logout", u"报价登出", u"報價登出"},
        {u"E&xit", u"退出(&X)", u"結束(&X)"},
        {u"&Order", u"交易(&O)", u"交易(&O)"},
        {u"Trading login", u"交易登录", u"交易登錄"},
        {u"Trading logout", u"交易登出", u"交易登出"},
        {u"&Window", u"窗口(&W)", u"視窗(&W)"},
        {u"Toolbar 1", u"工具栏1", u"工具列1"},
        {u"Toolbar 2", u"工具栏2", u"工具列2"},
        {u"Compact window", u"精简窗口", u"精簡視窗"},
        {u"Exit", u"退出", u"結束"},
        {u"Export settings...", u"导出设置...", u"匯出設定..."},
        {u"Import settings...", u"导入设置...", u"匯入設定..."},
        {u"Full Screen", u"全屏", u"全螢幕"},
        {u"Print", u"打印", u"列印"},
        {u"Prev Print", u"打印预览", u"預覽列印"},
        {u"Setup...", u"设定...", u"設定..."},
        {u"Simple Order", u"简易下单", u"簡易下單"},
        {u"Order Panel", u"下单面板", u"下單面板"},
        {u"Standard", u"标准", u"標準"},
        {u"Big", u"放大", u"放大"},
        {u"Setting", u"下单设定", u"下單設定"},
        {u"Trading Setting...", u"点价设置...", u"點價設定..."},
        {u"Multi-account settings", u"多账号设定", u"多帳號設定"},
        {u"Port. setting", u"自选设置", u"自選設定"},
        {u"Radar Setting", u"警示设置", u"警示設定"},
        {u"Radar", u"警示通知", u"警示通知"},
        {u"Investment Info", u"投资情报", u"投資情報"},
        {u"Interfaces", u"增值接口", u"加值接口"},
        {u"Symbol Search", u"商品检索", u"商品檢索"},
        {u"Co. Profile", u"公司简介", u"基本資料"},
        {u"XD/XR", u"除权除息", u"除權除息"},
        {u"Maj. Holders", u"大股东", u"董監持股"},
        {u"Margin", u"融资融券", u"融資融券"},
        {u"FRR", u"财务比率", u"公司財報"},
        {u"Stock", u"个股", u"籌碼分析"},
        {u"Inst.", u"法人", u"法人進出"},
        {u"Monthly Revenue", u"每月营收", u"每月營收"},
        {u"Broker Trading", u"券商进出", u"券商進出"},
        {u"Announcements", u"公告", u"公告"},
        {u"Indicator Screening", u"指标选股", u"指標選股"},
        {u"&Layout", u"版面(&L)", u"版面(&L)"},
        {u"Edit layout...", u"编辑版面...", u"編輯版面..."},
        {u"Layout 1", u"版面1", u"版面1"},
        {u"Layout 2", u"版面2", u"版面2"},
        {u"Layout 3", u"版面3", u"版面3"},
        {u"Layout 4", u"版面4", u"版面4"},
        {u"Fit panes", u"自动排版", u"自動排版"},
        {u"Order mode", u"下单模式", u"下單模式"},
        {u"Restore default layout", u"恢复默认版面", u"恢復預設版面"},
        {u"&Page", u"翻页(&P)", u"翻頁(&P)"},
        {u"Prev", u"上一页", u"上一頁"},
        {u"Next", u"下一页", u"下一頁"},
        {u"Prev line", u"上一行", u"上一行"},
        {u"Next line", u"下一行", u"下一行"},
        {u"White", u"白色", u"白色"},
        {u"Deep blue", u"深蓝", u"深藍"},
        {u"Black", u"黑色", u"黑色"},
        {u"Edit", u"修改", u"修改"},
        {u"Delete\tDelete", u"删除\tDelete", u"刪除\tDelete"},
        {u"Sector Distribution", u"类股分布", u"類股分佈"},
        {u"Top Gainers", u"涨幅排行", u"漲幅排行"},
        {u"Top Losers", u"跌幅排行", u"跌幅排行"},
        {u"Volume Leaders", u"成交量排行", u"成交量排行"},
        {u"Value Leaders", u"成交值排行", u"成交值排行"},
        {u"Limit Up", u"涨停股", u"漲停股"},
        {u"Limit Down", u"跌停股", u"跌停股"},
        {u"Market Overview", u"大盘概况", u"大盤概況"},
        {u"Industry News (RSS)", u"产业新闻(RSS)", u"產業新聞(RSS)"},
        {u"Headlines (RSS)", u"头条新闻(RSS)", u"頭條新聞(RSS)"},
        {u"Morning Report", u"晨间报告", u"晨間報告"},
        {u"Market Commentary", u"盘势分析", u"盤勢分析"},
        {u"Futures Commentary", u"期货评论", u"期貨評論"},
        {u"Foreign Markets", u"国际股市", u"國際股市"},
        {u"Currencies", u"外汇行情", u"外匯行情"},
        {u"Commodities", u"原物料行情", u"原物料行情"},
        {u"Economic Calendar", u"经济日历", u"經濟日曆"},
        {u"Industry Reports", u"产业报告", u"產業報告"},
        {u"New Listings", u"新股上市", u"新股上市"},
        {u"Weekly Outlook", u"一周展望", u"一週展望"},
        {u"Start the DDE", u"启动DDE", u"啟動DDE"},
        {u"Load Excel-DDE File", u"载入Excel-DDE文件", u"載入Excel-DDE文件"},
    };
    fillTextTable(table, rows);
}

// One table serves two dialogs: row 0 is the wait dialog's, and rows 1 to 8 are the connection
// settings'. They follow DialogText, so a further text becomes row 9, after DLG_AUTO_RECONNECT.
void loadDialogTexts(KtLangText& table)
{
    static const TextRow rows[] = {
        {u"Please wait...", u"请稍候...", u"請稍候..."},
        {u"Connection settings", u"连线设置", u"連線設定"},
        {u"Host", u"主机", u"主機"},
        {u"Port", u"端口", u"埠號"},
        {u"Software", u"软件", u"軟體"},
        {u"Company", u"公司", u"公司"},
        {u"Branch", u"分公司", u"分公司"},
        {u"Version", u"版本", u"版本"},
        {u"Reconnect automatically after a link break", u"断线后自动重新连线", u"斷線後自動重新連線"},
    };
    fillTextTable(table, rows);
}

} // namespace tessel
