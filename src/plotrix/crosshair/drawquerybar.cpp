/*
 * Inverts one-pixel strips on a device context, so that inverting the same strips again restores
 * the pixels. CrossHairRects derives the strips from the plot and its margins; DrawCrossHair
 * applies it to the stored last point and then to the new one, which it stores in turn. DrawPane
 * has to run whenever the picture beneath is renewed, or the next move would draw the old
 * cross-hair instead of removing it.
 */
#include "plotrix/crosshair/drawquerybar.h"

#include "platform/dc_shapes.h"

#include <cmath>

namespace plotrix {

DrawQuerybar::DrawQuerybar() = default;

void DrawQuerybar::DrawPane(bool)
{
    m_LastX = -1;
    m_LastY = -1;
}

int DrawQuerybar::margin() const
{
    const RectL& r = m_View->PlotRect;
    if (!m_IsShowDown)
        return r.top;
    // With the high and low markers shown the line keeps clear of a marker's height.
    const double w = m_View->Length > 0 ? double(r.width()) / m_View->Length : 0;
    const double s = w > 4 ? w : w + 4;
    // The height of an equilateral triangle with side s: for w = 9 it is sqrt(81 - 20.25) = 7.79,
    // cut to 7.
    return int(std::sqrt(s * s - (s / 2) * (s / 2)));
}

int DrawQuerybar::textHeight() const
{
    if (!m_FontList || m_FontList->empty())
        return 0;
    return QFontMetrics(m_FontList->front().font).height();
}

std::vector<QRect> DrawQuerybar::CrossHairRects(int32_t x, int32_t y) const
{
    std::vector<QRect> rects;
    if (!m_View)
        return rects;
    const RectL& r = m_View->PlotRect;
    if (x < r.left + 1 || x >= r.right || y >= r.bottom)
        return rects;
    const int m = margin();
    if (textHeight() + m < y && y < r.bottom - m - 1)
        rects.emplace_back(r.left + 2, y, r.right - 1 - (r.left + 2), 1);
    // The vertical line starts 17 pixels below the plot's top and does not depend on y's margins.
    if (r.bottom > r.top + 17)
        rects.emplace_back(x, r.top + 17, 1, r.bottom - (r.top + 17));
    return rects;
}

void DrawQuerybar::DrawCrossHair(platform::Dc& dc, int32_t x, int32_t y)
{
    if (!m_View)
        return;
    _CHARTVIEW& v = *m_View;
    if (v.CursorIndex < 0 || v.CursorIndex >= m_BarCount || v.Length <= 0)
        return;
    if (m_CrossLine) {
        // After DrawPane the last point is (-1, -1), which lies left of a plot starting at 0, so
        // there are no strips to remove.
        for (const QRect& line : CrossHairRects(m_LastX, m_LastY))
            platform::invertRect(dc, line);
        m_CrossX = x;
        m_CrossY = y;
        for (const QRect& line : CrossHairRects(x, y))
            platform::invertRect(dc, line);
        m_LastX = x;
        m_LastY = y;
    }
    v.BarWidth = double(v.PlotRect.width()) / v.Length;
}

} // namespace plotrix
