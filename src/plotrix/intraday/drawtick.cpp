/*
 * Paints one day's minute prices in two layers. DrawPane and DrawMarketLine render into the memory
 * image: both run walk, which draws bars or gathers line points in m_Points, then continueToClock,
 * and for tick type 1 a polyline over those points. DrawCursorMark, DrawIncrement, DrawCurrentMark
 * and InvertCursor paint straight onto the window what changes between full repaints. They undo
 * earlier marks by copying back from the memory image or by inverting the same pixels again, so
 * the rectangles and cursor positions kept in members must match what the window shows. CalcRange
 * and CalcRefRange feed the price range m_Range.
 */
#include "plotrix/intraday/drawtick.h"

#include "plotrix/common/quotetext.h"
#include "plotrix/panes/pane_text.h"

#include "platform/dc_shapes.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace plotrix {

using platform::Dc;

namespace {

// A price at or below this is the fill pattern of released memory, never a real price.
constexpr double kFreedPattern = -2.6569842580370804e303;

constexpr platform::COLORREF kMarkColor = platform::rgb(255, 0, 0);

// Truncates a fractional slot position to a pixel column; rows arrive as whole pixels from priceY.
QPoint at(double x, int y) { return QPoint(truncToInt(x), y); }

} // namespace

DrawTick::DrawTick() = default;

// With reset the range starts out empty and can shrink; without it the prices only widen what is
// there. When the window check fails after a reset, the range stays empty.
void DrawTick::CalcRange(bool reset)
{
    if (!m_Range || !m_View || !m_MinData || m_BarCount < 1)
        return;
    if (reset)
        *m_Range = emptyRange();
    if (!windowInData())
        return;
    // The intraday view always shows the whole day.
    m_View->StartIndex = 0;
    m_View->Length = m_BarCount;
    // DrawPane accepts m_CurMinute equal to m_BarCount, so the array bound is needed as well. The
    // line type counts closes alone, step bars only their highs and lows.
    for (int i = 0; i <= m_CurMinute && i < m_BarCount; ++i) {
        const _HISDATA& m = m_MinData[i];
        if (m_TickType == 1) {
            widen(m.Close);
        } else {
            if (!std::isnan(m.High))
                m_Range->Max = std::max(m_Range->Max, m.High);
            if (!std::isnan(m.Low))
                m_Range->Min = std::min(m_Range->Min, m.Low);
        }
    }
}

// Works on the caller's array in place: filled closes and repaired bars stay there for later
// readers. Callers must use m_Points before the next walk, which clears it.
void DrawTick::walk(Dc& dc, const Plot& p, _HISDATA* data, int current, int offset, int leadIn, double ratio,
                    bool fillAll)
{
    m_Points.clear();
    const int start = m_View->StartIndex;
    // Done ahead of the loop, since a current minute without a price would otherwise leave the
    // line or bar without a usable end. Minute 0 has no close before it to take.
    if (current > 0 && current < m_BarCount && std::isnan(data[current].Close))
        data[current].Close = data[current - 1].Close;
    if (leadIn > 0) {
        const int y = priceY(p, ratio * data[0].Close);
        dc.line(at(p.x(0), y), at(p.x(leadIn), y));
    }
    for (int i = start; i <= start + current && i < m_BarCount; ++i) {
        _HISDATA& m = data[i];
        if (fillAll && i > 0 && std::isnan(m.Close))
            m.Close = data[i - 1].Close;
        // A minute beyond the right edge ends the walk, so m_Points can hold fewer than current +
        // 1 entries; callers cap their count by its size.
        const double x = p.x(i + offset);
        if (x > p.cell.right)
            break;
        if (m_TickType == 1) {
            m_Points.push_back(at(x, priceY(p, ratio * m.Close)));
            continue;
        }
        // The order of these repairs matters. The close is lifted to the low first, because the
        // next bar opens at it. Then the bar opens at the close before, and its high and low
        // stretch to take that open in. After a close of 10.0, a bar with low 10.2 and high 10.5
        // gets the low 10.0.
        if (m.Close < m.Low)
            m.Close = m.Low;
        if (i > 0)
            m.Open = data[i - 1].Close;
        if (m.High < m.Open)
            m.High = m.Open;
        if (m.Open < m.Low)
            m.Low = m.Open;
        dc.line(at(x, priceY(p, ratio * m.Low)), at(x, priceY(p, ratio * m.High)));
        // The open now equals the close before, so this level line one slot back joins the bar to
        // its predecessor.
        if (i > 0 && x < p.cell.right) {
            const int y = priceY(p, ratio * m.Open);
            dc.line(at(x, y), at(x - p.w, y));
        }
    }
}

