#pragma once
// TickGrid: the layout of an intraday chart. An outer grid of three rows (a 30-pixel caption
// row, the middle, a 30-pixel time row) whose middle cell holds a nested grid of price and
// volume rows between a 50-pixel left and right axis column. The grid owns its nested grid.

#include "plotrix/common/panegrid.h"
#include "plotrix/panes/chartview.h"

#include <memory>
#include <optional>

namespace plotrix {

class TickGrid {
public:
    // Caption, middle and time rows; the nested grid of 2 rows and 3 columns.
    TickGrid();

    // Replaces the nested grid by one with `rows` rows (1: price only; 2: price and volume).
    void SetNestedRows(int rows);
    void Layout(const RectL& client);

    PaneGrid& outer() { return outer_; }
    // The nested grid of the middle row; null when the outer grid has fewer than two rows.
    PaneGrid* GetSubGrid() { return outer_.rows() >= 2 ? nested_.get() : nullptr; }
    // The rectangle of an outer or nested cell, or nothing outside the grid.
    std::optional<RectL> cell(int row, int column) const;
    std::optional<RectL> nestedCell(int row, int column) const;

private:
    PaneGrid outer_;
    std::unique_ptr<PaneGrid> nested_;
};

} // namespace plotrix
