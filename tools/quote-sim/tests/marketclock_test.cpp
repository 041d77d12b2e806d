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

TEST(MarketClock, ASessionClockStartsInsideTheSessionAndLoopsBackToTheOpen)
{
    const struct {
        int wall, start;
    } starts[] = {
        {10 * 3600, 10 * 3600},                   // in the session: the wall's time
        {13 * 3600 + 10 * 60, 12 * 3600},         // its last half hour: two thirds in
        {18 * 3600, 12 * 3600},                   // the evening
        {8 * 3600, 12 * 3600},                    // before the open
    };
    for (const auto& s : starts)
        EXPECT_EQ(MarketClock::sessionStart(s.wall), s.start) << s.wall;

    MarketClock c;
    c.setSpeed(0);
    c.set(20 * 3600);
    c.keepInSession();
    EXPECT_EQ(c.hhmmss(), 120000u) << "an evening start is moved into the session";
    c.set(19 * 3600);
    EXPECT_EQ(c.hhmmss(), 120000u) << "so is a later setting";

    // Ten market seconds before the close, run fast: past the close it is the open again.
    c.set(13 * 3600 + 29 * 60 + 50);
    QElapsedTimer wall;
    wall.start();
    c.setSpeed(1000);
    while (wall.elapsed() < 30)
        QThread::msleep(5);
    EXPECT_GE(c.hhmmss(), 90000u);
    EXPECT_LT(c.hhmmss(), 100000u);
    EXPECT_EQ(c.yyyymmdd(), uint32_t(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toInt())) << "the same day";
}

} // namespace
