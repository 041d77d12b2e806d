// Minute bars laid out over a day and a night session, and a session table out of time order.
#include "quonda/history/minutebars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

constexpr int64_t kDay = 1'800'000'000 / 86400 * 86400; // a midnight, in seconds
constexpr int64_t at(int hour, int minute, int days = 0) { return kDay + days * 86400 + hour * 3600 + minute * 60; }

_HISDATA tick(int64_t time, double price, uint32_t volume)
{
    _HISDATA t;
    std::memset(&t, 0, sizeof t);
    t.Time = time;
    t.Close = price;
    t.TickVol = volume;
    return t;
}

TEST(MinuteBars, ADayAndANightSessionGiveSlotsInTimeOrderWithThePauseAtTheEnd)
{
    // 08:45-13:45, then 15:00 to 05:00 the next morning in two periods split at midnight.
    const std::vector<int64_t> bounds{at(8, 45), at(13, 45), at(15, 0), at(0, 0, 1), at(0, 0, 1), at(5, 0, 1)};
    const _HISDATA ticks[] = {tick(at(8, 45) + 10, 86.0, 3), tick(at(9, 1) + 5, 87.5, 2), tick(at(15, 30), 88.0, 1)};
    history::MinuteBars made;
    ASSERT_TRUE(history::MakeMinuteBars(bounds, ticks, 3, 60, 0, false, made));
    // 300 day minutes, the 75-minute pause, 540 evening and 300 early-morning minutes.
    ASSERT_EQ(made.bars.size(), 1215u);
    const auto& b = made.bars;
    EXPECT_EQ(b[0].Time, at(8, 45));
    EXPECT_EQ(b[299].Time, at(13, 44));
    EXPECT_EQ(b[300].Time, at(15, 0));
    EXPECT_EQ(b[300 + 540].Time, at(0, 0, 1));
    EXPECT_EQ(b[1139].Time, at(4, 59, 1));
    for (size_t i = 1140; i < b.size(); ++i)
        EXPECT_EQ(b[i].Time, at(5, 0, 1)) << "the pause's slots sit at the last period's end";
    for (size_t i = 1; i < 1140; ++i)
        ASSERT_LT(b[i - 1].Time, b[i].Time) << i;
    EXPECT_DOUBLE_EQ(b[0].Close, 86.0);
    EXPECT_DOUBLE_EQ(b[16].Close, 87.5);
    EXPECT_DOUBLE_EQ(b[330].Close, 88.0) << "an evening trade lands in its evening minute";
}

TEST(MinuteBars, PeriodsOutOfTimeOrderGiveNoBars)
{
    // A night session written 15:00 to 05:00 on one date: it ends before it starts.
    history::MinuteBars made;
    made.volume = 7;
    for (const std::vector<int64_t>& bounds : {std::vector<int64_t>{at(15, 0), at(5, 0)},
                                               std::vector<int64_t>{at(8, 45), at(13, 45), at(15, 0), at(5, 0)},
                                               std::vector<int64_t>{at(8, 45), at(13, 45), at(9, 0), at(10, 0)}}) {
        EXPECT_FALSE(history::MakeMinuteBars(bounds, nullptr, 0, 60, 0, false, made));
        EXPECT_TRUE(made.bars.empty());
        EXPECT_EQ(made.volume, 7u) << "untouched";
    }
}

} // namespace
