/*
 * Keeps a list's scroll bar counted in rows and converts between rows and viewport pixels by the
 * row height. Painting walks the rows that touch the damaged area and calls the derived class's
 * drawRow for each, then fills what lies below the last row. Changes of height or size recompute
 * the scroll range.
 */
#include "plotrix/common/rowlistview.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace plotrix {

RowListView::RowListView(QWidget* parent, const QString& name) : QAbstractScrollArea(parent)
{
    setObjectName(name);
    setFrameStyle(QFrame::Panel | QFrame::Sunken); // the client edge: two pixels
    setLineWidth(2);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    // Qt no longer clears the background, so paintEvent has to cover its whole region, including
    // the part below the rows.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

int RowListView::topRow() const
{
    return verticalScrollBar()->value();
}

int RowListView::rowAt(int y) const
{
    // Division truncates toward zero, so without this test a y of -5 would count as the top row.
    if (y < 0)
        return -1;
    const int row = topRow() + y / rowHeight_;
    return row < rowCount() ? row : -1;
}

void RowListView::setTopRow(int row)
{
    verticalScrollBar()->setValue(row);
}

int RowListView::visibleRows() const
{
    return viewport()->height() / rowHeight_;
}

void RowListView::setRowHeight(int height)
{
    // The height is a divisor throughout, so it must never be 0.
    rowHeight_ = std::max(height, 1);
    updateScrollRange();
    viewport()->update();
}

void RowListView::updateScrollRange()
{
    const int visible = std::max(visibleRows(), 1);
    verticalScrollBar()->setPageStep(visible);
    verticalScrollBar()->setSingleStep(1);
    // The last position shows a full page: 100 rows with 8 visible stop at top row 92.
    verticalScrollBar()->setRange(0, std::max(rowCount() - visible, 0));
}

void RowListView::repaintRow(int row)
{
    const int y = (row - topRow()) * rowHeight_;
    if (y + rowHeight_ > 0 && y < viewport()->height())
        viewport()->update(0, y, viewport()->width(), rowHeight_);
}

void RowListView::paintEvent(QPaintEvent* e)
{
    QPainter p(viewport());
    p.setFont(font());
    const QRect area = e->rect();
    const int width = viewport()->width();
    // With top row 10, height 20 and an area starting at 45, drawing starts at row 12 with y 40,
    // so a partly damaged row is drawn whole.
    int row = std::max(topRow() + area.top() / rowHeight_, 0);
    int y = (row - topRow()) * rowHeight_;
    for (; row < rowCount() && y <= area.bottom(); ++row, y += rowHeight_)
        drawRow(p, row, QRect(0, y, width, rowHeight_));
    // The area may begin below the last row, so the fill starts at the lower of the two.
    const int rest = std::max(y, area.top());
    if (rest <= area.bottom())
        p.fillRect(QRect(0, rest, width, area.bottom() - rest + 1), palette().color(QPalette::Base));
}

void RowListView::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    updateScrollRange();
}

void RowListView::scrollContentsBy(int, int dy)
{
    // dy is in scroll bar units, here rows, and has to be turned into pixels.
    viewport()->scroll(0, dy * rowHeight_);
}

} // namespace plotrix
