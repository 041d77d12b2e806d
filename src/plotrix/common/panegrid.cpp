/*
 * Divides a rectangle into cells in two walks over the grid. The first walk totals the sizes set
 * by row 0 and column 0 and settles what is left for each side; the second places the cells,
 * taking shared edges from neighbours already placed. Nested grids are laid out last, from
 * finished cells. Without size entries, the cells are simply equal.
 */
#include "plotrix/common/panegrid.h"

#include <algorithm>

namespace plotrix {

namespace {

enum class SizeKind { Pixels, Fraction, Automatic };

// Exactly 1 is a fraction, the whole side, and not one pixel; zero and negative sizes are
// automatic.
SizeKind kindOf(double size)
{
    return size > 1 ? SizeKind::Pixels : size > 0 ? SizeKind::Fraction : SizeKind::Automatic;
}

// One side's sizes: the fixed sum, the fractional and automatic counts, and the share of the
// rest that each automatic (else fractional) line gets.
struct Axis {
    double fixed = 0;
    int fractions = 0;
    int automatic = 0;
    double share = 0;

    void add(const double* size, double whole)
    {
        const double s = size != nullptr ? *size : 0;
        switch (kindOf(s)) {
        case SizeKind::Pixels: fixed += s; break;
        case SizeKind::Fraction: fixed += whole * s; ++fractions; break;
        case SizeKind::Automatic: ++automatic; break;
        }
    }
    // Call once every line of the side has been added. For a whole of 400 with sizes 100, 0.25 and
    // 0, fixed is 200 and the automatic line gets the other 200. With only 0.25 and 0.25, each
    // fraction gets 100 on top of its own 100. With pixel sizes alone the share is 0 and the rest
    // stays unassigned. The share is negative when the fixed sizes exceed the whole.
    void settle(double whole)
    {
        share = automatic > 0 ? (whole - fixed) / automatic : fractions > 0 ? (whole - fixed) / fractions : 0;
    }
    int32_t length(const double* size, double whole) const
    {
        const double s = size != nullptr ? *size : 0;
        switch (kindOf(s)) {
        case SizeKind::Pixels: return int32_t(s);
        case SizeKind::Fraction: return int32_t(whole * s + (automatic == 0 ? share : 0));
        case SizeKind::Automatic: break;
        }
        return int32_t(share);
    }
};

} // namespace

// Negative counts become 0. cells_ is sized from the clamped members, which are declared before it
// and so are already set.
PaneGrid::PaneGrid(int16_t rows, int16_t columns)
    : rows_(std::max<int16_t>(rows, 0)), columns_(std::max<int16_t>(columns, 0)),
      cells_(size_t(rows_) * size_t(columns_))
{
}

// The cursor moves only on a match, so a walk has to start at 0 and go row by row. An entry that
// is out of order, repeated or outside the grid is never matched, and the entries after it are not
// reached either.
const PaneGrid::Spec* PaneGrid::specAt(size_t& next, int row, int column) const
{
    if (next < specs_.size() && specs_[next].row == row && specs_[next].column == column)
        return &specs_[next++];
    return nullptr;
}

GridRect PaneGrid::cell(int row, int column) const
{
    if (row < 0 || column < 0 || row >= rows_ || column >= columns_)
        return {};
    return cells_[size_t(row) * size_t(columns_) + size_t(column)];
}

void PaneGrid::Layout(const GridRect& r)
{
    bounds_ = r;
    if (rows_ == 0 || columns_ == 0)
        return;
    const double w = r.right - r.left;
    const double h = r.bottom - r.top;
    auto at = [this](int row, int column) -> GridRect& { return cells_[size_t(row) * size_t(columns_) + size_t(column)]; };

    if (specs_.empty()) {
        // Whole-number division leaves the remainder uncovered at the right and bottom: 100 across
        // 3 columns gives cells of 33, ending at 99.
        const int32_t cw = int32_t(r.right - r.left) / columns_;
        const int32_t ch = int32_t(r.bottom - r.top) / rows_;
        for (int row = 0; row < rows_; ++row)
            for (int c = 0; c < columns_; ++c)
                at(row, c) = {r.left + c * cw, r.top + row * ch, r.left + (c + 1) * cw, r.top + (row + 1) * ch};
        return;
    }

    Axis cols, rowsAxis;
    size_t next = 0;
    for (int row = 0; row < rows_; ++row)
        for (int c = 0; c < columns_; ++c) {
            const Spec* s = specAt(next, row, c);
            if (row == 0)
                cols.add(s != nullptr ? &s->width : nullptr, w);
            if (c == 0)
                rowsAxis.add(s != nullptr ? &s->height : nullptr, h);
        }
    cols.settle(w);
    rowsAxis.settle(h);

    // The second walk needs the cursor back at the first entry, and needs both shares settled,
    // since a length can depend on every line of its side.
    next = 0;
    for (int row = 0; row < rows_; ++row)
        for (int c = 0; c < columns_; ++c) {
            const Spec* s = specAt(next, row, c);
            GridRect& g = at(row, c);
            if (row == 0) {
                // Starting at the neighbour's right edge leaves no gap between columns when
                // lengths are cut to whole pixels.
                g.left = c == 0 ? r.left : at(0, c - 1).right;
                g.top = r.top;
                g.right = g.left + cols.length(s != nullptr ? &s->width : nullptr, w);
                g.bottom = c == 0 ? g.top + rowsAxis.length(s != nullptr ? &s->height : nullptr, h) : at(0, c - 1).bottom;
            } else if (c == 0) {
                g.left = r.left;
                g.right = at(row - 1, 0).right;
                g.top = at(row - 1, 0).bottom;
                g.bottom = g.top + rowsAxis.length(s != nullptr ? &s->height : nullptr, h);
            } else {
                g.left = at(row - 1, c).left;
                g.right = at(row - 1, c).right;
                g.top = at(row, c - 1).top;
                g.bottom = at(row, c - 1).bottom;
            }
        }

    for (const Spec& s : specs_)
        if (s.nested != nullptr && s.row < rows_ && s.column < columns_ && s.row >= 0 && s.column >= 0)
            s.nested->Layout(cell(s.row, s.column));
}

} // namespace plotrix
