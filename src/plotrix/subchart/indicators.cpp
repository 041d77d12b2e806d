/*
 * Builds the sub-chart pane's texts, computes the current indicator with its value range, and
 * redraws the pane for the visible bars. CalcRange sends ids below ScMarketFirst to m_Calc and the
 * market series to m_MarketData, but both paths leave their result in m_Calc.m_Lines and note the
 * id in m_LinesFor. linesReady compares that note with m_LineType, so after a change of indicator
 * the old lines do not count until CalcRange has run again. value hides whether a line is indexed
 * from the first visible bar or from bar 0. DrawPane paints background, bars and caption in that
 * order into the memory image.
 */
#include "plotrix/subchart/indicators.h"

#include "plotrix/common/quotetext.h"
#include "plotrix/panes/pane_text.h"

#include "platform/dc_shapes.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace plotrix {

using platform::Dc;

namespace {

// The offered indicators in the order the dialog lists them, with their caption's text number.
// FSL (16) and AMO (20) are computed and drawn but not offered.
constexpr CaptionSource kOffered[] = {
    {7, 20},  {9, 22},  {5, 18},  {18, 30}, {1, 14},  {14, 27}, {10, 23}, {12, 25}, {11, 24}, {4, 17},
    {17, 29}, {21, 32}, {2, 15},  {6, 19},  {13, 26}, {19, 31}, {15, 28}, {0, 13},  {8, 21},  {3, 16},
    {23, 1},  {22, 0},  {27, 5},  {25, 3},  {24, 2},  {28, 6},  {26, 4},  {29, 33}};

} // namespace

Indicators::Indicators()
{
    // The position in this list is the text number used by kOffered and by the caption code, so an
    // entry inserted in the middle shifts every later one. Counting from 0, VOLUME is 13 and BOLL
    // is 20, which is why kOffered pairs id 7 with 20. Each entry holds English, simplified and
    // traditional Chinese.
    KtFillTexts(m_Texts, {
        {u"Margin balance", u"融资余额", u"融資餘額"},
        {u"Short balance", u"融券余额", u"融券餘額"},
        {u"Foreign investor balance", u"外资持股张数", u"外資持股張數"},
        {u"Fund/Trusted Buy/Sell", u"投信买卖", u"投信買賣"},
        {u"Dealers", u"自营商买卖", u"自營商買賣"},
        {u"Major institutional investor", u"三大法人买卖", u"三大法人買賣"},
        {u"OI", u"未平仓量", u"未平倉量"},
        {u"Bid", u"买进", u"買進"},
        {u"Ask", u"卖出", u"賣出"},
        {u"Release Lots", u"发行张数", u"發行張數"},
        {u"%", u"占发行张数%", u"占發行張數%"},
        {u"Limit", u"尚可投资张数", u"尚可投資張數"},
        {u"Diff", u"差额", u"差額"},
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
        {u"Risk", u"风险指标", u"風險指標"},
        {u"RiskLight", u"风险灯号", u"風險燈號"},
        {u"H", u"高", u"高"},
        {u"MH", u"中高", u"中高"},
        {u"M", u"中", u"中"},
        {u"ML", u"中低", u"中低"},
        {u"L", u"低", u"低"},
    });
    // Has to follow KtFillTexts, since the captions are built from m_Texts.
    m_Captions = buildCaptions(m_Texts, kOffered);
}

Indicators::~Indicators() = default;

// True when point 0 of a line is the first visible bar, false when it is bar 0 of the data. The
// market series are of the second kind, whatever the catalogue says.
bool Indicators::visibleIndexed() const
{
    return m_LineType < ScMarketFirst && !subChartCatalogue()[m_LineType].Absolute;
}

bool Indicators::linesReady() const
{
    // m_LinesFor still names the previous indicator after m_LineType changes, which keeps its
    // lines from being read under the new one's labels.
    if (!m_Calc.m_Calculated || m_LinesFor != m_LineType || m_LineType >= SubChartCount)
        return false;
    const IndicatorDef& def = subChartCatalogue()[m_LineType];
    const int32_t needed = m_LineType >= ScMarketFirst ? 1 : def.LineCount;
    return int32_t(m_Calc.m_Lines.Lines.size()) >= needed && int32_t(m_P.size()) >= def.ParamsNeeded;
}

