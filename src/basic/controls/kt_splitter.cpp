/*
 * Lays child widgets out in a grid and lets the user drag the bars between them. Rows and columns
 * are both lists of tracks: callers and drags write the ideal sizes, and RecalcLayout turns them
 * into current sizes and starts, from which the pane, bar and hit-test rectangles are computed.
 * CreateStatic has to come first, since CreateView refuses cells outside the grid. A drag runs
 * from press through moves to release on the shared dragging_ and dragOffset_, and each move lays
 * the grid out again.
 */
#include "basic/controls/kt_splitter.h"

#include <QMouseEvent>
#include <QPaintEvent>

namespace basic {

using platform::Dc;
using platform::SysColor;
using platform::sysColor;

KtSplitter::KtSplitter(QWidget* parent) : QWidget(parent) {}

bool KtSplitter::CreateStatic(QWidget* parent, int rows, int cols, int id)
{
    // At most 16 columns keeps the ids of IdFromRowCol distinct: (0, 15) gives 0xE90F and (1, 0)
    // gives 0xE910, which a 17th column of row 0 would share.
    if (rows < 1 || rows > 16 || cols < 1 || cols > 16 || !rows_.empty())
        return false;
    if (parent)
        setParent(parent);
    id_ = id;
    rows_.assign(std::size_t(rows), Track{});
    cols_.assign(std::size_t(cols), Track{});
    panes_.assign(std::size_t(rows * cols), nullptr);
    RecalcLayout();
    return true;
}

bool KtSplitter::CreateView(int row, int col, QWidget* view, QSize initialSize)
{
    if (!view || row < 0 || col < 0 || row >= GetRowCount() || col >= GetColumnCount())
        return false;
    // Panes are stored row by row. The slot is a QPointer, so it turns null when its view is
    // destroyed, and the cell can then take another one.
    QPointer<QWidget>& slot = panes_[std::size_t(row * GetColumnCount() + col)];
    if (slot)
        return false;
    slot = view;
    view->setParent(this);
    if (initialSize.width() > 0)
        cols_[std::size_t(col)].ideal = initialSize.width();
    if (initialSize.height() > 0)
        rows_[std::size_t(row)].ideal = initialSize.height();
    // Changing the parent hides a widget, so it is shown here; RecalcLayout comes after and hides
    // it again if its pane has no room.
    view->show();
    RecalcLayout();
    return true;
}

QWidget* KtSplitter::GetPane(int row, int col) const
{
    if (row < 0 || col < 0 || row >= GetRowCount() || col >= GetColumnCount())
        return nullptr;
    return panes_[std::size_t(row * GetColumnCount() + col)];
}

// Stores the sizes, negative ones as 0, and moves nothing: the change shows after RecalcLayout or
// a resize, so several tracks can be set before one layout.
void KtSplitter::SetRowInfo(int row, int ideal, int minimum)
{
    if (row < 0 || row >= GetRowCount())
        return;
    rows_[std::size_t(row)].ideal = std::max(ideal, 0);
    rows_[std::size_t(row)].minimum = std::max(minimum, 0);
}

void KtSplitter::GetRowInfo(int row, int& current, int& minimum) const
{
    current = minimum = 0;
    if (row < 0 || row >= GetRowCount())
        return;
    current = rows_[std::size_t(row)].current;
    minimum = rows_[std::size_t(row)].minimum;
}

void KtSplitter::SetColumnInfo(int col, int ideal, int minimum)
{
    if (col < 0 || col >= GetColumnCount())
        return;
    cols_[std::size_t(col)].ideal = std::max(ideal, 0);
    cols_[std::size_t(col)].minimum = std::max(minimum, 0);
}

void KtSplitter::GetColumnInfo(int col, int& current, int& minimum) const
{
    current = minimum = 0;
    if (col < 0 || col >= GetColumnCount())
        return;
    current = cols_[std::size_t(col)].current;
    minimum = cols_[std::size_t(col)].minimum;
}

// Gives each track its ideal size in order; the last shown track takes what is left. A track
// that gets less than its minimum (and is not the only one) is hidden and its space goes to
// the next. Tracks at the end whose ideal size is below their minimum were hidden on purpose
// (a layout that shows fewer rows than the grid has): they stay hidden however much room there
// is, and the track before them reaches the end, so no sliver of them shows.
void KtSplitter::layoutTracks(std::vector<Track>& tracks, int begin, int length)
{
    // Stops at 1, so the first track is shown even when its ideal is below its minimum.
    std::size_t shown = tracks.size();
    while (shown > 1 && tracks[shown - 1].ideal < tracks[shown - 1].minimum)
        --shown;
    int position = begin;
    int left = std::max(length, 0);
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        Track& t = tracks[i];
        t.start = position;
        if (i >= shown) {
            t.current = 0;
            continue;
        }
        const bool last = i + 1 == shown;
        // With a length of 300 from 2 and ideals 100 and 50, the first track starts at 2 and gets
        // 100; the gap makes that 106 used, so the second starts at 108 and gets the remaining
        // 194. The ideals are not changed here, so a track squeezed by a small window regains its
        // size when there is room again.
        int size = last ? left : std::min(t.ideal, left);
        if (!last && size < t.minimum)
            size = 0;
        t.current = size;
        // A track hidden by its minimum still uses up a gap while there is room, which leaves its
        // bar in place to drag it open again.
        const int used = last ? size : std::min(left, size + kGapWidth);
        position += used;
        left -= used;
    }
}

