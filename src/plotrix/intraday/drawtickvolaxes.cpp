/*
 * Writes the volume figures on both sides of the volume chart and the volume at the cursor.
 * Whether two grid steps fit into the cell height decides which side holds the newest minute's
 * volume: the left one if they do, otherwise the right one. On a live refresh the side without it
 * returns before painting. The volume range must be computed beforehand, since spacing and labels
 * are both derived from it.
 */
#include "plotrix/intraday/drawtickvolaxes.h"

#include "plotrix/common/quotetext.h"
#include "plotrix/intraday/drawtick.h"
#include "plotrix/panes/pane_text.h"

#include "platform/dc_shapes.h"

namespace plotrix {

using platform::Dc;
namespace dt = platform::dt;

// Also the guard for drawNewest, which uses the pane, its minute array and the index unchecked.
bool DrawTickVolAxis::dayRunning() const
{
    return m_PricePane && m_PricePane->m_MinData && m_PricePane->m_CurMinute >= 0 &&
           m_PricePane->m_CurMinute < m_PricePane->m_BarCount;
}

std::u16string DrawTickVolAxis::volumeText(double v)
{
    char16_t text[64] = {};
    FormatVolume(nullptr, v, text);
    return text;
}

void DrawTickVolAxis::drawNewest(Dc& dc, const RectL& cell, int top, int cy)
{
    m_LmvShown = 1;
    const uint32_t v = m_PricePane->m_MinData[m_PricePane->m_CurMinute].Volume;
    const int width = cell.width() - 5;
    FitText(dc, cell.left + 5, top, u"LMV", width, dt::SingleLine);
    // Read as signed, 4294967295 becomes -1 and so shows as "--", while a volume of zero is still
    // written as a number.
    FitText(dc, cell.left + 5, top + cy, int32_t(v) < 0 ? u"--" : volumeText(v), width, dt::SingleLine);
}

bool DrawTickVolAxis::rangeLabelled() const
{
    // Asking for a positive maximum rejects both a day of zero volumes and the -DBL_MAX that a
    // range reset leaves.
    return m_VolRange && m_VolRange[0] > 0 && m_VolRange[0] != kMissing && m_View;
}

void DrawTickVolLBar::DrawPane(bool erase)
{
    const std::optional<RectL> cellOpt = nested(1, 0);
    if (!m_MemDC || !cellOpt)
        return;
    const RectL cell = *cellOpt;
    const int h = cell.height();
    const double step = VolGridStep(h);
    // A cell 100 high with step 25 passes, since 50 < 100; one 30 high with step 15 does not, and
    // a live refresh leaves it untouched.
    if (m_LiveRefresh && !(2 * step < h))
        return;
    Dc& dc = memDc();
    paintCell(dc, cell, erase);
    if (!rangeLabelled())
        return;
    const int cy = labelHeight();
    dc.setTextColor(color(6, 4));
    const int width = cell.width() - 5;
    FitText(dc, cell.left + 5, cell.top + 1, u"MAX", width, dt::SingleLine);
    FitText(dc, cell.left + 5, cell.top + cy + 1, volumeText(m_VolRange[0]), width, dt::SingleLine);
    if (2 * step < h && dayRunning())
        drawNewest(dc, cell, cell.top + 2 * cy + 1, cy);
}

void DrawTickVolRBar::DrawPane(bool erase)
{
    const std::optional<RectL> cellOpt = nested(1, 2);
    if (!m_MemDC || !cellOpt)
        return;
    const RectL cell = *cellOpt;
    const int h = cell.height();
    const double step = VolGridStep(h);
    if (m_LiveRefresh && 2 * step < h)
        return;
    Dc& dc = memDc();
    paintCell(dc, cell, erase);
    if (!rangeLabelled())
        return;
    const double max = m_VolRange[0], min = m_VolRange[1], span = max - min;
    dc.setTextColor(color(6, 4));
    m_PrevLabelRect = {};
    const int cy = labelHeight();
    m_LmvShown = 0;
    if (min > max || h <= 0 || !(step > 0))
        return;
    for (int k = 0; k * step < h; ++k) {
        // The value falls from the maximum at the top: a range of 0 to 400 in 100 rows with step
        // 25 gives 400, 300, 200 and 100. The first is not below the maximum, so the top edge gets
        // no label.
        const double v = (h - k * step) * span / h + min;
        if (v < max && 2 * step < h) {
            const std::u16string text = volumeText(v);
            const int y = truncToInt(cell.top + k * step - dc.textExtent(qs(text)).height() / 2);
            // Tying this to k == 1 draws the pair once instead of once per grid line.
            FitText(dc, cell.left + 3, y, text, cell.width() - 6, dt::SingleLine | dt::Right);
        } else if (k == 1 && 2 * step >= h && dayRunning()) {
            drawNewest(dc, cell, cell.top + 1, cy);
        }
    }
}

void DrawTickVolRBar::DrawCursorValue(int y, bool skip, Dc& window)
{
    if (!m_MinData || !m_View || !m_MemDC || !m_VolRange || m_View->Length < 1 || !windowInData() || skip)
        return;
    const std::optional<RectL> cellOpt = nested(1, 2);
    if (!cellOpt)
        return;
    const RectL cell = *cellOpt;
    if (y < cell.top || y > cell.bottom) {
        // The flag lets the old box be removed once when the cursor leaves the cell; later moves
        // outside copy nothing.
        if (m_LabelShown)
            platform::copyRect(window, m_MemDC->image(), m_PrevLabelRect.toQRect());
        m_LabelShown = 0;
        return;
    }
    platform::copyRect(window, m_MemDC->image(), m_PrevLabelRect.toQRect());
    const int h = cell.height();
    if (h <= 0)
        return;
    const double max = m_VolRange[0], min = m_VolRange[1];
    // Reverses the axis scale: in a cell 100 high with a range of 0 to 400, a cursor 25 rows above
    // the bottom reads 100. A flat range reads its single value everywhere.
    double v = max - min < 1e-8 ? max : (max - min) * (cell.bottom - y) / h + min;
    // A range still inverted from a reset has a negative maximum and is shown as 0.
    if (v < 0 || max < 0 || min < 0)
        v = 0;
    const std::u16string text = volumeText(v);
    // The font has to be chosen before the text is measured, because the box height comes from
    // that measurement.
    const FontRestore restore(window, selectNarrowFont(window, {text}, cell.width(), cell.width() - 2)); // inside the frame
    const int cyT = window.textExtent(qs(text)).height();
    const QRect r = ltrb(cell.left, y - cyT / 2, cell.right, y + cyT / 2);
    FillGradientRect(window, r, color(4, 1), color(4, 1));
    window.draw3dRect(r, color(4, 2), color(4, 2));
    window.setBkMode(platform::BkMode::Transparent);
    window.setTextColor(color(4, 0));
    window.drawText(qs(text), r, dt::Center | dt::VCenter | dt::SingleLine);
    m_PrevLabelRect = RectL::of(r);
    m_LabelShown = 1;
}

} // namespace plotrix