void DrawTick::continueToClock(Dc& dc, const Plot& p, const _HISDATA* data, int current, int offset, int64_t clock,
                               double ratio)
{
    if (offset <= 0 || current < 0 || current >= m_BarCount || clock <= data[current].Time)
        return;
    // Whole steps of 60, capped by the offset. A clock 200 past minute 10 with an offset of 30
    // gives 3, so the line runs from slot 40 to slot 43.
    const int64_t n = std::min<int64_t>((clock - data[current].Time) / 60, offset);
    const int y = priceY(p, ratio * data[current].Close);
    const double from = p.x(current + offset);
    // Each segment starts at the same point and reaches one slot further; the last one that fits
    // in the cell covers the others.
    for (int64_t j = m_View->StartIndex; j <= n; ++j) {
        const double to = p.x(double(j + current + offset));
        if (to > p.cell.right)
            break;
        dc.line(at(from, y), at(to, y));
    }
}

void DrawTick::DrawPane(bool erase)
{
    // Nothing is drawn in minute 0. m_CurMinute may equal m_BarCount, one past the last minute,
    // which is why it is clamped before it serves as an index further down.
    if (!m_Range || !m_View || !m_MinData || !m_MemDC || m_BarCount < 1 || m_CurMinute <= 0 ||
        m_CurMinute > m_BarCount)
        return;
    const std::optional<Plot> plot = pricePlot(m_BarCount);
    if (!plot)
        return;
    const Plot& p = *plot;
    m_CellRect = nullptr;
    Dc& dc = memDc();
    dc.painter().setPen(pen(6, 5));
    // The cross is not part of the image. With (0, 0) the next InvertCursor removes nothing, as
    // invertCross refuses that point for a cell whose left edge is not negative.
    m_CursorDrawnX = m_CursorDrawnY = 0;
    if (erase)
        FillGradientRect(dc, QRect(p.cell.left, p.top(), p.cell.width(), p.bottom() - p.top()), color(0, 3),
                         color(0, 3));
    // Checked after the erase, so that a window outside the data still gets its background
    // cleared.
    if (!windowInData())
        return;

    const int c = m_CurMinute;
    const int d = mainOffset();
    const int64_t clock = m_MainTick.Time();
    // The lead-in normally fills the whole start offset. While the clock is before this symbol's
    // first minute it stops at the clock: with an offset of 30 and a clock 300 past the
    // reference's first time, it spans 5 slots.
    int leadIn = d;
    if (d > 0 && clock < m_MinData[0].Time)
        leadIn = int(std::max<int64_t>((clock - m_RefMinData[0].Time) / 60, 0));
    walk(dc, p, m_MinData, c, d, leadIn, 1.0, false);
    if (m_RefMinData)
        continueToClock(dc, p, m_MinData, std::min(c, m_BarCount - 1), d, clock, 1.0);

    if (m_TickType == 1) {
        // The forming minute is left to the newest-segment repaint until the day is over.
        const int minutes = m_MainTick.MinuteCount() > 0 ? std::min(m_MainTick.MinuteCount(), m_BarCount) : m_BarCount;
        const bool dayOver = clock > m_MinData[minutes - 1].Time + 60;
        // With c = 100 and all 101 points collected, an open day draws points 0 to 99, and
        // DrawCursorMark adds the segment from 99 to 100 on the window. Once the day is over all
        // 101 are drawn here.
        const int count = std::min<int>(dayOver ? c + 1 : c, int(m_Points.size()));
        platform::polyline(dc, m_Points.data(), count);
    }
    m_Points.clear();
    m_RangeChanged = 0;
}

