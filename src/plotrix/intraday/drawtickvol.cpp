/*
 * Scales the minute volumes and draws each as a vertical line over a gridded background.
 * m_VolRange holds the maximum at index 0 and the minimum at index 1; DrawTickVol::CalcRange fills
 * it, and bars and grid spacing read it, so it has to run first. DrawPane and DrawCursorMark both
 * place bar tops through volumeY.
 */
#include "plotrix/intraday/drawtickvol.h"

#include "plotrix/common/quotetext.h"
#include "plotrix/panes/pane_text.h"

#include "platform/dc_shapes.h"

#include <cfloat>
#include <cmath>

namespace plotrix {

using platform::Dc;

void DrawTickVol::CalcRange(bool reset)
{
    if (!m_MinData || !m_VolRange)
        return;
    if (reset) {
        // The ends start inverted so that the first counted volume sets both of them.
        m_VolRange[0] = -DBL_MAX;
        m_VolRange[1] = DBL_MAX;
    }
    if (!windowInData())
        return;
    const int start = m_View->StartIndex;
    for (int i = start; i <= start + m_CurMinute && i < m_BarCount; ++i) {
        const int32_t v = minuteVolume(i);
        // A zero volume passes this test and can become the minimum, though no bar is drawn for
        // it.
        if (v < 0)
            continue;
        m_VolRange[0] = std::max(m_VolRange[0], double(v));
        m_VolRange[1] = std::min(m_VolRange[1], double(v));
    }
}

// Maps the minimum to the row above `bottom` and the maximum `height` rows higher; `span` must not
// be zero. With a range of 100 to 300, height 50 and bottom 200, volume 200 lands on row 174 and
// volume 300 on row 149, one above the plot, which is why the callers leave three rows free at the
// top.
int DrawTickVol::volumeY(int bottom, int height, double v, double span) const
{
    return truncToInt(bottom - 1 - (v - m_VolRange[1]) * height / span);
}

void DrawTickVol::DrawPane(bool erase)
{
    const std::optional<RectL> cellOpt = volumeCell();
    if (!cellOpt)
        return;
    const RectL cell = *cellOpt;
    const RectL plot{cell.left, cell.top + 3, cell.right, cell.bottom};
    if (erase && m_MemDC)
        FillGradientRect(memDc(), cell.toQRect(), color(1, 7), color(0, 3));
    if (!m_VolRange || !m_View || !m_MinData || !m_MemDC || m_BarCount <= 0 || m_CurMinute < 0)
        return;
    const double max = m_VolRange[0], min = m_VolRange[1];
    double span = max - min;
    // A flat range would make volumeY divide by zero, so the maximum takes the place of the
    // difference.
    if (span < 1e-8)
        span = max;
    // When all volumes are zero even the replaced span is zero, and there is no bar to draw.
    if (max == min && max < 1e-8)
        return;
    Dc& dc = memDc();
    dc.painter().setPen(pen(6, 0));
    const double w = double(cell.width()) / m_BarCount;
    const int offset = startOffset(m_MinData, m_RefMinData);
    const int start = m_View->StartIndex;
    for (int i = start; i <= start + m_CurMinute && i < m_BarCount; ++i) {
        const int32_t v = minuteVolume(i);
        if (v <= 0)
            continue;
        const int x = truncToInt(cell.left + w * (i + offset) + w / 2);
        dc.line(QPoint(x, volumeY(plot.bottom, plot.height(), v, span)), QPoint(x, plot.bottom - 1));
    }
    const _CHARTVIEW& view = *m_View;
    if (m_VolRangeChanged && view.CursorX > cell.left && view.CursorX < cell.right && view.CursorY > cell.top &&
        view.CursorY < cell.bottom) {
        platform::invertRect(dc, ltrb(cell.left, view.CursorY, cell.right, view.CursorY + 1));
        platform::invertRect(dc, ltrb(view.CursorX, cell.top, view.CursorX + 1, cell.bottom));
    }
}

void DrawTickVol::DrawCursorMark(Dc& window)
{
    const int c = m_CurMinute;
    if (!m_VolRange || !m_View || !m_MinData || m_BarCount < 1 || c < 1 || c >= m_BarCount)
        return;
    const std::optional<RectL> cell = volumeCell();
    const double span = m_VolRange[0] - m_VolRange[1];
    const int32_t v = minuteVolume(c);
    // Unlike DrawPane this has no substitute for a flat range: nothing is drawn until the range
    // opens.
    if (!cell || !(span > 0) || v <= 0)
        return;
    // The same rows as the whole chart, so the newest bar meets the one drawn by a repaint.
    const RectL plot{cell->left, cell->top + 3, cell->right, cell->bottom};
    const double w = double(cell->width()) / m_BarCount;
    const int x = truncToInt(plot.left + w * newestSlot() + w / 2);
    window.painter().setPen(pen(6, 0));
    window.line(QPoint(x, volumeY(plot.bottom, plot.height(), v, span)), QPoint(x, plot.bottom - 1));
}

// Picks the smallest n from 2 up that brings height / n to 30 pixels or less, so a height of 100
// gives n = 4 and a step of 25. If the range covers fewer units than n, each unit gets a line: 3
// units give a step of 33.3. A missing range returns the whole height, which means no grid line.
double DrawTickVolWall::VolGridStep(double height) const
{
    const double max = m_VolRange ? m_VolRange[0] : std::nan(""), min = m_VolRange ? m_VolRange[1] : std::nan("");
    if (std::isnan(max) || std::isnan(min))
        return height;
    int n = 1;
    if (height > 30)
        for (n = 2; height / n > 30; ++n) {
        }
    if (max >= 0 && min >= 0) {
        const double units = max - min;
        if (n > units && units > 0)
            return height / units; // one line per unit of volume
        return height <= 30 ? height / 2 : height / n;
    }
    // An end below zero, such as the maximum a reset leaves behind, skips the rule for small unit
    // counts.
    return height <= 30 ? height : height / n;
}

void DrawTickVolWall::DrawPane(bool erase)
{
    if (!m_View || !m_MemDC)
        return;
    m_AxisCursorX = m_AxisCursorY = 0;
    const std::optional<RectL> cellOpt = volumeCell();
    if (!cellOpt)
        return;
    const RectL cell = *cellOpt;
    Dc& dc = memDc();
    paintCell(dc, cell, erase);
    const int h = cell.height();
    const double step = VolGridStep(h);
    if (!m_MinData)
        return;
    const QPen& grid = pen(3, 14);
    if (h > step && step > 0)
        for (int k = 1; k * step < h; ++k) {
            // Each row is truncated from k * step, so rounding does not add up: a step of 33.3
            // gives offsets 33 and 66.
            const int y = truncToInt(cell.top + k * step);
            platform::penLine(dc, grid, QPoint(cell.left + 2, y), QPoint(cell.right - 2, y));
        }
    drawHalfHourGrid(dc, cell);
}

} // namespace plotrix