void KtSplitter::RecalcLayout()
{
    if (rows_.empty())
        return;
    const QRect inside = rect().adjusted(kBorderWidth, kBorderWidth, -kBorderWidth, -kBorderWidth);
    layoutTracks(cols_, inside.left(), inside.width());
    layoutTracks(rows_, inside.top(), inside.height());
    for (int r = 0; r < GetRowCount(); ++r)
        for (int c = 0; c < GetColumnCount(); ++c)
            if (QWidget* view = GetPane(r, c)) {
                const QRect pane = paneRect(r, c);
                view->setGeometry(pane);
                view->setVisible(!pane.isEmpty());
            }
    update();
}

QRect KtSplitter::paneRect(int row, int col) const
{
    const Track& r = rows_[std::size_t(row)];
    const Track& c = cols_[std::size_t(col)];
    return QRect(c.start, r.start, c.current, r.current);
}

QRect KtSplitter::rowBarRect(int row) const
{
    if (row < 0 || row + 1 >= GetRowCount())
        return {};
    const Track& t = rows_[std::size_t(row)];
    return QRect(0, t.start + t.current, width(), kSplitterWidth);
}

QRect KtSplitter::columnBarRect(int col) const
{
    if (col < 0 || col + 1 >= GetColumnCount())
        return {};
    const Track& t = cols_[std::size_t(col)];
    return QRect(t.start + t.current, 0, kSplitterWidth, height());
}

void KtSplitter::OnDrawSplitter(Dc* dc, Part part, const QRect& r)
{
    if (!dc) {
        update(r);
        return;
    }
    switch (part) {
    case Part::Bar:
        dc->fillSolidRect(r, sysColor(SysColor::Menu, palette()));
        break;
    case Part::Border:
        dc->frameRect(r, sysColor(SysColor::Menu, palette()));
        dc->frameRect(r.adjusted(kBorderWidth / 2, kBorderWidth / 2, -kBorderWidth / 2, -kBorderWidth / 2),
                      sysColor(SysColor::WindowFrame, palette()));
        break;
    case Part::Box:
    case Part::Intersection:
        break;
    }
}

void KtSplitter::paintEvent(QPaintEvent* event)
{
    // Straight onto the widget: Qt double-buffers it already.
    Dc dc(this);
    dc.setClipRect(event->rect());
    dc.fillSolidRect(rect(), sysColor(SysColor::Menu, palette()));
    for (int c = 0; c + 1 < GetColumnCount(); ++c)
        OnDrawSplitter(&dc, Part::Bar, columnBarRect(c));
    for (int r = 0; r + 1 < GetRowCount(); ++r)
        OnDrawSplitter(&dc, Part::Bar, rowBarRect(r));
    // Borders go last because they overlap the bars: of the 6 pixels between two shown panes each
    // neighbour's border covers 2, and the middle 2 keep the bar's colour.
    for (int r = 0; r < GetRowCount(); ++r)
        for (int c = 0; c < GetColumnCount(); ++c) {
            const QRect pane = paneRect(r, c);
            if (!pane.isEmpty())
                OnDrawSplitter(&dc, Part::Border, pane.adjusted(-kBorderWidth, -kBorderWidth, kBorderWidth, kBorderWidth));
        }
}

void KtSplitter::resizeEvent(QResizeEvent*) { RecalcLayout(); }

std::pair<bool, int> KtSplitter::barAt(QPoint p) const
{
    // Columns are tried first, so where a column bar crosses a row bar the press takes the column.
    for (int c = 0; c + 1 < GetColumnCount(); ++c)
        if (columnBarRect(c).contains(p))
            return {false, c};
    for (int r = 0; r + 1 < GetRowCount(); ++r)
        if (rowBarRect(r).contains(p))
            return {true, r};
    return {false, -1};
}

void KtSplitter::mousePressEvent(QMouseEvent* event)
{
    dragging_ = barAt(event->position().toPoint());
    if (dragging_.second < 0 || event->button() != Qt::LeftButton) {
        dragging_ = {false, -1};
        QWidget::mousePressEvent(event);
        return;
    }
    const QRect bar = dragging_.first ? rowBarRect(dragging_.second) : columnBarRect(dragging_.second);
    const QPoint p = event->position().toPoint();
    // How far into the bar it was grabbed; without it the bar would jump to the pointer at the
    // first move.
    dragOffset_ = dragging_.first ? p.y() - bar.top() : p.x() - bar.left();
}

void KtSplitter::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (dragging_.second < 0) {
        const auto bar = barAt(p);
        if (bar.second < 0)
            unsetCursor();
        else
            setCursor(bar.first ? Qt::SplitVCursor : Qt::SplitHCursor);
        return;
    }
    Track& t = dragging_.first ? rows_[std::size_t(dragging_.second)] : cols_[std::size_t(dragging_.second)];
    // A pane starting at 2 with size 100 has its bar at 102. Grabbed at 105 the offset is 3, and
    // moving to 125 gives edge 122 and ideal 120. The track's start does not depend on its own
    // ideal, so it stays put during the drag.
    const int edge = (dragging_.first ? p.y() : p.x()) - dragOffset_;
    t.ideal = std::max(edge - t.start, 0);
    RecalcLayout();
}

void KtSplitter::mouseReleaseEvent(QMouseEvent* event)
{
    // Applies the release position as a last move; dragging_ must still be set here, or the move
    // would only choose a cursor.
    if (dragging_.second >= 0)
        mouseMoveEvent(event);
    dragging_ = {false, -1};
}

} // namespace basic
