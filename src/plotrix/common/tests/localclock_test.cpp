// Local hours and minutes from the day's offset agree with the system's conversion of each
// second, on ordinary days and on the days a zone changes its offset.
#include "plotrix/common/localclock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

using plotrix::LocalClock;

namespace {

// The zone for one test, the previous one back after it.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone)
    {
        if (const char* old = std::getenv("TZ")) {
            had_ = true;
            old_ = old;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneScope()
    {
        if (had_)
            setenv("TZ", old_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool had_ = false;
    std::string old_;
};

int systemSecondOfDay(int64_t t)
{
    const std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    return tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec;
}

} // namespace

TEST(LocalClock, AgreesWithTheSystemAcrossOrdinaryAndChangingDays)
{
    struct Case {
        const char* zone;
        int64_t from; // a UTC second; two days from here are checked minute by minute
    };
    const Case cases[] = {
        {"Asia/Taipei", 1704067200},          // 2024-01-01, no changes
        {"America/New_York", 1710028800},     // 2024-03-10, clocks forward
        {"America/New_York", 1730592000},     // 2024-11-03, clocks back
        {"Australia/Lord_Howe", 1712412000},  // 2024-04-07, a half-hour change
        {"Asia/Kathmandu", 1704067200},       // +5:45
    };
    for (const Case& c : cases) {
        ZoneScope zone(c.zone);
        LocalClock clock;
        for (int64_t t = c.from - 86400; t < c.from + 2 * 86400; t += 60) {
            const int expected = systemSecondOfDay(t);
            ASSERT_EQ(clock.secondOfDay(t), expected) << c.zone << " at " << t;
            ASSERT_EQ(clock.hour(t), expected / 3600) << c.zone << " at " << t;
            ASSERT_EQ(clock.minute(t), expected / 60 % 60) << c.zone << " at " << t;
        }
    }
}

TEST(LocalClock, ANewZoneIsSeenAndNegativeTimesHaveNone)
{
    LocalClock clock;
    const int64_t noonUtc = 1704110400; // 2024-01-01 12:00 UTC
    {
        ZoneScope zone("UTC");
        EXPECT_EQ(clock.hour(noonUtc), 12);
    }
    {
        ZoneScope zone("Asia/Taipei");
        EXPECT_EQ(clock.hour(noonUtc), 20);
    }
    EXPECT_EQ(clock.secondOfDay(-1), std::nullopt);
    EXPECT_EQ(clock.minute(-60), -1);
}
