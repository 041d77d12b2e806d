/*
 * Holds the captions that ToolBarConfig loads into its text table in its constructor and later
 * looks up by number and language. A row's position is its number, and nothing else ties a button
 * to its words: the built-in tables, the window titles set in Create and the TIP lists stored in
 * the registry all refer to rows by position. A row that is moved or inserted in the middle
 * therefore changes the captions of buttons that are already configured.
 */
#pragma once
// The main window's toolbar button texts, by number: English, simplified Chinese, then
// traditional Chinese for 1028 and 3076. The toolbars show them as captions and tooltips; the
// picture tool of tools/ writes them under the pictures.

#include "basic/langtext_rows.h"

namespace tessel {

// Numbers run from 0 to 51, and the bound matches ToolBarConfig::kTextCount. Row 23 has to remain
// the vertical bar, since kSeparatorText points to it.
inline constexpr KtTextRow kToolBarButtonTexts[52] = {
    {u"Portfolio", u"自选报价", u"自選報價"},
    {u"Table Viewer", u"缩小精灵", u"縮小精靈"},
    {u"Link", u"连线", u"連線"},
    {u"Port./Radar", u"自选/雷达", u"自選/雷達"},
    {u"Commodity", u"商品分类", u"商品分類"},
    {u"K Chart", u"技术分析", u"技術分析"},
    {u"Order/Reports", u"下单/账务", u"下單/帳務"},
    {u"Quick Order", u"抢价快手", u"搶價快手"},
    {u"trading mode", u"点价设定", u"點價設定"},
    {u"News", u"分类新闻", u"分類新聞"},
    {u"Layout", u"设置", u"設定"},
    {u"Resize", u"自动排版", u"預設尺寸"},
    {u"Print", u"打印", u"列印"},
    {u"Skin", u"版面颜色", u"版面顏色"},
    {u"RLX", u"Selind首页", u"Selind首頁"},
    {u"MVRA", u"Corbek", u"Corbek"},
    {u"FaceBook", u"粉丝群(脸书)", u"粉絲群(臉書)"},
    {u"PWB", u"Harvo首页", u"Harvo首頁"},
    {u"SERVICE", u"客服中心", u"客服中心"},
    {u"Snatch Strategy", u"抢价策略", u"搶價策略"},
    {u"Zoom in", u"字体放大", u"字體放大"},
    {u"Zoom out", u"字体缩小", u"字體縮小"},
    {u"Reset", u"字体恢复", u"字體恢復"},
    {u"|", u"|", u"|"},
    {u"Fundamental Analysis", u"个股相关", u"個股相關"},
    {u"Market News", u"个股新闻", u"個股新聞"},
    {u"Summary", u"相关资讯", u"相關資訊"},
    {u"Distribution", u"分类指数", u"分類指數"},
    {u"Ranking", u"涨跌排行", u"漲跌排行"},
    {u"Global Index", u"全球股市", u"全球股市"},
    {u"Risk Expert", u"选股宝", u"選股寶"},
    {u"BS Radar", u"力道雷达", u"力道雷達"},
    {u"Pro. Filter", u"谋财专家", u"謀財專家"},
    {u"Dr. Examiner", u"五路财审", u"五路財審"},
    {u"Risk", u"风险回顾", u"風險回顧"},
    {u"Futures", u"台期近月", u"台期近月"},
    {u"Warrant", u"权证商品", u"權證商品"},
    {u"Instructions", u"使用说明", u"使用說明"},
    {u"RSC Choice", u"Pemtro选股宝", u"Pemtro選股寶"},
    {u"Web Celebrity", u"网红", u"網紅"},
    {u"Home", u"首页", u"首頁"},
    {u"Futures T1", u"夜盘重点商品报价资讯", u"夜盤重點商品報價資訊"},
    {u"Message", u"讯息", u"訊息"},
    {u"financial analysis", u"财务选股", u"財務選股"},
    {u"Quote API", u"报价接口", u"報價接口"},
    {u"Brokel", u"下单接口", u"下單接口"},
    {u"Window", u"窗口", u"視窗"},
    {u"OVEALGO", u"程序交易", u"程式下單"},
    {u"Investment Info", u"投资情报", u"投資情報"},
    {u"Notices", u"公告", u"公告"},
    {u"Value-added API", u"增值接口", u"加值接口"},
    {u"Stock Picks", u"指定选股", u"指定選股"},
};

} // namespace tessel
