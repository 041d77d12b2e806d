/*
 * Checks the bar helpers at their edges: markers for missing values, trend signs, conversion of
 * volumes to 32 bits, and bar times to seconds and back.
 */
#include "plotrix/indicators/bar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using namespace plotrix;

TEST(ChartBar, MissingMarkersAreRecognised)
{
    EXPECT_TRUE(isMissingAmount(missingAmount()));
    EXPECT_TRUE(std::isnan(missingAmount()));
    EXPECT_FALSE(isMissingAmount(std::nan(""))); // an ordinary NaN is not the marker
    EXPECT_FALSE(isMissingAmount(0.0));
    EXPECT_EQ(usableVolume(kMissingVolume), 0u);
    EXPECT_EQ(usableVolume(0x80000000u), 0u);
    EXPECT_EQ(usableVolume(123456u), 123456u);

    _KLINEDATA b{};
    b.Close = std::nan("");
    EXPECT_FALSE(barHasData(b));
    // A close of zero still counts as data; only NaN does not.
    b.Close = 0;
    EXPECT_TRUE(barHasData(b));
}

TEST(ChartBar, TrendAndVolumeConversion)
{
    EXPECT_EQ(barTrend(10, 11), TrendUp);
    EXPECT_EQ(barTrend(10, 9), TrendDown);
    EXPECT_EQ(barTrend(10, 10), TrendFlat);
    // Fractions are cut off, not rounded; negative values and NaN become 0, and too large ones
    // stop at the 32-bit maximum.
    struct { double in; uint32_t out; } cases[] = {
        {12.9, 12}, {0.99, 0}, {-5, 0}, {4294967294.5, 4294967294u}, {1e12, 0xFFFFFFFFu}, {std::nan(""), 0}};
    for (auto c : cases)
        EXPECT_EQ(volumeFromDouble(c.in), c.out) << c.in;
}

TEST(ChartBar, TimeBefore1900IsNoTime)
{
    // The expected seconds hold only for UTC+8, and tzset makes the C library read the changed
    // variable.
    setenv("TZ", "Asia/Taipei", 1);
    tzset();
    EXPECT_EQ(barTimeToTime64(BarTime{1899, 12, 0, 31, 0, 0, 0, 0}), 0);
    EXPECT_EQ(barTimeToTime64(BarTime{}), 0);
    EXPECT_EQ(barTimeToTime64(BarTime{2024, 13, 0, 1, 0, 0, 0, 0}), 0);

    // The third field, the day of the week, is passed as 0; the way back must work it out from the
    // date.
    const BarTime t{2024, 3, 0, 15, 9, 30, 0, 0};
    const int64_t secs = barTimeToTime64(t);
    EXPECT_EQ(secs, 1710466200); // 2024-03-15 01:30 UTC is 09:30 in Taipei (UTC+8)
    BarTime back;
    ASSERT_TRUE(time64ToBarTime(secs, back));
    EXPECT_EQ(back.Year, 2024);
    EXPECT_EQ(back.Month, 3);
    EXPECT_EQ(back.Day, 15);
    EXPECT_EQ(back.DayOfWeek, 5); // a Friday
    EXPECT_EQ(back.Hour, 9);
    EXPECT_EQ(back.Minute, 30);
}
