// The ladder's prices from a tick table, its shifts and its following of the last price, and
// the order texts beside its rows.
#include "ordaxis/foreign/ladder_orders.h"
#include "ordaxis/foreign/price_ladder.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ordaxis::foreign;

namespace {

const std::vector<double> kTwoTriples = {0, 100, 0.5, 100, 1000, 1};

double rowPrice(const LadderPrices& l, int row)
{
    return l.rows().at(static_cast<std::size_t>(row));
}

} // namespace

TEST(LadderPrices, CentresFromTheTickTableAcrossItsBounds)
{
    const struct {
        double last;
        int row;
        double price;
    } cases[] = {
        {100, 50, 100}, {100, 49, 101}, {100, 51, 99.5}, {100, 0, 150}, {100, 100, 75},
        {99, 49, 99.5}, {99, 48, 100},  {99, 47, 101},   {2, 100, -23}, {10.5, 0, 35.5},
        {101, 51, 100}, {101, 52, 99.5}, {101, 53, 99},  // down onto the bound, then by the lower tick
    };
    for (const auto& c : cases) {
        LadderPrices l;
        l.centre(kTwoTriples, c.last);
        ASSERT_EQ(l.rows().size(), 101u) << c.last;
        EXPECT_NEAR(rowPrice(l, c.row), c.price, 1e-9) << "last " << c.last << " row " << c.row;
    }
    LadderPrices l;
    l.centre(kTwoTriples, 100);
    EXPECT_EQ(rowPrice(l, 50), 100.0);   // the centre is the last price itself
    // A price reached on the bound is the bound, so a last price there finds its row.
    l.centre(kTwoTriples, 98);
    EXPECT_EQ(rowPrice(l, 46), 100.0);
    l.centre(kTwoTriples, 103);
    EXPECT_EQ(rowPrice(l, 53), 100.0);
    // Ticks of a tenth: a hundred of them end on the bound however the sums round.
    const std::vector<double> tenths = {0, 10, 0.1, 10, 100, 1};
    EXPECT_NEAR(PricesAbove(tenths, 0, 100).front(), 10, 1e-9);
    EXPECT_NEAR(PricesAbove(tenths, 0, 101).front(), 11, 1e-9);
    EXPECT_NEAR(PricesBelow(tenths, 12, 4).back(), 9.9, 1e-9);
}

TEST(LadderPrices, APriceAtTheLastBoundHasNoRowsAbove)
{
    for (const double last : {1000.0, 1200.0, 990.0}) {
        LadderPrices l;
        l.centre(kTwoTriples, last);
        ASSERT_EQ(l.rows().size(), 51u) << last;   // the upper half is empty
        EXPECT_EQ(l.rows().front(), last);
    }
    EXPECT_TRUE(PricesBelow({0, 100}, 50).empty());
}

TEST(LadderPrices, ShiftsPutTheOldEndOnTheCentreRow)
{
    LadderPrices l;
    l.centre(kTwoTriples, 100);
    const std::vector<double> before = l.rows();
    l.shiftUp(kTwoTriples);
    ASSERT_EQ(l.rows().size(), 101u);
    EXPECT_NEAR(rowPrice(l, 50), 150, 1e-9);   // the old top
    for (int r = 0; r <= 50; ++r)
        EXPECT_EQ(rowPrice(l, r + 50), before[static_cast<std::size_t>(r)]) << r;
    EXPECT_NEAR(rowPrice(l, 0), 200, 1e-9);

    l.centre(kTwoTriples, 100);
    l.shiftDown(kTwoTriples);
    ASSERT_EQ(l.rows().size(), 101u);
    EXPECT_NEAR(rowPrice(l, 50), 75, 1e-9);   // the old bottom
    for (int r = 50; r <= 100; ++r)
        EXPECT_EQ(rowPrice(l, r - 50), before[static_cast<std::size_t>(r)]) << r;
    EXPECT_NEAR(rowPrice(l, 100), 50, 1e-9);
}

