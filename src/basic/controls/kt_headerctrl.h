#pragma once
// KtHeaderCtrl: the column header of KtListCtrl. Items can be reshaped into rows of a
// two-level header and grouped under captions that span several columns (records of
// WnHItem); clicking an item reports it, dragging an item's right edge resizes it, and an
// item can carry a sort mark.

#include "basic/ktbaselist.h"
#include "platform/dc.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <vector>

namespace basic {

using platform::COLORREF;

// The drawing record of one header item or group caption.
struct _WNHITEM {
    char16_t text[50];     // caption of a group
    COLORREF textColor;    // -1: default
    COLORREF topColor;     // -1 here or in bottomColor: the standard header look
    COLORREF bottomColor;
    int32_t rows;          // the header height is divided into this many rows
    int32_t rowOffset;     // rows the cell moves up from the bottom row
    int32_t spanColumns;   // further columns a group caption covers
    int32_t spanRows;      // further rows the cell extends downward
    int32_t column;        // the header item the record belongs to; sort and search key
    int32_t firstColumn;   // first column of a group caption; `column` for a reshaped item
};
static_assert(sizeof(_WNHITEM) == 136, "50 UTF-16 units and nine 32-bit values");

// Records ordered by `column`.
class WnHItem : public KtBaseList<_WNHITEM> {
protected:
    int CompareItems(const void* a, const void* b) const override;
    int CompareKey(const void* key, const void* element) const override;
};

// Header item formats.
namespace hdf {
constexpr unsigned Left = 0x0;
constexpr unsigned Right = 0x1;
constexpr unsigned Center = 0x2;
constexpr unsigned SortDown = 0x0200;
constexpr unsigned SortUp = 0x0400;
} // namespace hdf

class KtHeaderCtrl : public QWidget, public WnHItem {
    Q_OBJECT
public:
    explicit KtHeaderCtrl(QWidget* parent = nullptr);

    int InsertItem(int index, const QString& text, int width, unsigned format = hdf::Left);
    int GetItemCount() const { return int(items_.size()); }
    void DeleteAllItems();
    QString GetItemText(int index) const;
    unsigned GetItemFormat(int index) const;
    void SetItemFormat(int index, unsigned format);
    int GetItemWidth(int index) const;
    void SetItemWidth(int index, int width);
    // The item's rectangle in the header, after horizontal scrolling.
    QRect GetItemRect(int index) const;
    // The item under a point, or -1.
    int HitTest(QPoint p) const;
    // Shows the sort mark on one item (up for ascending) and removes it from the others.
    void SetSortMark(int index, bool ascending);

    // The caption of a group record (its text up to the first NUL, at most 50 units).
    static QString captionOf(const _WNHITEM& record);
    // The room a record's text keeps free from its cell's left and right edges.
    static constexpr int kRecordTextInset = 5;
    // Copies the record into the list, kept in column order. False when its firstColumn is
    // not an item of the header.
    bool SetItem(const _WNHITEM& item);
    // The record of an item, or null.
    const _WNHITEM* FindRecord(int column) const;
    // Where a record's cell is drawn: an item's own cell moved into its rows, or a group
    // caption over its columns (null when its first column is gone).
    QRect RecordRect(const _WNHITEM& record) const;

    // Records are used only when set; -1 is the standard height.
    bool customDraw = false;
    int headerHeight = -1;
    // The height the header asks for.
    int preferredHeight() const;

    void setScrollOffset(int x);
    int totalWidth() const;

signals:
    void itemClicked(int index);
    void itemResized(int index, int width);

protected:
    virtual void OnPaint(platform::Dc& dc);
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Item {
        QString text;
        int width;
        unsigned format;
    };
    QRect reshape(QRect cell, const _WNHITEM& record) const;
    void drawRecordCell(platform::Dc& dc, const QRect& cell, const QString& text, const _WNHITEM& record,
                        unsigned format);
    int dividerAt(QPoint p) const;

    std::vector<Item> items_;
    int offset_ = 0;
    int resizing_ = -1;
    int pressed_ = -1;
};

} // namespace basic
