/*
 * Draws the indicator lines laid over the bars, their caption, and the triangles that show where
 * each moving average's window starts. CalcRange must run first: it has m_Calc compute the lines
 * for the visible window and keeps the periods and the value range. currentDef then lets drawing
 * go ahead only when those results match the current m_LineType. DrawPane sends each visible bar
 * through DrawBar to drawLines or drawSar and puts the caption on top. DrawCursor paints on the DC
 * it is given and takes its old marks away by copying from the memory image.
 */
#include "plotrix/panes/drawind.h"

#include "plotrix/common/quotetext.h"
#include "plotrix/panes/pane_text.h"
#include "plotrix/panes/sardot.h"

#include "platform/dc_shapes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace plotrix {

using platform::COLORREF;
using platform::Dc;

namespace {

// The offered indicators in the order the dialog lists them, with their caption's text number.
constexpr CaptionSource kOffered[] = {{0, 5},   {1, 6},   {2, 7},   {3, 8},   {4, 9},   {5, 10},  {6, 11}, {7, 12},
                                      {8, 13},  {10, 14}, {11, 15}, {13, 16}, {14, 17}, {15, 18}, {16, 19}};

// Line names; the current indicator's lines start at its name base. 49 to 53 are texts 0 to 4
// of the pane's own table (channel and box lines), marked by null here.
constexpr std::array<const char16_t*, 60> kLineNames = {
    u"MA",    u"MA",    u"MA",    u"MA",    u"MA",    u"MA",       u"BBI",  u"EXP1", u"EXP2", u"HMA",
    u"HMA",   u"HMA",   u"HMA",   u"HMA",   u"LMA",   u"LMA",      u"LMA",  u"LMA",  u"LMA",  u"VMA",
    u"VMA",   u"VMA",   u"VMA",   u"VMA",   u"BOLL",  u"UB",       u"LB",   u"PBX1", u"PBX2", u"PBX3",
    u"PBX4",  u"PBX5",  u"PBX6",  u"UPPER", u"LOWER", u"ENE",      u"STOR", u"MIDR", u"WEKR", u"WEKS",
    u"MIDS",  u"STOS",  u"SUP",   u"SDN",   u"LUP",   u"LDN",      u"BIBIBOLL", u"UPR", u"DWN", nullptr,
    nullptr,  nullptr,  nullptr,  nullptr,  u"CDP",   u"AH",       u"AL",   u"NH",   u"NL",   u"SAR"};
// Name number minus this gives the entry in m_Texts: name 51 is text 2, the box top.
constexpr int kOwnTextNames = 49;

// Indexed by m_Calc.m_TitleNo, so the order is fixed; captionItems shows an empty title for a
// number outside the table.
constexpr std::array<const char16_t*, 13> kTitles = {u"BBI", u"EXPMA", u"BOOLL_M", u"PBX",  u"ENE", u"MIKE", u"XS",
                                                     u"BBIBOLL", u"XSII", u"XT", u"CDP", u"SAR", u"S"};

std::u16string number(int64_t v) { return QString::number(v).toStdU16String(); }

// Relies on the moving averages having consecutive ids from OvMA to OvVMA.
bool isMovingAverage(int id) { return id >= OvMA && id <= OvVMA; }

// The parameters a caption title shows: the channel indicators without parameters show the
// periods they are built on.
std::u16string titleParams(int id, const std::vector<int32_t>& P)
{
    if (id == OvXSII)
        return u"4,4";
    if (id == OvCDP)
        return u"4,4,4,4";
    // Periods 12 and 50 give "12,50"; an empty list leaves the title's brackets empty.
    std::u16string s;
    for (size_t k = 0; k < P.size(); ++k)
        s += (k ? u"," : u"") + number(P[k]);
    return s;
}

} // namespace

