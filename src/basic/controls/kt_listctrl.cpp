/*
 * Shows a scrolling table of text rows under a column header, with per-cell colours, bands,
 * buttons and tick boxes. A row owns its texts and, once styled or given data, a record of cell
 * styles; a cell without its own style uses its column's. Changes of layout run updateGeometries,
 * which settles header and scroll ranges, then invalidate an area that paintEvent redraws through
 * DrawItem. Column positions come from the header, and the vertical bar's value is the top row's
 * index. A press is kept as row, column and a bare pointer into the row's record, so code that
 * removes rows or cells must clear that pointer.
 */
#include "basic/controls/kt_listctrl.h"

#include "basic/controls/draw_helpers.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <algorithm>
#include <optional>
#include <cstring>

namespace basic {

using platform::Dc;
using platform::SysColor;
namespace dt = platform::dt;

// The header is a child widget, so Qt deletes it with the list. It must exist before
// updateGeometries runs, as that measures and places it.
KtListCtrl::KtListCtrl(QWidget* parent) : QAbstractScrollArea(parent), header_(new KtHeaderCtrl(this))
{
    // Qt then skips erasing the viewport before a paint, so paintEvent has to cover every pixel of
    // the dirty region itself, including the space beside and below the rows.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    connect(header_, &KtHeaderCtrl::itemClicked, this, &KtListCtrl::onHeaderClicked);
    // A new column width changes the total width, and with it the horizontal scroll range and
    // possibly whether a scroll bar is needed, so the layout is redone before the repaint.
    connect(header_, &KtHeaderCtrl::itemResized, this, [this] {
        updateGeometries();
        viewport()->update();
    });
    // The one place a cell click becomes the owner's command message.
    connect(this, &KtListCtrl::cellCommand, this, &KtListCtrl::notifyOwner);
    updateGeometries();
}

KtListCtrl::~KtListCtrl() = default;

// The message carries the control's id and handle but not the cell; row and column travel in the
// cellCommand signal alone. Without a notifyWindow nothing is sent.
void KtListCtrl::notifyOwner()
{
    if (notifyWindow)
        platform::sendMessage(notifyWindow, kWmCommand, platform::WPARAM(controlId), platform::handleToInt(handle()));
}

// An index outside the columns is clamped, so a large one appends; the index really used is
// returned.
int KtListCtrl::InsertColumn(int index, const QString& text, unsigned format, int width)
{
    index = std::clamp(index, 0, GetColumnCount());
    header_->InsertItem(index, text, width, format);
    // Texts may be shorter than the column count, and what is absent reads as empty. Only rows
    // that reach past the index need a gap: with texts {a, b}, inserting at 1 gives {a, empty, b},
    // while inserting at 2 leaves the row alone.
    for (Row& row : rows_)
        if (int(row.texts.size()) > index)
            row.texts.insert(row.texts.begin() + index, QString());
    // Cell records name their column: those at or after the new one move right.
    for (Row& row : rows_) {
        if (!row.style)
            continue;
        ListBase<_KTLCITEMTYPE>& cells = row.style->cells;
        for (int c = 0; c < cells.GetCount(); ++c)
            if (cells.GetAt(c)->column >= index)
                ++cells.GetAt(c)->column;
    }
    updateGeometries();
    viewport()->update();
    return index;
}

// Rows survive with their item data, selection and user data; their texts and cell styles go.
void KtListCtrl::DeleteAllColumns()
{
    header_->DeleteAllItems();
    columnStyles_.clear();
    for (Row& row : rows_) {
        row.texts.clear();
        if (row.style)
            row.style->cells.RemoveAll(true);
    }
    // It pointed into one of the cell lists just emptied.
    pressedCell_ = nullptr;
    updateGeometries();
    viewport()->update();
}

// The text lands in column 0; SetItemText makes room for the other columns later.
int KtListCtrl::InsertItem(int index, const QString& text)
{
    index = std::clamp(index, 0, GetItemCount());
    Row row;
    row.texts.push_back(text);
    rows_.insert(rows_.begin() + index, std::move(row));
    // Indices at or after the new row shift by one to stay on the same rows. pressedCell_ needs no
    // change: the record is held by pointer and stays where it is when rows_ moves its elements.
    if (selectedRow_ >= index)
        ++selectedRow_;
    if (pressedRow_ >= index)
        ++pressedRow_;
    updateGeometries();
    invalidateFrom(index);
    return index;
}

// Adds empty rows with one layout pass and one repaint for the whole batch, and returns the index
// of the first. A negative count adds none.
int KtListCtrl::AddRows(int count)
{
    const int first = GetItemCount();
    rows_.resize(rows_.size() + std::size_t(std::max(count, 0)));
    updateGeometries();
    invalidateFrom(first);
    return first;
}

bool KtListCtrl::SetItemText(int row, int column, const QString& text)
{
    if (row < 0 || row >= GetItemCount() || column < 0 || column >= GetColumnCount())
        return false;
    std::vector<QString>& texts = rows_[std::size_t(row)].texts;
    if (int(texts.size()) <= column)   // the whole row at once: a row filled column by column grows once
        texts.resize(std::size_t(std::max(column + 1, GetColumnCount())));
    QString& old = texts[std::size_t(column)];
    // A tick or a refill that repeats the value costs no paint and no copy. Compared as code
    // units: the general comparison costs several times as much on a refill of 10,000 rows.
    if (old.size() == text.size() &&
        (old.constData() == text.constData() ||
         std::memcmp(old.constData(), text.constData(), std::size_t(text.size()) * sizeof(QChar)) == 0))
        return true;
    old = text;
    if (viewport()->isVisible())   // a hidden list is painted whole when it shows
        viewport()->update(GetSubItemRect(row, column));
    return true;
}

// A bad index and a column the row has no text for both give an empty string, so callers can't
// tell them from an empty cell.
QString KtListCtrl::GetItemText(int row, int column) const
{
    if (row < 0 || row >= GetItemCount() || column < 0)
        return {};
    const std::vector<QString>& texts = rows_[std::size_t(row)].texts;
    return column < int(texts.size()) ? texts[std::size_t(column)] : QString();
}

bool KtListCtrl::DeleteItem(int row)
{
    if (row < 0 || row >= GetItemCount())
        return false;
    // The row's record goes with it, found without a search.
    if (pressedCell_ && pressedRow_ == row)
        pressedCell_ = nullptr;
    // Destroys the row's style record too, which is why the pressed cell had to be dropped first.
    // The indices below are then corrected: with row 3 deleted, a selected row 5 becomes 4 and a
    // selected row 3 becomes -1.
    rows_.erase(rows_.begin() + row);
    if (pressedRow_ == row)
        pressedRow_ = -1;
    else if (pressedRow_ > row)
        --pressedRow_;
    if (selectedRow_ == row)
        selectedRow_ = -1;
    else if (selectedRow_ > row)
        --selectedRow_;
    updateGeometries();
    invalidateFrom(row);
    return true;
}

// Deletes the flagged rows in one pass by sliding the kept ones up, then cutting the tail. Flags
// may be shorter than the list; rows beyond them are kept. With five rows and flags {0,1,0,1},
// rows 0, 2 and 4 end up as 0, 1 and 2, a selected row 4 becomes 2, and 2 is returned.
int KtListCtrl::DeleteItems(const std::vector<bool>& flags)
{
    const auto gone = [&flags](int row) { return row >= 0 && std::size_t(row) < flags.size() && flags[std::size_t(row)]; };
    // The pressed and selected rows move up by the rows deleted above them, or go with theirs.
    const auto moved = [&](int row) {
        if (row < 0 || gone(row))
            return -1;
        int above = 0;
        for (int r = 0; r < row; ++r)
            above += gone(r) ? 1 : 0;
        return row - above;
    };
    // Must come before pressedRow_ is renumbered, as the flags refer to the old row numbers.
    if (gone(pressedRow_))
        pressedCell_ = nullptr;
    pressedRow_ = moved(pressedRow_);
    selectedRow_ = moved(selectedRow_);
    std::size_t kept = 0;
    int first = -1;
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        if (gone(int(row))) {
            if (first < 0)
                first = int(row);
            continue;
        }
        // Until the first deletion both indices are equal, and the test keeps a row from being
        // moved onto itself.
        if (kept != row)
            rows_[kept] = std::move(rows_[row]);
        ++kept;
    }
    const int deleted = int(rows_.size() - kept);
    rows_.resize(kept);
    if (deleted > 0) {
        updateGeometries();
        invalidateFrom(first);
    }
    return deleted;
}

