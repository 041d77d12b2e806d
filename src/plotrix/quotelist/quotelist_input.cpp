// The quote list under the pointer and the keys: hot cell, selection, paging, zoom and the
// toolbar commands.
#include "plotrix/quotelist/quotelist_engine.h"

#include "plotrix/common/draw_scope.h"
#include "plotrix/common/fontzoom.h"

#include <algorithm>

namespace plotrix {

namespace {

// MouseAt compares the whole of keys with this value, so a left press that comes with any other
// key bit set acts as a plain pointer move.
constexpr unsigned kLeftButton = 1;

} // namespace

// Used when the selection moves from row a to row b. Both sides are drawn because drawRowInto
// marks a cell as selected by its row alone. A negative row, as selRow_ is after a header click,
// is skipped.
void QuoteListEngine::drawTwoRows(int a, int b, bool target)
{
    for (int row : {a, b}) {
        if (row < 0)
            continue;
        const Item left{row, 1};
        DrawRow(&left, target, true, false);
        if (sw.tLayout) {
            const Item right{row, 0};
            DrawRow(&right, target, true, false);
        }
    }
}

void QuoteListEngine::MouseAt(int x, int y, unsigned keys, bool target)
{
    sw.overToolBar = false;
    if (sw.showToolBar && y >= toolBarTop()) {
        sw.overToolBar = true;
        if (!sw.toolBarCmd && !iconToolBar())
            return;
        int hot = -1;
        for (size_t i = 0; i < buttons_.size(); ++i)
            if (x >= buttons_[i].left() && x <= buttons_[i].right())
                hot = int(i);
        if (hot != hotButton_ || keys == kLeftButton) {
            DrawScope scope(bitmap_, panel_, pixelRatio_, dc_);
            // hotButton_ is cleared before the bar is drawn, so the old button loses its
            // highlight; the new one is then drawn over the finished bar.
            if (hot != hotButton_) {
                hotButton_ = -1;
                drawToolBar(scope.dc(), target);
            }
            hotButton_ = hot;
            drawToolButton(scope.dc(), hot, keys == kLeftButton, target);
        }
        if (keys == kLeftButton && hot >= 0)
            ToolBarCommand(hot, target);
        return;
    }
    if (hotButton_ != -1) {
        hotButton_ = -1;
        DrawScope scope(bitmap_, panel_, pixelRatio_, dc_);
        if (sw.showToolBar)
            drawToolBar(scope.dc(), target);
    }

    // The column under the pointer, in drawing order.
    int column = -1;
    uint8_t side = 1;
    bool overStrike = false;
    int acc = panel_.left();
    // Hidden columns take no width. With the panel at 0 and widths 60 and 80, x = 100 fails 100 <
    // 60, acc becomes 60, and 100 < 140 picks column 1.
    for (size_t i = 0; i < colsA_.size() && column < 0; ++i) {
        if (colsA_[i].hidden)
            continue;
        if (x < acc + colsA_[i].width)
            column = int(i);
        acc += colsA_[i].width;
    }
    if (column < 0 && sw.tLayout) {
        if (x < acc + centreWidth_) {
            overStrike = true;
        } else {
            acc += centreWidth_;
            side = 0;
            // The right list is mirrored on screen, so its last column lies next to the centre and
            // the walk goes down to index 0.
            for (size_t k = colsB_.size(); k-- > 0 && column < 0;) {
                if (colsB_[k].hidden)
                    continue;
                if (x < acc + colsB_[k].width)
                    column = int(k);
                acc += colsB_[k].width;
            }
        }
    }

    const int headerBottom = panel_.top() + headerRows() * rowHeight_;
    if (y < headerBottom) {
        // In the two-sided layout the upper header row holds the group titles, and a click there
        // does nothing. The centre column's header spans both rows, so it counts at either height.
        const bool titleRow = !sw.tLayout || overStrike || y >= panel_.top() + rowHeight_;
        if (keys == kLeftButton && titleRow && y > 0) {
            selRow_ = -1;
            Paint(nullptr, target);
        }
        return;
    }
    // rowHeight_ is 0 until the next measuring paint, so this also guards the division below.
    if (rowHeight_ <= 0 || rowCount_ == 0)
        return;
    int row = std::clamp(firstRow_ + (y - headerBottom) / rowHeight_, 0, rowCount_ - 1);
    bool selectable = true;
    const int lastShown = std::min(firstRow_ + rowsPerPage_, rowCount_) - 1;
    // When more rows follow this page, the strip under its last row maps to a row that is not
    // shown. The hot cell then stays on the last shown row, but a click there selects nothing.
    if (row > lastShown) {
        row = lastShown;
        selectable = false;
    }
    if (keys == kLeftButton && selectable && (row != selRow_ || side != selSide_)) {
        const int old = selRow_;
        selRow_ = row;
        selSide_ = side;
        drawTwoRows(old, row, target);
    }
    // The hot fields change before either row is drawn, because drawRowInto reads them. The old
    // row is drawn in full to lose its highlight; the new one needs no full draw, since a hot cell
    // is drawn even when unchanged, and its flashes stay.
    if (row != hotRow_ || column != hotCol_ || side != hotSide_) {
        const Item old{hotRow_, hotSide_};
        hotRow_ = row;
        hotSide_ = side;
        hotCol_ = overStrike ? -1 : column;
        if (old.row >= 0)
            DrawRow(&old, target, true, false);
        const Item now{row, side};
        DrawRow(&now, target, false, false);
    }
}

// Redraws the old and new rows first and then turns the page by one step if the row lies before or
// behind the current one. A row outside the list is ignored.
void QuoteListEngine::SelectRow(int row, bool target)
{
    if (row < 0 || row >= rowCount_)
        return;
    const int old = selRow_;
    selRow_ = row;
    drawTwoRows(old, row, target);
    // Without room for rows the flag is cleared, so a later Paint to the screen selects again once
    // at least one row fits.
    if (rowsPerPage_ <= 0) {
        sw.firstSelectionDone = false;
        return;
    }
    if (row < firstRow_)
        MoveToPage(curPage_ - 1, target, false);
    else if (row >= firstRow_ + rowsPerPage_)
        MoveToPage(curPage_ + 1, target, false);
    sw.firstSelectionDone = true;
}

// Goes to a page and pulls the selection onto it. With recompute false, Paint keeps the firstRow_
// set here instead of working it out again.
void QuoteListEngine::MoveToPage(int page, bool target, bool recompute)
{
    if (page < 0 || page >= pageCount_)
        return;
    curPage_ = page;
    firstRow_ = page * rowsPerPage_;
    // The first clamp keeps the selection on the page, the second within the list. With 25 rows,
    // 10 a page, page 2 allows 20 to 29, then 24 at most.
    selRow_ = std::clamp(selRow_, firstRow_, firstRow_ + rowsPerPage_ - 1);
    selRow_ = std::max(std::min(selRow_, rowCount_ - 1), 0);
    sw.recompute = recompute;
    Paint(nullptr, target);
}

// Changes only the font descriptions and then rebuilds the fonts from them. It does not repaint:
// the caller sets rowHeight_ to 0 and paints, as ToolBarCommand does. Nothing happens while a row
// is being drawn.
void QuoteListEngine::ZoomFonts(int step)
{
    if (sw.busy)
        return;
    for (size_t i = 0; i < logFonts_.size() && i < fonts_.size(); ++i) {
        ZoomLogFont(logFonts_[i], step);
    }
    makeFonts();
    zeroWidths();
}

void QuoteListEngine::ToolBarCommand(int command, bool target)
{
    auto isFixed = [this](size_t i) { return std::find(fixed_.begin(), fixed_.end(), uint16_t(i)) != fixed_.end(); };
    switch (command) {
    case kLeft:
        if (!sw.tLayout) {
            for (size_t i = 0; i < colsA_.size(); ++i)
                if (!isFixed(i) && !colsA_[i].hidden) {
                    colsA_[i].hidden = 1;
                    break;
                }
        } else {
            bool hid = false;
            // Columns go from the outer edges inwards: the left list first, then the right list
            // from its last index. The last left and first right column stay, so with three a side
            // the order is A0, A1, B2, B1.
            for (size_t i = 0; i + 1 < colsA_.size() && !hid; ++i)
                if (!colsA_[i].hidden)
                    colsA_[i].hidden = 1, hid = true;
            for (size_t k = colsB_.size(); !hid && k-- > 1;)
                if (!colsB_[k].hidden)
                    colsB_[k].hidden = 1, hid = true;
        }
        break;
    case kRight:
        if (!sw.tLayout) {
            for (size_t i = colsA_.size(); i-- > 0;)
                if (colsA_[i].hidden && !isFixed(i)) {
                    colsA_[i].hidden = 0;
                    break;
                }
        } else {
            bool shown = false;
            // Brings columns back in the reverse of the order kLeft hides them: the right list
            // from index 1 up, then the left list from its end.
            for (size_t k = 1; k < colsB_.size() && !shown; ++k)
                if (colsB_[k].hidden)
                    colsB_[k].hidden = 0, shown = true;
            for (size_t i = colsA_.size(); !shown && i-- > 0;)
                if (colsA_[i].hidden)
                    colsA_[i].hidden = 0, shown = true;
        }
        break;
    case kPrev:
    case kNext: {
        const int page = curPage_ + (command == kPrev ? -1 : 1);
        if (page < 0 || page >= pageCount_)
            break;
        curPage_ = page;
        const int first = page * rowsPerPage_;
        if (selRow_ < first)
            selRow_ = first;
        else if (selRow_ > first + rowsPerPage_ - 1)
            selRow_ = first + rowsPerPage_ - 1;
        if (selRow_ >= rowCount_)
            selRow_ = rowCount_ - 1;
        if (selRow_ < 0)
            selRow_ = 0;
        // firstRow_ is left to layoutPaging, because the coming paint measures again and may
        // change the rows per page.
        sw.recompute = true;
        break;
    }
    case kZoomIn: ZoomFonts(1); break;
    case kZoomOut: ZoomFonts(-1); break;
    default: return;
    }
    // A zero height makes Paint call measure, which sets the column widths, the centre width and
    // the row height anew.
    rowHeight_ = 0;
    Paint(nullptr, target);
}

// True only over the cells of shown rows. Headers, the centre column, the space beside or below
// the cells and the panel's leftmost pixel column do not count.
bool QuoteListEngine::IsOnDataCell(int x, int y) const
{
    const int top = panel_.top() + headerRows() * rowHeight_;
    const int shownRows = std::min(rowsPerPage_, rowCount_ - firstRow_);
    if (y < top || y >= top + shownRows * rowHeight_ || x <= panel_.left())
        return false;
    if (!sw.tLayout)
        return x < panel_.left() + shownWidth(1);
    const int strikeLeft = panel_.left() + shownWidth(1);
    if (x >= strikeLeft && x < strikeLeft + centreWidth_)
        return false;
    return x < sideLeft(0) + shownWidth(0);
}

} // namespace plotrix
