/*
 * Turns bar prices into pixels and draws them into the memory DC, working in decimal although bars
 * and range hold price notation. CalcRange gathers the extremes of the visible bars into m_Range,
 * AdjustRange then adds margins to it, and DrawPane walks the same window, handing each bar to
 * DrawBar, which picks the shape by m_LineType. The extreme marks and the last-close line come
 * after the bars, so they lie on top. All of this works through the m_View and m_Range pointers,
 * which the destructor frees only when m_IsOwner is set. SetCursor moves the cursor bar and the
 * window start that the next drawing and DrawCaption read.
 */
#include "plotrix/panes/drawkline.h"

#include "plotrix/common/quotetext.h"
#include "plotrix/panes/pane_text.h"

#include "platform/dc_shapes.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace plotrix {

using platform::COLORREF;
using platform::Dc;

namespace {

// The body width is the slot's width times this float constant.
constexpr double kBodyShare = double(0.8f);

// The colour of the last-close line and of the last-price tag.
constexpr COLORREF kLastCloseColor = 0xFFC000;

// A vertical line at x from y1 to y2 with the lower end excluded; a line that would have no
// length is one pixel long.
QRect vlineRect(int x, int y1, int y2)
{
    // The lower end is excluded, so rows 10 and 14 give four pixels; two equal rows still give
    // one, which keeps a bar with equal high and low visible.
    const int top = std::min(y1, y2);
    const int bottom = std::max(std::max(y1, y2), top + 1);
    return QRect(x, top, 1, bottom - top);
}

void vline(Dc& dc, int x, int y1, int y2, COLORREF c)
{
    dc.fillSolidRect(vlineRect(x, y1, y2), c);
}

// A horizontal line at y from x1 up to x2 (x2 excluded), at least one pixel.
QRect hlineRect(int x1, int x2, int y)
{
    const int left = std::min(x1, x2);
    const int right = std::max(std::max(x1, x2), left + 1);
    return QRect(left, y, right - left, 1);
}

void hline(Dc& dc, int x1, int x2, int y, COLORREF c)
{
    dc.fillSolidRect(hlineRect(x1, x2, y), c);
}

// The rectangle between two rows across columns left .. right - 1; one pixel tall at least.
QRect spanRect(int left, int right, int y1, int y2)
{
    const int top = std::min(y1, y2);
    const int bottom = std::max(std::max(y1, y2), top + 1);
    return QRect(left, top, right - left, bottom - top);
}

} // namespace

// The texts are looked up by position: captionItem reads 0 to 5 in the order of its value array,
// and FormatVolume reads 6 and 7 as formats, so entries must not be reordered.
DrawKLine::DrawKLine()
{
    KtFillTexts(m_LangText, {
        {u"Open:", u"开:", u"開:"},
        {u"High:", u"高:", u"高:"},
        {u"Low:", u"低:", u"低:"},
        {u"Close:", u"收:", u"收:"},
        {u"Vol:", u"成交量:", u"成交量:"},
        {u"Value:", u"成交额:", u"成交額:"},
        {u"%.1f", u"%.1f亿", u"%.1f億"},
        {u"%.1f", u"%.1f万", u"%.1f萬"},
    });
}

// A pane whose m_IsOwner is unset leaves the view and range alone, as they belong to someone else.
DrawKLine::~DrawKLine()
{
    if (m_IsOwner)
        FreeView();
}

// Starts the pane on a view and range of its own. The old pair is deleted only if this pane owned
// it; borrowed pointers are simply replaced. The new view has Length 0, so slotWidth() is 0 and
// DrawPane draws no bars until the view is filled in.
void DrawKLine::CreateView()
{
    if (m_IsOwner) {
        delete m_Range;
        delete m_View;
    }
    m_Range = new ValueRange{};
    m_View = new _CHARTVIEW{};
    m_IsOwner = 1;
    if (m_FontList) {
        for (PaneFont& f : defaultFonts())
            m_FontList->push_back(std::move(f));
        if (m_MemDC) {
            // The previous font is kept so that FreeView can put it back into the memory DC.
            m_SavedFont = memDc().font();
            memDc().setFont(m_FontList->front().font);
        }
    }
}

