/*
 * Draws the date strip at the bottom of a chart, the name of its bar cycle, a tag at the last
 * price, and the cursor's date and value labels. DrawPane paints all but the cursor labels into
 * the memory DC. DrawCursorDate paints those straight on the screen and erases them by copying
 * from the memory image, so that image has to be drawn before the cursor labels are. Both methods
 * write to the view shared by the chart's panes: DrawPane the start index and bar width,
 * DrawCursorDate the cursor's position and index.
 */
#include "plotrix/panes/drawdatebar.h"

#include "plotrix/panes/pane_text.h"
#include "plotrix/common/fontzoom.h"

#include "platform/dc_shapes.h"

#include <algorithm>
#include <cmath>

namespace plotrix {

using platform::Dc;
namespace dt = platform::dt;

namespace {

constexpr platform::COLORREF kTagColor = 0xFFC000;

// The limits are inclusive, so hour 24 and minute 60 still pass. The day is not tested.
bool timeOutOfRange(const BarTime& t) { return t.Month > 12 || t.Hour > 24 || t.Minute > 60; }

} // namespace

DrawDateBar::DrawDateBar()
{
    // Rows are fetched by position: 0 and 1 are date formats, 2 to 7 cycle names, 8 the word after
    // a cycle name, 9 the minute unit, and 10 to 16 the weekdays from Sunday. A row inserted in
    // between shifts every later GetText number.
    KtFillTexts(m_DateText, {
        {u"%0.2d", u"%0.2d年", u"%0.2d年"},
        {u"%0.2d%0.2d", u"%0.2d月%0.2d日", u"%0.2d月%0.2d日"},
        {u"", u"日", u"日"},
        {u"Weekly", u"周", u"周"},
        {u"Monthly", u"月", u"月"},
        {u"45Daily", u"45日", u"45日"},
        {u"Season", u"季", u"季"},
        {u"Yearly", u"年", u"年"},
        {u" ", u"线", u"線"},
        {u"Min", u"分钟", u"分鐘"},
        {u"Sun", u"日", u"日"},
        {u"Mon", u"一", u"一"},
        {u"Tue", u"二", u"二"},
        {u"Wed", u"三", u"三"},
        {u"Thu", u"四", u"四"},
        {u"Fri", u"五", u"五"},
        {u"Sat", u"六", u"六"},
    });
}

// Cycles that get a tick where the month changes. Minute and year charts are left out because
// DrawPane has a separate rule for each.
bool DrawDateBar::monthTicks() const
{
    return m_LineType == Days || m_LineType == Weeks || m_LineType == Months || m_LineType == Days45
        || m_LineType == Seasons;
}

void DrawDateBar::DrawPane(bool background)
{
    // A full redraw makes the remembered label places stale; emptied, they give the next
    // DrawCursorDate nothing to copy back.
    m_ValueLabelRect = {};
    m_DateLabelRect = {};
    if (!m_View || !m_MemDC)
        return;
    _CHARTVIEW& v = *m_View;
    const RectL& pane = v.PaneRect;
    Dc& dc = memDc();
    if (background)
        dc.fillSolidRect(QRect(0, 0, pane.right, pane.bottom), color(5, 3));
    dc.setBkColor(color(5, 3));
    dc.setTextColor(color(5, 0));
    if (m_LineType == Nothing)
        return;
    // With no bars this makes the start index -1, which the test after the strip's frame catches
    // before a bar is read.
    if (v.StartIndex >= m_BarCount)
        v.StartIndex = m_BarCount - 1;

    // The sample text reserves the value column: the strip ends its width plus 9 pixels before the
    // pane's right edge, and the cycle name is centred in the corner that leaves.
    const QSize probe = textExtent(dc, QStringLiteral("-999999"));
    RectL strip = pane;
    strip.right -= probe.width() + 9;
    strip.top = pane.bottom - probe.height() - 2;
    dc.frameRect(strip.toQRect(), color(5, 0));
    if (!m_BarData || m_BarCount <= 0 || v.StartIndex < 0)
        return;

    // The first label, the seed that sizes every tick label, and the cycle's name.
    const BarTime& first = m_BarData[v.StartIndex].Time;
    std::u16string firstLabel, seed, cycle;
    const std::u16string multiple = m_SubLineType > 1 ? formatText(u"%d", int(m_SubLineType)) : u"";
    const std::u16string line = m_DateText.GetText(8);
    if (minuteType()) {
        firstLabel = formatText(m_DateText.GetText(1), int(first.Month), int(first.Day));
        seed = formatText(u"%0.2d:%0.2d", int(first.Hour), int(first.Minute));
        cycle = formatText(u"%d", int(m_SubLineType)) + m_DateText.GetText(9);
    } else {
        firstLabel = formatText(m_DateText.GetText(0), int(first.Year));
        seed = formatText(u"%0.2d", int(first.Month));
        const int name = m_LineType == Days ? 2 : m_LineType == Weeks ? 3 : m_LineType == Months ? 4
                       : m_LineType == Days45 ? 5 : m_LineType == Seasons ? 6 : 7;
        cycle = multiple + m_DateText.GetText(name) + line;
    }
    dc.painter().setPen(pen(5, 0));
    dc.fillSolidRect(QRect(strip.right, strip.top, pane.right - strip.right, 1), color(5, 0));
    dc.fillSolidRect(QRect(strip.right, pane.bottom - 1, pane.right - strip.right, 1), color(5, 0));
    dc.setBkMode(platform::BkMode::Transparent);
    dc.setTextColor(color(5, 1));
    drawText(dc, qs(cycle), QRect(strip.right, strip.top, pane.right - strip.right, pane.bottom - strip.top),
                dt::Center | dt::VCenter | dt::SingleLine);
    dc.frameRect(strip.toQRect(), color(5, 0));
    if (v.Length < 1 || !windowInData())
        return;

    dc.setTextColor(color(5, 0));
    const int firstWidth = textExtent(dc, qs(firstLabel)).width();
    const int tickWidth = textExtent(dc, qs(seed)).width();
    drawText(dc, qs(firstLabel), QRect(strip.left, strip.top + 2, firstWidth, pane.bottom - strip.top - 2),
                dt::Center | dt::SingleLine);

    // The whole slot, measured from x = 0. A strip ending at 600 with 120 slots gives 5, so the
    // bar 10 places after the start lies at x = 50. The Length test above keeps the divisor from
    // being zero.
    v.BarWidth = double(strip.right) / v.Length;
    const auto xOf = [&](int64_t i) { return truncToInt(double(i - v.StartIndex) * v.BarWidth); };
    int64_t last = v.StartIndex;
    uint16_t month = first.Month, year = first.Year;
    const int64_t end = std::min<int64_t>(int64_t(v.StartIndex) + v.Length, m_BarCount);
    // The first bar whose close is NaN ends the ticks, even if more bars follow. The end is
    // computed in 64 bits so that start plus length cannot overflow.
    for (int64_t i = v.StartIndex; i < end && !std::isnan(m_BarData[i].Close); ++i) {
        const BarTime& t = m_BarData[i].Time;
        if (timeOutOfRange(t))
            return; // a damaged time ends the drawing, the last-price tag included
        const bool candidate = minuteType() || (monthTicks() && t.Month != month) || (m_LineType == Years && t.Year != year);
        // Updated for every bar, labelled or not, so a change is seen only against the bar before
        // it. A month whose first bar finds no room gets no tick later on.
        month = t.Month;
        year = t.Year;
        if (!candidate)
            continue;
        const int x = xOf(i);
        // Keeps labels apart and clear of the first label and the right end. At 5 pixels a bar and
        // a tick width of 30, the next tick needs more than 34 pixels, so it comes 7 bars later at
        // the earliest.
        if (!(tickWidth + 4 < x - xOf(last) && x > strip.left + firstWidth && x < strip.right - firstWidth / 2))
            continue;
        dc.fillSolidRect(QRect(x + 1, strip.top, 1, strip.height()), color(5, 0));
        std::u16string label = minuteType() ? formatText(u"%0.2d:%0.2d", int(t.Hour), int(t.Minute))
                             : m_LineType == Years ? firstLabel
                                                   : formatText(u"%d", int(t.Month));
        last = i;
        // The tick line is already drawn here; only its text is dropped when it would run past the
        // strip.
        if (strip.right > tickWidth + x + 3)
            drawText(dc, qs(label), QRect(x + 3, strip.top + 2, tickWidth, pane.bottom - strip.top - 2),
                        dt::Left | dt::VCenter | dt::SingleLine);
    }
    if (!minuteType())
        m_SubLineType = 0;
    drawLastPriceTag(strip, probe.width());
}

void DrawDateBar::drawLastPriceTag(const RectL& strip, int probeWidth)
{
    // m_LastValid is a count, not an index: the bar it refers to is at m_LastValid - 1, and 0
    // means there is none.
    if (!m_Range || m_LastValid <= 0 || m_LastValid > m_BarCount)
        return;
    const _CHARTVIEW& v = *m_View;
    const double max = rangeMax(), min = rangeMin(), span = max - min;
    if (span == 0 || !std::isfinite(span))
        return;
    const double close = m_BarData[m_LastValid - 1].Close;
    // Linear from the plot's bottom. For a plot from 0 to 200 and a range of 10 to 20, a close of
    // 15 gives y = 100. A close on or beyond either edge gets no tag.
    const int y = truncToInt(v.PlotRect.bottom - (toDecimal(close) - min) / span * v.PlotRect.height());
    if (!(v.PlotRect.top < y && y < v.PlotRect.bottom))
        return;
    Dc& dc = memDc();
    const std::u16string text = priceText(close);
    const QString shown = qs(text);
    const QSize extent = textExtent(dc, shown);
    const int cy = extent.height();
    RectL box{v.PlotRect.right + v.PaneRect.left + 1, y - cy / 2, v.PaneRect.right - v.PaneRect.left, y + cy / 2};
    // Kept inside the plot: a tag at the very top or bottom is pushed in.
    if (box.bottom > v.PlotRect.bottom) {
        box.bottom = v.PlotRect.bottom;
        box.top = box.bottom - cy;
    }
    // Tested after the bottom edge, so the top wins when the plot is lower than the tag.
    if (box.top < v.PlotRect.top) {
        box.top = v.PlotRect.top;
        box.bottom = box.top + cy;
    }
    const QFont font = dc.font();
    // As the strip ends 9 pixels plus the sample's width before the pane's edge, this holds once
    // the price is at least as wide as the sample less one pixel.
    if (v.PaneRect.right - extent.width() - 10 <= strip.right) {
        // The width per character is rounded only above 4.5: 4.6 becomes 5, but 3.8 becomes 3. The
        // lower bound of 1 covers an empty text.
        const double quotient = double(probeWidth) / std::max<int>(int(text.size()), 1);
        dc.setFont(narrowFont(font, truncToInt(quotient + (quotient > 4.5 ? 0.5 : 0)), cy));
    }
    dc.setBkMode(platform::BkMode::Transparent);
    dc.setTextColor(0);
    dc.fillSolidRect(box.toQRect(), kTagColor);
    dc.frameRect(box.toQRect(), kTagColor);
    drawText(dc, shown, box.toQRect(), dt::Center | dt::VCenter | dt::SingleLine);
    // The memory DC keeps its font beyond this call, so the narrowed one must not stay selected.
    dc.setFont(font);
}

void DrawDateBar::drawLabelBox(Dc& dc, const RectL& box, const std::u16string& text)
{
    dc.fillSolidRect(box.toQRect(), color(4, 1));
    dc.frameRect(box.toQRect(), color(4, 2));
    dc.setTextColor(color(4, 0));
    dc.drawText(qs(text), box.toQRect(), dt::Center | dt::VCenter | dt::SingleLine);
}

// Erases the previous cursor labels and draws new ones. With recompute the bar is found from the
// cursor's x; without it the index already in the view is used.
void DrawDateBar::DrawCursorDate(Dc& screen, bool recompute)
{
    if (!m_MemDC)
        return;
    // The old labels go first, copied back from the memory image.
    platform::copyRect(screen, m_MemDC->image(), m_DateLabelRect.toQRect());
    platform::copyRect(screen, m_MemDC->image(), m_ValueLabelRect.toQRect());
    // Emptied before the early returns, so a call that draws no label leaves nothing to erase next
    // time.
    m_DateLabelRect = {};
    m_ValueLabelRect = {};
    if (!m_View || !m_Range || !m_BarData || m_BarCount <= 0)
        return;
    _CHARTVIEW& v = *m_View;
    const double slot = slotWidth();
    // With slots of 5 pixels and start index 100, x = 52 gives bar 110.
    if (recompute && v.CursorX < v.PlotRect.right && slot > 0)
        v.CursorIndex = truncToInt(v.CursorX / slot) + v.StartIndex;

    double max = rangeMax(), min = rangeMin();
    if (m_LineType == Minutes && m_Range->Min == 0)
        max = 0; // a minute chart without a range yet shows a zero value
    if (m_Range->Max < m_Range->Min || !std::isfinite(max) || !std::isfinite(min))
        max = min = 0;
    // A span of 4,000,000 becomes 400,000 with divisor 10. The minimum is divided by the same
    // number below, so both terms of the value are on one scale.
    double span = max - min, divisor = 1;
    while (span >= 1000000) {
        span /= 10;
        divisor *= 10;
    }
    if (v.CursorY > v.PlotRect.bottom || v.PlotRect.bottom < 0)
        v.CursorY = v.PlotRect.bottom;

    // Every return from here on has to restore the DC, or the caller's screen keeps the label font
    // and colours.
    screen.saveDc();
    screen.setBkMode(platform::BkMode::Transparent);
    if (m_FontList && !m_FontList->empty())
        screen.setFont(m_FontList->front().font);
    std::u16string valueText;
    const int plotHeight = v.PlotRect.height();
    if (plotHeight != 0) {
        const double value = (plotHeight - (v.CursorY - v.PaneRect.top)) * span / plotHeight + min / divisor;
        valueText = priceText(toNotation(value));
        const int th = screen.textExtent(qs(valueText)).height();
        // A row above the text for the frame's top line, as the date box has: a comma's tail
        // reaches the text's last row, which the bottom line would cover otherwise.
        m_ValueBox = {v.PlotRect.right + v.PaneRect.left, v.CursorY - th - 1, v.PaneRect.right - v.PaneRect.left, v.CursorY + 1};
    }
    // The value box is only placed so far, not drawn, so leaving here shows neither label.
    if (v.CursorIndex < 0) {
        screen.restoreDc();
        return;
    }
    if (v.CursorIndex >= m_BarCount)
        v.CursorIndex = m_BarCount - 1;

    const BarTime& t = m_BarData[v.CursorIndex].Time;
    std::u16string dateText;
    if (minuteType()) {
        if (t.Hour > 24 || t.Minute > 60) {
            screen.restoreDc();
            return;
        }
        dateText = formatText(u"%0.2d/%0.2d  %0.2d:%0.2d", int(t.Month), int(t.Day), int(t.Hour), int(t.Minute));
    } else {
        // Sunday is 0, so a DayOfWeek of 3 reads row 13, Wednesday. Values above 6 are held at 6
        // to stay inside the table.
        const char16_t* day = m_DateText.GetText(10 + std::min<int>(t.DayOfWeek, 6));
        dateText = formatText(u"%0.4d/%0.2d/%0.2d/", int(t.Year), int(t.Month), int(t.Day)) + (day ? day : u"");
    }
    const QSize dateExtent = screen.textExtent(qs(dateText));
    // The box's frame takes a line on every side: the box is two columns wider and two rows
    // taller than its text, so that the frame covers none of the text's letters.
    m_DateBox = {v.CursorX, v.PaneRect.bottom - dateExtent.height() - 2, v.CursorX + dateExtent.width() + 2, v.PaneRect.bottom};
    // Moves the box left at full width: with the plot ending at 500, a box from 480 to 560 becomes
    // 420 to 500.
    if (m_DateBox.right > v.PlotRect.right) {
        m_DateBox.left -= m_DateBox.right - v.PlotRect.right;
        m_DateBox.right = v.PlotRect.right;
    }

    if (plotHeight != 0) {
        const QFont font = screen.font();
        const QSize valueExtent = screen.textExtent(qs(valueText));
        if (v.PlotRect.width() >= v.PaneRect.right - valueExtent.width()) {
            const int length = std::max<int>(int(valueText.size()), 1);
            QFont narrowed = narrowFont(font, m_ValueBox.width() / length, valueExtent.height());
            // Digits are wider than the font's average character: narrow on until the value fits
            // inside the box's frame, which would otherwise cover its first and last digits.
            NarrowToFit(narrowed, m_ValueBox.width() - 2, 1, [&](const QFont& f) {
                screen.setFont(f);
                return screen.textExtent(qs(valueText)).width();
            });
            screen.setFont(narrowed);
        }
        drawLabelBox(screen, m_ValueBox, valueText);
        screen.setFont(font);
        // Recorded only once drawn, as this is the area the next call copies back from the memory
        // image.
        m_ValueLabelRect = m_ValueBox;
    }
    if (m_LineType != IndicatorChart) {
        drawLabelBox(screen, m_DateBox, dateText);
        m_DateLabelRect = m_DateBox;
    }
    screen.restoreDc();
}

} // namespace plotrix