void KtListCtrl::DeleteAllItems()
{
    pressedCell_ = nullptr;
    pressedRow_ = pressedColumn_ = -1;
    selectedRow_ = -1;
    rows_.clear();
    updateGeometries();
    viewport()->update();
}

// Rows below the new count keep their texts, styles and data, but selection and press are dropped.
void KtListCtrl::SetItemCount(int count)
{
    // Done before the resize, while the cell surely still exists. If its row survives, the cell
    // would otherwise go on being drawn as pressed.
    if (pressedCell_)
        pressedCell_->pressState = kPressNone;
    pressedCell_ = nullptr;
    pressedRow_ = pressedColumn_ = -1;
    selectedRow_ = -1;
    for (Row& row : rows_)
        row.selected = false;
    rows_.resize(std::size_t(std::max(count, 0)));
    updateGeometries();
    viewport()->update();
}

// This value lives in the row itself and needs no style record, unlike the pointer set by
// SetRowData. The two are independent.
bool KtListCtrl::SetItemData(int row, quintptr data)
{
    if (row < 0 || row >= GetItemCount())
        return false;
    rows_[std::size_t(row)].data = data;
    return true;
}

// A bad row gives 0, the same as a row whose data is 0.
quintptr KtListCtrl::GetItemData(int row) const
{
    return row < 0 || row >= GetItemCount() ? 0 : rows_[std::size_t(row)].data;
}

// Sets one row's flag and leaves the others as they are, so several rows can be selected at once;
// selectOnly builds single selection on top. selectedRow_ remembers the row last selected and
// isn't reset when that row is deselected.
bool KtListCtrl::SetItemSelected(int row, bool selected)
{
    if (row < 0 || row >= GetItemCount())
        return false;
    Row& item = rows_[std::size_t(row)];
    if (item.selected == selected)
        return true;
    item.selected = selected;
    // The row last selected is repainted when another one takes over.
    if (selected && selectedRow_ != row) {
        if (selectedRow_ >= 0)
            viewport()->update(GetItemRect(selectedRow_));
        selectedRow_ = row;
    }
    viewport()->update(GetItemRect(row));
    return true;
}