// Deletes the view and range without looking at m_IsOwner, so the caller must know that the pane
// owns them. The pointers become null, which makes a second call, or a later CreateView, harmless.
void DrawKLine::FreeView()
{
    delete m_View;
    delete m_Range;
    m_View = nullptr;
    m_Range = nullptr;
    if (m_CaptionFont) {
        m_CaptionFont.reset();
        if (m_MemDC && m_SavedFont)
            memDc().setFont(*m_SavedFont);
    }
}

// The drawing helpers below dereference the view and the memory DC unchecked, so DrawPane and
// DrawBar must pass this test first.
bool DrawKLine::canDraw() const
{
    return m_View && m_Range && m_BarData && m_BarCount > 0 && m_MemDC;
}

// Tests only the first slot; the window may run past the last bar, and the loops clamp its end
// themselves.
bool DrawKLine::windowInData() const
{
    return m_View && m_View->StartIndex >= 0 && m_View->StartIndex < m_BarCount;
}

double DrawKLine::toDecimal(double v) const
{
    return m_View ? KtNumberFormat::FracToDecimal(v, m_View->PriceFormat.valueRecord) : v;
}

double DrawKLine::toNotation(double v) const
{
    return m_View ? KtNumberFormat::DecimalToFrac(v, m_View->PriceFormat.valueRecord) : v;
}

// Takes a value in price notation, so a decimal value has to go through toNotation() first, as in
// drawMark.
std::u16string DrawKLine::priceText(double v) const
{
    if (!m_View)
        return {};
    const char16_t* text = FormatPriceValue(m_View->PriceFormat, v);
    return text ? std::u16string(text) : std::u16string();
}

// Without a range both ends read 0, and the callers' test of max - min then stops the drawing.
double DrawKLine::rangeMax() const { return m_Range ? toDecimal(m_Range->Max) : 0; }
double DrawKLine::rangeMin() const { return m_Range ? toDecimal(m_Range->Min) : 0; }

// Kept fractional, so rounding does not add up across the plot: 1000 pixels for 300 slots give
// 3.33 each. It is 0 when there is no view or no length.
double DrawKLine::slotWidth() const
{
    return m_View && m_View->Length > 0 ? double(m_View->PlotRect.width()) / m_View->Length : 0;
}

// Rows grow downwards, so the minimum falls on plot.bottom, one row below the last plot row. With
// a plot from 0 to 200 and a range of 10 to 20, the value 15 gives 200 - 0.5 * 200 = 100. Callers
// must rule out max equal to min beforehand, since the difference is the divisor.
int DrawKLine::yOf(double v, double min, double max) const
{
    const RectL& plot = m_View->PlotRect;
    return truncToInt(plot.bottom - (v - min) / (max - min) * plot.height());
}

void DrawKLine::fillBackground()
{
    const RectL& pane = m_View->PaneRect;
    FillGradientRect(memDc(), QRect(0, 0, pane.right, pane.bottom), color(1, 7), color(0, 3));
}

// Without a hook every bar is drawn. The hook gets the addresses of the live range and bar, not
// copies, so changes it makes there affect what is drawn afterwards.
bool DrawKLine::callHook(_KLINEDATA* bar, double x)
{
    if (!m_DrawItemProc)
        return true;
    m_DrawItem.hDC = m_MemDC ? m_MemDC->handle : 0;
    m_DrawItem.Range = reinterpret_cast<uintptr_t>(m_Range);
    m_DrawItem.Bar = reinterpret_cast<uintptr_t>(bar);
    m_DrawItem.X = x;
    if (bar) { // the frame refreshes only the DC, range, bar and x
        m_DrawItem.BarWidth = m_View->BarWidth;
        m_DrawItem.Length = m_View->Length;
        m_DrawItem.PaneRect = m_View->PaneRect;
        m_DrawItem.PlotRect = m_View->PlotRect;
    }
    return m_DrawItemProc(&m_DrawItem, m_DrawItemData);
}

