#pragma once
// The chart function bar's toolbar texts, by number: the buttons of its three toolbars and the
// layout menu, in English, simplified and traditional Chinese. The bars show them as captions
// and tooltips; the picture tool of tools/ writes them under the pictures.

#include "basic/langtext_rows.h"

namespace tessel {

inline constexpr KtTextRow kChartToolBarTexts[] = {
    {u"Commodity", u"商品分类", u"商品分類"},
    {u"Cursor", u"平移画面", u"平移畫面"},
    {u"Zoom in", u"放大", u"放大"},
    {u"Zoom out", u"缩小", u"縮小"},
    {u"Crosshair", u"查价线", u"查價線"},
    {u"Annotation", u"画线", u"畫線"},
    {u"Text", u"文字工具", u"文字工具"},
    {u"Del", u"画线删除", u"畫線刪除"},
    {u"Layout", u"窗口设置", u"視窗配置"},
    {u"Interval enlarge", u"区间放大", u"區間放大"},
    {u"Solid K", u"实心K线", u"實心K線"},
    {u"Hollow K", u"空心K线", u"空心K線"},
    {u"Bar chart", u"美国线", u"美國線"},
    {u"Tick chart", u"收盘线", u"收盤線"},
    {u"Tower", u"宝塔线", u"寶塔線"},
    {u"00--59", u"00--59", u"00--59"},
    {u"m1", u"1分", u"1分"},
    {u"m5", u"5分", u"5分"},
    {u"m15", u"15分", u"15分"},
    {u"m30", u"30分", u"30分"},
    {u"1H", u"60分", u"60分"},
    {u"Day", u"日线", u"日線"},
    {u"Week", u"周线", u"週線"},
    {u"Month", u"月线", u"月線"},
    {u"01--00", u"01--00", u"01--00"},
    {u"1 window", u"一个窗口", u"一個視窗"},
    {u"2 windows", u"二个窗口", u"二個視窗"},
    {u"3 windows", u"三个窗口", u"三個視窗"},
    {u"4 windows", u"四个窗口", u"四個視窗"},
    {u"5 windows", u"五个窗口", u"五個視窗"},
    {u"6 windows", u"六个窗口", u"六個視窗"},
    {u"XD/XR", u"复权", u"還原權值"},
    {u"Original", u"不复权", u"不還權"},
    {u"Print", u"打印", u"列印"},
    {u"Risk index", u"风险指数", u"風險指數"},
};

} // namespace tessel
