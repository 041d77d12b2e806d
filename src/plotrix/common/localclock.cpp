/*
 * Turns epoch seconds into the second of the local day, keeping the UTC offset of the last day
 * asked for. A call for another UTC day or after a zone change refills that cache first, so calls
 * that stay within one day are cheap.
 */
#include "plotrix/common/localclock.h"

#include <ctime>

namespace plotrix {

namespace {

std::optional<std::tm> localTm(int64_t time)
{
    const std::time_t t = static_cast<std::time_t>(time);
    std::tm out{};
    if (!localtime_r(&t, &out))
        return std::nullopt;
    return out;
}

int secondsOf(const std::tm& tm)
{
    return tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec;
}

} // namespace

std::optional<int> LocalClock::secondOfDay(int64_t time)
{
    if (time < 0)
        return std::nullopt;
    const int64_t day = time / 86400;
    if (day != day_ || zone_ != ::timezone || zoneName_ != ::tzname[0]) {
        const std::optional<std::tm> first = localTm(day * 86400);
        const std::optional<std::tm> last = localTm(day * 86400 + 86399);
        day_ = day;
        zone_ = ::timezone;
        zoneName_ = ::tzname[0];
        steady_ = first && last && first->tm_gmtoff == last->tm_gmtoff;
        offset_ = steady_ ? first->tm_gmtoff : 0;
    }
    if (!steady_) {
        const std::optional<std::tm> tm = localTm(time);
        return tm ? std::optional<int>(secondsOf(*tm)) : std::nullopt;
    }
    const int64_t local = time + offset_;
    // The second modulo step keeps the result positive west of UTC: time 3600 with offset -18000
    // gives -14400, which becomes 72000, or 20:00.
    return static_cast<int>(((local % 86400) + 86400) % 86400);
}

} // namespace plotrix