void DrawKLine::drawText(Dc& dc, const QString& text, const QRect& r, unsigned format)
{
    // The plain draw is the fallback for when the text cache reports that it did not draw.
    if (!m_Texts.draw(dc, text, r, format))
        dc.drawText(text, r, format);
}

void DrawKLine::drawTextOnFill(Dc& dc, const QString& text, const QRect& r, unsigned format,
                               platform::COLORREF background, const QRect& filled)
{
    if (!m_Texts.drawOnFill(dc, text, r, format, background, filled))
        dc.drawText(text, r, format);
}

// Only the family is taken from `base`. The width is held at 1 or more because a LOGFONT width of
// 0 asks for the font's default width instead of a narrow one.
QFont DrawKLine::narrowFont(const QFont& base, int charWidth, int height)
{
    platform::LOGFONTW lf;
    lf.lfHeight = height;
    lf.lfWidth = std::max(charWidth, 1);
    platform::setFaceName(lf, base.family());
    return platform::toQFontWithCharWidth(lf);
}

// With `reset` false the visible bars are merged into the range already there, so several series
// can share one range. A window outside the data adds nothing.
void DrawKLine::CalcRange(bool reset)
{
    if (!m_Range || !m_View || !m_BarData || m_BarCount == 0)
        return;
    if (reset) {
        // The ends start inverted, so the first bar replaces both.
        m_Range->Max = -DBL_MAX;
        m_Range->Min = DBL_MAX;
    }
    if (!windowInData())
        return;
    double max = toDecimal(m_Range->Max);
    double min = toDecimal(m_Range->Min);
    // Summed in 64 bits so that a large start plus length cannot overflow before it is clamped to
    // the bar count.
    const int64_t end = std::min<int64_t>(int64_t(m_View->StartIndex) + m_View->Length, m_BarCount);
    for (int64_t i = m_View->StartIndex; i < end; ++i) {
        const _KLINEDATA& bar = m_BarData[i];
        // The first bar with a NaN close ends the series; bars after it are not looked at, here or
        // in DrawPane's loop.
        if (std::isnan(bar.Close))
            break;
        // The close is in price notation like the high and low: all three are converted.
        const double close = toDecimal(bar.Close);
        max = std::max({max, toDecimal(bar.High), close});
        min = std::min({min, toDecimal(bar.Low), close});
    }
    m_Range->Max = toNotation(max);
    m_Range->Min = toNotation(min);
}

// Margins are given in pixels and converted at the present scale. With a height of 200, a range of
// 10 to 20 and a text height of 12, -1 means 20 pixels of 0.05 each, so the range becomes 9 to 21.
// Each call widens again, so the range must be recalculated with a reset before the next one.
void DrawKLine::AdjustRange(int16_t head, int16_t foot)
{
    if (!m_Range || !m_View)
        return;
    int h = m_View->PaneRect.height();
    if (m_LineType == FrameWithDateLine)
        h -= m_TextHeight + 2;
    // A tiny pane is treated as at least one text line high, which also keeps the division below
    // away from zero.
    h = std::max({h, m_TextHeight + 2, 1});
    double max = toDecimal(m_Range->Max);
    double min = toDecimal(m_Range->Min);
    const double unit = (max - min) / h;
    const int above = head == -1 ? m_TextHeight + 8 : head;
    const int below = foot == -1 ? m_TextHeight + 8 : foot;
    max += unit * above;
    min -= unit * below;
    m_Range->Max = toNotation(max);
    m_Range->Min = toNotation(min);
}

