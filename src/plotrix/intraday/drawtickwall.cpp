/*
 * Shapes the shared price range, paints the price cell with its reference line and grid, and moves
 * the inverted cursor cross on the window. CalcRange without a reset reworks the prices it finds
 * in m_Range, so panes that widen the range come before it. DrawPane then lays its lines by that
 * range and by the step from CalcGridStep. InvertCursor remembers the last cross in m_AxisCursorX
 * and m_AxisCursorY, which DrawPane clears, and passes the cursor's place and minute on through
 * the shared view.
 */
#include "plotrix/intraday/drawtickwall.h"

#include "plotrix/common/quotetext.h"
#include "plotrix/panes/pane_text.h"

#include "platform/dc_shapes.h"

#include <cfloat>
#include <cmath>

namespace plotrix {

using platform::Dc;

void DrawTickWall::CalcRange(bool reset)
{
    if (!m_MinData || !m_Range || !windowInData())
        return;
    if (reset)
        *m_Range = emptyRange();
    double max = toDecimal(m_Range->Max), min = toDecimal(m_Range->Min);
    m_RefPrice = m_MainTick.GetData(FieldRefPrice);
    m_BandHigh = m_MainTick.GetData(FieldUpperLimit);
    m_BandLow = m_MainTick.GetData(FieldLowerLimit);
    double ref = toDecimal(m_RefPrice);
    m_RangeMargin = 3.0;
    const double firstClose = m_MinData[0].Close;

    if (m_LineType == RangeSymmetric) {
        if (std::isnan(ref) || ref == 0)
            ref = firstClose;
        // An empty range, or one without a usable reference price, stays as it is: there is no
        // centre to be symmetric about.
        if (max < min || (firstClose == ref && max == min) || !std::isfinite(ref) || ref == 0)
            return;
        // The larger relative distance from the reference is used on both sides, which puts the
        // reference price in the middle. With a reference of 50 and prices from 49.5 to 51, t is
        // 0.02.
        double t = std::max(std::fabs(max - ref), std::fabs(min - ref)) / ref;
        // Repeated multiplication never lifts a t of zero to 1, so the loop runs only above 1e-14
        // and k is fixed at 15 otherwise.
        int k = 15;
        if (t > 1e-14) {
            k = 0;
            for (double s = t; s < 1; s *= 10)
                ++k;
        }
        // The margin shrinks with the size of the move. For t = 0.02 the loop leaves k = 2, the
        // margin is 3 / 1000, and a reference of 50 gives a range of 48.85 to 51.15.
        t += m_RangeMargin / std::pow(10.0, k + 1);
        m_Range->Max = toNotation((1 + t) * ref);
        m_Range->Min = toNotation((1 - t) * ref);
        return;
    }
    // The price limits can only widen the range, and a limit that is not a number leaves its end
    // alone.
    if (m_LineType == RangeLimits) {
        const double high = toDecimal(m_BandHigh), low = toDecimal(m_BandLow);
        if (!std::isnan(high))
            max = std::max(max, high);
        if (!std::isnan(low))
            min = std::min(min, low);
        m_Range->Max = toNotation(max);
        m_Range->Min = toNotation(min);
        return;
    }
    if (std::isnan(ref) || ref == 0 || m_TickType == 1 || firstClose == ref)
        return;
    // Stretches the range just far enough to hold the reference price: 10 to 11 with a reference
    // of 9.5 becomes 9.5 to 11.
    m_Range->Max = toNotation(std::max(max, ref));
    m_Range->Min = toNotation(std::min(min, ref));
}

// Divides the height into the fewest equal parts, at least two, that are no higher than a limit of
// 20 to 30 pixels. A height of 75 has the limit 25 and gets three parts of 25; a height of 240 has
// the limit 30 and gets eight of 30. A cell no higher than the limit takes a fixed step of 30.
void DrawTickWall::CalcGridStep(double height)
{
    const double s = std::clamp(height / 3, 20.0, 30.0);
    if (height <= s) {
        m_GridStep = 30;
        return;
    }
    int n = 2;
    while (height / n > s)
        ++n;
    m_GridStep = height / n;
}

std::optional<RectL> DrawTickWall::priceCell() const
{
    if (!m_CellGrid)
        return std::nullopt;
    const PaneGrid* nested = m_CellGrid->GetSubGrid();
    if (!nested || nested->rows() < 1 || nested->columns() < 2)
        return std::nullopt;
    return m_CellGrid->nestedCell(0, 1);
}

int DrawTickWall::referenceY(const RectL& cell, double max, double min)
{
    // The value -1 tells DrawPane that there is no reference line and that the grid is counted
    // from the top.
    if (plainLabels() || !m_MinData)
        return -1;
    // The first minute's open replaces a missing reference price and stays in m_RefPrice after the
    // call.
    if (std::isnan(m_RefPrice) || m_RefPrice == 0)
        m_RefPrice = m_MinData[0].Open;
    const double span = max - min != 0 ? max - min : 1;
    // Rows grow downwards, so the height is taken off the bottom: price 11 in a range of 10 to 12,
    // with height 200 and bottom 220, lands on row 120.
    return cell.bottom - truncToInt((toDecimal(m_RefPrice) - min) * cell.height() / span);
}

void DrawTickWall::DrawPane(bool erase)
{
    if (!m_MemDC)
        return;
    // The fresh background carries no cross. Zero lies outside the bounds InvertCursor checks, so
    // its next call does not invert an old place and leave a stray cross there.
    m_AxisCursorX = m_AxisCursorY = 0;
    const std::optional<RectL> cellOpt = priceCell();
    if (!cellOpt)
        return;
    const RectL cell = *cellOpt;
    Dc& dc = memDc();
    paintCell(dc, cell, erase);
    if ((m_RefMinData && m_RefTick.Handle() == 0) || !m_MinData || !m_View || !m_Range || m_BarCount <= 0)
        return;
    drawHalfHourGrid(dc, cell);
    const QPen& grid = pen(3, 14);

    const int cy = dc.textExtent(QStringLiteral("0.0")).height();
    const int h = cell.height();
    double max = rangeMax(), min = rangeMin();
    int refY = -1;
    if (h < 0)
        return;
    if (m_LineType == RangeLimits) {
        // The stored range takes the limits for the panes drawn after the wall.
        const double high = m_MainTick.GetData(FieldUpperLimit), low = m_MainTick.GetData(FieldLowerLimit);
        if (high > m_Range->Max)
            m_Range->Max = high;
        if (low < m_Range->Min)
            m_Range->Min = low;
    }
    CalcGridStep(h);
    if (max >= min) {
        // One unit is added on each side to give referenceY a span. If the stored range is flat as
        // well, a single line across the middle replaces both reference line and grid.
        if (max == min) {
            max += 1;
            min -= 1;
            const double refField = m_MainTick.GetData(FieldRefPrice);
            m_RefPrice = std::isnan(refField) ? m_MainTick.GetData(FieldLast) : m_MinData[0].Close;
            if (m_Range->Min == m_Range->Max) {
                const int y = truncToInt((cell.bottom - 3) * 0.5 + cell.top * 0.5);
                platform::penLine(dc, pen(3, 5), QPoint(cell.left, y), QPoint(cell.right, y));
                return;
            }
        }
        refY = referenceY(cell, max, min);
        if (refY != -1) {
            int second = refY + 1;
            // The reference line is two rows thick and must stay clear of the bottom edge: with
            // bottom 200, a refY of 199 becomes rows 197 and 196.
            if (refY >= cell.bottom - 3) {
                refY = cell.bottom - 3;
                second = refY - 1;
            } else if (refY <= cell.top + 3) {
                refY = cell.top + 3;
            }
            for (int y : {second, refY})
                platform::penLine(dc, pen(3, 5), QPoint(cell.left, y), QPoint(cell.right, y));
        }
    }
    if (!(m_GridStep > 0))
        return;
    // Lines are placed by the whole-pixel step to keep them evenly spaced: 28.6 gives offsets 28,
    // 56 and 84.
    const int step = truncToInt(m_GridStep);
    for (int k = 0; k * m_GridStep < cell.bottom; ++k) {
        if (plainLabels() || refY == -1) {
            const int y = cell.top + k * step;
            if (y < cell.bottom - cy / 2)
                platform::penLine(dc, grid, QPoint(cell.left + 2, y), QPoint(cell.right - 2, y));
            continue;
        }
        // Offset zero is the reference line itself, already drawn; the grid goes outwards from it
        // in both directions and stops half a text height from the edges.
        if (k == 0)
            continue;
        if (cell.top + cy / 2 < refY - k * m_GridStep)
            platform::penLine(dc, grid, QPoint(cell.left + 2, refY - k * step), QPoint(cell.right - 2, refY - k * step));
        if (cell.bottom - cy / 2 > refY + k * m_GridStep)
            platform::penLine(dc, grid, QPoint(cell.left + 2, refY + k * step), QPoint(cell.right - 2, refY + k * step));
    }
}

void DrawTickWall::InvertCursor(int32_t x, int32_t y, bool noDraw, Dc& window)
{
    if (!m_MinData || !m_View || m_View->Length <= 0 || !windowInData())
        return;
    const std::optional<RectL> cell = priceCell();
    if (!cell)
        return;
    const int left = cell->left + 1, right = cell->right - 1, top = cell->top + 1;
    // The cross runs down through the volume cell when there is one, so one call serves both
    // charts.
    const std::optional<RectL> volume = m_CellGrid->nestedCell(1, 1);
    const int bottom = volume ? volume->bottom : cell->bottom;
    _CHARTVIEW& v = *m_View;
    v.CursorX = std::clamp(v.CursorX, left, right);
    const auto cross = [&](int cx, int cy) {
        if (cx < left || cx >= right || cy < top || cy >= bottom - 2)
            return;
        platform::invertRect(window, QRect(QPoint(left + 1, cy), QPoint(right - 1, cy)));
        platform::invertRect(window, QRect(QPoint(cx, top + 1), QPoint(cx, bottom - 1)));
    };
    if (!noDraw) {
        // Inverting the same pixels twice restores them, so the cross at the remembered place is
        // removed before the new one is drawn.
        cross(m_AxisCursorX, m_AxisCursorY);
        cross(x, y);
        m_AxisCursorX = x;
        m_AxisCursorY = y;
        v.CursorX = x;
        v.CursorY = y;
    }
    if (v.CursorIndex >= m_BarCount)
        v.CursorIndex = m_BarCount - 1;
    const double w = double(right - left) / m_BarCount;
    // Runs with noDraw too, so the minute follows x although the cross stays. With left 101 and
    // slots 4 pixels wide, x = 109 gives slot 2, counted from StartIndex.
    if (x >= left && x <= right && w > 0)
        v.CursorIndex = truncToInt((x - left + 1) / w) + v.StartIndex;
}

} // namespace plotrix
