#pragma once
// KtSplitter: a static grid splitter of rows and columns of panes, with 6-pixel bars and gaps
// and 2-pixel borders, its bars filled flat with the menu colour. The last row and the last
// column shown take whatever space the others leave; dragging a bar resizes the row or column
// before it.

#include "platform/dc.h"

#include <QPointer>
#include <QWidget>

#include <vector>

namespace basic {

class KtSplitter : public QWidget {
    Q_OBJECT
public:
    enum class Part { Box, Bar, Intersection, Border };

    // Control id of the first pane; the pane at (row, col) is this + row * 16 + col.
    static constexpr int kFirstPaneId = 0xE900;

    explicit KtSplitter(QWidget* parent = nullptr);

    // Makes the grid of rows x cols empty panes inside `parent` (null keeps the current
    // parent). False when rows or cols is not 1 to 16 or the grid was already made.
    bool CreateStatic(QWidget* parent, int rows, int cols, int id = kFirstPaneId);
    int GetRowCount() const { return int(rows_.size()); }
    int GetColumnCount() const { return int(cols_.size()); }
    int IdFromRowCol(int row, int col) const { return kFirstPaneId + row * 16 + col; }
    int controlId() const { return id_; }

    // Puts `view` into the pane at (row, col), taking it as a child; the initial size becomes
    // the ideal width of the column and height of the row. False when the cell is out of the
    // grid or already holds a view.
    bool CreateView(int row, int col, QWidget* view, QSize initialSize = QSize());
    QWidget* GetPane(int row, int col) const;

    // Sizes of rows and columns: the ideal size the layout starts from and the minimum below
    // which a pane is hidden. Get gives the current size.
    void SetRowInfo(int row, int ideal, int minimum);
    void GetRowInfo(int row, int& current, int& minimum) const;
    void SetColumnInfo(int col, int ideal, int minimum);
    void GetColumnInfo(int col, int& current, int& minimum) const;

    // Places the panes again after sizes changed.
    void RecalcLayout();

    // The rectangle of the bar after row `row` (horizontal) or column `col` (vertical).
    QRect rowBarRect(int row) const;
    QRect columnBarRect(int col) const;

    static constexpr int kSplitterWidth = 6;  // bar width and height
    static constexpr int kGapWidth = 6;       // space between two panes
    static constexpr int kBorderWidth = 2;    // frame around each pane

protected:
    // Draws one part. Without a device context the rectangle is only invalidated.
    virtual void OnDrawSplitter(platform::Dc* dc, Part part, const QRect& r);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Track {
        int ideal = 0;
        int minimum = 0;
        int current = 0;
        int start = 0;   // position of the pane's first pixel
    };
    static void layoutTracks(std::vector<Track>& tracks, int begin, int length);
    QRect paneRect(int row, int col) const;
    // Bar under a point: {is a row bar, index}; index -1 when none.
    std::pair<bool, int> barAt(QPoint p) const;

    int id_ = kFirstPaneId;
    std::vector<Track> rows_;
    std::vector<Track> cols_;
    std::vector<QPointer<QWidget>> panes_;
    std::pair<bool, int> dragging_{false, -1};
    int dragOffset_ = 0;
};

} // namespace basic