void DrawKLine::DrawPane(bool background)
{
    if (!canDraw())
        return;
    if (background)
        fillBackground();
    _CHARTVIEW& v = *m_View;
    if (!windowInData() || v.Length < 1)
        return;
    // Must be set before the loop: DrawBar and the hook record take the body width from the view.
    v.BarWidth = double(v.PlotRect.width()) / v.Length * kBodyShare;
    m_LastValid = m_BarCount;

    double high = -DBL_MAX, low = DBL_MAX;
    int highIndex = 0, lowIndex = 0;
    bool drawn = false;
    const int64_t end = std::min<int64_t>(int64_t(v.StartIndex) + v.Length, m_BarCount);
    // A hook draws between the bars, and a hollow body covers its own wick: both need the
    // pieces in bar order.
    if (!m_DrawItemProc && !(m_LineType == HollowCandles && slotWidth() >= 4))
        m_Batch.begin();
    for (int64_t i = v.StartIndex; i < end && !std::isnan(m_BarData[i].Close); ++i) {
        DrawBar(&m_BarData[i]);
        drawn = true;
        // Strictly higher or lower only: the first occurrence keeps the mark.
        const double h = toDecimal(m_BarData[i].High), l = toDecimal(m_BarData[i].Low);
        if (h > high) {
            high = h;
            highIndex = int(i);
        }
        if (l < low) {
            low = l;
            lowIndex = int(i);
        }
    }
    // The gathered pieces reach the image here, before the marks and the last-close line, which
    // would otherwise be covered.
    m_Batch.end(memDc().painter());
    m_DrawStart = uint32_t(v.StartIndex);
    m_DrawLength = uint32_t(v.Length);
    const double max = rangeMax(), min = rangeMin();
    // A flat range would make yOf divide by zero; the second test catches infinities and NaN.
    if (!(max - min != 0) || !std::isfinite(max - min))
        return;

    Dc& dc = memDc();
    // drawMark sets neither the text colour nor the pen and relies on these settings.
    dc.setBkMode(platform::BkMode::Transparent);
    dc.setTextColor(color(0, 2));
    dc.painter().setPen(pen(0, 2));
    if (drawn) { // with no bar drawn the marks would carry no value of the series
        drawMark(true, highIndex, high, min, max);
        drawMark(false, lowIndex, low, min, max);
    }
    // Searches the whole series, not just the window. With 240 bars of which the first 100 have a
    // close, m_LastValid becomes 100 and bar 99 supplies the last close.
    const _KLINEDATA* firstMissing =
        std::find_if(m_BarData, m_BarData + m_BarCount, [](const _KLINEDATA& b) { return std::isnan(b.Close); });
    if (firstMissing != m_BarData + m_BarCount)
        m_LastValid = int32_t(firstMissing - m_BarData);
    drawLastClose(min, max);
}

void DrawKLine::drawLastClose(double min, double max)
{
    if (m_LastValid <= 0)
        return;
    // The last close of the whole series, even when its bar lies outside the window.
    const RectL& plot = m_View->PlotRect;
    const int y = yOf(toDecimal(m_BarData[m_LastValid - 1].Close), min, max);
    // A close outside the range gets no line. One equal to the minimum falls on plot.bottom and is
    // left out too.
    if (y < plot.bottom && y >= plot.top)
        hline(memDc(), plot.left, plot.right, y, kLastCloseColor);
}

// Draws a small arrow at the extreme, a leader 15 pixels long and the price at its end. The label
// goes right of the bar if it fits, else left, else the mark is dropped: with plot.right 500, x
// 450 and a text 40 wide, 505 is too far, so the label spans 395 to 435.
void DrawKLine::drawMark(bool high, int index, double value, double min, double max)
{
    Dc& dc = memDc();
    const RectL& plot = m_View->PlotRect;
    const double slot = slotWidth();
    const int x = truncToInt(plot.left + slot * (index - m_View->StartIndex) + slot * 0.5);
    const int y = yOf(value, min, max);
    const std::u16string text = priceText(toNotation(value));
    const QSize extent = textExtent(dc, qs(text));
    const int cx = extent.width(), cy = extent.height();
    int side;
    if (x + 15 + cx <= plot.right)
        side = 1;
    else if (x - 15 - cx >= plot.left)
        side = -1;
    else
        return;
    // Near the edge means that the label might cross the plot's top for a high, or its bottom for
    // a low. The leader then slopes into the plot and the arrow stroke on the edge side is laid
    // flat.
    const bool nearEdge = high ? y - (cy + 1) < plot.top : y + cy / 2 + 1 > plot.bottom;
    if (plot.height() < (nearEdge ? cy + cy / 2 + 1 : cy))
        return;
    // Leader end, the two arrow strokes and the label's top, by case.
    int leaderY = y, strokeA = y - 5, strokeB = y + 5, labelY;
    if (high && !nearEdge) {
        labelY = y - cy / 2 + 3;
    } else if (high) {
        // With a text height of 12 and a high at y 5 under a plot top of 0, the leader ends at row
        // 11 and the label covers rows 5 to 16.
        leaderY = y + cy / 2;
        strokeA = y;
        labelY = y;
    } else if (!nearEdge) {
        labelY = y - cy / 2;
    } else {
        leaderY = y - cy / 2;
        strokeB = y;
        labelY = y - cy;
    }
    dc.line(QPoint(x, y), QPoint(x + 15 * side, leaderY));
    dc.line(QPoint(x, y), QPoint(x + 5 * side, strokeA));
    dc.line(QPoint(x, y), QPoint(x + 5 * side, strokeB));
    const int labelX = side > 0 ? x + 15 : x - 15 - cx;
    drawText(dc, qs(text), QRect(labelX, labelY, cx + 1, cy), platform::dt::Left | platform::dt::SingleLine);
}

