// Grid layout: even split, pixel, fraction and automatic sizes, nested grids.
#include "plotrix/common/panegrid.h"

#include <gtest/gtest.h>

using plotrix::GridRect;
using plotrix::PaneGrid;

namespace {

// Reads the widths off row 0 alone, as right less left.
std::vector<int> widths(const PaneGrid& g)
{
    std::vector<int> w;
    for (int c = 0; c < g.columns(); ++c)
        w.push_back(g.cell(0, c).right - g.cell(0, c).left);
    return w;
}

} // namespace

TEST(PaneGrid, SplitsEvenlyWithoutSizeEntries)
{
    PaneGrid g(2, 1);
    g.Layout({0, 0, 300, 200});
    EXPECT_EQ(g.cell(0, 0), (GridRect{0, 0, 300, 100}));
    EXPECT_EQ(g.cell(1, 0), (GridRect{0, 100, 300, 200}));
    EXPECT_EQ(g.cell(2, 0), GridRect{}) << "outside the grid";
}

TEST(PaneGrid, ColumnWidthsFromPixelsFractionsAndTheRest)
{
    struct Case {
        std::vector<double> sizes;
        std::vector<int> want;
    };
    // Over 300 pixels the first case takes 50, then half of 300, and the 0 column gets the
    // remaining 100. In the second, 150 and 75 leave 75; each column gains 37.5 and the fraction
    // is cut, so the widths add up to 299.
    const Case cases[] = {
        {{50, 0.5, 0}, {50, 150, 100}},
        {{0.5, 0.25}, {187, 112}}, // no automatic column: the remainder 75 split over the fractions
        {{100, 0}, {100, 200}},
    };
    for (const Case& c : cases) {
        PaneGrid g(1, int16_t(c.sizes.size()));
        std::vector<PaneGrid::Spec> specs;
        for (size_t i = 0; i < c.sizes.size(); ++i)
            specs.push_back({0, int16_t(i), c.sizes[i], 0, nullptr});
        g.setSpecs(specs);
        g.Layout({0, 0, 300, 100});
        EXPECT_EQ(widths(g), c.want);
        // Neighbouring columns share an edge, with no gap or overlap, even where widths were
        // rounded.
        EXPECT_EQ(g.cell(0, 1).left, g.cell(0, 0).right);
    }
}

TEST(PaneGrid, RowsFollowColumnZeroAndNestedGridsFillTheirCell)
{
    PaneGrid inner(1, 2);
    PaneGrid g(2, 2);
    // Row 0 takes 0.75 of the 200 pixels, so it ends at 20 + 150 = 170. Column 0 stays 40 wide in
    // row 1 although that entry gives 0. The inner grid is laid out by the outer Layout call and
    // halves its 40 pixels at x = 30.
    g.setSpecs({{0, 0, 40, 0.75, nullptr}, {1, 0, 0, 0, &inner}});
    g.Layout({10, 20, 210, 220});
    EXPECT_EQ(g.cell(0, 0), (GridRect{10, 20, 50, 170}));
    EXPECT_EQ(g.cell(0, 1), (GridRect{50, 20, 210, 170}));
    EXPECT_EQ(g.cell(1, 0), (GridRect{10, 170, 50, 220}));
    EXPECT_EQ(g.cell(1, 1), (GridRect{50, 170, 210, 220}));
    EXPECT_EQ(inner.bounds(), g.cell(1, 0));
    EXPECT_EQ(inner.cell(0, 1), (GridRect{30, 170, 50, 220}));
}