bool KtListCtrl::IsItemSelected(int row) const
{
    return row >= 0 && row < GetItemCount() && rows_[std::size_t(row)].selected;
}

// Goes by the rows' own flags, not by selectedRow_, and returns the topmost selected row or -1.
int KtListCtrl::GetSelectedRow() const
{
    for (int i = 0; i < GetItemCount(); ++i)
        if (rows_[std::size_t(i)].selected)
            return i;
    return -1;
}

// A stored height of 0 means automatic: the font's height plus 6, so a 14-pixel font gives rows of
// 20.
int KtListCtrl::rowHeight() const { return rowHeight_ != 0 ? rowHeight_ : QFontMetrics(font()).height() + 6; }

void KtListCtrl::SetRowHeight(int height)
{
    rowHeight_ = std::max(height, 0);
    updateGeometries();
    viewport()->update();
}

int KtListCtrl::GetTopIndex() const { return verticalScrollBar()->value(); }

// Rounds up, so a row cut off at the bottom counts: 105 pixels with rows of 20 give 6.
// EnsureVisible and the scroll range round down to 5 instead, as they need whole rows.
int KtListCtrl::GetCountPerPage() const
{
    const int h = rowHeight();
    return (viewport()->height() + h - 1) / h;
}

// Scrolls as little as possible. With five whole rows in view from row 0, asking for row 9 sets
// the top to 9 - 5 + 1 = 5, which puts it last; a row above the view becomes the top one.
void KtListCtrl::EnsureVisible(int row)
{
    if (row < 0 || row >= GetItemCount())
        return;
    const int full = std::max(viewport()->height() / rowHeight(), 1);
    QScrollBar* bar = verticalScrollBar();
    if (row < bar->value())
        bar->setValue(row);
    else if (row >= bar->value() + full)
        bar->setValue(row - full + 1);
}

// In viewport coordinates, so rows above the top one get a negative y and rows below the view lie
// past its height. With top row 5 and rows of 20 pixels, row 7 starts at y 40.
QRect KtListCtrl::GetItemRect(int row) const
{
    if (row < 0 || row >= GetItemCount())
        return {};
    const int h = rowHeight();
    return QRect(-horizontalScrollBar()->value(), (row - GetTopIndex()) * h, header_->totalWidth(), h);
}

// Takes x and width from the header and y and height from the row. This works because
// updateGeometries gives the header the viewport's left edge and the same scroll offset. Null when
// either the row or the column doesn't exist.
QRect KtListCtrl::GetSubItemRect(int row, int column) const
{
    const QRect item = GetItemRect(row);
    const QRect column_ = header_->GetItemRect(column);
    if (item.isNull() || column_.isNull())
        return {};
    return QRect(column_.left(), item.top(), column_.width(), item.height());
}

// Both results are set or both are -1; a point right of the last column counts as a miss even at
// the height of a row.
void KtListCtrl::SubItemHitTest(QPoint p, int& row, int& column) const
{
    row = column = -1;
    // Integer division rounds toward zero, so y = -5 would otherwise count as the top row.
    if (p.y() < 0)
        return;
    const int r = GetTopIndex() + p.y() / rowHeight();
    if (r >= GetItemCount())
        return;
    for (int c = 0; c < GetColumnCount(); ++c) {
        const QRect cell = header_->GetItemRect(c);
        if (p.x() >= cell.left() && p.x() <= cell.right()) {
            row = r;
            column = c;
            return;
        }
    }
}

_KTLCITEMDATA* KtListCtrl::recordOf(int row) const
{
    return row < 0 || row >= GetItemCount() ? nullptr : rows_[std::size_t(row)].style.get();
}

// Slot and column number can differ: cells are added in the order they are first styled, and
// InsertColumn renumbers them. After an insertion at 1, slots 0, 1, 2 may hold columns 0, 2, 3, so
// slot 1 fails the check and the scan decides.
_KTLCITEMTYPE* KtListCtrl::cellOf(const _KTLCITEMDATA& record, int column)
{
    // A row styled whole holds its cells in column order: the cell is found where its column is.
    if (_KTLCITEMTYPE* at = record.cells.GetAt(column); at && at->column == column)
        return at;
    for (int i = 0; i < record.cells.GetCount(); ++i)
        if (record.cells.GetAt(i)->column == column)
            return record.cells.GetAt(i);
    return nullptr;
}

// Replaces whatever record the row had, cells and user data included, and doesn't check the row.
// Callers first make sure that the row exists and has no record.
_KTLCITEMDATA* KtListCtrl::makeRecord(int row)
{
    std::unique_ptr<_KTLCITEMDATA>& style = rows_[std::size_t(row)].style;
    style = std::make_unique<_KTLCITEMDATA>();
    return style.get();
}