// Draws one bar, also when called outside DrawPane, but then with the BarWidth last stored in the
// view. The pointer must point into m_BarData, because the bar's index comes from pointer
// subtraction.
void DrawKLine::DrawBar(_KLINEDATA* bar)
{
    if (!bar || std::isnan(bar->Close) || !canDraw())
        return;
    const _CHARTVIEW& v = *m_View;
    const double max = rangeMax(), min = rangeMin();
    if (!(max - min > 0) || !std::isfinite(max - min) || v.Length < 1)
        return;
    const int64_t index = bar - m_BarData;
    const int64_t j = index - v.StartIndex;
    const double slot = slotWidth();
    const double xCentre = v.PlotRect.left + slot * double(j) + slot * 0.5;
    const int x = truncToInt(xCentre);
    const int half = truncToInt(v.BarWidth * 0.5 + 0.5);
    // Written into the caller's bar before the hook runs, so the hook can read it; the candle and
    // price-bar drawing take their colour from it.
    bar->Trend = bar->Open < bar->Close ? TrendUp : bar->Open > bar->Close ? TrendDown : TrendFlat;
    if (!callHook(bar, xCentre))
        return;
    // Below four pixels a slot has no room for a body or ticks, and only the vertical line is
    // drawn. At exactly 4 the body width is 3.2 and `half` truncates from 2.1 to 2.
    const bool wide = slot >= 4;
    switch (m_LineType) {
    case HollowCandles:
    case FilledCandles:
        drawCandle(*bar, x, half, wide, min, max);
        break;
    case Bars:
        drawOhlcBar(*bar, x, half, wide, min, max);
        break;
    case CloseLine:
    case CloseDots:
        drawCloseLine(*bar, int(index), int(j), x, min, max, m_LineType == CloseDots);
        break;
    case TowerLine:
        // The first two slots of the window stay empty in this line type.
        if (j >= 2)
            drawTower(*bar, int(index), x, half, wide, min, max);
        break;
    default:
        break;
    }
}

void DrawKLine::drawCandle(const _KLINEDATA& bar, int x, int half, bool wide, double min, double max)
{
    Dc& dc = memDc();
    const int trendColour = bar.Trend == TrendUp ? 0 : bar.Trend == TrendDown ? 1 : 2;
    const COLORREF ink = color(0, trendColour);
    const int yHigh = yOf(toDecimal(bar.High), min, max), yLow = yOf(toDecimal(bar.Low), min, max);
    // The wick goes down first, and the body is painted over its middle.
    fillPiece(vlineRect(x, yHigh, yLow), ink);
    if (!wide)
        return;
    const int yOpen = yOf(toDecimal(bar.Open), min, max), yClose = yOf(toDecimal(bar.Close), min, max);
    // The right end is excluded, so the body is 2 * half columns wide: x 100 with half 2 covers 99
    // to 102.
    const int left = x - half + 1, right = x + half + 1;
    if (bar.Trend == TrendFlat) {
        fillPiece(hlineRect(left, right, yOpen), ink);
        return;
    }
    const QRect body = spanRect(left, right, yOpen, yClose);
    if (bar.Trend == TrendUp && m_LineType == HollowCandles) {
        // The interior uses the background's two gradient colours, which hides the wick and makes
        // the body look hollow.
        FillGradientRect(dc, body, color(1, 7), color(0, 3));
        dc.frameRect(body, ink);
    } else {
        fillPiece(body, ink);
    }
}

