/*
 * Builds the outer and nested pane grids of an intraday chart and hands out their cells as
 * rectangles. A nested grid made by SetNestedRows() has no client area yet, so Layout() must run
 * before its cells are read.
 */
#include "plotrix/intraday/tickgrid.h"

namespace plotrix {

namespace {

std::optional<RectL> cellOf(const PaneGrid& grid, int row, int column)
{
    if (row < 0 || column < 0 || row >= grid.rows() || column >= grid.columns())
        return std::nullopt;
    const GridRect r = grid.cell(row, column);
    return RectL{r.left, r.top, r.right, r.bottom};
}

} // namespace

TickGrid::TickGrid() : outer_(3, 1)
{
    SetNestedRows(2);
}

void TickGrid::SetNestedRows(int rows)
{
    nested_ = std::make_unique<PaneGrid>(int16_t(rows), 3);
    // Fixed axis columns of 50 pixels; the price row takes 65 % of the height.
    nested_->setSpecs({{0, 0, 50, rows > 1 ? 0.65 : 1, nullptr}, {0, 2, 50, rows > 1 ? 0.35 : 1, nullptr}});
    // The outer grid gets a plain pointer to the nested one, so it must be set again whenever
    // nested_ is replaced.
    outer_.setSpecs({{0, 0, 1, 30, nullptr}, {1, 0, 1, 0, nested_.get()}, {2, 0, 1, 30, nullptr}});
}

void TickGrid::Layout(const RectL& client)
{
    outer_.Layout({client.left, client.top, client.right, client.bottom});
}

std::optional<RectL> TickGrid::cell(int row, int column) const { return cellOf(outer_, row, column); }

std::optional<RectL> TickGrid::nestedCell(int row, int column) const
{
    return nested_ ? cellOf(*nested_, row, column) : std::nullopt;
}

} // namespace plotrix