DrawInd::DrawInd()
{
    // Entries are found by position: the first five are line names reached through kOwnTextNames,
    // the rest are the captions kOffered points to. Inserting one in between shifts both.
    KtFillTexts(m_Texts, {
        {u"Channel1", u"通道1", u"通道1"},
        {u"Channel2", u"通道2", u"通道2"},
        {u"【Box Top】", u"【箱顶】", u"【箱頂】"},
        {u"【Box Bottom】", u"【箱底】", u"【箱底】"},
        {u"【Box Height】", u"【箱高】", u"【箱高】"},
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
    });
    // Both types are set together because currentDef rejects a calculator whose type differs from
    // the pane's.
    m_LineType = OvMA2;
    m_Calc.m_LineType = OvMA2;
    m_Captions = buildCaptions(m_Texts, kOffered);
}

DrawInd::~DrawInd() = default;

// Refreshes everything the drawing methods read. When an input is missing or the window lies
// outside the data it returns early, and the lines, periods and range of the last run stay.
void DrawInd::CalcRange(bool reset)
{
    if (!m_Range || !m_View || !m_BarData || !m_MemDC || m_BarCount < 1 || !windowInData())
        return;
    const KtFormatValue& f = m_View->PriceFormat.valueRecord;
    const ChartWindow w{m_BarData,      m_BarCount, m_View->StartIndex, m_View->Length,
                        {f.decimals, f.fractionDigits, f.fractionDenominator}, GetIndexSymbolType(m_SymbolCode)};
    m_Calc.m_LineType = m_LineType;
    m_Calc.CalcRange(w, m_Range, reset, m_ShareRange != 0);
    // Periods are resolved for the same line type just calculated, so m_P[k] belongs to line k of
    // the averages.
    m_P = calcParams(m_Calc.m_Params, m_LineType);
    m_OwnMax = m_Calc.m_OwnMax;
    m_OwnMin = m_Calc.m_OwnMin;
}

// Gatekeeper for drawing and caption: null when m_LineType has changed since the last CalcRange or
// when the results are too short. A non-null result means Lines[k] exists for every k below
// LineCount and m_P holds at least ParamsNeeded entries, which callers index without further
// checks.
const IndicatorDef* DrawInd::currentDef() const
{
    if (m_LineType >= OverlayCount || m_Calc.m_LineType != m_LineType)
        return nullptr;
    const IndicatorDef& def = overlayCatalogue()[m_LineType];
    const IndLineSet& lines = m_Calc.m_Lines;
    if (lines.LineCount < def.LineCount || int32_t(lines.Lines.size()) < def.LineCount ||
        int32_t(m_P.size()) < def.ParamsNeeded)
        return nullptr;
    return &def;
}

// Lines are stored either per bar of the whole series or per bar of the window. With StartIndex
// 100, bar 103 is point 103 in the first case and point 3 in the second. Bars before the line's
// first valid one have no point even though the array holds a slot for them.
bool DrawInd::hasPoint(const IndicatorDef& def, int line, int64_t barIndex) const
{
    const int64_t point = def.Absolute ? barIndex : barIndex - (m_View ? m_View->StartIndex : 0);
    if (point < 0 || point >= m_Calc.m_Lines.PointCount || point >= int64_t(m_Calc.m_Lines.Lines[line].size()))
        return false;
    if (barIndex < def.FirstValid(m_P, line))
        return false;
    // The path-dependent indicators mark bars without a value themselves.
    return def.Fill != -1.0 || m_Calc.m_Lines.Lines[line][point].PtValue != -1.0;
}

// Does no checks of its own; call it only after hasPoint returned true for the same line and bar.
double DrawInd::pointAt(const IndicatorDef& def, int line, int64_t barIndex) const
{
    const int64_t point = def.Absolute ? barIndex : barIndex - m_View->StartIndex;
    return m_Calc.m_Lines.Lines[line][point].PtValue;
}

