// The linear box detector gives exactly the points of the rules as written, on random series with
// many turns and on long boxes, for any visible window.

#include "plotrix/indicators/indicator_fns.h"

#include "fixture.h"
#include "xt_as_written.h"

#include <gtest/gtest.h>

#include <random>

using namespace plotrix;

// Runs both versions on the same closes, window and period, and compares points and periods
// exactly, without a tolerance.
TEST(BoxDetector, LinearVersionMatchesTheRulesAsWritten)
{
    // The fixed seed repeats the same 300 rounds on each run with the same library, so a reported
    // round can be reproduced.
    std::mt19937 rng(20261212);
    for (int round = 0; round < 300; ++round) {
        const int32_t count = 1 + static_cast<int32_t>(rng() % 400);
        const double volatility = (round % 3 == 0) ? 0.005 : (round % 3 == 1) ? 0.03 : 0.08;
        std::normal_distribution<double> step(0, volatility);
        std::vector<double> closes;
        double c = 100;
        for (int32_t i = 0; i < count; ++i) {
            c *= 1 + step(rng);
            // Only the stored close is rounded; the walk goes on from the unrounded c.
            closes.push_back(round % 10 == 0 ? std::round(c) : c); // rounded series repeat values
        }
        const int32_t n = 3 + static_cast<int32_t>(rng() % 28);
        const int32_t first = static_cast<int32_t>(rng() % count);
        // The window may reach past the last bar. With count = 50, first = 40 and length = 30, end
        // is 50 and only 10 points have a bar; the other 20 are compared as well.
        const int32_t length = 1 + static_cast<int32_t>(rng() % (count + 20));
        const int32_t end = std::min(first + length, count);

        IndLineSet fast, slow;
        // Both sets start with the same fill, so a point that only one version writes shows up as
        // a difference.
        fast.AllocLines(length, 3, -1.0);
        slow.AllocLines(length, 3, -1.0);
        ind::boxLines(closes.data(), count, first, end, n, fast);
        test::boxLinesAsWritten(closes.data(), count, first, end, n, slow);
        for (int line = 0; line < 3; ++line)
            for (int32_t p = 0; p < length; ++p) {
                ASSERT_EQ(fast.Lines[line][p].PtValue, slow.Lines[line][p].PtValue)
                    << "round " << round << " line " << line << " point " << p;
                ASSERT_EQ(fast.Lines[line][p].Period, slow.Lines[line][p].Period)
                    << "round " << round << " line " << line << " point " << p;
            }
    }
}