void Indicators::CalcRange(bool reset)
{
    if (!m_Range || !m_View)
        return;
    const KtFormatValue& f = m_View->PriceFormat.valueRecord;
    const PriceNotation notation{f.decimals, f.fractionDigits, f.fractionDenominator};
    const ChartWindow w{m_BarData, m_BarCount, m_View->StartIndex, m_View->Length, notation,
                        GetIndexSymbolType(m_SymbolCode)};
    // The calculator keeps its own copy of the id, which must be current before its CalcRange
    // runs.
    m_Calc.m_LineType = m_LineType;
    if (m_LineType < ScMarketFirst) {
        // If the calculation fails, m_P and m_LinesFor keep their old values, so parameters and
        // lines still belong together.
        if (m_Calc.CalcRange(w, m_Range, reset)) {
            m_P = calcParams(m_Calc.m_Params, m_LineType);
            m_LinesFor = m_LineType;
        }
        return;
    }
    // An inverted range, Max below Min, stands for "nothing yet". It is set before the checks
    // below, so an unusable window leaves it behind, and DrawCursorLabel treats it as a span of 0.
    if (reset)
        *m_Range = {-DBL_MAX, DBL_MAX};
    if (!m_BarData || w.length < 1 || w.start < 0 || w.start >= w.count || m_LineType > ScMarketLast)
        return;
    m_P = calcParams(m_Calc.m_Params, m_LineType);
    IndInput in{w.bars, w.count, w.start, w.length, notation, m_P, w.symbolKind};
    IndOutput out;
    // The line storage is lent to out and moved back after Compute; in between m_Calc.m_Lines must
    // not be read. It is sized from bar 0 to the window's end: start 100 and length 50 give 150
    // points, so bar 120 is point 120.
    out.lines = std::move(m_Calc.m_Lines);
    out.lines.AllocLines(w.start + w.length, 1);
    m_MarketData.Compute(m_LineType, in, out);
    m_Calc.m_Lines = std::move(out.lines);
    *m_Range = {decimalToFrac(out.extent.max, notation), decimalToFrac(out.extent.min, notation)};
    // m_Calc.CalcRange did not run for a market series, so its completion flag is set here;
    // linesReady and DrawCaption depend on it.
    m_Calc.m_Calculated = 1;
    m_LinesFor = m_LineType;
}

double Indicators::value(int line, int64_t i) const
{
    const IndLineSet& lines = m_Calc.m_Lines;
    // With StartIndex 100, bar 120 is point 20 of a window-based line and point 120 of an absolute
    // one.
    const int64_t point = visibleIndexed() ? i - m_View->StartIndex : i;
    if (line < 0 || line >= int(lines.Lines.size()) || point < 0 || point >= int64_t(lines.Lines[line].size()))
        return NAN;
    return lines.Lines[line][size_t(point)].PtValue;
}

// The bar whose values the caption shows: the one under the cursor if visible, else the last
// visible one. With start 100, length 50 and 130 bars the last is 129, so a cursor at 140 gives
// 129. Without bars the result is -1, which captionItems rejects. m_View must be set.
int64_t Indicators::shownBar() const
{
    const _CHARTVIEW& v = *m_View;
    const int64_t last = std::min<int64_t>(int64_t(v.StartIndex) + v.Length, m_BarCount) - 1;
    return v.CursorIndex >= v.StartIndex && v.CursorIndex <= last ? v.CursorIndex : last;
}

void Indicators::DrawPane(bool erase)
{
    // Forgets the old label's rectangle, so the next DrawCursorLabel has nothing to put back from
    // before this redraw.
    m_CursorLabel = {};
    if (!m_View || !m_MemDC)
        return;
    _CHARTVIEW& v = *m_View;
    Dc& dc = memDc();
    if (erase)
        FillGradientRect(dc, v.PlotRect.toQRect(), color(1, 7), color(0, 3));
    dc.setTextColor(color(3, 2));
    if (v.PaneRect.height() == 0)
        return;
    dc.setBkMode(platform::BkMode::Transparent);
    if (v.StartIndex < 0 || v.StartIndex > m_BarCount || v.Length <= 0 || !m_BarData)
        return;
    v.BarWidth = slotWidth() * double(0.8f);
    const int64_t end = std::min<int64_t>(int64_t(v.StartIndex) + v.Length, m_BarCount);
    m_Batch.begin();
    // The first bar with a NaN close ends the drawing; bars after it are not drawn even if they
    // have values.
    for (int64_t i = v.StartIndex; i < end && !std::isnan(m_BarData[i].Close); ++i)
        DrawBar(&m_BarData[i]);
    m_Batch.end(dc.painter());
    m_DrawStart = uint32_t(v.StartIndex);
    m_DrawLength = uint32_t(v.Length);
    // Comes after the bars so that the caption strip covers whatever they drew at the top of the
    // plot. A null target selects the memory image.
    DrawCaption(nullptr);
}

} // namespace plotrix
