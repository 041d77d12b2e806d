// Drawing the quote list: the whole panel, one row side (only its changed cells unless full),
// the end of a flash, the toolbar.
#include "plotrix/quotelist/quotelist_engine.h"

#include "plotrix/common/quotetext.h"
#include "plotrix/common/draw_scope.h"

#include <QPainter>
#include <QRegion>
#include <QString>

#include <algorithm>
#include <cmath>
#include <memory>
#include <type_traits>

namespace plotrix {

using platform::COLORREF;
using platform::Dc;
using platform::SysColor;
namespace dt = platform::dt;

namespace {

QString qs(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

// The outline is taken one pixel narrower and shorter than r, so that its right and bottom edges
// fall inside the cell.
void focusRect(Dc& dc, const QRect& r)
{
    dc.setPen(platform::rgb(0, 0, 0), 1, Qt::DotLine);
    dc.setNullBrush();
    dc.rectangle(r.adjusted(0, 0, -1, -1));
}

// Holds no horizontal alignment; each caller adds left, right or centre.
constexpr unsigned kCellText = dt::SingleLine | dt::VCenter;
// The text an option board without a row shows.
constexpr int kNoOptions = 17;

} // namespace

// Gives the text of a cell, with an arrow where the column asks for one. drawRowInto calls it
// before it moves the change state on, because arrow mode 2 depends on that state.
std::u16string QuoteListEngine::CellText(const _QUOTEDATAN_S& cell, const _FIELDN& column, const _SYMLISTA* symbol)
{
    char16_t buf[kKtNumberTextMax];
    switch (cell.kind) {
    case kPriceCell: {
        const double v = cell.value.price;
        if (v == kMarketPrice)
            return texts_.GetText(16);
        if (!std::isfinite(v))
            return u"--";
        std::u16string t = FormatPrice(nf_, buf, kKtNumberTextMax, &cell);
        // Mode 1 puts an arrow in place of the sign, so -1.25 becomes ▼1.25. Mode 2 keeps the sign
        // and shows an arrow only for a change not yet drawn, so the arrow goes the next time the
        // cell is drawn.
        if (column.arrowMode == 1 && v < 0 && !t.empty() && t[0] == u'-')
            t.erase(0, 1);
        if (column.arrowMode == 1 && v != 0)
            t.insert(0, v > 0 ? u"▲" : u"▼");
        else if (column.arrowMode == 2 && (cell.chState == kRose || cell.chState == kFell))
            t.insert(0, cell.chState == kRose ? u"▲" : u"▼");
        return t;
    }
    case kIntegerCell: {
        const int64_t v = cell.value.integer;
        // Unlike a price, an integer of zero shows as no value, so the arrow code below never
        // meets a zero.
        if (v == 0 || v == kNoInteger)
            return u"--";
        if (symbol == nullptr)
            return {};
        std::u16string t = VolumeText(nf_, double(v), fieldText(symbol->symbol), cell.nFieldID);
        if (column.arrowMode == 1 && v < 0 && !t.empty() && t[0] == u'-')
            t.erase(0, 1);
        if (column.arrowMode == 1)
            t.insert(0, v > 0 ? u"▲" : u"▼");
        else if (column.arrowMode == 2 && (cell.chState == kRose || cell.chState == kFell))
            t.insert(0, cell.chState == kRose ? u"▲" : u"▼");
        return t;
    }
    case kTimeCell: {
        const SystemTime& t = cell.value.time;
        if (t.wYear == kNoTimeYear)
            return u"--";
        // Year 0 marks a time of day; any other year is shown as a date.
        if (t.wYear == 0)
            return texts_.FormatTime(QTime(t.wHour, t.wMinute, t.wSecond));
        return texts_.FormatDate(QDate(t.wYear, t.wMonth, t.wDay));
    }
    default: return std::u16string(fieldText(cell.value.text));
    }
}

// Sizes columns and rows from their titles and fonts. Widths and the row height are only raised
// here, so to let them shrink a caller must reset them before the paint. Hidden columns are
// measured too and have a width ready when they come back.
void QuoteListEngine::measure(Dc&)
{
    // Title widths depend on the fonts, so the cached ones go whenever the panel is measured anew.
    titleWidthA_.clear();
    titleWidthB_.clear();
    auto measureList = [this](std::vector<_FIELDN>& cols) {
        for (_FIELDN& c : cols) {
            const QFontMetrics& m = metrics(c.titleFont);
            // The cells' fonts count too, so the first values drawn do not change the layout.
            for (const QFontMetrics* f : {&m, &metrics(c.cellFont), &metrics(c.changedFont)}) {
                // A row is one and a half times the tallest font: a height of 15 gives 15 + 7 =
                // 22. drawRowInto asks for the same height.
                const int h = f->height();
                rowHeight_ = std::max(rowHeight_, h + h / 2);
            }
            // The title gets spare room for one more short text and the 2 pixels that drawHeaders
            // leaves free at either end.
            c.width = std::max(c.width, int32_t(m.horizontalAdvance(qs(fieldText(c.title))) +
                                                 m.horizontalAdvance(qs(texts_.GetText(10))) + 4));
        }
    };
    measureList(colsA_);
    if (sw.tLayout) {
        measureList(colsB_);
        const QFontMetrics& m = metrics(centre_.titleFont);
        centreWidth_ = m.horizontalAdvance(qs(fieldText(centre_.title))) + m.horizontalAdvance(qs(texts_.GetText(10))) + 4;
        const int h = m.height();
        rowHeight_ = std::max(rowHeight_, h + h / 2);
    }
}

int QuoteListEngine::shownWidth(uint8_t side) const
{
    int w = 0;
    for (const _FIELDN& c : columns(side))
        if (!c.hidden)
            w += c.width;
    return w;
}

// The right list starts behind the left list and the centre. With left columns of 60 and 80 and a
// centre of 70, it starts 210 pixels from the panel's left edge.
int QuoteListEngine::sideLeft(uint8_t side) const
{
    return side == 1 ? panel_.left() : panel_.left() + shownWidth(1) + centreWidth_;
}

// side: 1 list A, 0 list B (mirrored), 2 the centre column. Returns the x behind the last column.
int QuoteListEngine::drawHeaders(Dc& dc, int side, int x)
{
    const bool centre = side == 2;
    QRect r(panel_.left(), panel_.top(), 0, rowHeight_);
    // The centre title fills both header rows. The titles of the two lists go into the lower row,
    // leaving the upper one to the group titles.
    if (centre)
        r.setHeight(2 * rowHeight_);
    else if (sw.tLayout)
        r.translate(0, rowHeight_);
    auto drawOne = [&](const _FIELDN& c, int width) {
        dc.setFont(font(c.titleFont));
        dc.setTextColor(color(c.titleColor));
        const QRect cell(x, r.top(), width, r.height());
        const _DCOLOR& p = pair(c.titlePair);
        FillGradientRect(dc, cell, p.second, p.first);
        if (sw.headerBorders)
            dc.draw3dRect(cell, sys(SysColor::ButtonHighlight), sys(SysColor::ButtonShadow));
        // Titles line up with their cells, where text stands left and everything else right.
        const unsigned align = centre ? dt::Center : c.kind == kTextCell ? dt::Left : dt::Right;
        dc.drawText(qs(fieldText(c.title)), cell.adjusted(2, 0, -2, 0), kCellText | align);
        x += width;
    };
    if (centre) {
        drawOne(centre_, centreWidth_);
        return x;
    }
    const std::vector<_FIELDN>& cols = columns(uint8_t(side));
    const int start = x;
    for (size_t k = 0; k < cols.size(); ++k) {
        // The right list is drawn from its last column to its first: with three columns the
        // indices run 2, 1, 0.
        const _FIELDN& c = cols[side == 0 ? cols.size() - 1 - k : k];
        if (!c.hidden)
            drawOne(c, c.width);
    }
    if (sw.tLayout && !cols.empty()) {
        // The group title above the columns: "Call" over the left side, "Put" over the right.
        const QRect group(start, panel_.top(), x - start, rowHeight_);
        const _DCOLOR& p = pair(side == 1 ? 11 : 12);
        FillGradientRect(dc, group, p.second, p.first);
        dc.setFont(font(0));
        dc.setTextColor(color(0));
        dc.drawText(qs(texts_.GetText(side == 1 ? 12 : 13)), group, kCellText | dt::Center);
    } else if (!sw.tLayout && !cols.empty() && x < panel_.right() + 1) {
        // In the plain list the last column's look runs on to the panel's edge. Paint counts on
        // this and leaves the header strip out of its background fill. QRect's right() is the last
        // pixel inside, hence the + 1.
        const QRect rest(x, r.top(), panel_.right() + 1 - x, r.height());
        const _DCOLOR& p = pair(cols.back().titlePair);
        FillGradientRect(dc, rest, p.second, p.first);
        if (sw.headerBorders)
            dc.draw3dRect(rest, sys(SysColor::ButtonHighlight), sys(SysColor::ButtonShadow));
    }
    return x;
}

int QuoteListEngine::toolBarTop() const
{
    // QRect's bottom() is the last pixel row inside. A panel from 0 with height 400 and a bar of
    // 24 gives 399 + 1 - 24 = 376.
    return panel_.bottom() + 1 - toolBarHeight_;
}

void QuoteListEngine::countPages()
{
    // Rounds up, so 25 rows at 10 a page make 3 pages. No rows per page means no pages, which also
    // keeps MoveToPage from clamping to an empty range.
    pageCount_ = rowsPerPage_ > 0 ? rowCount_ / rowsPerPage_ + (rowCount_ % rowsPerPage_ != 0 ? 1 : 0) : 0;
}

// Works out how many rows fit and which page is shown. It needs the final row height, so Paint
// calls it after measuring, and again in each pass because a pass can change that height.
void QuoteListEngine::layoutPaging()
{
    const int bar = sw.showToolBar ? toolBarHeight_ : 0;
    const int height = panel_.height() - bar;
    // With a height of 400, a bar of 24, rows of 20 and one header row: 376 / 20 = 18, less 1,
    // leaves 17 rows.
    rowsPerPage_ = rowHeight_ > 0 ? height / rowHeight_ - headerRows() : 0;
    // Exactly zero means that the headers just fit, and one row is shown all the same. The test
    // must come before the negative values are raised to 0, or a panel too low for its headers
    // would get a row as well.
    if (rowsPerPage_ == 0)
        rowsPerPage_ = 1;
    // A panel lower than its header rows shows no rows at all.
    rowsPerPage_ = std::max(rowsPerPage_, 0);
    countPages();
    // The inner min gives -1 when there are no pages, and the outer max turns that into 0.
    curPage_ = std::max(std::min(curPage_, pageCount_ - 1), 0);
    // The first row follows the page only on request, so an ordinary repaint keeps the rows it
    // showed.
    if (sw.recompute) {
        firstRow_ = rowsPerPage_ * curPage_;
        sw.recompute = false;
    }
}

// Draws the whole panel into the bitmap, shows it once, then renews the live copy and makes the
// first selection if it is still due. A null rect keeps the panel as it is. Every shown cell loses
// its change state, since the rows are drawn in full.
void QuoteListEngine::Paint(const QRect* rect, bool target)
{
    if (rect != nullptr)
        panel_ = *rect;
    if (panel_.isEmpty())
        return;
    drawnCells_.clear(); // the bitmap may be new, and every cell is drawn
    // A cell that needs a wider column or a higher row asks for one more pass.
    for (int pass = 0; pass < 4; ++pass) {
        // drawRowInto sets this when a cell did not fit. Each pass starts with the larger sizes
        // the last one left, and the loop ends after four passes even if a cell still asks for
        // more.
        repaintAll_ = false;
        {
            DrawScope scope(bitmap_, panel_, pixelRatio_, dc_);
            Dc& dc = scope.dc();
            // Only the first pass can need this; later ones keep the sizes raised by the cells.
            if (rowHeight_ == 0)
                measure(dc);
            int x = drawHeaders(dc, 1, panel_.left());
            if (sw.tLayout) {
                x = drawHeaders(dc, 2, x);
                drawHeaders(dc, 0, x);
            }
            layoutPaging();
            if (hook_ != nullptr)
                hook_(0, hookUser_, 0);
            for (int row = firstRow_; row < firstRow_ + rowsPerPage_ && row < rowCount_; ++row) {
                // target is false here, because the panel is shown as a whole at the end and not
                // cell by cell.
                drawRowInto(dc, {row, 1}, false, true, false);
                if (sw.tLayout)
                    drawRowInto(dc, {row, 0}, false, true, false);
            }
            // The panel background where no header, row or toolbar lies (filled last, so no
            // pixel is filled twice: a full-panel gradient costs as much as all the cells).
            const int shownRows = std::max(0, std::min(rowsPerPage_, rowCount_ - firstRow_));
            // In the plain list headers and rows are filled out to the right edge, so with any
            // column the full width is covered. The two-sided layout ends where the right list
            // ends.
            const int coveredRight = sw.tLayout ? sideLeft(0) + shownWidth(0)
                                     : colsA_.empty() ? panel_.left()
                                                      : panel_.right() + 1;
            QRegion rest(panel_);
            rest -= QRect(panel_.left(), panel_.top(), coveredRight - panel_.left(), (headerRows() + shownRows) * rowHeight_);
            if (sw.showToolBar)
                rest -= QRect(panel_.left(), toolBarTop(), panel_.width(), toolBarHeight_);
            if (!rest.isEmpty()) {
                const _DCOLOR& bg = pair(0);
                // The gradient is spread over the full panel and only clipped to the free area, so
                // its shades match across separate pieces of that area.
                dc.painter().setClipRegion(rest);
                FillGradientRect(dc, panel_, bg.second, bg.first);
                dc.painter().setClipping(false);
            }
            if (sw.tLayout && rowCount_ == 0)
                drawNoOptions(dc);
            if (sw.showToolBar)
                drawToolBar(dc, false);
        }
        if (!repaintAll_)
            break;
    }
    if (target && show) {
        show(panel_);
        // The cells were drawn with target false, but show has now taken them. Marking them lets
        // drawRowInto skip a cell that would look just the same.
        for (DrawnCell& drawn : drawnCells_)
            drawn.targeted = true;
    }
    if (liveCopy_ && liveCopy_->on())
        liveCopy_->Rebuild(copyPage());
    if (!sw.firstSelectionDone && rowsPerPage_ >= 1 && target) {
        // Set before the call, because SelectRow can turn the page and so enter Paint again.
        sw.firstSelectionDone = true;
        SelectRow(selRow_, target);
    }
}

void QuoteListEngine::drawNoOptions(Dc& dc)
{
    // An option board without a row says why it is empty (the group chosen, a futures month or
    // a stock's warrants, holds no option), under its headers and above the toolbar.
    const int top = panel_.top() + headerRows() * rowHeight_;
    const int bottom = sw.showToolBar ? toolBarTop() : panel_.bottom() + 1;
    // At least one row high, so the text has a place even when headers and toolbar leave no room.
    const QRect area(panel_.left(), top, panel_.width(), std::max(bottom - top, rowHeight_));
    dc.setFont(font(0));
    dc.setTextColor(color(0));
    dc.drawText(qs(texts_.GetText(kNoOptions)), area, kCellText | dt::Center);
}

// Draws one side of one row: all its cells if full, otherwise the changed, flashing or hot ones. A
// null item means the current row. endingFlash takes the cells out of their flash.
void QuoteListEngine::DrawRow(const Item* item, bool target, bool full, bool endingFlash)
{
    if (sw.busy || panel_.isEmpty())
        return;
    // Not measured since its rows, columns or fonts changed: a row drawn now would size the rows
    // from its own cells and the strike column would never be measured. The paint measures
    // first and draws every row.
    if (rowHeight_ == 0) {
        Paint(nullptr, target);
        return;
    }
    const Item drawn = item != nullptr ? *item : current_;
    if (!full && (drawn.row < firstRow_ || drawn.row >= firstRow_ + rowsPerPage_)) {
        // A row off the page only forgets its changes: no painter is opened for it (most
        // updates of a long list are of such rows).
        std::vector<Cells>& rows = cellRows(drawn.side);
        // The last three cells of a row hold limit up, limit down and the previous close and
        // belong to no column, so a row with fewer than three is left alone.
        if (drawn.row >= 0 && size_t(drawn.row) < rows.size() && rows[size_t(drawn.row)].size() >= 3) {
            Cells& cells = rows[size_t(drawn.row)];
            const size_t n = std::min(columns(drawn.side).size(), cells.size() - 3);
            for (size_t k = 0; k < n; ++k)
                cells[k].chState = kUnchanged;
        }
    } else {
        DrawScope scope(bitmap_, panel_, pixelRatio_, dc_);
        drawRowInto(scope.dc(), drawn, target, full, endingFlash);
    }
    // A cell that outgrew its column moves everything beside it, so the whole panel is painted,
    // and that paint renews the live copy itself. Otherwise an update of a copied row replaces
    // just its line; a full redraw sends nothing.
    if (repaintAll_)
        Paint(nullptr, target);
    else if (!full && liveCopy_ && liveCopy_->on() && copiedRow(drawn.row))
        liveCopy_->RowChanged(copyRow(drawn.row));
}

// Puts an updated row on the page aside for DrawQueuedRows, so several updates before the next
// paint cost one drawing. A row off the page goes straight to DrawRow, which only clears its
// changes.
void QuoteListEngine::QueueCurrentRow()
{
    const Item item = current_;
    if (sw.busy || panel_.isEmpty() || item.row < firstRow_ || item.row >= firstRow_ + rowsPerPage_) {
        DrawRow(&item, true, false, false);
        return;
    }
    // A row side is held once however often it changes; its cells carry the state of each change
    // until they are drawn.
    if (!holds(queued_, item))
        queued_.push_back(item);
    if (rowsQueued)
        rowsQueued();
    else if (show) // marked at every update: a later update of a queued row may change further cells
        markCellsToDraw(item, show);
}

QRegion QuoteListEngine::queuedCells() const
{
    QRegion cells;
    // The page may have moved since a row was queued, and a row off the page has no place on the
    // panel.
    for (const Item& item : queued_)
        if (item.row >= firstRow_ && item.row < firstRow_ + rowsPerPage_)
            markCellsToDraw(item, [&cells](const QRect& r) { cells += r; });
    return cells;
}

// A change is drawn first as kRose or kFell and, at the next update, as the shown state, which can
// differ in font, arrow and bar. Only that second drawing sets settled, so later updates can leave
// the cell out.
bool QuoteListEngine::stillShown(const Item& item, size_t column, const _QUOTEDATAN_S& cell, bool hot) const
{
    // A flashing cell drawn in its flash after its change and not changed since is drawn alike
    // (a new close, limit or decimals with an unchanged value draws it all the same, and the
    // next paint takes it).
    const size_t at = drawnIndex(item.row, item.side, column);
    return !hot && (cell.chState == kRoseShown || cell.chState == kFellShown) && at < drawnCells_.size() &&
           drawnCells_[at].settled && drawnCells_[at].targeted;
}

// Walks the columns just as drawRowInto does. Order, hidden columns and the rule for what is drawn
// must stay alike in both, or a drawn cell would not be marked.
void QuoteListEngine::markCellsToDraw(const Item& item, const std::function<void(const QRect&)>& mark) const
{
    // The cells drawRowInto draws in an update (changed, still flashing or hot), in runs of
    // neighbouring cells: the screen takes these instead of the whole row, which at a few
    // changed cells a row was most of a paint's copying.
    const std::vector<Cells>& rows = cellRows(item.side);
    if (size_t(item.row) >= rows.size() || rows[size_t(item.row)].size() < 3)
        return;
    const Cells& cells = rows[size_t(item.row)];
    const std::vector<_FIELDN>& cols = columns(item.side);
    const int top = panel_.top() + (item.row - firstRow_ + headerRows()) * rowHeight_;
    const size_t n = std::min(cols.size(), cells.size() - 3);
    int x = sideLeft(item.side);
    int runLeft = -1;
    // A row whose flash ends in the coming paint changes its look, so cells that are still
    // flashing must be marked too.
    const bool ending = holds(flashEnding_, item);
    for (size_t k = 0; k < n; ++k) {
        const size_t ci = item.side == 0 ? n - 1 - k : k;
        if (cols[ci].hidden)
            continue;
        const bool hot = item.row == hotRow_ && item.side == hotSide_ && int(ci) == hotCol_;
        const bool drawn = (cells[ci].chState != kUnchanged || hot) && (ending || !stillShown(item, ci, cells[ci], hot));
        if (drawn && runLeft < 0) {
            runLeft = x;
        } else if (!drawn && runLeft >= 0) {
            // A run ends at the first cell not drawn. Widths 60, 50, 40 and 70 with only the third
            // cell unchanged give a run of 110 at 0 and one of 70 at 150.
            mark(QRect(runLeft, top, x - runLeft, rowHeight_));
            runLeft = -1;
        }
        x += cols[ci].width;
    }
    // Closes a run that reaches the end of the row.
    if (runLeft >= 0)
        mark(QRect(runLeft, top, x - runLeft, rowHeight_));
}

// Gives a cell's slot in drawnCells_, or SIZE_MAX off the page. The longer list sets the stride,
// so both sides fit. With 8 columns, first row 20, row 22, side 1 and column 3: (2 * 2 + 1) * 8 +
// 3 = 43. Slots count from firstRow_, so they hold for one page position only; Paint empties them.
size_t QuoteListEngine::drawnIndex(int row, uint8_t side, size_t column) const
{
    const size_t columns = std::max(colsA_.size(), colsB_.size());
    if (row < firstRow_ || row >= firstRow_ + rowsPerPage_ || column >= columns)
        return SIZE_MAX;
    return (size_t(row - firstRow_) * 2 + side) * columns + column;
}

bool QuoteListEngine::holds(const std::vector<Item>& items, const Item& item)
{
    return std::any_of(items.begin(), items.end(),
                       [&item](const Item& q) { return q.row == item.row && q.side == item.side; });
}

void QuoteListEngine::DrawQueuedRows()
{
    std::vector<Item> rows;
    // Taken out before drawing, so a row queued meanwhile waits for the next call.
    rows.swap(queued_);
    // One painter for them all: opening one on the bitmap costs about as much as a cell.
    DrawScope scope(bitmap_, panel_, pixelRatio_, dc_);
    // The page may have moved since: DrawRow settles rows that left it.
    for (const Item& item : rows)
        DrawRow(&item, true, false, holds(flashEnding_, item));
    // The rows in here were all waiting in queued_ when EndFlash added them, so their flash has
    // now been dealt with.
    flashEnding_.clear();
}

// Draws the cells of one row side that need it and moves their change state on: kRose or kFell
// becomes the shown state, and endingFlash takes that back to kUnchanged. A cell that does not fit
// raises the sizes and sets repaintAll_ for the caller.
void QuoteListEngine::drawRowInto(Dc& dc, const Item& item, bool target, bool full, bool endingFlash)
{
    const int row = item.row;
    if (sw.busy || row < 0 || row >= rowCount_)
        return;
    std::vector<Cells>& rows = cellRows(item.side);
    if (size_t(row) >= rows.size() || rows[size_t(row)].size() < 3)
        return;
    // Keeps drawing from being entered again and fonts from being changed meanwhile. There is no
    // return between here and the reset at the end; one added later would have to clear the flag.
    sw.busy = true;
    Cells& cells = rows[size_t(row)];
    const std::vector<_FIELDN>& cols = columns(item.side);
    const bool shown = row >= firstRow_ && row < firstRow_ + rowsPerPage_;
    const _QUOTEDATAN_S& limitUp = cells[cells.size() - 3];
    const _QUOTEDATAN_S& limitDown = cells[cells.size() - 2];
    const _QUOTEDATAN_S& prevClose = cells[cells.size() - 1];
    const std::vector<_SYMLISTA>& syms = symbols(item.side);
    const _SYMLISTA* symbol = size_t(row) < syms.size() ? &syms[size_t(row)] : nullptr;
    const int top = panel_.top() + (row - firstRow_ + headerRows()) * rowHeight_;
    bool queued = false;
    const QFont* currentFont = nullptr;
    int x = sideLeft(item.side);
    // Limits the walk to cells that have a column, leaving out the three reference prices at the
    // end.
    const size_t n = std::min(cols.size(), cells.size() - 3);

    for (size_t k = 0; k < n; ++k) {
        const size_t ci = item.side == 0 ? n - 1 - k : k;
        const _FIELDN& col = cols[ci];
        _QUOTEDATAN_S& cell = cells[ci];
        const bool flash = col.flash && !sw.foChNoFlash;
        // A column that marks changes with a bar does not flash its background as well; flashing
        // below is false for it.
        const bool changeBar = col.changeBar || (sw.foChDspLine && flash);
        // x stays where it is, since a hidden column takes no room.
        if (col.hidden || !shown) {
            cell.chState = kUnchanged;
            continue;
        }
        const bool hot = row == hotRow_ && item.side == hotSide_ && int(ci) == hotCol_;
        // A full draw shows the row at rest, so a change not drawn before is not flashed
        // afterwards.
        if (full)
            cell.chState = kUnchanged;
        if (!full && cell.chState == kUnchanged && !hot) {
            // A skipped cell still takes its width, or the cells behind it would move left.
            x += col.width;
            continue;
        }
        const std::u16string text = CellText(cell, col, symbol);
        const bool changed = cell.chState == kRose || cell.chState == kFell;
        const int fontIndex = changed ? col.changedFont : col.cellFont;
        const bool changedSet = changed && sw.foChFontCh && flash;
        // A cell already shown in its flash keeps flashing until it is drawn with endingFlash; a
        // fresh change flashes even then.
        const bool flashing = (changed || (!endingFlash && (cell.chState == kRoseShown || cell.chState == kFellShown))) &&
                              flash && !changeBar;
        const CellLook look = cellLook(col, cell, prevClose.value.price, limitUp.value.price, limitDown.value.price,
                                       {row == selRow_, hot, flashing, flash && changeBar && changed,
                                        sw.tLayout && row == atmRow_, (row + 1) % 2 == 1},
                                       fontIndex, changedSet);
        const QRect r(x, top, col.width, rowHeight_);
        const bool settles = !endingFlash && (cell.chState == kRoseShown || cell.chState == kFellShown);
        DrawnCell* drawn = nullptr;
        if (const size_t at = drawnIndex(row, item.side, ci); at != SIZE_MAX) {
            // The slots grow as cells are drawn. The pointer is taken after the resize, which may
            // move them all.
            if (at >= drawnCells_.size())
                drawnCells_.resize(at + 1);
            drawn = &drawnCells_[at];
        }
        // The key holds everything that decides the pixels: place, look and text. Each int is
        // split into two 16-bit halves, so 70000 (0x11170) goes in as 0x1170 and 0x0001.
        cellKey_.clear();
        for (const int v : {r.left(), r.top(), r.width(), r.height()}) {
            cellKey_.push_back(char16_t(uint32_t(v) & 0xFFFF));
            cellKey_.push_back(char16_t(uint32_t(v) >> 16));
        }
        cellKey_.append(reinterpret_cast<const char16_t*>(&look), sizeof(look) / sizeof(char16_t));
        cellKey_.append(text);
        // A cell drawn into the bitmap but never shown must be drawn again when target is set,
        // even if its key is the same.
        if (drawn != nullptr && drawn->drawn == cellKey_ && (drawn->targeted || !target)) {
            // Drawn alike before and nothing drawn over it since: its pixels stand, on the
            // screen as well.
            drawn->settled = settles;
        } else {
            if (const QFont* f = &font(fontIndex, changedSet); f != currentFont) {
                dc.setFont(*f);
                currentFont = f;
            }
            const QFontMetrics& m = metrics(fontIndex, changedSet);
            const QString qtext = qs(text);
            const std::vector<int>& spacing = changedSet ? changedSpacing_ : spacing_;
            const int spacingWidth = spacing[size_t(fontIndex) < spacing.size() ? size_t(fontIndex) : 0];
            // A number short enough to fit even in the font's widest glyphs needs no measuring.
            const bool fits = cell.kind != kTextCell && qtext.size() * m.maxWidth() + spacingWidth + 4 <= col.width;
            const int textWidth = fits ? 0 : cellTexts_.extent(dc, qtext).width();
            // The title counts too, so a column is never set narrower than its own header needs.
            const int needW = std::max(textWidth, titleWidth(item.side, ci)) + spacingWidth + 4;
            const int needH = m.height() + m.height() / 2;
            if (needW > col.width || needH > rowHeight_) {
                columns(item.side)[ci].width = std::max<int32_t>(needW, col.width);
                rowHeight_ = needH;
                repaintAll_ = true;
                // x is not moved on, so cells behind this one may land in the wrong place; the
                // repaint that repaintAll_ asks for covers them.
                continue;
            }
            drawCell(dc, r, look, qtext);
            if (target && show)
                show(r);
            if (drawn != nullptr) {
                drawn->drawn = cellKey_;
                drawn->targeted = target;
                drawn->settled = settles;
            }
        }
        // This also runs for a cell whose drawing was skipped, so its state moves on either way.
        if (cell.chState == kRose || cell.chState == kFell) {
            cell.chState = cell.chState == kRose ? kRoseShown : kFellShown;
            // Once a row: a row updated at every paint would otherwise be queued a hundred times
            // a second, and the flash's end would go through it as often.
            if (!queued && !holds(flashQueue_, item))
                flashQueue_.push_back(item);
            queued = true;
        } else if (endingFlash) {
            cell.chState = kUnchanged;
        }
        x += col.width;
    }
    // After the left list x stands at the centre column, so the strike cell is drawn with side 1
    // and only in a full draw.
    if (full && sw.tLayout && item.side == 1)
        drawStrikeCell(dc, row, x, top, target);
    // Carries the last column's stripe on to the panel's edge, which Paint relies on when it works
    // out the free background.
    if (full && !sw.tLayout && !cols.empty() && x <= panel_.right()) {
        const _FIELDN& last = cols.back();
        const _DCOLOR& p = pair((row + 1) % 2 == 1 ? last.oddPair : last.evenPair);
        FillGradientRect(dc, QRect(x, top, panel_.right() + 1 - x, rowHeight_), p.second, p.first);
    }
    sw.busy = false;
}

// Reduces a cell's state, colours and switches to plain values, which drawCell draws and
// drawRowInto compares. A setting that changes the pixels must show up in these values, or a cell
// drawn earlier would be kept.
QuoteListEngine::CellLook QuoteListEngine::cellLook(const _FIELDN& col, const _QUOTEDATAN_S& cell, double prevClose,
                                                    double limitUp, double limitDown, CellState state, int fontIndex,
                                                    bool changedSet) const
{
    // Padding bytes could differ between two equal looks and make the comparison fail.
    static_assert(std::has_unique_object_representations_v<CellLook>, "compared by its bytes alone");
    CellLook look{};
    // One number for index and font set: font 3 gives 6, and 7 from the changed set.
    look.font = uint16_t(fontIndex * 2 + (changedSet ? 1 : 0));
    look.ink = color(col.cellColor);
    if (cell.kind == kPriceCell && std::isfinite(cell.value.price) && cell.value.price != kMarketPrice) {
        // With compareClose a price of 10.20 against a close of 10.00 takes the rise colour;
        // without it the sign decides. An equal price keeps the column's own colour.
        const double ref = col.compareClose ? prevClose : 0.0;
        if (cell.value.price > ref)
            look.ink = color(col.riseColor);
        else if (cell.value.price < ref)
            look.ink = color(col.fallColor);
    }
    const bool rose = cell.chState == kRose || cell.chState == kRoseShown;
    bool marked = false;
    auto frame = [&look](COLORREF topLeft, COLORREF bottomRight) {
        look.parts |= CellLook::kFrame;
        look.frameTopLeft = topLeft;
        look.frameBottomRight = bottomRight;
    };
    const _DCOLOR* background = nullptr;
    // Selection comes before a flash, and a flash before the at-the-money row and the odd and even
    // stripes. Bar, hot and limit marks are added on top of whichever background wins.
    if (state.selected) {
        background = &pair(col.selectedPair);
    } else if (state.flashing) {
        background = &pair(rose ? col.rosePair : col.fellPair);
        if (sw.flashBorder)
            frame(sys(SysColor::ButtonHighlight), sys(SysColor::ButtonShadow));
        marked = true;
    } else {
        background = &pair(state.atm ? centre_.titlePair : state.odd ? col.oddPair : col.evenPair);
        if (sw.cellGrid)
            frame(sys(SysColor::ButtonShadow), sys(SysColor::ButtonShadow));
    }
    look.fillTop = background->first;
    look.fillBottom = background->second;
    if (state.changeBar) {
        const _DCOLOR& p = pair(cell.chState == kRose ? col.rosePair : col.fellPair);
        look.parts |= CellLook::kBar;
        look.barLeft = p.first;
        look.barRight = p.second;
        marked = true;
    }
    if (state.hot) {
        const _DCOLOR& p = pair(col.hotPair);
        look.parts |= CellLook::kHot;
        look.hotTop = p.first;
        look.hotBottom = p.second;
    }
    // The text is drawn twice: first in the shadow colour, then shifted up and left in its real
    // colour. The real ink therefore moves to embossInk.
    if ((state.hot && sw.embossHot) || (marked && sw.embossFlash)) {
        look.parts |= CellLook::kEmboss;
        look.embossInk = look.ink;
        look.ink = sys(SysColor::ButtonShadow);
    }
    if (cell.kind == kPriceCell && col.compareClose) {
        const double v = cell.value.price;
        // Prices are doubles, so they match a limit within a small tolerance. If both limits
        // match, the upper one wins.
        const bool up = std::fabs(limitUp - v) < 1e-7;
        if (up || std::fabs(limitDown - v) < 1e-7) {
            look.parts = uint16_t((look.parts | CellLook::kLimit) & ~CellLook::kEmboss);
            look.limitFill = color(up ? col.riseColor : col.fallColor);
            look.limitTopLeft = sys(up ? SysColor::ButtonHighlight : SysColor::ButtonShadow);
            look.limitBottomRight = sys(up ? SysColor::ButtonShadow : SysColor::ButtonHighlight);
            // The limit fill uses the rise or fall colour, which the ink may have as well, so the
            // text goes back to the column's own colour. embossInk is cleared because it is no
            // longer drawn and would only make equal cells compare as different.
            look.ink = color(col.cellColor);
            look.embossInk = 0;
        }
    }
    if (cell.kind != kTextCell)
        look.parts |= CellLook::kRight;
    return look;
}

// Paints the layers from the bottom up: background, frame, bar, hot mark, limit, text. Hot and
// limit cover the whole cell, so their order decides what stays visible.
void QuoteListEngine::drawCell(Dc& dc, const QRect& r, const CellLook& look, const QString& text)
{
    FillGradient(dc, r, look.fillTop, look.fillBottom, true);
    if (look.parts & CellLook::kFrame)
        dc.draw3dRect(r, look.frameTopLeft, look.frameBottomRight);
    // bottom() is the last pixel row inside the cell, so starting one above it gives a strip of
    // the lowest two rows.
    if (look.parts & CellLook::kBar)
        FillGradient(dc, QRect(r.left(), r.bottom() - 1, r.width(), 2), look.barLeft, look.barRight, false);
    if (look.parts & CellLook::kHot) {
        FillGradient(dc, r, look.hotTop, look.hotBottom, true);
        focusRect(dc, r);
    }
    if (look.parts & CellLook::kLimit) {
        dc.fillSolidRect(r, look.limitFill);
        dc.draw3dRect(r, look.limitTopLeft, look.limitBottomRight);
    }
    // One line in the font already set, shaped once for every later update that shows it.
    const unsigned align = kCellText | ((look.parts & CellLook::kRight) ? dt::Right : dt::Left);
    const QRect textRect = r.adjusted(2, 0, -2, 0);
    const auto drawCellText = [&](const QRect& at, platform::COLORREF ink) {
        dc.setTextColor(ink);
        // The cached text is tried first; if it reports that it did not draw, the plain text call
        // does.
        if (!cellTexts_.draw(dc, text, at, align))
            dc.drawText(text, at, align);
    };
    drawCellText(textRect, look.ink);
    if (look.parts & CellLook::kEmboss)
        drawCellText(textRect.translated(-1, -1), look.embossInk);
}

// Draws the strike price between the two lists. The at-the-money row takes the centre title's
// colours, as its cells do in cellLook, so the row reads as one band.
void QuoteListEngine::drawStrikeCell(Dc& dc, int row, int x, int top, bool target)
{
    if (size_t(row) >= centreCells_.size())
        return;
    const QRect r(x, top, centreWidth_, rowHeight_);
    const bool atm = row == atmRow_;
    const _DCOLOR& p = pair(atm ? centre_.titlePair : ((row + 1) % 2 == 1 ? centre_.oddPair : centre_.evenPair));
    FillGradientRect(dc, r, p.second, p.first);
    if (atm)
        focusRect(dc, r);
    const _QUOTEDATAN_S& c = centreCells_[size_t(row)];
    dc.setTextColor(color(centre_.cellColor));
    dc.setFont(font(centre_.cellFont));
    // A strike of 42.5 with 2 decimals is shown as 42.50; more than 16 decimals are cut to 16.
    dc.drawText(QString::number(c.value.price, 'f', std::min<int>(c.decimals, 16)), r, kCellText | dt::Center);
    if (target && show)
        show(r);
}

// Takes the flashing rows back to their normal look. The queue is swapped out first, because
// drawing can add rows to flashQueue_ again.
void QuoteListEngine::EndFlash(bool target)
{
    std::vector<Item> queue;
    queue.swap(flashQueue_);
    if (queue.empty() || panel_.isEmpty())
        return;
    // A row queued for the next paint ends its flash there: drawn now, it would be drawn over
    // before the screen took it (under a busy stream that is every row, every second).
    if (target) {
        const auto waits = [this](const Item& item) { return holds(queued_, item); };
        for (const Item& item : queue)
            if (waits(item) && !holds(flashEnding_, item))
                flashEnding_.push_back(item);
        // Rows handed to flashEnding_ leave this list; DrawQueuedRows ends their flash, and only
        // the others are drawn here.
        std::erase_if(queue, waits);
        if (queue.empty())
            return;
    }
    // One painter for them all, as for the queued rows.
    DrawScope scope(bitmap_, panel_, pixelRatio_, dc_);
    for (const Item& item : queue)
        DrawRow(&item, target, false, true);
    // Rows drawn again while ending may have queued themselves afresh; those flashed anew.
}

} // namespace plotrix
