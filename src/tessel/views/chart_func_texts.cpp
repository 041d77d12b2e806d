// The function bar's texts, as rows of English, simplified and traditional Chinese.
#include "tessel/views/chart_func_texts.h"
#include "tessel/views/chart_func_toolbar_texts.h"

#include "basic/langtext_rows.h"

#include <span>

namespace tessel {

namespace {

// A row's position is its text number, counted from 0, and BuildChartFuncMenus refers to rows by
// that number. Inserting or removing a row shifts every later caption, so new texts belong at the
// end. "Refresh" stands at 8 and at 28, and the K-line chart menu uses 28. In "Del\tDelete" the
// part after the tab is drawn by Qt menus in the shortcut column.
const KtTextRow kChartMenuTexts[] = {
    {u"Close Hint", u"关闭Hint", u"關閉Hint"},
    {u"Main chart", u"主图指标", u"主圖指標"},
    {u"Bonus display", u"显示扣抵值", u"顯示扣抵值"},
    {u"Period", u"时间周期", u"時間週期"},
    {u"Background", u"底色设置", u"底色設定"},
    {u"Zoom in", u"字型放大", u"字型放大"},
    {u"Zoom out", u"字型缩小", u"字型縮小"},
    {u"Annotation", u"画线", u"畫線"},
    {u"Refresh", u"刷新", u"刷新"},
    {u"Reload", u"整理", u"整理"},
    {u"Section line", u"线段", u"線段"},
    {u"Straight line", u"直线", u"直線"},
    {u"Trend line", u"射线", u"射線"},
    {u"Arrow line", u"箭头线", u"箭頭線"},
    {u"Parallel line", u"单平行线", u"單平行線"},
    {u"Double parallel line", u"双平行线", u"雙平行線"},
    {u"Fibonacci line", u"黄金分割线", u"黃金分割線"},
    {u"Gann Fan", u"江恩线", u"江恩線"},
    {u"Del line", u"清除画线", u"清除畫線"},
    {u"Del text", u"清除文字", u"清除文字"},
    {u"M1", u"1分钟线", u"1分鐘線"},
    {u"M5", u"5分钟线", u"5分鐘線"},
    {u"M15", u"15分钟线", u"15分鐘線"},
    {u"M30", u"30分钟线", u"30分鐘線"},
    {u"M60", u"60分钟线", u"60分鐘線"},
    {u"Daily", u"日线", u"日線"},
    {u"Weekly", u"周线", u"週線"},
    {u"Monthly", u"月线", u"月線"},
    {u"Refresh", u"重新整理", u"重新整理"},
    {u"Del\tDelete", u"清除\tDelete", u"清除\tDelete"},
    {u"Clear", u"全部清除", u"全部清除"},
    {u"Line setting", u"画线设置", u"畫線設定"},
};

// Row order differs from menu order. The menu starts at row 9 (VOLUME, 50076) and runs to row 24
// (TRIX, 50091), then takes 25 to 27 for 50093 to 50095 and 28 (OSC) for 50097. Only then come
// rows 2 to 8, from Margin purchase to OI, for 50098 to 50104, followed by 29 (RISK). Rows 1 and
// 30 close the menu.
const KtTextRow kSubIndicatorTexts[] = {
    {u"Sub-Chart", u"副图指标", u"副圖指標"},
    {u"Parameter setting", u"参数设置", u"參數設定"},
    {u"Margin purchase", u"融资余额", u"融資餘額"},
    {u"Short balance", u"融券余额", u"融券餘額"},
    {u"Foreign investor balance", u"外资持股张数", u"外資持股張數"},
    {u"Fund/Trusted Buy/Sell", u"投信买卖", u"投信買賣"},
    {u"Dealers", u"自营商买卖", u"自營商買賣"},
    {u"Major institutional investor ", u"三大法人买卖", u"三大法人買賣"},
    {u"OI", u"未平仓量", u"未平倉量"},
    {u"VOLUME", u"VOLUME(成交量均线)", u"VOLUME(成交量均線)"},
    {u"DMA", u"DMA(平均差)", u"DMA(平均差)"},
    {u"PSY", u"PSY(心理线)", u"PSY(心理線)"},
    {u"WR", u"WR(威廉指标)", u"WR(威廉指標)"},
    {u"MTM", u"MTM(动量线)", u"MTM(動量線)"},
    {u"CCI", u"CCI(商品路径指标)", u"CCI(商品路徑指標)"},
    {u"ROC", u"ROC(变动率指标)", u"ROC(變動率指標)"},
    {u"BOLL", u"BOLL(布林线)", u"BOLL(布林線)"},
    {u"VR", u"VR(成交量变异率)", u"VR(成交量變異率)"},
    {u"BRAR", u"BRAR(情绪指标)", u"BRAR(情緒指標)"},
    {u"EMV", u"EMV(简易波动指标)", u"EMV(簡易波動指標)"},
    {u"MACD", u"MACD(平滑异同平均线)", u"MACD (平滑異同平均線)"},
    {u"KDJ", u"KDJ(随机指标)", u"KDJ(隨機指標)"},
    {u"RSI", u"RSI(相对强弱指标)", u"RSI(相對強弱指標)"},
    {u"DMI", u"DMI(趋向指标)", u"DMI(趨向指標)"},
    {u"TRIX", u"TRIX(三重指数平均线)", u"TRIX(三重指數平均線)"},
    {u"OBV", u"OBV(累积能量线)", u"OBV(累積能量線)"},
    {u"CR", u"CR(带状能量线)", u"CR(帶狀能量線)"},
    {u"SAR", u"SAR(抛物线指标)", u"SAR(拋物線指標)"},
    {u"OSC", u"OSC(震荡量指标)", u"OSC(振盪量指標)"},
    {u"RISK", u"RISK(风险指标)", u"RISK(風險指標)"},
    {u"Out To EKLine", u"参数导出->简易K线", u"參數匯出->簡易K線"},
};

// The empty rows 2 and 7 keep the numbers of the rows after them: Symmetry is 4 and Block is 8.
// They draw nothing, as the menu adds its separators itself.
const KtTextRow kTickMenuTexts[] = {
    {u"MKT Buy", u"现价买进", u"現價買進"},
    {u"MKT Sell", u"现价卖出", u"現價賣出"},
    {u"", u"", u""},
    {u"Annotations", u"画线功能", u"畫線功能"},
    {u"Symmetry", u"对称", u"對稱"},
    {u"Zoom+/Zoom-", u"走势放大", u"走勢放大"},
    {u"Limit", u"涨跌停", u"漲跌停"},
    {u"", u"", u""},
    {u"Block", u"显示定盘量", u"顯示定盤量"},
    {u"Overlap with Avg Line", u"均价线叠图", u"均價線疊圖"},
    {u"Overlay with Future", u"参考走势叠图", u"參考走勢疊圖"},
    {u"Line", u"画趋势线", u"畫趨勢線"},
    {u"Text", u"文字提示", u"文字提示"},
    {u"Delete Line", u"清除画线", u"清除畫線"},
    {u"Delete Text", u"清除文字", u"清除文字"},
    {u"Add to Portfolio", u"加入自选", u"加入自選"},
    {u"OHLC Chart", u"棒状图", u"棒狀圖"},
    {u"Line Chart", u"线状图", u"線狀圖"},
    {u"Refresh", u"重新整理", u"重新整理"},
    {u"Delete", u"清除\tDelete", u"清除\tDelete"},
    {u"All Del", u"全部清除", u"全部清除"},
    {u"Draw Set", u"画线设置", u"畫線設定"},
    {u"K chart", u"技术分析", u"技術分析"},
};

// Shares many captions with the tick menu's table but under other numbers: Symmetry is 0 here and
// 4 there, Refresh 9 here and 18 there. A text number is therefore valid only together with its
// table.
const KtTextRow kSecondTickMenuTexts[] = {
    {u"Symmetry", u"对称", u"對稱"},
    {u"Zoom+/Zoom-", u"走势放大", u"走勢放大"},
    {u"Limit", u"涨跌停", u"漲跌停"},
    {u"", u"", u""},
    {u"Block Trade", u"显示定盘量", u"顯示定盤量"},
    {u"Overlap with Avg Line", u"均价线叠图", u"均價線疊圖"},
    {u"Overlay with Future", u"期货走势叠图", u"期貨走勢疊圖"},
    {u"OHLC Chart", u"棒状图", u"棒狀圖"},
    {u"Line Chart", u"线状图", u"線狀圖"},
    {u"Refresh", u"重新整理", u"重新整理"},
};

// The rows have no gaps where the command ids do: 50065 takes row 8 (ENE) and 50067 row 9
// (BBIBOLL), 50068 row 10 (MIKE) and 50070 row 11 (BOLL_M).
const KtTextRow kMainIndicatorTexts[] = {
    {u"MA", u"MA(MA均线)", u"MA(MA均線)"},
    {u"MA2", u"MA2(MA2均线)", u"MA2(MA2均線)"},
    {u"HMA", u"HMA(高价平均线)", u"HMA(高價平均線)"},
    {u"LMA", u"LMA(低价平均线)", u"LMA(低價平均線)"},
    {u"VMA", u"VMA(变异平均线)", u"VMA(變異平均線)"},
    {u"BBI", u"BBI(多空指标)", u"BBI(多空指標)"},
    {u"EXPMA", u"EXPMA(指数平均线)", u"EXPMA(指數平均線)"},
    {u"PBX", u"PBX(瀑布线)", u"PBX(瀑布線)"},
    {u"ENE", u"ENE(轨道线)", u"ENE(軌道線)"},
    {u"BBIBOLL", u"BBIBOLL(多空布林线)", u"BBIBOLL(多空布林線)"},
    {u"MIKE", u"MIKE(麦克支撑压力线)", u"MIKE(麥克支撐壓力線)"},
    {u"BOLL_M", u"BOLL_M(布林线)", u"BOLL_M(布林線)"},
    {u"XS", u"XS(薛斯通道)", u"XS(薛斯通道)"},
    {u"CDP", u"CDP(逆势均线)", u"CDP(逆勢均線)"},
    {u"SAR", u"SAR(抛物线)", u"SAR(拋物線)"},
    {u"Parameter setting", u"参数设置", u"參數設定"},
    {u"Out To EKLine", u"参数导出->简易K线", u"參數匯出->簡易K線"},
};
} // namespace

// The value of `which` is used as an index without a range check, so it must be one of the
// enumerators. The ChartFuncBar constructor meets this by counting from 0 to kChartFuncTableCount
// - 1.
void FillChartFuncTexts(KtLangText& table, ChartFuncTable which)
{
    // The order must match ChartFuncTable, or a menu would take its captions from another table. A
    // new table needs an enumerator, a higher count and an entry here at the same position. An
    // entry left out at the end still compiles and gives an empty span. Spans let tables of
    // different length, such as 10 and 32 rows, share one array.
    static constexpr std::span<const KtTextRow> kTables[kChartFuncTableCount] = {
        kChartToolBarTexts, kChartMenuTexts, kSubIndicatorTexts, kTickMenuTexts, kSecondTickMenuTexts, kMainIndicatorTexts};
    KtFillTexts(table, kTables[static_cast<int>(which)]);
}

} // namespace tessel
