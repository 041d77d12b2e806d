#pragma once
// KtListCtrl: an owner-drawn report list. Each cell can carry its own colours, a gradient
// background, coloured bands along its upper or lower edge and push-button or check-box
// behaviour; the styles live per row in a record the list keeps beside the row (not in the
// row's item data, which stays the caller's). The column header is a KtHeaderCtrl; clicking a
// column sorts the rows by it when sorting is on.
//
// Painting is cut to what changed: a changed cell invalidates only its own rectangle, each
// rectangle of the paint region is drawn on its own (two ticks far apart repaint two cells, not
// the rows between), and scrolling moves the pixels already on screen and draws only the
// uncovered strip. Rows are drawn straight onto the viewport, which Qt double-buffers; a drawing
// never changes the list's state. Colours come from the list's own palette.
//
// A click on a button or check-box cell is the signal cellCommand; one adapter turns it into
// the command message to notifyWindow.

#include "basic/controls/kt_headerctrl.h"
#include "basic/controls/text_cache.h"
#include "basic/listbase.h"
#include "platform/dc.h"
#include "platform/wnd.h"

#include <QAbstractScrollArea>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace basic {

using platform::COLORREF;

constexpr platform::UINT kWmCommand = 0x0111;

// The style of one cell; see cellflag for `flags`.
struct _KTLCITEMTYPE {
    int32_t column;
    int32_t flags;
    COLORREF backTop;      // -1: the plain window colour
    COLORREF backBottom;
    COLORREF lowBandFrom;
    COLORREF lowBandTo;
    COLORREF highBandFrom;
    COLORREF highBandTo;
    COLORREF textColor;    // -1: the list's default
    uint8_t backMode;      // 0 horizontal, other values vertical
    uint8_t highBandMode;
    uint8_t lowBandMode;
    int32_t pressState;    // a PressState: kPressDown while pressed, kPressUp once released
    int32_t bandHeight;
};

// The record of one row.
struct _KTLCITEMDATA {
    void* userData = nullptr;
    ListBase<_KTLCITEMTYPE> cells;  // at most one per column
};

// What the list hands to DrawItem for one row.
struct ListDrawItem {
    static constexpr unsigned DrawEntire = 1;
    static constexpr unsigned Select = 2;
    static constexpr unsigned StateSelected = 1;
    platform::Dc* dc;
    int itemID;
    QRect rcItem;
    unsigned itemAction;
    unsigned itemState;
};

class KtListCtrl : public QAbstractScrollArea {
    Q_OBJECT
public:
    // Bits of `options`.
    static constexpr int kNeverSelected = 1;
    static constexpr int kSelectionFadesToWindow = 2;

    explicit KtListCtrl(QWidget* parent = nullptr);
    ~KtListCtrl() override;

    // Columns and rows.
    int InsertColumn(int index, const QString& text, unsigned format = hdf::Left, int width = 80);
    int GetColumnCount() const { return header_->GetItemCount(); }
    // Removes every column with the rows' texts and cell styles; the rows and their data stay.
    void DeleteAllColumns();
    int InsertItem(int index, const QString& text);
    // Appends `count` rows with empty texts; returns the first new index.
    int AddRows(int count);
    bool SetItemText(int row, int column, const QString& text);
    QString GetItemText(int row, int column) const;
    int GetItemCount() const { return int(rows_.size()); }
    bool DeleteItem(int row);
    // Deletes every row whose flag is set (flags: one per row, in row order) in one pass; the
    // number of rows deleted.
    int DeleteItems(const std::vector<bool>& flags);
    void DeleteAllItems();
    // Makes the list `count` rows long for a refill: the rows it has keep their texts and
    // styles, so that writing them again allocates nothing (a text written as it stands costs
    // nothing at all); rows past `count` go, new rows come empty. Selection and press go.
    void SetItemCount(int count);
    bool SetItemData(int row, quintptr data);
    quintptr GetItemData(int row) const;
    bool SetItemSelected(int row, bool selected);
    bool IsItemSelected(int row) const;
    int GetSelectedRow() const;
    // Scrolls so that the row is in view.
    void EnsureVisible(int row);
    int GetTopIndex() const;
    // Rows that fit into the view, the last one possibly cut.
    int GetCountPerPage() const;

    // Geometry in viewport coordinates.
    QRect GetItemRect(int row) const;
    QRect GetSubItemRect(int row, int column) const;
    // Row and column under a viewport point; -1 where there is none.
    void SubItemHitTest(QPoint p, int& row, int& column) const;

