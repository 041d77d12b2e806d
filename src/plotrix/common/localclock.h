#pragma once
// Local hours and minutes of epoch seconds for chart code that labels every minute of a day:
// the zone's offset from UTC is read from the system (localtime_r) at the first and last second
// of the UTC day that holds a time, and when the two agree every time of that day is its UTC
// time plus that offset; a day with a change of offset converts each time. A chart of a day
// thus converts twice, not once per point. A zone set anew (tzset) starts a new cache.

#include <cstdint>
#include <optional>

namespace plotrix {

class LocalClock {
public:
    // Seconds since the local midnight; none for a negative time or one the system cannot
    // convert.
    std::optional<int> secondOfDay(int64_t time);
    int hour(int64_t time) { return part(time, 3600, 24); }
    int minute(int64_t time) { return part(time, 60, 60); }

private:
    int part(int64_t time, int unit, int count)
    {
        const std::optional<int> s = secondOfDay(time);
        return s ? *s / unit % count : -1;
    }

    int64_t day_ = -1;       // the UTC day (time / 86400) the offset is for
    long zone_ = 0;          // the zone the cache was made in (the C library's timezone)
    const char* zoneName_ = nullptr;
    bool steady_ = false;    // one offset holds for the whole day
    long offset_ = 0;        // seconds east of UTC
};

} // namespace plotrix
