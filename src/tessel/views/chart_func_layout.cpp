// Showing 1 to 6 chart rows: the rows of the splitter of segment 0 are the main chart and the
// indicator charts, and the layout commands give them fixed shares of its height.
#include "tessel/views/chart_func_bar.h"

#include "basic/controls/kt_splitter.h"
#include "tessel/shell/layout/seg_layout.h"

namespace tessel {

namespace {

// A fraction made an integer by adding 0.5 and cutting.
int rounded(double value)
{
    return int(value + 0.5);
}

} // namespace

bool ChartFuncBar::LayoutViews(unsigned commandId)
{
    if (commandId < kLayoutFirst || commandId > kLayoutLast || !segments)
        return false;
    basic::KtSplitter* split = segments->splitterOf(0);
    if (!split)
        return false;
    const int n = int(commandId - kLayoutFirst) + 1;
    segmentRect_ = split->rect();
    const int h = segmentRect_.height();
    // One row boundary: the bar between two rows and the border of a pane.
    constexpr int kBoundary = basic::KtSplitter::kSplitterWidth + basic::KtSplitter::kBorderWidth;
    constexpr int kRowMinimum = 10;
    if (n == 1) {
        split->SetRowInfo(0, h, 20);
    } else if (n == 2) {
        split->SetRowInfo(0, rounded(2.0 * h / 3), kRowMinimum);
        split->SetRowInfo(1, h, kRowMinimum);
    } else {
        // The main chart takes half of what the boundaries leave, the indicator rows share the
        // other half, and the last row takes whatever is left.
        const int rowsHeight = h - (n - 1) * kBoundary;
        split->SetRowInfo(0, rounded(rowsHeight / 2.0), kRowMinimum);
        split->RecalcLayout();
        const int lower = rounded(rowsHeight / 2.0);
        for (int row = 1; row <= n - 2; ++row)
            split->SetRowInfo(row, rounded(double(lower) / (n - 1)), kRowMinimum);
        split->SetRowInfo(n - 1, lower, kRowMinimum);
    }
    // The rows beyond the chosen ones are hidden (an ideal height below their minimum), so
    // their shares stay 0 and no sliver of them shows when the window grows later.
    for (int row = n; row < split->GetRowCount(); ++row)
        split->SetRowInfo(row, 0, kRowMinimum);
    split->RecalcLayout();
    visibleRows_ = n;
    segmentRect_ = split->rect();
    return true;
}

} // namespace tessel