void DrawTick::DrawCursorMark(Dc& window)
{
    if (!m_CellGrid || !m_View || !m_MinData || !m_MemDC)
        return;
    const PaneGrid* nested = m_CellGrid->GetSubGrid();
    // The price cell is in column 1 of the nested grid, so a single column is not enough.
    if (!nested || nested->rows() < 1 || nested->columns() < 2)
        return;
    const int c = m_CurMinute;
    if (m_BarCount < 1 || c < 1 || c >= m_BarCount || std::isnan(m_MinData[c].Close))
        return;
    const std::optional<Plot> plot = pricePlot(m_BarCount);
    // The negated comparison also refuses a NaN span; the finite test refuses an infinite one.
    if (!plot || !(plot->span() > 0) || !std::isfinite(plot->span()))
        return;
    const Plot& p = *plot;
    const double x = p.x(newestSlot());
    const QRect strip = *newestStrip(1);
    const int xl = strip.left(), xr = strip.right();
    const int yPrev = priceY(p, m_MinData[c - 1].Close), y = priceY(p, m_MinData[c].Close);
    window.painter().setPen(pen(6, 5));
    if (m_TickType == 1) {
        // The image does not hold the forming segment, so copying the strip back wipes the old one
        // before the new one is drawn.
        platform::copyRect(window, m_MemDC->image(), strip);
        window.line(QPoint(xl, yPrev), at(x, y));
        const _CHARTVIEW& v = *m_View;
        // The copy also removed the cross within the strip. Its row is inverted again across the
        // strip, its column only if it falls inside.
        if (v.CursorX > p.cell.left && v.CursorX < p.cell.right && v.CursorY > p.cell.top && v.CursorY < p.cell.bottom) {
            platform::invertRect(window, QRect(QPoint(xl, v.CursorY), QPoint(std::min(xr, p.cell.right), v.CursorY)));
            if (v.CursorX >= xl && v.CursorX <= xr)
                platform::invertRect(window, QRect(v.CursorX, p.cell.top + 1, 1, p.cell.height() - 1));
        }
        m_StripRect = RectL::of(strip);
    } else {
        // A bar is not wiped first: the level at the close before, then the stretches from low and
        // high to the close, go over what is there.
        window.line(QPoint(xl, yPrev), at(x, yPrev));
        window.line(at(x, priceY(p, m_MinData[c].Low)), at(x, y));
        window.line(at(x, priceY(p, m_MinData[c].High)), at(x, y));
    }
    // A dot that is showing still sits at the old price. With m_MarkOn set, this call takes it off
    // and clears the phase, and the next blink shows it at the new price.
    if (m_MarkPhase)
        DrawCurrentMark(window);
    m_RangeChanged = 0;
}