// Returns the cell's own style for writing, and never the shared column style. With create set, a
// missing record and cell are made; null then means that the row or column is out of range.
_KTLCITEMTYPE* KtListCtrl::GetCellInfo(int row, int column, bool create)
{
    if (row < 0 || column < 0 || row >= GetItemCount() || column >= GetColumnCount())
        return nullptr;
    _KTLCITEMDATA* record = recordOf(row);
    if (!record) {
        if (!create)
            return nullptr;
        record = makeRecord(row);
    }
    if (_KTLCITEMTYPE* found = cellOf(*record, column))
        return found;
    if (!create)
        return nullptr;
    // The new cell starts as a copy of the column's style, so it looks the same until changed.
    // From then on it hides the column style for this cell.
    _KTLCITEMTYPE* cell = record->cells.Add();
    const std::size_t c = std::size_t(column);
    *cell = c < columnStyles_.size() && columnStyles_[c] ? *columnStyles_[c] : freshCell(column);
    return cell;
}

_KTLCITEMTYPE KtListCtrl::freshCell(int column) const
{
    _KTLCITEMTYPE cell;
    // Sets every byte to 0xFF, so any field not assigned below has all its bits set; a signed
    // integer among them reads as -1.
    std::memset(static_cast<void*>(&cell), 0xFF, sizeof cell);
    cell.column = column;
    cell.flags = 0;
    // CLR_NONE in backTop means no fill of its own: DrawItem then paints the window colour. In
    // textColor it likewise leaves the standard text colour.
    cell.backTop = cell.backBottom = platform::CLR_NONE;
    cell.lowBandFrom = cell.highBandFrom = colour(SysColor::Window);
    cell.lowBandTo = cell.highBandTo = colour(SysColor::Highlight);
    cell.textColor = platform::CLR_NONE;
    cell.backMode = cell.highBandMode = cell.lowBandMode = 255;
    cell.pressState = kPressNone;
    cell.bandHeight = 6;
    return cell;
}

// Makes the style on first use. The column must not be negative, which applyToColumn checks. The
// reference is good until columnStyles_ grows or is cleared.
_KTLCITEMTYPE& KtListCtrl::columnStyle(int column)
{
    if (columnStyles_.size() <= std::size_t(column))
        columnStyles_.resize(std::size_t(column) + 1);
    std::optional<_KTLCITEMTYPE>& style = columnStyles_[std::size_t(column)];
    if (!style)
        style = freshCell(column);
    return *style;
}

// Changes the column's style and the cells in it that have their own, since those hide the
// column's. Rows without such a cell get none here; CellStyle finds the column style for them, so
// a long unstyled list costs no extra records.
template <typename Apply> void KtListCtrl::applyToColumn(int column, Apply apply)
{
    if (column < 0 || column >= GetColumnCount())
        return;
    apply(columnStyle(column));
    for (int row = 0; row < GetItemCount(); ++row)
        if (_KTLCITEMTYPE* cell = GetCellInfo(row, column, false))
            apply(*cell);
    invalidateCells(-1, column);
}

void KtListCtrl::SetColumnStyle(int column, int flags)
{
    applyToColumn(column, [flags](_KTLCITEMTYPE& cell) { cell.flags = flags; });
}

void KtListCtrl::SetColumnColors(int column, COLORREF from, COLORREF to, int direction)
{
    applyToColumn(column, [=](_KTLCITEMTYPE& cell) {
        cell.backTop = from;
        cell.backBottom = to;
        cell.backMode = uint8_t(direction);
    });
}

// The lookup used for drawing: the cell's own style, else the column's, else null. It creates
// nothing, and the result may be shared by a whole column.
const _KTLCITEMTYPE* KtListCtrl::CellStyle(int row, int column) const
{
    if (row < 0 || column < 0 || row >= GetItemCount() || column >= GetColumnCount())
        return nullptr;
    if (const _KTLCITEMDATA* record = recordOf(row))
        if (const _KTLCITEMTYPE* found = cellOf(*record, column))
            return found;
    const std::size_t c = std::size_t(column);
    return c < columnStyles_.size() && columnStyles_[c] ? &*columnStyles_[c] : nullptr;
}

// A row that already has a record gets the cell made even without create; a row without one gives
// null. Callers can thus change cells of styled rows without adding records to plain ones.
_KTLCITEMTYPE* KtListCtrl::GetCell(int row, int column, bool create)
{
    return GetCellInfo(row, column, create || recordOf(row) != nullptr);
}

// Applies a change to one cell, a row, a column or everything, with -1 standing for all rows or
// all columns. Cells are created where missing, so even a whole-column change here gives each row
// a record, unlike applyToColumn.
template <typename Apply> bool KtListCtrl::applyToCells(int row, int column, Apply apply)
{
    const int firstRow = row == -1 ? 0 : row;
    const int endRow = row == -1 ? GetItemCount() : row + 1;
    const int firstColumn = column == -1 ? 0 : column;
    const int endColumn = column == -1 ? GetColumnCount() : column + 1;
    bool styled = false;
    for (int r = firstRow; r < endRow; ++r) {
        // Styling a whole row makes a cell for each column: the cells it still lacks come in one
        // allocation instead of one each (a 10,000-row list coloured by row makes 190,000 cells).
        if (column == -1 && r >= 0 && r < GetItemCount()) {
            _KTLCITEMDATA* record = recordOf(r) ? recordOf(r) : makeRecord(r);
            // A row with a cell for every column (one at most each): each is styled where it lies.
            if (record->cells.GetCount() == GetColumnCount()) {
                for (int i = 0; i < record->cells.GetCount(); ++i)
                    apply(*record->cells.GetAt(i));
                styled = styled || record->cells.GetCount() > 0;
                continue;
            }
            record->cells.Reserve(GetColumnCount() - record->cells.GetCount());
        }
        for (int c = firstColumn; c < endColumn; ++c)
            if (_KTLCITEMTYPE* cell = GetCellInfo(r, c, true)) {
                apply(*cell);
                styled = true;
            }
    }
    // The repaint is requested first, whatever styled says. The result is true when a cell was
    // styled and part of the area is in view; cells scrolled out of sight are styled, yet the call
    // returns false.
    return invalidateCells(row, column) && styled;
}

