// The symbol regions of the detail quote: the five-level book with its size bars and side
// totals, the twelve day statistics and the derived rows, cell by cell so that a quote update
// redraws only what changed.
#include "plotrix/detailquote/detailquote_engine.h"
#include "plotrix/detailquote/detailquote_layout.h"

#include "plotrix/common/quotetext.h"

#include "platform/gdi.h"

#include <algorithm>
#include <cmath>

namespace plotrix {

using platform::COLORREF;
using namespace detaillayout;

namespace {

// The tolerance absorbs rounding between a quoted price and a limit price. NaN never compares
// equal, so a missing price or limit matches nothing.
bool equal(double a, double b)
{
    return std::fabs(a - b) < 1e-8;
}

// Zero counts as no value, like kNoInteger, so an empty level gets neither a figure nor a bar.
bool hasInteger(const _QUOTEDATAN_S& c)
{
    return c.value.integer != 0 && c.value.integer != kNoInteger;
}

// A solid fill made brighter (or darker, on a light text colour) so that a market-price order
// at a limit price stands out from a plain one.
COLORREF brighten(COLORREF c, COLORREF text)
{
    // The step is a fifth of 255. On white text a channel at 255 drops to 204, while one at 0 is
    // held there by the clamp.
    const int step = text > 0x888888 ? -51 : 51;
    auto ch = [step](int v) { return std::clamp(v + step, 0, 255); };
    return platform::rgb(ch(platform::redOf(c)), ch(platform::greenOf(c)), ch(platform::blueOf(c)));
}

} // namespace

// Paints in layers, each over the one before: side fills, captions, grid lines, then cells and
// bars. Compact mode has no caption row, so the levels start at row 0 and the totals move from row
// 6 to row 5. cellPlace, drawBars, drawTotals and hitCell work out the same shift, so a change of
// layout must be made in each.
void DetailQuoteEngine::drawBook(platform::Dc& dc)
{
    const bool compact = iType & kCompact;
    const int bottom = y(compact ? 5 : 6);
    FillGradientRect(dc, QRect(QPoint(0, 0), QPoint(x(3) - 1, bottom - 1)), color(5), color(4));
    FillGradientRect(dc, QRect(QPoint(x(3), 0), QPoint(w_ - 1, bottom - 1)), color(7), color(6));
    if (!compact) {
        label(dc, QRect(QPoint(0, 0), QPoint(x(3) - 1, y(1) - 1)), 0, color(11), color(16));
        label(dc, QRect(QPoint(x(3), 0), QPoint(w_ - 1, y(1) - 1)), 1, color(12), color(16));
    }
    dc.setPen(color(10));
    auto hline = [&](int r) { dc.line(QPoint(0, y(r)), QPoint(w_ - 1, y(r))); };
    auto vline = [&](int c, int from, int to) { dc.line(QPoint(x(c), from), QPoint(x(c), to)); };
    if (!compact) {
        hline(1);
        hline(6);
        hline(7);
        vline(1, y(1), y(6));
        vline(4, y(1), y(6));
        vline(2, y(1), y(7));
        vline(5, y(1), y(7));
        vline(3, 0, y(6));
    } else {
        hline(5);
        hline(6);
        hline(7);
        for (int c : {1, 3, 4})
            vline(c, 0, y(5));
        vline(2, 0, y(6));
        vline(5, 0, y(6));
    }
    QRect r;
    for (int i = 12; i < 32; ++i)
        if (!IsIntegerCell(i))
            drawCell(dc, i, r);
    drawBars(dc, false);
}

// Text k labels cell k - 2. Text 7 lands in column 2 * (5 % 3) = 4 of row 7 + 5 / 3 = 8, and
// cellPlace puts cell 5 beside it in column 5.
void DetailQuoteEngine::drawStatistics(platform::Dc& dc)
{
    for (int row : {8, 10})
        FillGradientRect(dc, QRect(QPoint(x(1), y(row)), QPoint(w_ - 1, y(row + 1) - 1)), color(9), color(8));
    // The label columns cross the row bands and must be filled after them, or the bands would
    // cover columns 2 and 4.
    for (int col : {0, 2, 4})
        FillGradientRect(dc, QRect(QPoint(x(col), y(7)), QPoint(x(col + 1) - 1, h_ - 1)), color(3), color(2));
    for (int k = 2; k <= 13; ++k)
        label(dc, cellRect(2 * ((k - 2) % 3), 7 + (k - 2) / 3), k, color(15), color(17));
    QRect r;
    for (int i = 0; i < 12; ++i)
        drawCell(dc, i, r);
}

// With the statistics on, only row 6 is free, so the captions go into its outer columns 0 and 5.
// Without them, row 7 holds the captions and the cells follow below.
void DetailQuoteEngine::drawDerived(platform::Dc& dc)
{
    dc.setPen(color(10));
    if (iType & kStatistics) {
        FillGradientRect(dc, QRect(QPoint(0, y(6)), QPoint(x(3) - 1, y(7) - 1)), color(19), color(18));
        FillGradientRect(dc, QRect(QPoint(x(3), y(6)), QPoint(w_ - 1, y(7) - 1)), color(21), color(20));
        for (int c = 1; c <= 5; ++c)
            dc.line(QPoint(x(c), y(6)), QPoint(x(c), y(7)));
        dc.line(QPoint(0, y(7)), QPoint(w_ - 1, y(7)));
        label(dc, cellRect(0, 6), 14, color(11), color(16));
        label(dc, cellRect(5, 6), 15, color(12), color(16));
    } else {
        FillGradientRect(dc, QRect(QPoint(0, y(7)), QPoint(x(3) - 1, h_ - 1)), color(5), color(4));
        FillGradientRect(dc, QRect(QPoint(x(3), y(7)), QPoint(w_ - 1, h_ - 1)), color(7), color(6));
        label(dc, QRect(QPoint(0, y(7)), QPoint(x(3) - 1, y(8) - 1)), 14, color(11), color(16));
        label(dc, QRect(QPoint(x(3), y(7)), QPoint(w_ - 1, y(8) - 1)), 15, color(12), color(16));
        dc.line(QPoint(0, y(7)), QPoint(w_ - 1, y(7)));
        dc.line(QPoint(0, y(8)), QPoint(w_ - 1, y(8)));
        dc.line(QPoint(x(3), y(7)), QPoint(x(3), y(8)));
        for (int c = 1; c <= 5; ++c)
            dc.line(QPoint(x(c), y(8)), QPoint(x(c), h_ - 1));
    }
    // The loop serves both layouts: beside the statistics, cellPlace returns an empty rectangle
    // for cells 36 to 39 and drawCell skips them.
    QRect r;
    for (int i = 32; i < 40; ++i)
        drawCell(dc, i, r);
}

// Maps a cell to its grid position and to the ends of its background gradient. An empty rectangle
// means that the current mode does not show the cell; top and bottom are then left untouched. The
// index must be 0 to 39, which DrawItem checks for its callers. The colours must match the region
// fills, or a redrawn cell would stand out from its surroundings.
QRect DetailQuoteEngine::cellPlace(int index, COLORREF& top, COLORREF& bottom) const
{
    // The pixel at the left and top belongs to the grid line, so redrawing one cell does not wipe
    // the lines around it.
    auto inner = [this](int column, int row) {
        return QRect(QPoint(x(column) + 1, y(row) + 1), QPoint(x(column + 1) - 1, y(row + 1) - 1));
    };
    if (index < 12) {
        if (!(iType & kStatistics))
            return {};
        const int row = 7 + index / 3;
        const bool odd = row == 8 || row == 10;
        top = color(odd ? 8 : 0);
        bottom = color(odd ? 9 : 1);
        if (index == 8 || index == 11)
            top = bottom = color(index == 8 ? 13 : 14);
        return inner(1 + 2 * (index % 3), row);
    }
    if (index < 32) {
        if (!(iType & kBook))
            return {};
        const int first = (iType & kCompact) ? 0 : 1;
        const int side = (index - 12) / 5; // bid price, bid size, ask price, ask size
        // Prices sit in the middle, sizes outside them. Cell 24 has side 12 / 5 = 2, so column 3,
        // and level 12 % 5 = 2, which is row 3 below a caption or row 2 in compact mode.
        static constexpr int kColumns[4] = {2, 1, 3, 4};
        const bool bid = side < 2;
        top = color(bid ? 4 : 6);
        bottom = color(bid ? 5 : 7);
        return inner(kColumns[side], first + (index - 12) % 5);
    }
    if (!(iType & kDerived))
        return {};
    // Each group of four runs bid size, bid price, ask price, ask size across columns 1 to 4. Cell
    // 38 has k = 2: column 3, row 9.
    const int k = (index - 32) % 4;
    const bool bid = k < 2;
    if (iType & kStatistics) {
        if (index > 35)
            return {};
        top = color(bid ? 18 : 20);
        bottom = color(bid ? 19 : 21);
        return inner(1 + k, 6);
    }
    top = color(bid ? 4 : 6);
    bottom = color(bid ? 5 : 7);
    return inner(1 + k, index < 36 ? 8 : 9);
}

std::u16string DetailQuoteEngine::priceText(const _QUOTEDATAN_S& cell)
{
    if (std::isnan(cell.value.price))
        return u"--";
    char16_t out[kKtNumberTextMax];
    const char16_t* t = FormatPrice(nf_, out, kKtNumberTextMax, &cell);
    return t != nullptr ? std::u16string(t) : std::u16string(u"--");
}

// Sets rect first, because DrawItem passes it to show and takes an empty one to mean that nothing
// was drawn. Filling the cell also erases its old text, since the bitmap keeps its content between
// updates.
void DetailQuoteEngine::drawCell(platform::Dc& dc, int index, QRect& rect)
{
    COLORREF top = 0, bottom = 0;
    rect = cellPlace(index, top, bottom);
    if (rect.isEmpty())
        return;
    const _QUOTEDATAN_S& c = cells[size_t(index)];
    const QRect textRect = rect.adjusted(0, 0, -kPad, 0);
    if (c.kind == kPriceCell) {
        drawPriceCell(dc, index, rect, top, bottom);
        return;
    }
    FillGradientRect(dc, rect, bottom, top);
    std::u16string t;
    if (index == 1 || index == 2 || index == 9) // statistics volumes: units for the indexes
        t = hasInteger(c) ? VolumeText(nf_, double(c.value.integer), symbol, c.nFieldID) : u"--";
    else if (index >= 32) // derived sizes show nothing without a value
        t = hasInteger(c) ? KtNumberFormat::FormatFixed(0, double(c.value.integer)) : u"";
    else
        t = hasInteger(c) ? KtNumberFormat::FormatFixed(0, double(c.value.integer)) : u"--";
    dc.setTextColor(color(15));
    drawFitted(dc, t, textRect, kRight);
}

// The change cells return early; for the rest, the pointer highlight wins over the solid limit
// fill, and that over the plain gradient. The look also depends on the limits in cells 8 and 11
// and on the reference, so a change in one of those affects other price cells.
void DetailQuoteEngine::drawPriceCell(platform::Dc& dc, int index, const QRect& r, COLORREF top, COLORREF bottom)
{
    const _QUOTEDATAN_S& c = cells[size_t(index)];
    const double v = c.value.price;
    const double ref = cells[kReferenceCell].value.price;
    const QRect textRect = r.adjusted(0, 0, -kPad, 0);
    COLORREF textColour = color(15);
    std::u16string t;
    if (index == 3 || index == 6) { // change and change percent: sign by colour (and arrow)
        FillGradientRect(dc, r, bottom, top);
        if (std::isnan(v)) {
            t = u"--";
        } else {
            textColour = v > 0 ? color(13) : v < 0 ? color(14) : color(15);
            if (index == 3) {
                // The arrow carries the sign, so the figure is formatted from an unsigned copy and
                // the stored cell stays as it is: -1.5 shows as ▼ and 1.5.
                _QUOTEDATAN_S abs = c;
                abs.value.price = std::fabs(v);
                t = (v > 0 ? u"▲" : v < 0 ? u"▼" : u"") + priceText(abs);
            } else {
                t = priceText(c) + u"%";
            }
        }
        dc.setTextColor(textColour);
        drawFitted(dc, t, textRect, kRight);
        return;
    }
    const bool marketOrder = (index == 12 && (marketFlags & kMarketBid)) || (index == 22 && (marketFlags & kMarketAsk));
    const double up = cells[8].value.price, down = cells[11].value.price;
    // The two limit cells are solid whatever they hold. Other prices turn solid on meeting a
    // limit, which cannot happen while the limits are still NaN.
    bool solid = index == 8 || index == 11;
    COLORREF solidColour = color(index == 8 ? 13 : 14);
    if (!solid && !std::isnan(v) && (equal(v, up) || equal(v, down))) {
        solid = true;
        solidColour = color(equal(v, up) ? 13 : 14);
    }
    const bool hot = (iType & kHover) && index == highlight;
    if (hot) {
        FillGradientRect(dc, r, color(23), color(22));
        dc.draw3dRect(r, platform::sysColor(platform::SysColor::ButtonHighlight, palette_),
                      platform::sysColor(platform::SysColor::ButtonShadow, palette_));
        textColour = color(15);
    } else if (solid) {
        if (marketOrder)
            solidColour = brighten(solidColour, color(0));
        dc.fillSolidRect(r, solidColour);
        textColour = color(0);
    } else {
        FillGradientRect(dc, r, bottom, top);
        // Without a reference both comparisons with NaN fail, and the price keeps colour 15.
        if (!std::isnan(v))
            textColour = v > ref ? color(13) : v < ref ? color(14) : color(15);
    }
    t = marketOrder ? text(57) : priceText(c);
    dc.setTextColor(textColour);
    drawFitted(dc, t, hot ? textRect.translated(-1, -1) : textRect, kRight);
}

// Redraws all the bars even when one size changed, because they share a scale: a new largest size
// alters the length of the others.
void DetailQuoteEngine::drawBars(platform::Dc& dc, bool target)
{
    if (!(iType & kBook) || (iType & (kMarketBoard | kTickList | kPriceList)))
        return;
    // Cells 22 to 26 lie inside the range but hold ask prices, so they are passed over.
    int64_t m = 0;
    for (int i = 17; i < 32; ++i)
        if (!(i >= 22 && i < 27) && hasInteger(cells[size_t(i)]))
            m = std::max(m, cells[size_t(i)].value.integer);
    const int first = (iType & kCompact) ? 0 : 1;
    const int inset = int(0.1 * rh_);
    for (int level = 0; level < 5; ++level) {
        for (bool bid : {true, false}) {
            const int column = bid ? 0 : 5;
            const QRect cell(QPoint(x(column) + (bid ? 0 : 1), y(first + level) + 1),
                             QPoint(x(column + 1) - 1, y(first + level + 1) - 1));
            FillGradientRect(dc, cell, color(bid ? 5 : 7), color(bid ? 4 : 6));
            const _QUOTEDATAN_S& size = cells[size_t((bid ? 17 : 27) + level)];
            if (m > 0 && hasInteger(size) && size.value.integer > 0) {
                // The factor 1.1 keeps the longest bar at about 91% of the cell. With a width of
                // 110 and m = 500, a size of 500 gives 100 pixels and one of 250 gives 50.
                const int length = int(cell.width() * double(size.value.integer) / (1.1 * double(m)));
                QRect bar(0, cell.top() + inset, length, std::max(cell.height() - 2 * inset, 1));
                // Bars grow outwards from the size columns: a bid bar ends at the cell's right
                // edge, an ask bar starts at its left.
                bar.moveLeft(bid ? cell.right() + 1 - length : cell.left());
                if (length > 0)
                    FillGradientRect(dc, bar, color(bid ? 11 : 12), color(bid ? 24 : 25));
            }
            if (target && show)
                show(cell);
        }
    }
    const QRect totals = drawTotals(dc);
    if (target && show && !totals.isEmpty())
        show(totals);
}

// Returns the painted area for drawBars to pass to show, or an empty rectangle when the derived
// row takes the place of the totals.
QRect DetailQuoteEngine::drawTotals(platform::Dc& dc)
{
    if (!totalsShown())
        return {};
    int64_t bid = 0, ask = 0;
    for (int level = 0; level < 5; ++level) {
        if (hasInteger(cells[size_t(17 + level)]))
            bid += cells[size_t(17 + level)].value.integer;
        if (hasInteger(cells[size_t(27 + level)]))
            ask += cells[size_t(27 + level)].value.integer;
    }
    const int row = (iType & kCompact) ? 5 : 6;
    const QString bidText = QString::fromStdU16String(KtNumberFormat::FormatFixed(0, double(bid)));
    const QString askText = QString::fromStdU16String(KtNumberFormat::FormatFixed(0, double(ask)));
    QRect rowRect(QPoint(1, y(row) + 1), QPoint(x(6) - 1, y(row + 1) - 1));
    dc.setTextColor(color(15));
    if (!(iType & kRatioBar)) {
        for (int column : {1, 4}) {
            const QRect r(QPoint(x(column) + 1, y(row) + 1), QPoint(x(column + 1) - 1, y(row + 1) - 1));
            FillGradientRect(dc, r, color(1), color(0));
            dc.drawText(column == 1 ? bidText : askText, r.adjusted(0, 0, -kPad, 0), kRight);
        }
        return QRect(QPoint(x(1), y(row)), QPoint(x(5), y(row + 1)));
    }
    FillGradientRect(dc, rowRect, color(1), color(0));
    int barBottom = rowRect.top();
    // With both sums at zero the split would be zero divided by zero, so the bar is left out and
    // the texts get the full row height.
    if (bid > 0 || ask > 0) {
        const int third = rowRect.height() / 3;
        // A row 300 pixels wide with 200 bid and 100 ask splits at 200. A side without volume gets
        // a bar of zero width, which is skipped.
        const int split = int(rowRect.width() * double(bid) / double(bid + ask));
        const QRect bidBar(rowRect.left(), rowRect.top(), split, third);
        const QRect askBar(QPoint(rowRect.left() + split, rowRect.top()), QPoint(rowRect.right(), rowRect.top() + third - 1));
        if (bidBar.width() > 0)
            FillGradient(dc, bidBar, color(0), color(11), false);
        if (askBar.width() > 0)
            FillGradient(dc, askBar, color(12), color(0), false);
        barBottom += third;
    }
    const QRect below(QPoint(rowRect.left(), barBottom), rowRect.bottomRight());
    for (int column : {1, 4}) {
        const QRect r(QPoint(x(column), below.top()), QPoint(x(column + 1) - 1, below.bottom()));
        dc.drawText(column == 1 ? bidText : askText, r.adjusted(0, 0, -kPad, 0), kRight);
    }
    dc.setTextColor(bid - ask > 0 ? color(13) : color(14));
    dc.drawText(QString::fromStdU16String(KtNumberFormat::FormatFixed(0, double(bid - ask))), below, kCentre);
    return rowRect;
}

} // namespace plotrix