void DrawInd::DrawPane(bool erase)
{
    // A repaint forgets the triangle strips and the cursor mark without restoring them, so a later
    // restoreStrips won't copy areas from before it.
    m_TopStrip = m_BottomStrip = RectL{};
    m_CursorMarkX = m_CursorMarkY = -1;
    if (!canDraw())
        return;
    _CHARTVIEW& v = *m_View;
    if (erase)
        FillGradientRect(memDc(), v.PaneRect.toQRect(), color(1, 7), color(0, 3));
    if (windowInData()) {
        const int64_t end = std::min<int64_t>(int64_t(v.StartIndex) + v.Length, m_BarCount);
        // The batch is closed before the caption is drawn, so that the caption's background covers
        // any line reaching into the top row of text.
        m_Batch.begin();
        for (int64_t i = v.StartIndex; i < end && !std::isnan(m_BarData[i].Close); ++i)
            DrawBar(&m_BarData[i]);
        m_Batch.end(memDc().painter());
    }
    // The caption prints "--" for values outside this range; widening it to the shared range keeps
    // values that fit the drawn scale readable.
    m_OwnMax = std::max(m_OwnMax, m_Range->Max);
    m_OwnMin = std::min(m_OwnMin, m_Range->Min);
    DrawCaption(nullptr);
}

// `bar` must point into m_BarData, since its index comes from pointer subtraction.
void DrawInd::DrawBar(_KLINEDATA* bar)
{
    if (!bar || !canDraw() || m_View->Length < 1)
        return;
    const IndicatorDef* def = currentDef();
    // The negated comparison below also turns away a range that is not a number, and an empty
    // range would divide by zero when values are scaled to rows.
    const double max = rangeMax(), min = rangeMin();
    if (!def || !(max - min > 0) || !std::isfinite(max - min))
        return;
    const int64_t index = bar - m_BarData;
    if (index < 0 || index >= m_BarCount)
        return;
    const int64_t a = std::max<int64_t>(index - m_View->StartIndex, 0);
    const double slot = slotWidth();
    // Centre of the bar's slot: with slots 8 wide and the plot starting at 0, the fourth visible
    // bar (a = 3) is at 28.
    const double x = slot * double(a) + slot * 0.5 + m_View->PlotRect.left;
    if (def->Id == OvSAR)
        drawSar(*bar, a, x, slot, min, max);
    else
        drawLines(*def, a, x, slot, min, max);
}

// Draws one segment per line, from the previous bar's centre to this one's. The window's first bar
// therefore has nothing to join, except where the earlier bar's values are at hand.
void DrawInd::drawLines(const IndicatorDef& def, int64_t a, double x, double slot, double min, double max)
{
    const int64_t F = m_View->StartIndex;
    // EXPMA's lines run through the bars before the window, so its first visible bar joins on.
    const bool fromBeforeWindow = def.Id == OvEXPMA && a == 0 && F > 0;
    if (a < 1 && !fromBeforeWindow)
        return;
    const int64_t barIndex = a + F;
    const bool strict = isMovingAverage(def.Id);
    // Averages lying exactly on the range's edge are left out, while the other indicators may
    // touch it.
    const auto inside = [&](double v) { return strict ? v > min && v < max : v >= min && v <= max; };
    Dc& dc = memDc();
    const int x1 = truncToInt(x - slot), x2 = truncToInt(x);
    // Declared outside the loop: an EXPMA line whose period matches neither parameter keeps the
    // pen of the line before it.
    int penNo = 0;
    for (int k = 0; k < def.LineCount; ++k) {
        if (!hasPoint(def, k, barIndex) || !hasPoint(def, k, barIndex - 1))
            continue;
        const double value = pointAt(def, k, barIndex);
        // A value at or below zero (below zero for the bands) ends this bar's lines; for XS,
        // the lines of its pair.
        if (strict && value <= 0)
            break;
        if (value < 0) {
            if (def.Id == OvXS) {
                k |= 1;
                continue;
            }
            // These four may go below zero; their negative values are still drawn when inside the
            // range.
            if (def.Id != OvXSII && def.Id != OvBBIBOLL && def.Id != OvXT && def.Id != OvEXPMA)
                break;
        }
        const double previous = pointAt(def, k, barIndex - 1);
        // Both ends must lie in the range; a segment crossing the edge is dropped whole rather
        // than clipped.
        if (!inside(value) || !inside(previous))
            continue;
        if (def.Id == OvEXPMA) {
            // The pen follows the period the line was computed with.
            const int32_t period = m_Calc.m_Lines.Lines[k][barIndex].Period;
            if (period == m_P[0])
                penNo = 0;
            else if (period == m_P[1])
                penNo = 1;
        } else {
            penNo = k;
        }
        m_Batch.line(dc.painter(), pen(1, penNo), QLine(x1, yOf(previous, min, max), x2, yOf(value, min, max)));
    }
}

