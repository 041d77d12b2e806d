// The demo market's one clock: its time of day, its speed, and the times it accepts.
#include "marketclock.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

using namespace quotesim;

namespace {

TEST(MarketClock, ParsesTimesOfDayAndRefusesOthers)
{
    EXPECT_EQ(MarketClock::parseTimeOfDay("09:00:00"), 9 * 3600);
    EXPECT_EQ(MarketClock::parseTimeOfDay("13:29:59"), 13 * 3600 + 29 * 60 + 59);
    EXPECT_TRUE(MarketClock::parseTimeOfDay("now").has_value());
    for (const char* bad : {"", "9:00", "24:00:00", "12:60:00", "ab:cd:ef", "10:00:00:00"})
        EXPECT_FALSE(MarketClock::parseTimeOfDay(bad).has_value()) << bad;
}

TEST(MarketClock, RunsAtItsSpeedFromWhereItWasSet)
{
    MarketClock c;
    EXPECT_EQ(c.hhmmss() / 100, 900u) << "opens at 09:00";
    c.setSpeed(0);
    c.set(10 * 3600 + 30 * 60);
    const int64_t t = c.now();
    QThread::msleep(50);
    EXPECT_EQ(c.now(), t) << "speed 0 stands still";
    EXPECT_EQ(c.hhmmss(), 103000u);
    QElapsedTimer wall;
    wall.start();
    c.setSpeed(1000); // keeps the time reached, then runs a thousand times faster
    QThread::msleep(30);
    const int64_t ran = c.now() - t;
    // A market second a wall millisecond, however long the sleep took on a loaded machine.
    EXPECT_GE(ran, 20);
    EXPECT_LE(ran, wall.elapsed() + 1);
}

} // namespace
