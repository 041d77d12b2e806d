/*
 * Labels the scales on both sides of the price pane: prices in column 0, percent changes from the
 * reference price in column 2, and the price at the cursor row on the window. Both DrawPane
 * methods start with prepare, which paints the cell and settles m_RefPrice, then call CalcGridStep
 * and place labels in steps of m_GridStep. With plain labels the rows count from the top of the
 * cell; otherwise they count up and down from the row of the reference price. DrawCursorValue
 * belongs to the right bar but writes into the left column, and repeats the left bar's row
 * arithmetic so that its value agrees with the labels there.
 */
#include "plotrix/intraday/drawtickaxes.h"

#include "plotrix/common/quotetext.h"
#include "plotrix/panes/pane_text.h"

#include "platform/dc_shapes.h"

#include <cfloat>
#include <cmath>

namespace plotrix {

using platform::Dc;
namespace dt = platform::dt;

namespace {

constexpr unsigned kRight = dt::Right | dt::VCenter | dt::SingleLine;
constexpr unsigned kCentre = dt::Center | dt::VCenter | dt::SingleLine;

// Whether a label lies strictly inside its cell (rows only: the axes span their cell).
bool inside(const QRect& r, const RectL& cell) { return r.top() > cell.top && r.top() + r.height() < cell.bottom; }

// A label line centred on row y between left and right.
QRect gridLabel(int left, int right, int y, int cy) { return ltrb(left, y - cy / 2, right, y - cy / 2 + cy); }

} // namespace

bool DrawTickAxis::axisReady() const
{
    return m_Range && m_View && m_MemDC && m_MinData && m_CurMinute >= 0 && m_CurMinute <= m_BarCount;
}

// A range that has seen no price collapses to the reference: with a reference of 12.5 both ends
// become 12.5, which leads the callers into their flat case. A fallback price leaves the range as
// it is.
void DrawTickAxis::settleReference(double fallback)
{
    m_RefPrice = m_MainTick.GetData(FieldRefPrice);
    if (std::isnan(m_RefPrice)) {
        m_RefPrice = fallback;
        return;
    }
    if (m_Range->Max == -DBL_MAX) {
        m_Range->Max = std::max(m_Range->Max, m_RefPrice);
        m_Range->Min = std::min(m_Range->Min, m_RefPrice);
    }
}

// The fallback names the field of the first minute that stands in for a missing reference price:
// the open for the left bar, the close for the right one.
std::optional<RectL> DrawTickAxis::prepare(int column, bool erase, double _HISDATA::*fallback)
{
    const std::optional<RectL> cell = nested(0, column);
    if (!cell || !m_MemDC)
        return std::nullopt;
    // Painted before the data check, so a pane without data still gets its background; the empty
    // result then tells the caller to draw no labels.
    paintCell(memDc(), *cell, erase);
    if (!axisReady())
        return std::nullopt;
    settleReference(m_MinData[0].*fallback);
    return cell;
}

// One untouched end is enough to count as empty, since the span would be meaningless.
bool DrawTickAxis::rangeEmpty() const { return m_Range->Max == -DBL_MAX || m_Range->Min == DBL_MAX; }

// Near an edge the label is pushed against it, elsewhere it surrounds the row. For a cell from 100
// to 400 and a text height of 14, row 105 gives 100 to 114, row 395 gives 386 to 400, and row 250
// with 10 above and 14 below gives 240 to 264.
QRect DrawTickAxis::referenceRect(const RectL& cell, int refY, int cy, int above, int below)
{
    if (refY <= cell.top + cy / 2)
        return ltrb(cell.left, cell.top, cell.right, cell.top + cy);
    if (refY >= cell.bottom - cy / 2)
        return ltrb(cell.left, cell.bottom - cy, cell.right, cell.bottom);
    return ltrb(cell.left, refY - above, cell.right, refY + below);
}

void DrawTickAxis::label(Dc& dc, const std::u16string& text, const QRect& r, platform::COLORREF c, unsigned align)
{
    dc.setTextColor(c);
    dc.drawText(qs(text), r, align);
}

// Returns true only when the label was drawn, and the caller then stops. It returns false when the
// cell is too low for the text or the stored range is not flat; the caller goes on with its
// widened range.
bool DrawTickAxis::drawFlatLabel(Dc& dc, const RectL& cell, int cy, const std::u16string& text)
{
    // Halving each edge before adding puts the label just above the middle: a cell from 100 to 400
    // gives 248.
    const int y = truncToInt((cell.bottom - 3) * 0.5 + cell.top * 0.5);
    const QRect r = ltrb(cell.left, y - cy / 2, cell.right, y + cy / 2);
    if (!inside(r, cell) || m_Range->Min != m_Range->Max)
        return false;
    label(dc, text, r, color(3, 2), kRight);
    return true;
}

void DrawTickLBar::DrawPane(bool erase)
{
    const std::optional<RectL> cellOpt = prepare(0, erase, &_HISDATA::Open);
    if (!cellOpt)
        return;
    const RectL cell = *cellOpt;
    Dc& dc = memDc();
    const int h = cell.height();
    if (rangeEmpty() || h < 0)
        return;
    double max = rangeMax(), min = rangeMin();
    CalcGridStep(h);
    // Rows are placed with the truncated step, while the values are worked out from the exact
    // m_GridStep.
    const int step = truncToInt(m_GridStep);
    const int cy = labelHeight();
    // The grid labels end 2 columns left of the cell's right edge and keep off its left frame.
    const FontRestore restore(dc, selectNarrowFont(dc, {priceText(m_Range->Max), priceText(m_Range->Min), priceText(m_RefPrice)},
                                                   cell.right, cell.width() - 3));

    // One unit either way gives a flat range a span of 2, so the row arithmetic below has
    // something to divide by.
    if (max == min) {
        max += 1;
        min -= 1;
        if (std::isnan(m_MainTick.GetData(FieldRefPrice)))
            m_RefPrice = m_MainTick.GetData(FieldLast);
        if (drawFlatLabel(dc, cell, cy, priceText(m_RefPrice)))
            return;
    }
    // For very large prices adding 1 changes nothing in a double, so the span can still be zero
    // here; 1 then takes its place as divisor.
    const double span = max - min != 0 ? max - min : 1;
    // With a step of zero the label loop would never end, and the negated comparison refuses NaN
    // as well.
    if (min < -9999999999999.0 || !(m_GridStep > 0))
        return;

    const double ref = toDecimal(m_RefPrice);
    int refY = 0;
    double delta = 0;
    if (!plainLabels()) {
        // Rows grow downwards from the highest price. For a cell from 100 to 400 with prices 10 to
        // 13, a reference of 11 lies 100 rows above the bottom, at row 300.
        refY = cell.bottom - truncToInt((ref - min) * h / span);
        const QRect r = referenceRect(cell, refY, cy, cy / 2 + 3, cy);
        // A reference on or beyond the frame moves 3 rows inside, after its label rectangle has
        // been taken from the unmoved row. The grid below counts from the moved row.
        if (refY >= cell.bottom)
            refY = cell.bottom - 3;
        else if (refY <= cell.top)
            refY = cell.top + 3;
        if (r.top() >= cell.top - cy / 2 && r.top() + r.height() <= cell.bottom + cy / 2)
            label(dc, priceText(m_RefPrice), r, color(3, 2), kRight);
        // The price change of one grid step, read one step above the reference row. With the
        // numbers above and a step of 30 it is 10 + 130 * 3 / 300 - 11 = 0.3, so the labels run
        // 11.3, 11.6 upwards and 10.7, 10.4 downwards.
        delta = min + (cell.bottom - refY + m_GridStep) * span / h - ref;
    }
    // The limits mode keeps the top and bottom label rows for the limit boxes.
    int topLimit = cell.top, bottomLimit = cell.bottom;
    // A limit without a value reserves no row, and the grid labels may then use the full cell.
    if (m_LineType == RangeLimits) {
        m_BandHigh = m_MainTick.GetData(FieldUpperLimit);
        m_BandLow = m_MainTick.GetData(FieldLowerLimit);
        if (!std::isnan(m_BandHigh))
            topLimit = cell.top + cy;
        if (!std::isnan(m_BandLow))
            bottomLimit = cell.bottom - cy;
    }
    // The bound is the cell's bottom row and not its height, so k can run past the visible rows;
    // the tests on each rectangle drop those labels.
    for (int k = 1; k * m_GridStep < cell.bottom; ++k) {
        if (plainLabels()) {
            // Plain labels count from the top: with the same numbers, k = 1 stands at row 130 and
            // reads 10 + 270 * 3 / 300 = 12.7.
            const double v = min + (h - k * m_GridStep) * span / h;
            const QRect r = gridLabel(cell.left, cell.right - 2, cell.top + k * step, cy);
            const platform::COLORREF c = v > ref ? color(3, 1) : v < ref ? color(3, 3) : color(3, 2);
            if (inside(r, cell))
                label(dc, priceText(toNotation(v)), r, c, kRight);
            continue;
        }
        const QRect up = gridLabel(cell.left, cell.right - 2, refY - k * step, cy);
        if (up.top() > topLimit && up.top() + up.height() < cell.bottom)
            label(dc, priceText(toNotation(ref + k * delta)), up, color(3, 1), kRight);
        const QRect down = gridLabel(cell.left, cell.right - 2, refY + k * step, cy);
        if (down.top() + down.height() < bottomLimit && down.top() > cell.top)
            label(dc, priceText(toNotation(ref - k * delta)), down, color(3, 3), kRight);
    }
    if (m_LineType == RangeLimits)
        drawLimitBoxes(dc, cell, cy);
}

// Relies on DrawPane having just read m_BandHigh and m_BandLow. It runs last, so the filled boxes
// cover anything already drawn in the top and bottom rows.
void DrawTickLBar::drawLimitBoxes(Dc& dc, const RectL& cell, int cy)
{
    dc.setTextColor(color(0, 3));
    if (!std::isnan(m_BandHigh)) {
        const QRect box = ltrb(cell.left, cell.top, cell.right, cell.top + cy);
        dc.fillSolidRect(box, color(3, 1));
        dc.drawText(qs(priceText(m_BandHigh)), box, kCentre);
    }
    if (!std::isnan(m_BandLow)) {
        const QRect box = ltrb(cell.left, cell.bottom - cy, cell.right, cell.bottom);
        dc.fillSolidRect(box, color(3, 3));
        dc.drawText(qs(priceText(m_BandLow)), box, kCentre);
    }
}

std::u16string DrawTickRBar::percentText(double ratio)
{
    if (std::isnan(ratio))
        return u"--";
    // Below the reference the change is negative and reads so; a change that rounds to zero has no sign.
    const std::u16string text = formatText(u"%0.2f%%", ratio * 100);
    // A ratio of -0.00004 formats as -0.00% and loses its sign, while -0.0123 stays -1.23%.
    return text == u"-0.00%" ? std::u16string(u"0.00%") : text;
}

void DrawTickRBar::DrawPane(bool erase)
{
    // Forgets the cursor label drawn earlier, so the next DrawCursorValue has no old rectangle to
    // copy back.
    m_PrevLabelRect = {};
    const std::optional<RectL> cellOpt = prepare(2, erase, &_HISDATA::Close);
    if (!cellOpt)
        return;
    const RectL cell = *cellOpt;
    Dc& dc = memDc();
    const int h = cell.height();
    double max = rangeMax(), min = rangeMin();
    const int cy = labelHeight();
    if (h < 0)
        return;
    CalcGridStep(h);
    const int step = truncToInt(m_GridStep);

    if (max == min) {
        max += 1;
        min -= 1;
        const double last = m_MainTick.GetData(FieldLast);
        // In the flat case the latest price is the reference and the label reads a change of zero;
        // without a latest price the first close serves.
        m_RefPrice = std::isnan(last) ? m_MinData[0].Close : last;
        if (drawFlatLabel(dc, cell, cy, std::isnan(m_RefPrice) ? u"--" : percentText(0)))
            return;
    }
    // The reference is the divisor of each percentage, so zero is replaced by 1.
    if (m_RefPrice == 0)
        m_RefPrice = 1;
    const double span = max - min != 0 ? max - min : 1;
    const double ref = toDecimal(m_RefPrice);
    int refY = cell.bottom - truncToInt((ref - min) * h / span);
    if (!plainLabels()) {
        const QRect r = referenceRect(cell, refY, cy, cy / 2 + 4, cy);
        if (refY >= cell.bottom)
            refY = cell.bottom - 3;
        else if (refY <= cell.top + 3)
            refY = cell.top + 6;
        if (r.top() >= cell.top - cy / 2 && r.top() + r.height() <= cell.bottom + cy / 2)
            label(dc, std::isnan(m_RefPrice) ? u"--" : percentText(0), r, color(3, 2), kRight);
    }
    // The price change of one step, as on the left bar. With a reference of 11 and a change of
    // 0.3, the first row reads 2.73% and the second 5.45%.
    const double d = min + (cell.bottom - refY + m_GridStep) * span / h - ref;
    // The labels start 2 columns right of the cell's left edge and keep off its right frame.
    const FontRestore restore(dc, selectNarrowFont(dc, {percentText(-std::fabs(d / ref))}, cell.width(), cell.width() - 3));
    if (max < min || !(m_GridStep > 0))
        return;
    for (int k = 1; k * m_GridStep < cell.bottom; ++k) {
        if (plainLabels()) {
            // The price at the row is found first and then turned into a change: 12.7 against a
            // reference of 11 reads 15.45%.
            const double v = min + (h - k * m_GridStep) * span / h;
            const QRect r = gridLabel(cell.left, cell.right - 2, cell.top + k * step, cy);
            const platform::COLORREF c = v > ref ? color(3, 1) : v < ref ? color(3, 3) : color(3, 2);
            if (inside(r, cell))
                label(dc, percentText((v - ref) / ref), r, c, kRight);
            continue;
        }
        // The rows above the reference read the step's change, those below it the same with a minus.
        const double ratio = std::fabs(k * d / ref);
        const QRect up = gridLabel(cell.left + 2, cell.right, refY - k * step, cy);
        if (inside(up, cell))
            label(dc, percentText(ratio), up, color(3, 1), kRight);
        const QRect down = gridLabel(cell.left + 2, cell.right, refY + k * step, cy);
        if (inside(down, cell))
            label(dc, std::isnan(ratio) ? u"--%" : percentText(-ratio), down, color(3, 3), kRight);
    }
}

void DrawTickRBar::DrawCursorValue(int y, Dc& window)
{
    if (!m_View || !m_MinData || m_BarCount <= 0 || !m_MemDC || !m_Range || m_CurMinute < 0 ||
        m_CurMinute > m_BarCount)
        return;
    // Settled here again because prepare does not run for the cursor; this way the range is left
    // untouched.
    m_RefPrice = m_MainTick.GetData(FieldRefPrice);
    if (std::isnan(m_RefPrice))
        m_RefPrice = m_MinData[0].Close;
    const std::optional<RectL> cellOpt = nested(0, 0);
    if (!cellOpt)
        return;
    const RectL cell = *cellOpt;
    // Takes the previous label off the window before any later exit, so a cursor that leaves the
    // cell leaves no label behind.
    platform::copyRect(window, m_MemDC->image(), m_PrevLabelRect.toQRect());
    window.setBkMode(platform::BkMode::Transparent);
    const int h = cell.height();
    const double max = rangeMax(), min = rangeMin(), span = max - min;
    CalcGridStep(h);
    if (h <= 0 || span < 0)
        return;
    window.setTextColor(color(4, 0));
    // Rows above the cell are read as its top row, whose centred box would start above the cell
    // and is therefore refused further down.
    y = std::max(y, cell.top);
    double v = 0;
    if (plainLabels()) {
        v = (cell.bottom - y) * span / h + min;
    } else {
        const double ref = toDecimal(m_RefPrice);
        // Same row and same shift inside the frame as in the left bar's DrawPane; a change there
        // has to be made here too.
        int refY = cell.bottom - truncToInt((ref - min) * h / span);
        if (refY >= cell.bottom)
            refY = cell.bottom - 3;
        else if (refY <= cell.top)
            refY = cell.top + 3;
        // The left bar's step change spread over the rows of one step. A change of 0.3 over 30
        // rows is 0.01 per row, so row 250 with the reference 11 at row 300 reads 11.5.
        const double perPixel = (min + (cell.bottom - refY + m_GridStep) * span / h - ref) / m_GridStep;
        v = y == refY ? ref : ref + (refY - y) * perPixel;
    }
    const std::u16string text = priceText(toNotation(v));
    const FontRestore restore(
        window, selectNarrowFont(window, {text, priceText(m_Range->Max), priceText(m_Range->Min), priceText(m_RefPrice)},
                                 cell.right, cell.width() - 2)); // inside the label's frame
    const int cyL = window.textExtent(qs(text)).height();
    // The extra row leaves space for the frame: a text height of 14 at row 250 gives 243 to 258.
    m_LabelRect = {cell.left, y - cyL / 2, cell.right, y + cyL / 2 + 1};
    if (y > cell.bottom)
        m_LabelRect = {};
    if (m_LabelRect.empty() || m_LabelRect.top < cell.top)
        return;
    const QRect r = m_LabelRect.toQRect();
    FillGradientRect(window, r, color(4, 1), color(4, 1));
    window.draw3dRect(r, color(4, 2), color(4, 2));
    window.drawText(qs(text), r, kCentre);
    // Recorded only once the label is drawn, so the next call copies back just what was painted.
    m_PrevLabelRect = m_LabelRect;
}

} // namespace plotrix