// Here too -1 stands for all. The area is cut to the viewport, and false means nothing of it is
// visible, so no repaint was requested.
bool KtListCtrl::invalidateCells(int row, int column)
{
    QRect area;
    if (row == -1 && column == -1)
        area = viewport()->rect();
    else if (row == -1)
        area = QRect(header_->GetItemRect(column).left(), 0, header_->GetItemRect(column).width(), viewport()->height());
    else if (column == -1)
        area = GetItemRect(row);
    else
        area = GetSubItemRect(row, column);
    area &= viewport()->rect();
    if (area.isEmpty())
        return false;
    viewport()->update(area);
    return true;
}

// Takes the column first, the reverse of invalidateCells. Negative values are ignored here instead
// of meaning all.
void KtListCtrl::InvalidateCell(int column, int row)
{
    if (row >= 0 && column >= 0)
        invalidateCells(row, column);
}

// Repaints from the row to the bottom of the view, including the blank part, because inserting or
// deleting shifts all that follows. A row above the view repaints from y 0; one below it repaints
// nothing.
void KtListCtrl::invalidateFrom(int row)
{
    const int top = std::max((row - GetTopIndex()) * rowHeight(), 0);
    if (top < viewport()->height())
        viewport()->update(QRect(0, top, viewport()->width(), viewport()->height() - top));
}

// Replaces the flags as a whole. The tick of a check box is one of them, so flags without Checked
// clear it.
void KtListCtrl::SetCellStyle(int row, int column, int flags)
{
    applyToCells(row, column, [flags](_KTLCITEMTYPE& cell) { cell.flags = flags; });
}

// Equal colours give a plain fill, on which DrawItem can use the faster text path. Passing
// CLR_NONE as the first colour returns the cell to the window colour. The direction is cut to
// eight bits.
bool KtListCtrl::SetCellColors(int row, int column, COLORREF from, COLORREF to, int direction)
{
    return applyToCells(row, column, [=](_KTLCITEMTYPE& cell) {
        cell.backTop = from;
        cell.backBottom = to;
        cell.backMode = uint8_t(direction);
    });
}

// Sets the colours of the low band, not the cell's background. They show only while the cell has
// the LowBand flag.
bool KtListCtrl::SetCellFillColors(int row, int column, COLORREF from, COLORREF to, int direction)
{
    return applyToCells(row, column, [=](_KTLCITEMTYPE& cell) {
        cell.lowBandFrom = from;
        cell.lowBandTo = to;
        cell.lowBandMode = uint8_t(direction);
    });
}

bool KtListCtrl::SetCellTextColor(int row, int column, COLORREF color)
{
    return applyToCells(row, column, [color](_KTLCITEMTYPE& cell) { cell.textColor = color; });
}

// May give the row a record without cells. From then on GetCell treats the row as styled and
// creates cells in it on request.
void KtListCtrl::SetRowData(int row, void* data)
{
    if (row < 0 || row >= GetItemCount())
        return;
    _KTLCITEMDATA* record = recordOf(row);
    if (!record)
        record = makeRecord(row);
    record->userData = data;
}

void* KtListCtrl::GetRowData(int row) const
{
    const _KTLCITEMDATA* record = recordOf(row);
    return record ? record->userData : nullptr;
}

// Cells follow the alignment of their header item. Left is 0 in hdf and can't be tested as a bit,
// so it is the default; Right wins if both bits are set, and the sort bits are ignored.
unsigned KtListCtrl::columnFormat(int column) const
{
    const unsigned format = header_->GetItemFormat(column);
    unsigned align = dt::Left;
    if (format & hdf::Right)
        align = dt::Right;
    else if (format & hdf::Center)
        align = dt::Center;
    return align | dt::SingleLine | dt::VCenter;
}

// texts_ gets the first try, and a false result means the text still has to be drawn the ordinary
// way.
void KtListCtrl::drawCellText(Dc& dc, const QString& text, const QRect& r, unsigned format)
{
    if (!texts_.draw(dc, text, r, format))
        dc.drawText(text, r, format);
}

// For text on a cell filled with one known colour. A gradient or a band behind the text rules this
// overload out, so DrawItem checks for both.
void KtListCtrl::drawCellText(Dc& dc, const QString& text, const QRect& r, unsigned format, COLORREF background,
                              const QRect& cell)
{
    if (!texts_.drawOnFill(dc, text, r, format, background, cell))
        dc.drawText(text, r, format);
}

