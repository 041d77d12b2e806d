/*
 * Writes the time labels into the memory image and moves a boxed cursor time over them on the
 * window. DrawPane works in row 2 of the pane grid but takes its x positions from the price cell,
 * and leaves the slot width it computes in the shared view. DrawCursorTime first restores the
 * pixels under its last box from the memory image, so DrawPane must have painted the strip before.
 */
#include "plotrix/intraday/drawtickdatebar.h"

#include "plotrix/common/quotetext.h"
#include "plotrix/panes/pane_text.h"

#include "platform/dc_shapes.h"

namespace plotrix {

using platform::Dc;

std::u16string DrawTickDateBar::timeText(int64_t time)
{
    return formatText(u"%0.2d:%0.2d", GetLocalHour(time), GetLocalMinute(time));
}

void DrawTickDateBar::DrawPane(bool erase)
{
    if (!m_CellGrid || !m_MemDC || m_CellGrid->outer().rows() < 3)
        return;
    const std::optional<RectL> stripOpt = m_CellGrid->cell(2, 0);
    if (!stripOpt)
        return;
    RectL strip = *stripOpt;
    strip.top -= 1; // the strip's frame overlaps the chart's bottom edge
    Dc& dc = memDc();
    paintCell(dc, strip, erase);
    const std::optional<RectL> chart = nested(0, 1);
    if (!m_Range || !m_View || !m_MinData || m_BarCount <= 0 || !chart)
        return;
    dc.painter().setPen(pen(5, 0));
    strip.top -= 1;
    const int y = strip.top, left = chart->left, right = chart->right;

    // The day opens with whichever series starts earlier: reference minutes from 09:00 and main
    // minutes from 09:30 give 09:00 as the first label.
    const bool refFirst = m_RefMinData && m_RefMinData[0].Time < m_MinData[0].Time;
    const std::u16string opening = timeText(refFirst ? m_RefMinData[0].Time : m_MinData[0].Time);
    const int cx = dc.textExtent(qs(opening)).width();
    dc.setTextColor(color(5, 3));
    textOut(dc, left - cx, y, opening);
    // Reference minutes whose tick has handle 0 leave the strip with its opening label alone, and
    // BarWidth keeps its former value.
    if (m_RefMinData && m_RefTick.Handle() == 0)
        return;
    const double w = double(right - left) / m_BarCount;
    m_View->BarWidth = w;
    // Every label is as wide as the opening one, so each ends at its grid line.
    for (const HalfHourMark& mark : halfHourMarks(left, w))
        if (mark.x > left && mark.x < right && mark.x - cx >= left)
            textOut(dc, mark.x - cx, y, timeText(slotTime(mark.slot)));
}

void DrawTickDateBar::DrawCursorTime(Dc& window, int x)
{
    if (!m_CellGrid || !m_MemDC || !m_View || m_CellGrid->outer().rows() < 3)
        return;
    const std::optional<RectL> strip = m_CellGrid->cell(2, 0);
    const std::optional<RectL> chart = nested(0, 1);
    if (!strip || !chart)
        return;
    window.setTextColor(color(4, 0));
    platform::copyRect(window, m_MemDC->image(), m_PrevLabelRect.toQRect());
    _CHARTVIEW& v = *m_View;
    // With the cursor on the chart's right edge the index can come out one past the last slot, so
    // it is pulled back, in the shared view, before slotTime uses it.
    if (v.CursorIndex >= m_BarCount)
        v.CursorIndex = m_BarCount - 1;
    const std::u16string text = v.CursorX < strip->right && m_MinData ? timeText(slotTime(v.CursorIndex)) : u"";
    const int cx = memDc().textExtent(qs(text)).width();
    const int left = chart->left, right = chart->right;
    RectL label{0, strip->top + 1, 0, strip->bottom - 1};
    // Past the chart's right edge the label stays at the edge.
    const int centre = x - cx + 1 < right ? x : right;
    label.left = centre - cx / 2 - 2;
    label.right = centre + cx / 2 + 2;
    window.setBkMode(platform::BkMode::Transparent);
    if (left - cx / 2 <= x && x < right) {
        const FontRestore restore(window, window.font());
        window.setFont(platform::toQFont(PanelFont(16)));
        const QRect r = label.toQRect();
        FillGradientRect(window, r, color(4, 1), color(4, 1));
        window.draw3dRect(r, color(4, 2), color(4, 2));
        window.drawText(qs(text), r, platform::dt::Center | platform::dt::VCenter | platform::dt::SingleLine);
    }
    // Kept even when x was outside and no box was drawn; the next call starts by restoring this
    // place.
    m_PrevLabelRect = label;
}

} // namespace plotrix
