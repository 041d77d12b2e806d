#pragma once
// SummaryStrip: the strip under a position list that holds its summary row (the subtotals under
// their columns, the export button, the grand total). The row is as wide as the list's columns
// and moves with the list's horizontal scroll bar, both ways: in a window narrower than the
// columns the subtotal of a column scrolled into view comes along under it, and the part of the
// row beyond the list stays out of sight rather than running under the window's edge. A scroll
// area without bars of its own does the clipping and the moving; the cost is one signal each way.

#include <QScrollArea>

namespace basic {
class KtListCtrl;
}

namespace ordaxis {

class SummaryStrip : public QScrollArea {
public:
    // A strip under `list`, a sibling of it.
    SummaryStrip(basic::KtListCtrl& list, QWidget* parent);

    // The parent of the summary's controls; its coordinates are the list's when not scrolled.
    QWidget* row() const { return widget(); }
    // Lays the strip right under the list, as wide as it and `height` high, its row as wide as
    // the list scrolled to its end, at the list's scroll.
    void placeUnder(int height);
    int rowWidth() const;

private:
    basic::KtListCtrl& list_;
};

} // namespace ordaxis