// Draws a row in one of two ways: cell by cell with its styles, or as one selection bar with texts
// on top. With kNeverSelected a selected row takes the first way and returns before the second.
void KtListCtrl::DrawItem(const ListDrawItem& item)
{
    Dc& dc = *item.dc;
    const int row = item.itemID;
    const bool selected = item.itemState & ListDrawItem::StateSelected;
    // Cells outside the area being painted are skipped: a tick repaints one cell, not its row.
    QPainter& painter = dc.painter();
    const QRect clip = painter.hasClipping() ? painter.clipBoundingRect().toAlignedRect() : item.rcItem;
    const auto cellRect = [&](int c, QRect& r) {
        r = GetSubItemRect(row, c);
        return r.intersects(clip);
    };
    QRect r;
    dc.setBkMode(platform::BkMode::Transparent);
    if ((!selected || (options & kNeverSelected)) && (item.itemAction & ListDrawItem::DrawEntire)) {
        const COLORREF windowText = colour(SysColor::WindowText);
        const COLORREF window = colour(SysColor::Window);
        for (int c = 0; c < GetColumnCount(); ++c) {
            if (!cellRect(c, r))
                continue;
            // Reset for each cell, as the one before may have set a text colour of its own.
            dc.setTextColor(windowText);
            const _KTLCITEMTYPE* cell = CellStyle(row, c);
            const bool ownFill = cell && cell->backTop != platform::CLR_NONE;
            if (ownFill)
                FillGradient(r, dc, cell->backTop, cell->backBottom, cell->backMode);
            else
                dc.fillSolidRect(r, window);
            // The colour the whole cell now has, when it has one.
            const std::optional<COLORREF> fill = !ownFill ? std::optional(window)
                                               : cell->backTop == cell->backBottom ? std::optional(cell->backTop)
                                                                                   : std::nullopt;
            if (cell && cell->textColor != platform::CLR_NONE)
                dc.setTextColor(cell->textColor);
            // Without a style the flags are 0, which is what keeps the branches below from reading
            // through a null cell.
            const int flags = cell ? cell->flags : 0;
            // The band lies inside the cell at its lower edge. QRect's bottom is the last row of
            // pixels, hence the + 1: a cell from y 40 to 59 with a band of 6 has it from 54 to 59.
            if (flags & cellflag::LowBand)
                FillGradient(QRect(r.left(), r.bottom() + 1 - cell->bandHeight, r.width(), cell->bandHeight), dc,
                             cell->lowBandFrom, cell->lowBandTo, cell->lowBandMode);
            if (flags & cellflag::HighBand)
                FillGradient(QRect(r.left(), r.top(), r.width(), cell->bandHeight), dc, cell->highBandFrom,
                             cell->highBandTo, cell->highBandMode);
            const QString text = GetItemText(row, c);
            // Buttons and check boxes centre their text, whatever the column's alignment.
            if (flags & (cellflag::Button | cellflag::CheckBox))
                DrawHeaderCell(dc, r, text, flags, cell->pressState, dt::Center | dt::SingleLine | dt::VCenter, this);
            else if (fill && !(flags & (cellflag::LowBand | cellflag::HighBand)))
                drawCellText(dc, text, r.adjusted(2, 0, -2, 0), columnFormat(c), *fill, r);
            else
                drawCellText(dc, text, r.adjusted(2, 0, -2, 0), columnFormat(c));
        }
        if (options & kNeverSelected)
            return;
    }
    if (selected && (item.itemAction & (ListDrawItem::DrawEntire | ListDrawItem::Select))) {
        const COLORREF highlight = colour(SysColor::Highlight);
        // The bar is filled once over the whole row and not per cell, so a fade runs unbroken
        // across the columns. Fills, bands and text colours of single cells aren't drawn on it;
        // buttons and check boxes are.
        dc.fillGradient(item.rcItem, highlight,
                        (options & kSelectionFadesToWindow) ? colour(SysColor::Window) : highlight, true);
        dc.setTextColor(colour(SysColor::HighlightText));
        for (int c = 0; c < GetColumnCount(); ++c) {
            if (!cellRect(c, r))
                continue;
            const _KTLCITEMTYPE* cell = CellStyle(row, c);
            const int flags = cell ? cell->flags : 0;
            if (flags & (cellflag::Button | cellflag::CheckBox))
                DrawHeaderCell(dc, r, GetItemText(row, c), flags, cell->pressState,
                               dt::Center | dt::SingleLine | dt::VCenter, this);
            else
                drawCellText(dc, GetItemText(row, c), r.adjusted(2, 0, -2, 0), columnFormat(c));
        }
    }
}

void KtListCtrl::paintEvent(QPaintEvent* event)
{
    QWidget* view = viewport();
    Dc dc(view);
    dc.setFont(font());
    const int count = GetItemCount();
    const int h = rowHeight();
    // The union of the top row's and the last row's rectangles spans everything between them, so
    // the rest of the dirty area can be filled with the window colour without painting any cell
    // twice.
    const int top = GetTopIndex();
    // Only what lies outside the cells is erased.
    const QRect cells = count > 0 ? GetItemRect(top) | GetItemRect(count - 1) : QRect();
    const COLORREF window = colour(SysColor::Window);
    // Each rectangle of the region on its own, as the bounding box of two far-apart cells would
    // hold every row between them.
    for (const QRect& dirty : event->region()) {
        dc.setClipRect(dirty);
        for (const QRect& outside : QRegion(dirty).subtracted(cells))
            dc.fillSolidRect(outside, window);
        // Turns the dirty pixels into rows: with top row 5 and rows of 20, y 45 to 59 gives first
        // = last = 7. The end is limited to the last row, so the blank area below draws none.
        const int first = top + std::max(dirty.top(), 0) / h;
        const int last = std::min(count - 1, top + dirty.bottom() / h);
        for (int row = first; row <= last; ++row) {
            const unsigned state = IsItemSelected(row) ? ListDrawItem::StateSelected : 0;
            DrawItem(ListDrawItem{&dc, row, GetItemRect(row), ListDrawItem::DrawEntire, state});
        }
    }
}