    // Cell styles. A row of -1 means every row, a column of -1 every column.
    // The style of a cell, or null. GetCellInfo only looks (and with `create` makes the row's
    // record and the cell); GetCell also adds the missing cell of a row that has a record
    // whatever `create` says, as owners that fill a row's cells one by one expect.
    _KTLCITEMTYPE* GetCellInfo(int row, int column, bool create);
    _KTLCITEMTYPE* GetCell(int row, int column, bool create);
    void SetCellStyle(int row, int column, int flags);
    // The style of a whole column, for the rows it has now and the rows added later, kept once
    // for the column instead of once a row: a cell without a style of its own is painted with
    // it, and a cell styled later starts as a copy of it. The setters also restyle the cells of
    // the column that have a style of their own.
    void SetColumnStyle(int column, int flags);
    void SetColumnColors(int column, COLORREF from, COLORREF to, int direction);
    // The style a cell is painted with: its own, else its column's, else null.
    const _KTLCITEMTYPE* CellStyle(int row, int column) const;
    // The colour setters return false when no cell could be styled or nothing of it is in view.
    bool SetCellColors(int row, int column, COLORREF from, COLORREF to, int direction);
    bool SetCellFillColors(int row, int column, COLORREF from, COLORREF to, int direction);
    bool SetCellTextColor(int row, int column, COLORREF color);
    // Repaints one cell.
    void InvalidateCell(int column, int row);
    void SetRowData(int row, void* data);
    void* GetRowData(int row) const;
    // 0: the standard height.
    void SetRowHeight(int height);
    int rowHeight() const;

    // Sorting by a column when its header item is clicked.
    void SetSortable(bool sortable) { sortable_ = sortable; }
    // Sorts the rows by the texts of a column: numerically when both texts are numbers,
    // otherwise as texts. The sort is stable; rows keep their records and selection.
    void SortItems(int column, bool ascending);
    int sortColumn() const { return sortColumn_; }
    bool sortAscending() const { return sortAscending_; }

    KtHeaderCtrl& header() { return *header_; }
    platform::HWND handle() const { return wnd_.handle(); }

    platform::HWND notifyWindow = nullptr;  // told about clicks on button and check-box cells
    int controlId = 0;
    int options = 0;

    // Draws one row.
    virtual void DrawItem(const ListDrawItem& item);

signals:
    void columnClicked(int column);
    // A button or check-box cell was clicked (pressed and released over it); a check box has
    // toggled already.
    void cellCommand(int row, int column);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Whether a press on the cell holds it down as a button (button and check-box cells).
    virtual bool IsPressable(const _KTLCITEMTYPE& cell) const;
    COLORREF colour(platform::SysColor which) const { return platform::sysColor(which, palette()); }
    // The dt flags of a column's texts: its alignment, single-line, vertically centred.
    unsigned columnFormat(int column) const;
    // Repaints the cells (row or column -1: all of them); false when none of them is in view.
    bool invalidateCells(int row, int column);
    // Draws a cell's text, from the shaped texts kept between paints where it fits on one line.
    void drawCellText(platform::Dc& dc, const QString& text, const QRect& r, unsigned format);
    // The same over a cell just filled with one colour.
    void drawCellText(platform::Dc& dc, const QString& text, const QRect& r, unsigned format, COLORREF background,
                      const QRect& cell);

private:
    struct Row {
        std::vector<QString> texts;
        quintptr data = 0;                    // the caller's item data
        std::unique_ptr<_KTLCITEMDATA> style; // made by the first style or row data set
        bool selected = false;
    };
    _KTLCITEMDATA* recordOf(int row) const;
    _KTLCITEMDATA* makeRecord(int row);
    // The cell of a column in a row's record, or null.
    static _KTLCITEMTYPE* cellOf(const _KTLCITEMDATA& record, int column);
    template <typename Apply> bool applyToCells(int row, int column, Apply apply);
    // Repaints the rows from `row` down to the end of the view.
    void invalidateFrom(int row);
    void notifyOwner();
    void updateGeometries();
    void selectOnly(int row);
    void onHeaderClicked(int column);
    void handleRelease(QPoint at, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

    _KTLCITEMTYPE freshCell(int column) const;
    _KTLCITEMTYPE& columnStyle(int column);
    template <typename Apply> void applyToColumn(int column, Apply apply);

    std::vector<Row> rows_;
    std::vector<std::optional<_KTLCITEMTYPE>> columnStyles_;
    KtHeaderCtrl* header_;
    platform::Wnd wnd_;
    int rowHeight_ = 0;
    int pressedRow_ = -1;
    int pressedColumn_ = -1;
    _KTLCITEMTYPE* pressedCell_ = nullptr;
    int selectedRow_ = -1;
    bool sortable_ = false;
    int sortColumn_ = -1;
    bool sortAscending_ = true;
    int layoutDepth_ = 0;
    TextCache texts_;
};

} // namespace basic