void DrawKLine::drawOhlcBar(const _KLINEDATA& bar, int x, int half, bool wide, double min, double max)
{
    const COLORREF ink = color(0, bar.Trend == TrendUp ? 0 : bar.Trend == TrendDown ? 1 : 2);
    fillPiece(vlineRect(x, yOf(toDecimal(bar.High), min, max), yOf(toDecimal(bar.Low), min, max)), ink);
    if (!wide)
        return;
    const int yOpen = yOf(toDecimal(bar.Open), min, max), yClose = yOf(toDecimal(bar.Close), min, max);
    // Both ticks include column x, so they touch the high-low line: with x 100 and half 2 the open
    // covers 99 to 100 and the close 100 to 101.
    fillPiece(hlineRect(x - half + 1, x + 1, yOpen), ink);
    fillPiece(hlineRect(x, x + half, yClose), ink);
}

void DrawKLine::fillPiece(const QRect& r, COLORREF c)
{
    m_Batch.fill(memDc().painter(), r, platform::toQColor(c));
}

// Each call draws the segment from the previous bar and then that bar's dot over the segment's
// start. A bar's own dot is thus left to the next call, except at the end, where no next bar
// follows.
void DrawKLine::drawCloseLine(const _KLINEDATA& bar, int index, int j, int x, double min, double max, bool dots)
{
    Dc& dc = memDc();
    const _CHARTVIEW& v = *m_View;
    const double slot = slotWidth();
    const int y = yOf(toDecimal(bar.Close), min, max);
    const bool bigDot = v.BarWidth > 4;
    const auto dotRect = [&](int cx, int cy) {
        // A QRect built from two points includes both corners, so the dots are 6 and 3 pixels
        // across.
        return bigDot ? QRect(QPoint(cx - 3, cy - 3), QPoint(cx + 2, cy + 2))
                      : QRect(QPoint(cx - 1, cy - 1), QPoint(cx + 1, cy + 1));
    };
    const auto drawDot = [&](int cx, int cy) {
        dc.painter().setPen(pen(0, 0));
        dc.painter().setBrush(m_BrushList && !m_BrushList->empty() ? m_BrushList->front() : QBrush(Qt::black));
        platform::ellipse(dc, dotRect(cx, cy));
        if (bigDot) {
            dc.painter().setPen(pen(0, 2));
            dc.line(QPoint(cx, cy + 1), QPoint(cx + 2, cy - 1));
        }
    };
    // A single bar has no segment, so it is shown as a dot or a small filled square.
    if (m_BarCount == 1) {
        if (dots)
            drawDot(x, y);
        else
            dc.fillSolidRect(dotRect(x, y), color(0, 0));
        return;
    }
    if (j > 0 && (!dots || j < v.Length)) {
        const _KLINEDATA& previous = m_BarData[index - 1];
        if (!std::isnan(previous.Close)) {
            const int px = truncToInt(x - slot), py = yOf(toDecimal(previous.Close), min, max);
            dc.painter().setPen(pen(0, 0));
            dc.line(QPoint(px, py), QPoint(x, y));
            if (dots)
                drawDot(px, py);
        }
    }
    if (!dots)
        return;
    const bool lastSlot = j == v.Length - 1;
    // The series ends before the window does, so its last bar never reaches the last slot.
    const bool lastOfShortChart = index == m_BarCount - 1 && m_BarCount - v.StartIndex < v.Length;
    if (lastSlot || lastOfShortChart)
        drawDot(x, y);
}