void DrawTick::DrawCurrentMark(Dc& window)
{
    if (!m_Range || !m_MinData || !m_MemDC || !m_View || m_BarCount < 1)
        return;
    const int c = m_CurMinute;
    if (c < 0 || c >= m_BarCount || std::isnan(m_MinData[c].Close) || m_MainTick.Time() < m_MinData[0].Time)
        return;
    // Takes off the dot of the call before. It comes ahead of the m_MarkOn test, so switching the
    // dot off still removes the last one.
    platform::copyRect(window, m_MemDC->image(), m_MarkRect.toQRect());
    const std::optional<Plot> plot = pricePlot(m_BarCount);
    if (!plot)
        return;
    const Plot& p = *plot;
    const double xc = p.x(newestSlot());
    const int x = truncToInt(xc);
    int y = priceY(p, m_MinData[c].Close);
    m_MarkX = x;
    m_MarkY = y;
    if (!m_MarkOn)
        return;
    const bool wasShown = m_MarkPhase;
    m_MarkPhase = !m_MarkPhase;
    // Keeps the dot off the frame. For a cell from 100 to 300, y = 101 moves to 104 and y = 298 to
    // 296. m_MarkY keeps the unmoved row.
    if (y - 2 < p.cell.top)
        y = p.cell.top + 4;
    if (y + 3 > p.cell.bottom)
        y = p.cell.bottom - 4;
    const QRect box(QPoint(x - 2, y - 2), QPoint(x + 2, y + 2)); // (x - 2, y - 2) .. (x + 3, y + 3) exclusive

    // The copy may have cut into the newest segment, which for the line type exists only on the
    // window, so it is drawn again on either phase. Its end is the true close row, not the shifted
    // one.
    window.painter().setPen(pen(6, 5));
    const int yClose = priceY(p, m_MinData[c].Close);
    if (m_TickType == 1) {
        if (c > 0)
            window.line(at(xc - p.w, priceY(p, m_MinData[c - 1].Close)), QPoint(x, yClose));
    } else {
        window.line(QPoint(x, priceY(p, m_MinData[c].Low)), QPoint(x, yClose));
        window.line(QPoint(x, priceY(p, m_MinData[c].High)), QPoint(x, yClose));
    }
    const _CHARTVIEW& v = *m_View;
    if (wasShown) {
        const bool inCell =
            v.CursorX > p.cell.left && v.CursorX < p.cell.right && v.CursorY > p.cell.top && v.CursorY < p.cell.bottom;
        // Inverts only the part of the cursor's vertical line that the copy removed, cut to the
        // dot's box.
        if (m_TickType == 1 && inCell && v.CursorX >= xc - p.w && v.CursorX <= xc + p.w)
            platform::invertRect(window, QRect(v.CursorX, box.top(), 1, box.height()) & box);
    } else {
        QPainter& painter = window.painter();
        const QPen oldPen = painter.pen();
        const QBrush oldBrush = painter.brush();
        painter.setPen(platform::makePen(kMarkColor));
        painter.setBrush(QBrush(platform::toQColor(kMarkColor)));
        platform::ellipse(window, QRect(box.left(), box.top(), 5, 5));
        painter.setPen(oldPen);
        painter.setBrush(oldBrush);
    }
    // Stored on the hidden phase too; the next call copies this area back from the image.
    m_MarkRect = RectL::of(QRect(box.left(), box.top(), 5, 5));
}

int DrawTick::cursorBottom(const RectL& cell) const
{
    const PaneGrid* nested = m_CellGrid->GetSubGrid();
    if (nested && nested->rows() >= 2) {
        if (const std::optional<RectL> volume = m_CellGrid->nestedCell(1, 1))
            return volume->bottom;
    }
    return cell.bottom;
}

void DrawTick::invertCross(Dc& dc, const RectL& cell, int bottom, int x, int y) const
{
    // Both the drawing and the removing call pass the same test, so a refused position is never
    // inverted just once. With left 50 and right 450, columns 51 to 448 are accepted.
    if (x < cell.left + 1 || x >= cell.right - 1 || y < cell.top + 1 || y >= bottom - 2)
        return;
    platform::invertRect(dc, QRect(cell.left + 2, y, cell.right - 1 - (cell.left + 2), 1));
    platform::invertRect(dc, QRect(x, cell.top + 2, 1, bottom - (cell.top + 2)));
}

void DrawTick::InvertCursor(int32_t x, int32_t y, Dc& window)
{
    if (!m_MinData || !m_View || !m_CellGrid || m_View->Length <= 0 || !windowInData())
        return;
    const std::optional<RectL> cell = m_CellGrid->nestedCell(0, 1);
    if (!cell)
        return;
    const int bottom = cursorBottom(*cell);
    // The old cross has to go first, with the same cell and bottom it was drawn with, because
    // inverting is its own undo. The view's cursor fields follow along, as the window repaints
    // read them to restore the cross.
    m_View->CursorX = m_CursorDrawnX;
    m_View->CursorY = m_CursorDrawnY;
    invertCross(window, *cell, bottom, m_CursorDrawnX, m_CursorDrawnY);
    m_View->CursorX = x;
    m_View->CursorY = y;
    invertCross(window, *cell, bottom, x, y);
    m_CursorDrawnX = x;
    m_CursorDrawnY = y;
}

