#pragma once
// RowListView: the owner-drawn list windows of the quote panels (the price ladder, the option
// list): rows of one height under a sunken client edge, scrolled a row at a time. A derived
// list draws one row at a time; a paint draws only the rows of its region, a scroll moves the
// rows already drawn and paints only the strip it uncovers, and the area below the last row
// shows the window colour.

#include <QAbstractScrollArea>

namespace plotrix {

class RowListView : public QAbstractScrollArea {
public:
    RowListView(QWidget* parent, const QString& name);

    int rowHeight() const { return rowHeight_; }
    int topRow() const;
    // The row under a viewport y, or -1.
    int rowAt(int y) const;
    // Scrolls so that `row` is the top row (within the scroll range).
    void setTopRow(int row);
    // Rows that fit in the viewport.
    int visibleRows() const;

protected:
    virtual int rowCount() const = 0;
    virtual void drawRow(QPainter& p, int row, const QRect& r) = 0;

    void setRowHeight(int height);
    // Call after the number of rows changed.
    void updateScrollRange();
    void repaintRow(int row);

    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    int rowHeight_ = 20;
};

} // namespace plotrix