void KtListCtrl::updateGeometries()
{
    // Showing or hiding a scroll bar resizes the viewport, which lands here again. The ranges
    // are therefore worked out for the viewport as it will be once the bars are settled, not as
    // it is: the nested pass then changes nothing, and a list whose rows just fit cannot show
    // and hide its bars without end. The depth bound is a last safety net.
    if (layoutDepth_ >= 4)
        return;
    const QScopedValueRollback<int> depth(layoutDepth_, layoutDepth_ + 1);
    const int headerHeight = header_->isHidden() ? 0 : header_->preferredHeight();   // an owner may hide it
    // The header sits in the margin this opens above the viewport. The viewport's geometry is read
    // afterwards, as it has moved by then.
    setViewportMargins(0, headerHeight, 0, 0);
    const QRect view = viewport()->geometry();
    header_->setGeometry(view.left(), view.top() - headerHeight, view.width(), headerHeight);

    const int h = rowHeight();
    const QRect area = contentsRect().adjusted(0, headerHeight, 0, 0);
    const auto space = [](Qt::ScrollBarPolicy policy, bool needed, int extent) {
        return policy == Qt::ScrollBarAlwaysOn || (policy == Qt::ScrollBarAsNeeded && needed) ? extent : 0;
    };
    const int vExtent = verticalScrollBar()->sizeHint().width();
    const int hExtent = horizontalScrollBar()->sizeHint().height();
    const auto rowsFit = [&](int height) { return GetItemCount() <= std::max(height / h, 1); };
    // Each bar takes room from the other, so both are worked out twice. Take 200 by 100 pixels,
    // rows of 20, five rows, 210 pixels of columns and bars 16 thick, shown as needed. The rows
    // fit at first, but the columns don't; the horizontal bar leaves 84 pixels, room for 4 rows,
    // so the vertical bar is needed too. The view becomes 184 by 84, with ranges 0 to 1 and 0 to
    // 26.
    bool needV = !rowsFit(area.height());
    bool needH = header_->totalWidth() > area.width() - space(verticalScrollBarPolicy(), needV, vExtent);
    needV = !rowsFit(area.height() - space(horizontalScrollBarPolicy(), needH, hExtent));
    needH = header_->totalWidth() > area.width() - space(verticalScrollBarPolicy(), needV, vExtent);
    const int viewWidth = std::max(area.width() - space(verticalScrollBarPolicy(), needV, vExtent), 0);
    const int viewHeight = std::max(area.height() - space(horizontalScrollBarPolicy(), needH, hExtent), 0);

    const int full = std::max(viewHeight / h, 1);
    QScrollBar* v = verticalScrollBar();
    v->setRange(0, std::max(GetItemCount() - full, 0));
    v->setPageStep(full);
    v->setSingleStep(1);
    QScrollBar* hbar = horizontalScrollBar();
    hbar->setRange(0, std::max(header_->totalWidth() - viewWidth, 0));
    hbar->setPageStep(viewWidth);
    hbar->setSingleStep(20);
    // Changing the range may have pulled the bar's value back, so the header takes the value as it
    // now stands.
    header_->setScrollOffset(hbar->value());
}

void KtListCtrl::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateGeometries();
}

// The header gets the absolute offset, the viewport the step. Going from top row 3 to 5 arrives as
// dy = -2, which moves rows of 20 pixels up by 40.
void KtListCtrl::scrollContentsBy(int dx, int dy)
{
    header_->setScrollOffset(horizontalScrollBar()->value());
    // The vertical bar counts rows, the horizontal one pixels. Qt moves what is on screen and
    // repaints only the uncovered strip (or everything when the step exceeds the view).
    viewport()->scroll(dx, dy * rowHeight());
}

// A row of -1 clears the selection. The target row is left out of the clearing loop, so selecting
// it again doesn't turn it off and on.
void KtListCtrl::selectOnly(int row)
{
    for (int i = 0; i < GetItemCount(); ++i)
        if (rows_[std::size_t(i)].selected && i != row)
            SetItemSelected(i, false);
    if (row >= 0) {
        SetItemSelected(row, true);
        EnsureVisible(row);
    }
}

// Starts a press and selects the row. Other buttons and clicks outside the cells leave press and
// selection as they were.
void KtListCtrl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    int row = -1, column = -1;
    SubItemHitTest(event->position().toPoint(), row, column);
    if (row < 0 || column < 0)
        return;
    pressedRow_ = row;
    pressedColumn_ = column;
    const _KTLCITEMTYPE* style = CellStyle(row, column);
    if (style && IsPressable(*style)) {
        // A cell styled by its column gets a style of its own: only it shows pressed.
        _KTLCITEMTYPE* cell = GetCellInfo(row, column, true);
        // Points into the row's record without owning it; handleRelease ends the press and drops
        // it.
        pressedCell_ = cell;
        cell->pressState = kPressDown;
        viewport()->update(GetSubItemRect(row, column));
    }
    selectOnly(row);
}