void DrawTick::DrawMarketLine()
{
    if (!windowInData() || !m_MinData || !m_RefMinData || !m_Range || !m_MemDC || !m_ShowLay ||
        m_MainTick.Handle() == 0 || m_RefTick.Handle() == 0 || !m_ColList || !m_PenList)
        return;
    // A day of fewer than 270 minutes is laid out over 15 extra points.
    const int points = m_BarCount + (m_MainTick.MinuteCount() < 270 ? 15 : 0);
    const std::optional<Plot> plot = pricePlot(points);
    if (!plot || plot->span() < 0)
        return;
    const Plot& p = *plot;
    Dc& dc = memDc();
    dc.painter().setPen(pen(6, 3));
    // The bar type also needs a positive span, while the line type accepts a span of zero.
    const int c = std::min(m_CurMinute, m_BarCount - 1);
    if (c < 0 || (m_TickType != 1 && !(p.span() > 0)))
        return;
    const int d = refOffset();
    // The lead-in always fills the whole offset here, and every empty reference minute takes the
    // close before it.
    walk(dc, p, m_RefMinData, c, d, d, m_RefRatio, true);
    continueToClock(dc, p, m_RefMinData, c, d, m_RefTick.Time(), m_RefRatio);
    // Unlike DrawPane, this includes the newest point at any time of day.
    if (m_TickType == 1)
        platform::polyline(dc, m_Points.data(), std::min<int>(c + 1, int(m_Points.size())));
    m_Points.clear();
    m_RangeChanged = 0;
}

void DrawTick::CalcRefRange()
{
    if (!m_Range || !m_View || !m_RefMinData || m_BarCount <= 0 || m_CurMinute >= m_BarCount || !windowInData())
        return;
    const double r = m_RefRatio;
    for (int i = m_View->StartIndex; i < m_BarCount && i <= m_View->StartIndex + m_CurMinute; ++i) {
        _HISDATA& m = m_RefMinData[i];
        // The close taken from the open is written back, so a later walk finds it. A minute still
        // without a usable price ends the scan, and the minutes after it do not count towards the
        // range.
        if (std::isnan(m.Close))
            m.Close = m.Open;
        if (std::isnan(m.Close) || m.Close <= kFreedPattern)
            break;
        if (m_TickType != 1) {
            if (!std::isnan(m.High))
                m_Range->Max = std::max(m_Range->Max, r * m.High);
            if (!std::isnan(m.Low))
                m_Range->Min = std::min(m_Range->Min, r * m.Low);
        }
        // Prices are scaled by m_RefRatio before they widen the range: with a ratio of 2 a
        // reference close of 5.5 counts as 11.
        widen(r * m.Close);
    }
}

void DrawTick::DrawIncrement(Dc& window)
{
    const int c = m_CurMinute;
    // The segment needs a minute before it, hence c of at least 1, and a reference tick whose
    // minute count has reached c.
    if (m_BarCount < 1 || !m_View || !m_MinData || !m_RefMinData || !m_ShowLay || c < 1 || c >= m_BarCount ||
        c > m_RefTick.MinuteCount())
        return;
    const std::optional<Plot> plot = pricePlot(m_BarCount);
    if (!plot || !(plot->span() > 0) || !std::isfinite(plot->span()))
        return;
    const Plot& p = *plot;
    const double r = m_RefRatio;
    const double x = p.x(c - m_View->StartIndex + refOffset());
    const _HISDATA& m = m_RefMinData[c];
    const int y = priceY(p, r * m.Close), yPrev = priceY(p, r * m_RefMinData[c - 1].Close);
    window.painter().setPen(pen(6, 3));
    if (m_TickType == 1) {
        // Nothing is copied back first; the segment simply extends the line from the close before,
        // one slot to the left.
        window.line(at(x - p.w, yPrev), at(x, y));
        return;
    }
    window.line(at(x - p.w, yPrev), at(x, yPrev));
    window.line(at(x, priceY(p, r * m.Low)), at(x, y));
    window.line(at(x, priceY(p, r * m.High)), at(x, y));
}

} // namespace plotrix
