#pragma once
// PaneGrid: lays a rectangle out as rows and columns of cells. Column widths and row heights
// are pixels (above 1), fractions of the whole (above 0, at most 1) or automatic (the rest,
// shared evenly); only row 0 sets widths and only column 0 sets heights. A cell may hold a
// nested grid, laid out into that cell after the outer grid.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plotrix {

struct GridRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const GridRect&) const = default;
};

class PaneGrid {
public:
    struct Spec {
        int16_t row = 0;
        int16_t column = 0;
        double width = 0;
        double height = 0;
        PaneGrid* nested = nullptr; // not owned
    };

    PaneGrid(int16_t rows, int16_t columns);

    // Size entries in row-major order (row, then column ascending).
    void setSpecs(std::vector<Spec> specs) { specs_ = std::move(specs); }
    const std::vector<Spec>& specs() const { return specs_; }

    void Layout(const GridRect& r);

    const GridRect& bounds() const { return bounds_; }
    // The cell's rectangle of the last layout; an empty rectangle outside the grid.
    GridRect cell(int row, int column) const;
    int16_t rows() const { return rows_; }
    int16_t columns() const { return columns_; }

private:
    // The size entry (Spec) of cell (row, column) met by a row-major walk at `next`.
    const Spec* specAt(size_t& next, int row, int column) const;

    int16_t rows_;
    int16_t columns_;
    GridRect bounds_;
    std::vector<Spec> specs_;
    std::vector<GridRect> cells_;
};

} // namespace plotrix
