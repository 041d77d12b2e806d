/*
 * Draws a row of column headings and handles resizing and clicking them with the mouse. Columns
 * are a list of text, width and format; their positions are not stored but summed from the widths
 * and the scroll offset, and painting, hit tests and dragging all rely on that sum. With custom
 * drawing on, records sorted by column replace the look of a single heading or lay a caption
 * across several. A press picks either a divider or a heading, moves resize the picked divider's
 * column, and the release ends both and may report a click.
 */
#include "basic/controls/kt_headerctrl.h"

#include "basic/controls/draw_helpers.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>

namespace basic {

using platform::Dc;
using platform::SysColor;
using platform::sysColor;
namespace dt = platform::dt;

int WnHItem::CompareItems(const void* a, const void* b) const
{
    return static_cast<const _WNHITEM*>(a)->column - static_cast<const _WNHITEM*>(b)->column;
}

int WnHItem::CompareKey(const void* key, const void* element) const
{
    // The key is the plain column number whose address FindRecord passes. The order must be the
    // same as in CompareItems, or a lookup in the sorted records would go astray.
    return *static_cast<const int*>(key) - static_cast<const _WNHITEM*>(element)->column;
}

KtHeaderCtrl::KtHeaderCtrl(QWidget* parent) : QWidget(parent)
{
    // Qt does not clear the background for an opaque widget, so OnPaint has to cover the whole
    // area, which its first fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves must arrive with no button down as well, so that the cursor can change over a divider.
    setMouseTracking(true);
}

int KtHeaderCtrl::InsertItem(int index, const QString& text, int width, unsigned format)
{
    // An index out of range is pulled in: with three columns, -1 inserts at the front and 99
    // appends at 3. Callers should use the returned index.
    index = std::clamp(index, 0, GetItemCount());
    items_.insert(items_.begin() + index, Item{text, std::max(width, 0), format});
    update();
    return index;
}

void KtHeaderCtrl::DeleteAllItems()
{
    items_.clear();
    // Both hold column indexes, which would point at removed columns if the list were emptied
    // during a press or a drag. Records added by SetItem are kept.
    resizing_ = pressed_ = -1;
    update();
}

QString KtHeaderCtrl::GetItemText(int index) const
{
    return index < 0 || index >= GetItemCount() ? QString() : items_[std::size_t(index)].text;
}

unsigned KtHeaderCtrl::GetItemFormat(int index) const
{
    return index < 0 || index >= GetItemCount() ? 0 : items_[std::size_t(index)].format;
}

void KtHeaderCtrl::SetItemFormat(int index, unsigned format)
{
    if (index >= 0 && index < GetItemCount()) {
        items_[std::size_t(index)].format = format;
        update();
    }
}

int KtHeaderCtrl::GetItemWidth(int index) const
{
    return index < 0 || index >= GetItemCount() ? 0 : items_[std::size_t(index)].width;
}

void KtHeaderCtrl::SetItemWidth(int index, int width)
{
    if (index < 0 || index >= GetItemCount())
        return;
    items_[std::size_t(index)].width = std::max(width, 0);
    update();
    // Reports the width after the clamp to 0. A drag comes through here too, so listeners hear of
    // each mouse move, not just of the final width.
    emit itemResized(index, items_[std::size_t(index)].width);
}

QRect KtHeaderCtrl::GetItemRect(int index) const
{
    if (index < 0 || index >= GetItemCount())
        return {};
    // With widths 100 and 50 and an offset of 20, column 1 starts at 80 and its last pixel is 129.
    int x = -offset_;
    for (int i = 0; i < index; ++i)
        x += items_[std::size_t(i)].width;
    return QRect(x, 0, items_[std::size_t(index)].width, height());
}

int KtHeaderCtrl::HitTest(QPoint p) const
{
    for (int i = 0; i < GetItemCount(); ++i)
        if (GetItemRect(i).contains(p))
            return i;
    return -1;
}

void KtHeaderCtrl::SetSortMark(int index, bool ascending)
{
    for (int i = 0; i < GetItemCount(); ++i) {
        unsigned& format = items_[std::size_t(i)].format;
        // Both sort bits are cleared on each column before one is set, so at most one column has a
        // mark, and an index of -1 removes it. Alignment bits are untouched.
        format &= ~(hdf::SortUp | hdf::SortDown);
        if (i == index)
            format |= ascending ? hdf::SortUp : hdf::SortDown;
    }
    update();
}

bool KtHeaderCtrl::SetItem(const _WNHITEM& item)
{
    // The columns have to be inserted before their records: a first column that does not exist yet
    // is refused and nothing is stored.
    if (item.firstColumn < 0 || item.firstColumn >= GetItemCount())
        return false;
    *Add() = item;
    // FindRecord searches by column, so the order is restored after each addition.
    Sort();
    update();
    return true;
}

const _WNHITEM* KtHeaderCtrl::FindRecord(int column) const
{
    const int at = Find(&column);
    return at < 0 ? nullptr : GetAt(at);
}

QString KtHeaderCtrl::captionOf(const _WNHITEM& record)
{
    int length = 0;
    // Stops at 50 characters, so a text that fills them all needs no terminating zero.
    while (length < 50 && record.text[length] != 0)
        ++length;
    return QString::fromUtf16(record.text, length);
}

int KtHeaderCtrl::preferredHeight() const
{
    // -1 stands for automatic: a font 16 pixels high gives 24.
    return headerHeight != -1 ? headerHeight : QFontMetrics(font()).height() + 8;
}

void KtHeaderCtrl::setScrollOffset(int x)
{
    if (x == offset_)
        return;  // a vertical scroll of the list leaves the header as it is
    offset_ = x;
    update();
}

int KtHeaderCtrl::totalWidth() const
{
    int width = 0;
    for (const Item& item : items_)
        width += item.width;
    return width;
}

// Moves a cell into its row of the header: one row of height / rows at the bottom, moved up by
// rowOffset rows and extended down by spanRows rows.
QRect KtHeaderCtrl::reshape(QRect cell, const _WNHITEM& record) const
{
    // With a cell 60 high, rows 3, rowOffset 1 and spanRows 1, a row is 20 high. The cell first
    // shrinks to 40..59, moves up to 20..39, then grows down to 20..59. A rows value of 0 keeps
    // the full height and avoids dividing by zero.
    const int rowHeight = record.rows != 0 ? cell.height() / record.rows : cell.height();
    if (record.rows != 0)
        cell.setTop(cell.top() + cell.height() - rowHeight);
    if (record.rowOffset != 0)
        cell.translate(0, -record.rowOffset * rowHeight);
    // The height is by now that of one row, so this step must come after the shrinking above.
    if (record.spanRows != 0)
        cell.setHeight(cell.height() + record.spanRows * cell.height());
    return cell;
}

void KtHeaderCtrl::drawRecordCell(Dc& dc, const QRect& cell, const QString& text, const _WNHITEM& record,
                                  unsigned format)
{
    // Without both gradient colours the record changes just the position and the cell keeps the
    // standard look. The format matters in this branch alone; gradient cells centre their text.
    if (record.topColor == platform::CLR_NONE || record.bottomColor == platform::CLR_NONE) {
        DrawHeaderCell(dc, cell, text, cellflag::HeaderLook, 0, format, this);
        return;
    }
    dc.fillGradient(cell, record.topColor, record.bottomColor, true);
    const COLORREF oldColor = dc.textColor();
    if (record.textColor != platform::CLR_NONE)
        dc.setTextColor(record.textColor);
    dc.draw3dRect(cell, sysColor(SysColor::ButtonHighlight, palette()), sysColor(SysColor::ButtonShadow, palette()));
    const platform::BkMode oldMode = dc.setBkMode(platform::BkMode::Transparent);
    DrawCenteredText(dc, text, cell.adjusted(kRecordTextInset, 0, -kRecordTextInset, 0));
    dc.setBkMode(oldMode);
    // OnPaint sets the text colour once for the whole header, so a record's own colour must not
    // leak into the next cell.
    dc.setTextColor(oldColor);
}

void KtHeaderCtrl::OnPaint(Dc& dc)
{
    dc.fillSolidRect(rect(), sysColor(SysColor::Window, palette()));
    dc.setTextColor(sysColor(SysColor::ButtonText, palette()));
    for (int i = 0; i < GetItemCount(); ++i) {
        const QRect cell = GetItemRect(i);
        const Item& item = items_[std::size_t(i)];
        unsigned format = dt::SingleLine | dt::VCenter | dt::EndEllipsis;
        if (item.format & hdf::Right)
            format |= dt::Right;
        else if (item.format & hdf::Center)
            format |= dt::Center;
        const QString text = item.text.left(100);
        const _WNHITEM* record = customDraw ? FindRecord(i) : nullptr;
        // The sort mark follows the cell as drawn, which a record may have moved into another row.
        QRect markIn = cell;
        if (!record) {
            DrawHeaderCell(dc, cell, text, cellflag::HeaderLook, i == pressed_ ? kPressDown : 0, format, this);
        } else {
            markIn = reshape(cell, *record);
            drawRecordCell(dc, markIn, text, *record, format);
        }
        if (item.format & (hdf::SortUp | hdf::SortDown)) {
            // A small triangle at the item's right edge: point up for ascending.
            const int cx = markIn.right() - 8;
            const int cy = markIn.center().y();
            const bool up = item.format & hdf::SortUp;
            dc.setNullPen();
            dc.setBrush(sysColor(SysColor::ButtonText, palette()));
            dc.polygon(up ? QPolygon({QPoint(cx - 4, cy + 2), QPoint(cx + 4, cy + 2), QPoint(cx, cy - 2)})
                          : QPolygon({QPoint(cx - 4, cy - 2), QPoint(cx + 4, cy - 2), QPoint(cx, cy + 2)}));
            dc.setNullBrush();
        }
    }
    if (!customDraw)
        return;
    // Captions across columns come in a second pass, because they would be painted over by the
    // headings drawn later in the first. Records whose first column is their own were handled
    // there.
    for (unsigned k = 0; k < GetCount(); ++k) {
        const _WNHITEM& record = *GetAt(int(k));
        if (record.firstColumn == record.column)
            continue;
        const QRect caption = RecordRect(record);
        if (caption.isNull())
            continue;
        drawRecordCell(dc, caption, captionOf(record), record, dt::Center | dt::SingleLine | dt::VCenter);
    }
}

QRect KtHeaderCtrl::RecordRect(const _WNHITEM& record) const
{
    if (record.firstColumn == record.column)
        return reshape(GetItemRect(record.column), record);
    QRect caption = GetItemRect(record.firstColumn);
    if (caption.isNull())
        return {};
    if (record.spanColumns != 0) {
        // spanColumns counts the columns after the first. With columns 50 wide and no scrolling,
        // first column 1 and a span of 2 cover 50 to 199; if there are just three columns, the
        // span ends with column 2 at 149.
        const QRect last = GetItemRect(std::min(record.firstColumn + record.spanColumns, GetItemCount() - 1));
        caption.setRight(last.right());
    }
    return reshape(caption, record);
}

void KtHeaderCtrl::paintEvent(QPaintEvent* event)
{
    // Straight onto the widget: Qt double-buffers it already.
    Dc dc(this);
    dc.setFont(font());
    dc.setClipRect(event->rect());
    OnPaint(dc);
}

int KtHeaderCtrl::dividerAt(QPoint p) const
{
    for (int i = 0; i < GetItemCount(); ++i) {
        // right() is the last pixel inside the column, so the divider lies one further. An edge at
        // 100 is caught from 97 to 103; where edges are equally in reach, the leftmost column
        // wins.
        const int edge = GetItemRect(i).right() + 1;
        if (std::abs(p.x() - edge) <= 3)
            return i;
    }
    return -1;
}

void KtHeaderCtrl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    // Dividers are tested first, as their reach overlaps the headings. A press on one leaves
    // pressed_ at -1, so a drag does not end as a click.
    resizing_ = dividerAt(p);
    pressed_ = resizing_ < 0 ? HitTest(p) : -1;
    update();
}

void KtHeaderCtrl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (resizing_ >= 0) {
        // The width is measured from the column's left edge: with the edge at 80, a pointer at 130
        // gives 50. Left of the edge it turns negative and SetItemWidth makes it 0.
        SetItemWidth(resizing_, p.x() - GetItemRect(resizing_).left());
        return;
    }
    if (dividerAt(p) >= 0)
        setCursor(Qt::SplitHCursor);
    else
        unsetCursor();
}

void KtHeaderCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    // Copied and reset before the signal, so that a handler which changes the columns meets no
    // press still in progress.
    const int pressed = pressed_;
    pressed_ = -1;
    resizing_ = -1;
    update();
    // A click needs press and release on the same heading; letting go elsewhere cancels it.
    if (pressed >= 0 && HitTest(event->position().toPoint()) == pressed)
        emit itemClicked(pressed);
}

} // namespace basic
