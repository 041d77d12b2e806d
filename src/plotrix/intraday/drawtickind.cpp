/*
 * Feeds the averages in m_AvgData into the shared price range and draws them as a line. CalcRange
 * belongs before the drawing, which scales the averages by that range. DrawPane puts the whole
 * line into the memory image, DrawCursorMark only its newest end on the window, and both bridge
 * gaps through averageAt.
 */
#include "plotrix/intraday/drawtickind.h"

#include "plotrix/common/quotetext.h"
#include "plotrix/panes/pane_text.h"

#include <cfloat>
#include <cmath>
#include <vector>

namespace plotrix {

using platform::Dc;

void DrawTickInd::CalcRange(bool reset)
{
    if (!m_Range || !m_View || !m_AvgData || m_BarCount <= 0)
        return;
    // Without a reset the range keeps what is already in it and the averages can only widen it.
    if (reset)
        *m_Range = emptyRange();
    if (!windowInData())
        return;
    const int start = m_View->StartIndex;
    for (int i = start; i <= start + m_CurMinute && i < m_BarCount; ++i)
        widen(m_AvgData[i]);
}

double DrawTickInd::averageAt(int i) const
{
    for (; i >= 0; --i)
        if (!std::isnan(m_AvgData[i]))
            return m_AvgData[i];
    return std::nan("");
}

void DrawTickInd::DrawPane(bool erase)
{
    if (!m_Range || !m_View || !m_MinData || !m_MemDC || !m_AvgData || m_BarCount < 1 || !IsShowAve)
        return;
    const std::optional<Plot> p = plotOf(0, 1, m_BarCount);
    if (!p)
        return;
    Dc& dc = memDc();
    if (erase)
        FillGradientRect(dc, p->cell.toQRect(), color(1, 7), color(0, 3));
    if (!windowInData())
        return;
    const int start = m_View->StartIndex, current = std::min(m_CurMinute, m_BarCount - 1);
    // Fills the gap in the array itself, because DrawCursorMark draws nothing while the newest
    // average is NaN.
    if (current >= 1 && std::isnan(m_AvgData[current]))
        m_AvgData[current] = m_AvgData[current - 1];
    const int offset = startOffset(m_MinData, m_RefMinData);
    std::vector<QPoint> points;
    for (int i = start; i <= start + current && i < m_BarCount; ++i) {
        // Minutes before the first average give no point: NaN, NaN, 10.2, NaN yields two points,
        // both at 10.2.
        const double v = averageAt(i);
        if (!std::isnan(v))
            points.emplace_back(truncToInt(p->x(i + offset)), priceY(*p, v));
    }
    if (points.size() < 2)
        return;
    dc.painter().setPen(pen(6, 1));
    dc.painter().drawPolyline(points.data(), int(points.size()));
}

void DrawTickInd::DrawCursorMark(Dc& window)
{
    const int n = m_CurMinute;
    if (!IsShowAve || !m_AvgData || !m_Range || !m_MinData || !m_View || m_BarCount < 1 || n < 0 ||
        n >= m_BarCount || std::isnan(m_AvgData[n]))
        return;
    const std::optional<Plot> p = plotOf(0, 1, m_BarCount);
    if (!p || !(p->span() > 0))
        return;
    const double x = p->x(newestSlot());
    window.painter().setPen(pen(6, 1));
    // Runs from the older segment to the newer: n = 5 joins minutes 3 to 4 and 4 to 5, n = 1 only
    // 0 to 1, and n = 0 nothing.
    for (int back = std::min(n, 2); back >= 1; --back) {
        const double from = averageAt(n - back), to = averageAt(n - back + 1);
        if (!std::isnan(from))
            window.line(QPoint(truncToInt(x - back * p->w), priceY(*p, from)),
                        QPoint(truncToInt(x - (back - 1) * p->w), priceY(*p, to)));
    }
}

} // namespace plotrix