// Draws from the close two bars back (p1) to this close; p2, three bars back, tells the direction
// so far. A move that passes p2 against that direction is split there into two colours. With p2 8,
// p1 10 and a close of 7, the block from 10 to 8 keeps the rising colour and 8 to 7 gets the
// falling one; a close of 9 stays one rising block.
void DrawKLine::drawTower(const _KLINEDATA& bar, int index, int x, int half, bool wide, double min, double max)
{
    Dc& dc = memDc();
    const double close = toDecimal(bar.Close);
    // Index 2 has no bar three back, so all three values are made equal and it becomes a flat line
    // in the rising colour.
    const double p1 = index <= 2 ? close : toDecimal(m_BarData[index - 2].Close);
    const double p2 = index <= 2 ? close : toDecimal(m_BarData[index - 3].Close);
    const int left = x - half + 1, right = x + half + 1;
    const auto block = [&](double from, double to, bool rising) {
        const COLORREF ink = color(0, rising ? 0 : 1);
        const int y1 = yOf(from, min, max), y2 = yOf(to, min, max);
        if (wide)
            dc.fillSolidRect(spanRect(left, right, y1, y2), ink);
        else
            vline(dc, x, y1, y2, ink);
    };
    // Equal earlier closes count as rising.
    const bool up = p2 <= p1;
    if (close == p1) {
        hline(dc, wide ? left : x, wide ? right : x + 1, yOf(close, min, max), color(0, up ? 0 : 1));
    } else if (up) {
        if (close > p1 || close >= p2) {
            block(p1, close, true);
        } else {
            block(p1, p2, true);
            block(p2, close, false);
        }
    } else {
        if (close < p1 || close <= p2) {
            block(p1, close, false);
        } else {
            block(p1, p2, false);
            block(p2, close, true);
        }
    }
}

// Returns the DC it drew on, or null when there is neither a target nor a memory DC. Without a
// view nothing is drawn and the target comes back unchanged.
platform::Dc* DrawKLine::DrawCaption(platform::Dc* target)
{
    if (!m_View)
        return target;
    Dc* dcp = target ? target : (m_MemDC ? &memDc() : nullptr);
    if (!dcp)
        return nullptr;
    Dc& dc = *dcp;
    const _CHARTVIEW& v = *m_View;
    const RectL& plot = v.PlotRect;

    const std::u16string title(m_SymbolName);
    // An empty name is measured as "A" so that the strip still gets a text line's height.
    const QSize titleSize = dc.textExtent(title.empty() ? QStringLiteral("A") : qs(title));
    dc.fillSolidRect(QRect(plot.left, plot.top + 1, plot.width(), titleSize.height()), color(0, 3));
    dc.setBkMode(platform::BkMode::Transparent);
    dc.setTextColor(color(0, 2));
    if (!title.empty() && plot.left + titleSize.width() < plot.right)
        textOut(dc, plot.left, plot.top + 1, title);

    if (!m_BarData || m_BarCount <= 0)
        return dcp;
    const int64_t lastVisible = std::min<int64_t>(int64_t(v.StartIndex) + v.Length, m_BarCount) - 1;
    // A cursor outside the visible bars falls back to the last visible one: with start 100, length
    // 50 and 120 bars, a cursor at 130 shows bar 119.
    const int64_t shown = v.CursorIndex >= v.StartIndex && v.CursorIndex <= lastVisible ? v.CursorIndex : lastVisible;
    if (shown < 0 || shown >= m_BarCount)
        return dcp;
    const _KLINEDATA& bar = m_BarData[shown];
    int x = plot.left + titleSize.width();
    for (int item = 0; item < 6; ++item) {
        const std::u16string text = captionItem(item, bar);
        const int width = dc.textExtent(qs(text)).width();
        if (x + width < plot.right)
            textOut(dc, x, plot.top + 1, text);
        // The position advances even past an item that did not fit, so all later items are left
        // out too and the caption never shows a gap.
        x += width + 2;
    }
    return dcp;
}