void DrawInd::drawSar(const _KLINEDATA& bar, int64_t a, double x, double, double min, double max)
{
    const int64_t barIndex = a + m_View->StartIndex;
    const IndicatorDef& def = overlayCatalogue()[OvSAR];
    if (!hasPoint(def, 0, barIndex))
        return;
    const double sar = pointAt(def, 0, barIndex);
    // Written as a negation so that a value that is not a number is skipped too.
    if (!(sar >= min && sar <= max))
        return;
    // A dot at or under the bar's low takes the first brush, one above it the second; the outline
    // pen follows the same choice.
    const bool below = toDecimal(bar.Low) >= sar;
    const size_t brushNo = below ? 0 : 1;
    // Black stands in when the brush list is absent or too short.
    const QBrush brush = m_BrushList && m_BrushList->size() > brushNo ? (*m_BrushList)[brushNo] : QBrush(Qt::black);
    drawSarDot(memDc(), QPoint(truncToInt(x), yOf(sar, min, max)), m_View->BarWidth > 4, brush,
               below ? pen(0, 0) : pen(1, 3), pen(1, 0));
}

// Gives "--" both for a bar without a value and for a value outside the given range.
std::u16string DrawInd::valueText(const IndicatorDef& def, int line, int64_t barIndex, double ownMin,
                                  double ownMax) const
{
    if (!hasPoint(def, line, barIndex))
        return u"--";
    const double v = pointAt(def, line, barIndex);
    if (!(v >= ownMin && v <= ownMax))
        return u"--";
    return priceText(toNotation(v));
}

// The width is returned even when the text is left out for lack of room. With the right edge at
// 600, a text 30 wide at 580 is skipped and the next starts at 610, so everything after it is
// skipped as well and no later item fills the gap.
int DrawInd::drawItem(Dc& dc, int x, int y, const std::u16string& text, COLORREF ink)
{
    const int width = dc.textExtent(qs(text)).width();
    if (x + width < m_View->PlotRect.right) {
        dc.setTextColor(ink);
        textOut(dc, x, y, text);
    }
    return width;
}

