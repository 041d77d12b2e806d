// The sub-chart pane's drawing of one bar: the indicator's line segments into the bar, the
// MACD stick, the SAR dots, the price, volume and amount bars, and the market-data series.

#include "plotrix/subchart/indicators.h"

#include "plotrix/common/quotetext.h"
#include "plotrix/panes/pane_text.h"
#include "plotrix/panes/sardot.h"

#include "platform/dc_shapes.h"

#include <algorithm>
#include <cmath>

namespace plotrix {

using platform::COLORREF;
using platform::Dc;

// The numbers one DrawBar call shares with its helpers. scale() fills all but x, which DrawBar
// sets afterwards; drawStick works out its own x and so accepts a Scale without one.
struct Indicators::Scale {
    double slot = 0;
    double hi = 0, lo = 0; // decimal, or the indicator's own units
    int half = 0;
    int x = 0;             // centre of the bar's slot
};

namespace {

// The first bar into which line k draws a segment.
int64_t threshold(int id, int k, std::span<const int32_t> P)
{
    const auto p = [&](size_t n) -> int64_t { return n < P.size() ? P[n] : 0; };
    switch (id) {
    case ScVOL:
    case ScWR:
    case ScRSI:
    case ScAMO: return p(size_t(k));
    case ScDMA: return k == 0 ? p(1) : p(1) + p(2);
    case ScPSY:
    case ScMTM:
    case ScROC:
    case ScVR:
    case ScTRIX:
    case ScOSC: return k == 0 ? p(0) : p(0) + p(1);
    case ScEMV: return k == 0 ? 2 * p(0) : 2 * p(0) + p(1);
    case ScOBV: return k == 0 ? 0 : p(0) + 1;
    case ScDMI: return k < 2 ? p(0) : k == 2 ? p(0) + p(1) : p(0) + 2 * p(1);
    case ScCR: return k == 0 ? p(0) : p(0) + p(size_t(k));
    case ScMACD:
    case ScFSL: return 0;
    default: return p(0); // CCI, BOLL, BRAR, KDJ
    }
}

// The rectangle between two rows across columns left .. right - 1, one pixel tall at least.
QRect column(int left, int right, int y1, int y2)
{
    const int top = std::min(y1, y2);
    return QRect(left, top, right - left, std::max(std::max(y1, y2) - top, 1));
}

bool isFinite(double v) { return std::isfinite(v); }

} // namespace

Indicators::Scale Indicators::scale(bool ownUnits) const
{
    Scale s;
    s.slot = slotWidth();
    s.hi = ownUnits ? m_Range->Max : rangeMax();
    s.lo = ownUnits ? m_Range->Min : rangeMin();
    // Half the bar width, rounded: a width of 4 gives 2, a width of 5 gives 3.
    s.half = truncToInt(m_View->BarWidth * 0.5 + 0.5);
    return s;
}

void Indicators::DrawBar(_KLINEDATA* bar)
{
    if (!bar || !m_Range || !m_View || !m_BarData || !m_MemDC || !linesReady())
        return;
    const int64_t i = bar - m_BarData;
    const int64_t d = i - m_View->StartIndex;
    if (d < 0 || i >= m_BarCount)
        return;
    // threshold() adds parameters up into bar indexes, so an empty list or a negative entry draws
    // nothing, market series included.
    if (m_P.empty() || std::any_of(m_P.begin(), m_P.end(), [](int32_t p) { return p < 0; }))
        return;
    const int id = m_LineType;
    const IndicatorDef& def = subChartCatalogue()[id];
    // VOLUME and AMO stand on zero.
    if (id == ScVOL || id == ScAMO)
        m_Range->Min = 0;
    // Must follow the reset of Min, which scale(true) takes straight from m_Range.
    Scale s = scale(def.DirectRange);
    // yOf places values between lo and hi, so an empty or non-finite span has no usable rows.
    if (s.hi == s.lo || !isFinite(s.hi - s.lo))
        return;
    // With slots of 7.5 pixels and a plot starting at 0, the third visible bar (d = 2) is centred
    // at 15 + 3.75, cut to 18.
    s.x = truncToInt(m_View->PlotRect.left + s.slot * double(d) + s.slot * 0.5);
    switch (id) {
    case ScVOL:
        if (GetIndexSymbolType(m_SymbolCode) == 2)
            DrawAmountBar(bar);
        else
            DrawVolumeBar(bar);
        break;
    case ScAMO: DrawAmountBar(bar); break;
    case ScBOLL: DrawPriceBar(bar); break;
    // Returns before drawLines, so the SAR values stay separate dots and are not joined.
    case ScSAR: drawSar(s, *bar, i); return;
    case ScMACD: // the stick goes over the lines' ends at its x
        drawLines(s, i, d, m_P);
        drawMacdStick(s, i);
        return;
    default:
        if (id >= ScMarketFirst) {
            drawMarketBar(s, *bar, i, d);
            return;
        }
        break;
    }
    // Sticks and price bars are issued before this, so the lines come over them.
    drawLines(s, i, d, m_P);
}

void Indicators::drawLines(const Scale& s, int64_t i, int64_t d, std::span<const int32_t> P)
{
    const int id = m_LineType;
    const int count = id == ScMACD ? 2 : subChartCatalogue()[id].LineCount; // MACD's third line is its stick
    Dc& dc = memDc();
    for (int k = 0; k < count; ++k) {
        const int64_t T = threshold(id, k, P);
        // PSY is absolute and also joins the first visible bar when the window starts at T.
        if (i < T || (d == 0 && !(id == ScPSY && m_View->StartIndex == T)))
            continue;
        const double previous = value(k, i - 1), current = value(k, i);
        // One NaN or infinite end drops the segment and leaves a gap in the line.
        if (!isFinite(previous) || !isFinite(current))
            continue;
        // The left end is counted back from the already truncated x. With 7.5-pixel slots the bar
        // at x = 18 starts its segment at 10, though the one before ended at 11.
        m_Batch.line(dc.painter(), pen(2, k),
                     QLine(truncToInt(s.x - s.slot), yOf(previous, s.lo, s.hi), s.x, yOf(current, s.lo, s.hi)));
    }
}

void Indicators::drawMacdStick(const Scale& s, int64_t i)
{
    const double macd = value(2, i);
    if (i < 1 || std::isnan(macd))
        return;
    Dc& dc = memDc();
    // A value of exactly 0 takes the pen of the positive side, and its stick shrinks to the zero
    // row.
    m_Batch.line(dc.painter(), pen(2, macd >= 0 ? 6 : 7), QLine(s.x, yOf(0, s.lo, s.hi), s.x, yOf(macd, s.lo, s.hi)), 1);
}

void Indicators::drawSar(const Scale& s, const _KLINEDATA& bar, int64_t i)
{
    const double sar = value(0, i);
    // -1 marks a bar without a SAR value. It gets no dot but still its price bar.
    if (sar != -1 && isFinite(sar)) {
        // The low is converted to decimal first because the SAR line is already in decimal. A low
        // equal to the SAR counts as the dot being below.
        const bool below = toDecimal(bar.Low) >= sar;
        const size_t brushNo = below ? 0 : 1;
        const QBrush brush = m_BrushList && m_BrushList->size() > brushNo ? (*m_BrushList)[brushNo] : QBrush(Qt::black);
        drawSarDot(memDc(), QPoint(s.x, yOf(sar, s.lo, s.hi)), m_View->BarWidth > 4, brush, pen(2, below ? 6 : 3),
                   pen(2, 0));
    }
    DrawPriceBar(const_cast<_KLINEDATA*>(&bar));
}

// Works out range and position itself, so it needs no Scale from DrawBar. The negated comparison
// also turns away a NaN range.
void Indicators::DrawPriceBar(_KLINEDATA* bar)
{
    if (!bar || !canDraw())
        return;
    const double hi = rangeMax(), lo = rangeMin();
    if (!(hi - lo > 0) || !isFinite(hi - lo))
        return;
    const double slot = slotWidth();
    const int64_t d = (bar - m_BarData) - m_View->StartIndex;
    const int x = truncToInt(m_View->PlotRect.left + slot * double(d) + slot * 0.5);
    drawOhlcBar(*bar, x, truncToInt(m_View->BarWidth * 0.5 + 0.5), slot >= 4, lo, hi);
}

void Indicators::DrawVolumeBar(_KLINEDATA* bar)
{
    if (!bar || !canDraw() || bar->Volume == 0 || bar->Volume == kMissingVolume)
        return;
    // Both writes must come before drawStick: it measures heights from zero and takes the colour
    // from the bar's stored Trend.
    m_Range->Min = 0;
    bar->Trend = barTrend(bar->Open, bar->Close);
    drawStick(scale(true), *bar, double(bar->Volume), false);
}

void Indicators::DrawAmountBar(_KLINEDATA* bar)
{
    // The test is on volume, not on the amount: a bar that traded nothing gets no stick whatever
    // its Amount holds.
    if (!bar || !canDraw() || bar->Volume == 0 || bar->Volume == kMissingVolume)
        return;
    m_Range->Min = 0;
    bar->Trend = barTrend(bar->Open, bar->Close);
    drawStick(scale(true), *bar, bar->Amount, true);
}

// The height is v's share of s.hi and s.lo is not used, which is why the callers set Min to 0.
// With hi = 200, v = 50 and a plot 180 high ending at 200, the top lies at 200 - 45 = 155.
void Indicators::drawStick(const Scale& s, const _KLINEDATA& bar, double v, bool amount)
{
    if (!(s.hi > 0) || !isFinite(v))
        return;
    const RectL& plot = m_View->PlotRect;
    const double slot = s.slot;
    const int64_t d = (&bar - m_BarData) - m_View->StartIndex;
    const int x = truncToInt(plot.left + slot * double(d) + slot * 0.5);
    int y = truncToInt(plot.bottom - v / s.hi * plot.height());
    Dc& dc = memDc();
    const int t = bar.Trend == TrendUp ? 0 : bar.Trend == TrendDown ? 1 : 2;
    if (slot <= 4) {
        // Lifts the smallest sticks by a row. At y == plot.bottom, column() would otherwise place
        // its one-pixel minimum below the plot.
        if (plot.bottom - y < 2)
            y -= 1;
        const COLORREF ink = amount || t < 2 ? color(0, t) : color(2, 1);
        m_Batch.fill(dc.painter(), column(x, x + 1, y, plot.bottom), platform::toQColor(ink));
        return;
    }
    // Covers 2 * half - 1 columns around x, so a bar width of 5 (half = 3) fills x - 2 to x + 2.
    // Falling bars are solid, the others outlined.
    const QRect box = column(x - s.half + 1, x + s.half, y, plot.bottom);
    if (t == 1)
        dc.fillSolidRect(box, color(0, 1));
    else
        dc.frameRect(box, t == 0 ? color(0, 0) : amount ? color(0, 2) : color(2, 0));
}

void Indicators::drawMarketBar(const Scale& s, const _KLINEDATA& bar, int64_t i, int64_t d)
{
    if (i >= m_BarCount - 1) // the last bar of the chart shows no series
        return;
    const int id = m_LineType;
    Dc& dc = memDc();
    const RectL& plot = m_View->PlotRect;
    switch (id) {
    case MsMarginBalance:
    case MsShortBalance:
    case MsForeignHoldings:
    case MsOpenInterest: {
        auto& points = m_Calc.m_Lines.Lines[0];
        if (i >= int64_t(points.size()) || d < 1)
            return;
        const _NHISDATA* r = m_MarketData.record(i);
        const bool missing = id == MsOpenInterest ? bar.Extra == kNoOpenInterest
                                                  : !r || MarketData::balance(id, *r) == kNoStatValue;
        // From the third visible bar on a gap is bridged with the previous value.
        if (missing && d >= 2)
            points[size_t(i)].PtValue = points[size_t(i - 1)].PtValue;
        const double previous = points[size_t(i - 1)].PtValue, current = points[size_t(i)].PtValue;
        if (!isFinite(previous) || !isFinite(current))
            return;
        m_Batch.line(dc.painter(), pen(2, 0),
                     QLine(truncToInt(s.x - s.slot), yOf(previous, s.lo, s.hi), s.x, yOf(current, s.lo, s.hi)));
        return;
    }
    case MsTrust:
    case MsDealers:
    case MsInstitutions: {
        _NHISDATA* r = m_MarketData.record(i);
        if (!r)
            return;
        // Neither pointer is null for the three series of this case.
        int64_t& buy = *MarketData::buyField(id, *r);
        int64_t& sell = *MarketData::sellField(id, *r);
        // The marker is -1, so left in place a missing sell would be negated to +1 and plotted as
        // a value. The zero is stored in the record itself.
        if (buy == kNoStatValue)
            buy = 0;
        if (sell == kNoStatValue)
            sell = 0;
        const int left = s.x - s.half + 1, right = s.x + s.half;
        const int zero = yOf(0, s.lo, s.hi);
        // Buys rise from the zero row and sells, negated below, hang from it. A column that rounds
        // to the zero row is left out, as its rectangle would have no height.
        if (const int y = yOf(double(buy), s.lo, s.hi); buy != 0 && y != zero)
            m_Batch.fill(dc.painter(), QRect(left, std::min(y, zero), right - left, std::abs(zero - y)),
                         platform::toQColor(color(0, 0)));
        if (const int y = yOf(-double(sell), s.lo, s.hi); sell != 0 && y != zero)
            m_Batch.fill(dc.painter(), QRect(left, std::min(y, zero), right - left, std::abs(y - zero)),
                         platform::toQColor(color(0, 1)));
        return;
    }
    case MsRiskLight: {
        const RiskLight* light = m_MarketData.light(i);
        if (!light)
            return;
        const double w = m_View->BarWidth;
        const int y = yOf(toDecimal(bar.Close), s.lo, s.hi);
        QRect mark(s.x - 1, y - 1, 2, 2);
        if (w > 4) {
            const int top = plot.top + m_TextHeight;
            // The mark is centred on the close unless it lacks room. With w = 10 and top = 20, a
            // close at y = 25 moves it to 25 .. 35, below the close; near the bottom edge it moves
            // above. If neither side has room it stays centred.
            double y1 = y - w / 2, y2 = y + w / 2;
            if (y - w < top && y + w < plot.bottom) {
                y1 = y;
                y2 = y + w;
            } else if (y + w > plot.bottom && y - w > top) {
                y1 = y - w;
                y2 = y;
            }
            // A QRect made from two points includes its bottom right corner, hence the - 1 on both
            // coordinates.
            mark = QRect(QPoint(truncToInt(s.x - w / 2), truncToInt(y1)), QPoint(truncToInt(s.x + w / 2) - 1, truncToInt(y2) - 1));
        }
        const COLORREF c = platform::rgb(light->r, light->g, light->b);
        dc.painter().setBrush(platform::toQColor(c));
        dc.painter().setPen(platform::makePen(c));
        platform::ellipse(dc, mark);
        return;
    }
    default:
        return;
    }
}

} // namespace plotrix