std::u16string DrawKLine::captionItem(int item, const _KLINEDATA& bar)
{
    std::u16string text(m_LangText.GetText(item));
    // A missing volume or amount shows as "--", not as the marker's value.
    const double volume = bar.Volume == kMissingVolume ? NAN : double(bar.Volume);
    const double values[6] = {bar.Open, bar.High, bar.Low, bar.Close, volume, bar.Amount};
    // Must come before the array is indexed; any other item gets its bare text.
    if (item < 0 || item >= 6)
        return text;
    return text + (item < 4 ? priceText(values[item]) : KtNumberFormat::FormatFixed(0, values[item]));
}

// Scales by 100,000,000 or by 10,000, the units of the Chinese texts, after the optional factor of
// 1000: 250,000,000 is written as 2.5 and 35,000 as 3.5, while smaller values are rounded to a
// whole number.
QSize DrawKLine::FormatVolume(QSize* size, double value, char16_t* text)
{
    if (m_VolumeX1000)
        value *= 1000;
    std::u16string s;
    if (value / 100000000 >= 1)
        s = formatText(m_LangText.GetText(6), value / 100000000);
    else if (value / 10000 >= 1)
        s = formatText(m_LangText.GetText(7), value / 10000);
    else
        s = formatText(u"%d", truncToInt(value + 0.5));
    constexpr size_t kTextMax = 64;
    // At most 63 characters and the closing zero are written, so `text` must have room for 64. The
    // extent is that of the uncut text.
    const size_t n = std::min(s.size(), kTextMax - 1);
    if (text) {
        std::copy_n(s.data(), n, text);
        text[n] = 0;
    }
    const QSize extent = m_MemDC ? memDc().textExtent(qs(s)) : QSize();
    if (size)
        *size = extent;
    return extent;
}

void DrawKLine::SetCursor(int32_t x, int32_t y, int mode)
{
    if (!m_View)
        return;
    _CHARTVIEW& v = *m_View;
    const double slot = slotWidth();
    // A move puts the cursor on the bar under the new position (the labels and the data window
    // name that bar); a drag keeps the bar where it started.
    if (mode == 0) {
        v.CursorX = x;
        v.CursorY = y;
    }
    // Right of the plot the cursor keeps its former bar. With a plot left of 50, slots of 10 and
    // start 100, x 87 gives 3.7, truncated to 3, hence bar 103.
    if (v.CursorX < v.PlotRect.right && slot > 0)
        v.CursorIndex = truncToInt((v.CursorX - v.PlotRect.left) / slot) + v.StartIndex;
    if (mode == 0) {
        // Each move records the window start, so a drag needs a mode 0 call before it to have the
        // right origin.
        m_DragStart = v.StartIndex;
        if (v.CursorIndex >= m_TotalCount)
            v.CursorIndex = m_TotalCount - 1;
        return;
    }
    v.BarWidth = slot * kBodyShare;
    if (!(v.BarWidth > 0))
        return;
    // The shift is measured from where the drag started: CursorX stays there.
    const int shift = truncToInt((v.CursorX - x) / v.BarWidth);
    if (shift == 0)
        return;
    // Added to the recorded start, not the current one, so repeated drag calls do not add up. The
    // limit to 0 comes last, because an empty series makes the upper limit -1.
    int64_t start = int64_t(m_DragStart) + shift;
    start = std::min<int64_t>(start, m_BarCount - 1);
    start = std::min<int64_t>(start, int64_t(m_TotalCount) - 1);
    v.StartIndex = int32_t(std::max<int64_t>(start, 0));
}

// Returns 0 when the text was drawn. On both ways out the DC gets its original font back.
int DrawKLine::FitText(Dc& dc, int x, int y, const std::u16string& text, int width, unsigned format)
{
    const QFont original = dc.font();
    QFont font = original;
    while (dc.textExtent(qs(text)).width() > width) {
        // A font set by point size reports a pixel size of -1, so the real size is then asked from
        // QFontInfo.
        const int height = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
        if (height < 7) {
            textOut(dc, x, y, u"...");
            dc.setFont(original);
            return -1;
        }
        font.setPixelSize(height - 1);
        dc.setFont(font);
    }
    dc.drawText(qs(text), QRect(x, y, width, dc.textExtent(qs(text)).height()), format);
    dc.setFont(original);
    return 0;
}

} // namespace plotrix
