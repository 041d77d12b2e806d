// The multi-leg window's option chain: month keys and texts of monthly and weekly series, the
// sorted strikes and the place of every option, and what has no place.
#include "ordaxis/order-entry/option_chain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ordaxis;

namespace {

TEST(OptionChain, MonthsSortTheWeekBeforeItsMonthAndReadAsTheirSeries)
{
    EXPECT_EQ(OptionChain::monthKey(202406, 0), 20240699);
    EXPECT_EQ(OptionChain::monthKey(202406, 2), 20240602);
    EXPECT_EQ(OptionChain::monthText(20240699), "202406");
    EXPECT_EQ(OptionChain::monthText(20240602), "202406W2");

    OptionChain chain;
    // Given out of order; one strike has only a put in June, and a record without a strike.
    chain.build({{11, 18100, 202407, 0, false},
                 {12, 18000, 202406, 0, true},
                 {13, 18000, 202406, 2, false},
                 {14, 18000, 202406, 0, false},
                 {15, 17900, 202406, 0, true},
                 {16, std::numeric_limits<double>::quiet_NaN(), 202406, 0, false}});
    EXPECT_EQ(chain.months(), (std::vector<std::int32_t>{20240602, 20240699, 20240799}));
    EXPECT_EQ(chain.strikes(), (std::vector<double>{17900, 18000, 18100}));
    struct Place {
        int row, month;
        bool put;
        std::int64_t handle;
    };
    const Place places[] = {{1, 0, false, 13}, {1, 1, false, 14}, {1, 1, true, 12}, {2, 2, false, 11},
                            {0, 1, true, 15},  {0, 1, false, 0},  {1, 0, true, 0},  {3, 0, false, 0},
                            {0, 3, false, 0},  {-1, 0, false, 0}};
    for (const Place& p : places)
        EXPECT_EQ(chain.at(p.row, p.month, p.put), p.handle) << p.row << " " << p.month << " " << p.put;

    chain.build({});
    EXPECT_TRUE(chain.months().empty());
    EXPECT_EQ(chain.at(0, 0, false), 0);
}

} // namespace