// Draws into the memory image when `target` is null, otherwise onto `target`, and returns the DC
// used. Without bars just the symbol's code and name appear.
platform::Dc* DrawInd::DrawCaption(platform::Dc* target)
{
    Dc* dcp = target ? target : (m_MemDC ? &memDc() : nullptr);
    if (!dcp || !m_View)
        return dcp;
    const bool barsExist = m_BarData && m_BarCount >= 1;
    const IndicatorDef* def = currentDef();
    // Leaves before the strip is cleared, so the caption already there stays.
    if (barsExist && !def)
        return dcp;
    Dc& dc = *dcp;
    const _CHARTVIEW& v = *m_View;
    const RectL& plot = v.PlotRect;
    const int y = plot.top + 1;
    // Clearing the text line first lets the caption be redrawn with new values without repainting
    // the pane.
    dc.fillSolidRect(QRect(plot.left, y, plot.width(), dc.textExtent(QStringLiteral("A")).height()), color(0, 3));
    dc.setBkMode(platform::BkMode::Transparent);

    // The symbol's code and name, each where it starts inside the plot.
    int x = plot.left;
    for (const char16_t* text : {m_SymbolCode, m_SymbolName}) {
        const std::u16string s(text);
        const int width = dc.textExtent(qs(s)).width();
        if (x < plot.right && !s.empty()) {
            dc.setTextColor(color(1, 0));
            textOut(dc, x, y, s);
        }
        // Compares addresses, not contents: the extra gap follows the code even if the name has
        // the same text.
        x += width + (text == m_SymbolCode ? 2 : 0);
    }
    if (!barsExist)
        return dcp;

    x += isMovingAverage(def->Id) ? 2 : 5;
    for (const CaptionItem& item : captionItems()) {
        x += drawItem(dc, x, y, item.label, item.ink);
        if (!item.value.empty())
            x += drawItem(dc, x, y, item.value, item.ink) + 2;
    }
    return dcp;
}

std::vector<DrawInd::CaptionItem> DrawInd::captionItems()
{
    const IndicatorDef* def = currentDef();
    if (!def || !m_View || !m_BarData || m_BarCount < 1)
        return {};
    const _CHARTVIEW& v = *m_View;
    const int64_t lastVisible = std::min<int64_t>(int64_t(v.StartIndex) + v.Length, m_BarCount) - 1;
    // Values are those of the bar under the cursor, or of the last visible bar when the cursor's
    // bar is outside the window. With StartIndex 100, Length 50 and 120 bars, the last visible is
    // 119, so a CursorIndex of 130 shows bar 119.
    const int64_t bar = v.CursorIndex >= v.StartIndex && v.CursorIndex <= lastVisible ? v.CursorIndex : lastVisible;
    const double ownMax = toDecimal(m_OwnMax), ownMin = toDecimal(m_OwnMin);
    const int id = def->Id;
    const auto lineName = [&](int k) -> std::u16string {
        const int n = def->NameBase + k;
        if (n < 0 || n >= int(kLineNames.size()))
            return {};
        if (kLineNames[n])
            return kLineNames[n];
        const char16_t* own = m_Texts.GetText(n - kOwnTextNames);
        return own ? own : u"";
    };
    std::vector<CaptionItem> items;
    if (isMovingAverage(id)) {
        for (int k = 0; k < def->LineCount; ++k) {
            // An average over 5 bars has its first value at bar 4, so bars 0 to 3 show "--".
            const std::u16string value = bar < m_P[k] - 1 ? u"--" : valueText(*def, k, bar, ownMin, ownMax);
            items.push_back({u" " + lineName(k) + number(m_P[k]) + u":", value, color(1, k)});
        }
        return items;
    }
    const int32_t titleNo = m_Calc.m_TitleNo;
    const std::u16string title = titleNo >= 0 && titleNo < int(kTitles.size()) ? kTitles[titleNo] : u"";
    // The empty value makes DrawCaption draw the title alone, without the gap that follows a
    // value.
    items.push_back({title + u"(" + titleParams(id, m_P) + u")", {}, color(1, 0)});
    for (int k = 0; k < def->LineCount; ++k)
        items.push_back({u" " + lineName(k) + u":", valueText(*def, k, bar, ownMin, ownMax), color(1, k)});
    return items;
}

// Puts the chart back under the triangles. The strips are emptied afterwards, so a second call
// copies nothing.
void DrawInd::restoreStrips(Dc& dc)
{
    for (RectL* strip : {&m_TopStrip, &m_BottomStrip}) {
        if (m_MemDC && !strip->empty())
            platform::copyRect(dc, m_MemDC->image(), strip->toQRect());
        *strip = RectL{};
    }
}

