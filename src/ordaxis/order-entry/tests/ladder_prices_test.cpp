// The quick-order window's ladder prices from a price-step table.
#include "ordaxis/order-entry/ladder_prices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ordaxis;

namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

void expectPrices(const std::vector<double>& got, const std::vector<double>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-9) << i;
}

} // namespace

TEST(LadderPrices, FromLimitUpThroughTheReferenceDownToLimitDown)
{
    // Steps of 0.5 between 50 and 100: 100.0, 99.5, 99.0 ... 90.0.
    const std::vector<double> steps = {50, 100, 0.5};
    std::vector<double> want;
    for (double p = 100.0; p > 89.99; p -= 0.5)
        want.push_back(p);
    expectPrices(BuildLadderPrices(steps, 99.5, {100.0, 90.0, 1}), want);
}

TEST(LadderPrices, BandsChangeTheStepAtTheirBounds)
{
    // 0.05 below 10, 0.1 from 10 to 50: above 9.9 come 9.95, 10.0, 10.1; below 10.1 come 10.0, 9.95.
    const std::vector<double> steps = {0, 10, 0.05, 10, 50, 0.1};
    expectPrices(BuildLadderPrices(steps, 10.0, {10.1, 9.9, 2}), {10.1, 10.0, 9.95, 9.9});
    expectPrices(BuildLadderPrices(steps, 9.9, {10.2, 9.9, 2}), {10.2, 10.1, 10.0, 9.95, 9.9});
}

TEST(LadderPrices, EdgeCases)
{
    const std::vector<double> steps = {0, 1000, 1};
    // A limit-up at the reference: nothing above it.
    expectPrices(BuildLadderPrices(steps, 5, {5, 3, 0}), {5, 4, 3});
    // No limits: 9,999 steps each side at most (the table ends above at 1000).
    const std::vector<double> open = BuildLadderPrices(steps, 500, {kNone, kNone, 0});
    EXPECT_EQ(open.size(), 500u + 9999u);
    EXPECT_NEAR(open.front(), 1000, 1e-9);
    // No table: no prices.
    expectPrices(BuildLadderPrices({}, 5, {10, 1, 0}), {});
}
