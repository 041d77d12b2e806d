// The strategy window's price comparison.
#include "ordaxis/windows/price_diff.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(PriceDiffTest, LevelsReachedByTextOrByTolerance)
{
    const struct {
        const char *text1, *text2;
        double price1, price2;
        bool above;
        short decimals;
        bool reached;
    } cases[] = {
        {"10.00", "10.00", 10.0, 99.0, true, 2, true},      // equal texts, whatever the prices
        {"10.00", "10.01", 10.00, 10.01, true, 2, true},    // 0.01 > 0.001
        {"10.00", "10.0", 10.00, 10.00, true, 2, false},    // no difference is not above
        {"10.00", "10.0", 10.00, 10.00, false, 2, true},    // ... but is below the tolerance
        {"10.00", "9.99", 10.00, 9.99, false, 2, true},
        {"10.00", "10.01", 10.00, 10.01, false, 2, false},
        {"10", "11", 10.0, 10.05, true, 0, false},          // 0.05 is not above 0.1
        {"10", "11", 10.0, 10.05, true, 12, true},          // decimals past 9 use 1e-10
        {"10", "x", 10.0, std::nan(""), true, 2, false},    // not a number
        {"10", "x", 10.0, std::nan(""), false, 2, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ordaxis::CheckPriceDiff(c.text1, c.text2, c.price1, c.price2, c.above, c.decimals), c.reached)
            << c.text1 << " " << c.text2 << " " << c.above << " " << c.decimals;
}