void DrawInd::DrawCursor(int32_t x, int32_t y, Dc& dc, bool recalc)
{
    if (!m_View || !m_MemDC)
        return;
    _CHARTVIEW& v = *m_View;
    const RectL& plot = v.PlotRect;
    const bool averages = m_LineType == OvMA || m_LineType == OvMA2;
    // With the triangles switched off, any still on the DC are removed and the cursor's position
    // is noted.
    if (!m_IsShowDown) {
        if (averages) {
            restoreStrips(dc);
            m_CursorMarkX = x;
            m_CursorMarkY = y;
        }
        return;
    }
    const int u = dc.textExtent(QStringLiteral("A")).height();
    const double w = slotWidth();
    // With slots 8 wide and StartIndex 100, a CursorX of 45 gives 105.6, which is bar 105.
    if (recalc && v.CursorX < plot.right && w > 0)
        v.CursorIndex = truncToInt(v.CursorX / w + v.StartIndex);
    if (v.CursorIndex > m_BarCount || !averages || !(plot.left < x && x < plot.right))
        return;
    const IndicatorDef* def = currentDef();
    if (!def)
        return;
    for (int k = 0; k < def->LineCount; ++k) {
        // The column of the first bar of this average's window, as an equilateral triangle.
        double xr = plot.left + (double(v.CursorIndex) - m_P[k] - v.StartIndex + 2) * w;
        // For period 5, CursorIndex 110, StartIndex 100, slots 8 wide and the plot starting at 0,
        // the column runs from 48 to 56. That is bar 106, the first of the five bars 106 to 110.
        double xl = xr - w;
        // Narrow columns are widened by 3 on each side to keep the triangle visible: 4 becomes 10.
        if (xr - xl <= 6.5) {
            xl -= 3;
            xr += 3;
        }
        const double xm = (xl + xr) / 2, d = xr - xl;
        // Height of an equilateral triangle of side d: 10 gives 8.
        const int h = truncToInt(std::sqrt(d * d - (d / 2) * (d / 2)));
        // Done once, before the first triangle, because clearing the strips later would wipe
        // triangles already drawn. One height serves all lines, as the side depends on the slot
        // width alone.
        if (k == 0) {
            restoreStrips(dc);
            // Each strip holds its triangles whole: the right corners reach one row above the
            // top strip's triangle and down to the plot's last row.
            const RectL top{plot.left, plot.top + u - 1, plot.right, plot.top + u + h + 1};
            const RectL bottom{plot.left, plot.bottom - h, plot.right, plot.bottom};
            for (const RectL& strip : {top, bottom}) {
                platform::copyRect(dc, m_MemDC->image(), strip.toQRect());
                // The cross-line cursor's column inside the strip is put back.
                if (m_CursorShown && m_CursorMarkX >= 0)
                    platform::invertRect(dc, QRect(m_CursorMarkX, strip.top, 1, strip.height()));
            }
            if (m_CursorShown) {
                // Changed only after the loop above has inverted the column at the old position.
                m_CursorMarkX = x;
                m_CursorMarkY = y;
            }
            // Remembered so that the next restoreStrips knows what to copy back.
            m_TopStrip = top;
            m_BottomStrip = bottom;
        }
        const int il = truncToInt(xl), im = truncToInt(xm), ir = truncToInt(xr);
        dc.painter().setPen(pen(1, k));
        // The lower triangle points up from the plot's bottom and the upper one points down from
        // under the caption; the three points draw two sides and leave the base open.
        const QPoint lower[] = {{il, plot.bottom - 2}, {im, plot.bottom - h}, {ir, plot.bottom - 1}};
        const QPoint upper[] = {{il, plot.top + u}, {im, plot.top + u + h}, {ir, plot.top + u - 1}};
        platform::polyline(dc, lower, 3);
        platform::polyline(dc, upper, 3);
    }
}

} // namespace plotrix