bool KtListCtrl::IsPressable(const _KTLCITEMTYPE& cell) const
{
    return cell.flags & (cellflag::Button | cellflag::CheckBox);
}

// Serves both moves and releases. Once no button, Shift or Ctrl is down, the press ends, and it
// counts as a click if the pointer is over the pressed cell. While one of them is still held,
// leaving the cell cancels the press and staying on it changes nothing.
void KtListCtrl::handleRelease(QPoint at, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    if (!pressedCell_)
        return;
    int row = -1, column = -1;
    SubItemHitTest(at, row, column);
    const bool over = row == pressedRow_ && column == pressedColumn_;
    const bool keysUp = buttons == Qt::NoButton && !(modifiers & (Qt::ShiftModifier | Qt::ControlModifier));
    const QRect cellRect = GetSubItemRect(pressedRow_, pressedColumn_);
    if (pressedCell_->pressState == kPressDown && keysUp) {
        pressedCell_->pressState = kPressUp;
        viewport()->update(cellRect);
        if (over) {
            if (pressedCell_->flags & cellflag::CheckBox)
                pressedCell_->flags ^= cellflag::Checked;
            // Cleared before the signal, because a receiver may delete the row and its record. The
            // tick has already been flipped, so the receiver reads the new state.
            pressedCell_ = nullptr;
            emit cellCommand(pressedRow_, pressedColumn_);
        }
        pressedCell_ = nullptr;
    } else if (!over) {
        pressedCell_->pressState = kPressUp;
        viewport()->update(cellRect);
        pressedCell_ = nullptr;
    }
}

void KtListCtrl::mouseMoveEvent(QMouseEvent* event)
{
    handleRelease(event->position().toPoint(), event->buttons(), event->modifiers());
}

void KtListCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    handleRelease(event->position().toPoint(), event->buttons(), event->modifiers());
}

void KtListCtrl::keyPressEvent(QKeyEvent* event)
{
    const int count = GetItemCount();
    if (count == 0) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // With nothing selected, movement starts from row 0, so Down goes to row 1.
    const int current = std::max(GetSelectedRow(), 0);
    // One row less than fits, so a row of the old page stays in view: 105 pixels with rows of 20
    // give steps of 4. A very low view still moves by 1.
    const int page = std::max(viewport()->height() / rowHeight() - 1, 1);
    int next = -1;
    switch (event->key()) {
    case Qt::Key_Up: next = std::max(current - 1, 0); break;
    case Qt::Key_Down: next = std::min(current + 1, count - 1); break;
    case Qt::Key_PageUp: next = std::max(current - page, 0); break;
    case Qt::Key_PageDown: next = std::min(current + page, count - 1); break;
    case Qt::Key_Home: next = 0; break;
    case Qt::Key_End: next = count - 1; break;
    default: QAbstractScrollArea::keyPressEvent(event); return;
    }
    selectOnly(next);
}

// The signal goes out even when sorting is off, and before any sorting. A first click on a column
// sorts it ascending; another click on the same column reverses the order.
void KtListCtrl::onHeaderClicked(int column)
{
    emit columnClicked(column);
    if (!sortable_)
        return;
    const bool ascending = column == sortColumn_ ? !sortAscending_ : true;
    SortItems(column, ascending);
}

namespace {

// A text read as a number: digits with an optional sign, point, thousands separators and
// trailing per cent sign.
bool asNumber(const QString& text, double& value)
{
    // "-1,234.50" reads as -1234.5. A per cent sign is dropped without scaling, so "12%" gives 12.
    // An empty text is not a number.
    QString cleaned = text.trimmed();
    cleaned.remove(QLatin1Char(','));
    if (cleaned.endsWith(QLatin1Char('%')))
        cleaned.chop(1);
    bool ok = false;
    value = cleaned.toDouble(&ok);
    return ok && !cleaned.isEmpty();
}

} // namespace

void KtListCtrl::SortItems(int column, bool ascending)
{
    if (column < 0 || column >= GetColumnCount())
        return;
    // Returns a reference to avoid copying texts during the sort; the static empty string gives
    // rows too short for the column something to refer to.
    const auto key = [column](const Row& row) -> const QString& {
        static const QString empty;
        return column < int(row.texts.size()) ? row.texts[std::size_t(column)] : empty;
    };
    // Numbers compare by value, so "9" comes before "10", which a text comparison would reverse.
    // Rows are moved whole, with styles, data and selection. Equal rows keep their order in both
    // directions, as descending tests for order > 0 and doesn't reverse the result.
    std::stable_sort(rows_.begin(), rows_.end(), [&](const Row& a, const Row& b) {
        const QString& ta = key(a);
        const QString& tb = key(b);
        double na = 0, nb = 0;
        int order;
        if (asNumber(ta, na) && asNumber(tb, nb))
            order = na < nb ? -1 : (na > nb ? 1 : 0);
        else
            order = ta.compare(tb);
        return ascending ? order < 0 : order > 0;
    });
    pressedCell_ = nullptr;
    pressedRow_ = pressedColumn_ = -1;
    // The selection flags moved with their rows, so the old index may now name another row.
    selectedRow_ = GetSelectedRow();
    sortColumn_ = column;
    sortAscending_ = ascending;
    header_->SetSortMark(column, ascending);
    viewport()->update();
}

} // namespace basic