TEST(LadderPrices, ANewLastPriceLandsOnTheRowOfTheOldOne)
{
    LadderPrices l;
    l.centre(kTwoTriples, 100);
    l.shiftDown(kTwoTriples);   // 100 now stands on row 0
    ASSERT_EQ(rowPrice(l, 0), 100.0);
    ASSERT_TRUE(l.follow(kTwoTriples, 100, 101));
    EXPECT_EQ(l.rows(), PricesBelow(kTwoTriples, 101, 101));
    EXPECT_EQ(rowPrice(l, 0), 101.0);
    EXPECT_NEAR(rowPrice(l, 1), 100, 1e-9);

    l.centre(kTwoTriples, 100);
    ASSERT_TRUE(l.follow(kTwoTriples, 100, 99.5));
    EXPECT_EQ(rowPrice(l, 50), 99.5);
    EXPECT_NEAR(rowPrice(l, 49), 100, 1e-9);
    EXPECT_NEAR(rowPrice(l, 0), 149, 1e-9);
    EXPECT_EQ(l.rows().size(), 101u);
    // An old price on no row: the rows stay.
    const std::vector<double> kept = l.rows();
    EXPECT_FALSE(l.follow(kTwoTriples, 123.25, 124));
    EXPECT_EQ(l.rows(), kept);
}

TEST(LadderPrices, ADamagedTickTableIsRefused)
{
    EXPECT_TRUE(UsableTickTable(kTwoTriples));
    const std::vector<std::vector<double>> damaged = {
        {}, {0, 100}, {0, 100, 0}, {0, 100, -0.5}, {0, 100, std::nan("")}, {0, 100, 0.5, 100}, {std::nan(""), 100, 1},
    };
    for (const auto& t : damaged)
        EXPECT_FALSE(UsableTickTable(t)) << t.size();
}

TEST(LadderOrders, SumsWorkingOrdersByPriceAndSideIntoTheirRows)
{
    const std::vector<QString> rows = {QStringLiteral("102"), QStringLiteral("101"), QStringLiteral("100"),
                                       QStringLiteral("--")};
    const auto format = [](double v) { return QString::number(v); };
    std::vector<LadderOrderSum> sums;
    AddOrderSum(sums, 528, 'B', "101", "ROD", 0, 3);   // accepted buy of 3 at 101
    AddOrderSum(sums, 8, 'B', "101", "ROD", 5, 0);     // filled: not counted
    AddOrderSum(sums, 1040, 'S', "101", "ROD", 0, 4);  // refused: not counted
    AddOrderSum(sums, 512, 'S', "100", "IOC", 0, 2);
    AddOrderSum(sums, 576, 'B', "100", "ROD", 0, 1);
    AddOrderSum(sums, 4, 'S', "102", "ROD", 2, 0);     // partly filled, nothing working
    ASSERT_EQ(sums.size(), 4u);
    const std::vector<LadderOrderCell> cells = OrderCells(sums, rows, format, 1);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0].row, 2);
    EXPECT_EQ(cells[0].summary, QStringLiteral("S  0  W 2\t\nB  0  W 1"));
    EXPECT_EQ(cells[0].condition, QStringLiteral("IOC\t\nROD"));
    EXPECT_EQ(cells[1].row, 1);
    EXPECT_EQ(cells[1].summary, QStringLiteral("B  0  W 3"));
    EXPECT_EQ(cells[1].condition, QStringLiteral("ROD"));

    // Quantities in the commodity's unit; a unit of 0 shows the raw sums.
    std::vector<LadderOrderSum> lots;
    AddOrderSum(lots, 4, 'B', "100", "ROD", 20, 0);
    AddOrderSum(lots, 528, 'B', "100", "ROD", 0, 30);
    EXPECT_EQ(OrderCells(lots, rows, format, 10).at(0).summary, QStringLiteral("B  2  W 3"));
    EXPECT_EQ(OrderCells(lots, rows, format, 0).at(0).summary, QStringLiteral("B  20  W 30"));
    // A price on no row has no cell.
    std::vector<LadderOrderSum> away;
    AddOrderSum(away, 528, 'B', "99", "ROD", 0, 1);
    EXPECT_TRUE(OrderCells(away, rows, format, 1).empty());
}
