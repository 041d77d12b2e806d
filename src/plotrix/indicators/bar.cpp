/*
 * Converts prices, volumes and times to and from the encoded fields of a bar, where reserved bit
 * patterns stand for missing data. The functions keep no state, and both time conversions use the
 * C library's local time zone.
 */
#include "plotrix/indicators/bar.h"

#include <ctime>
#include <limits>

namespace plotrix {

uint8_t barTrend(double open, double close)
{
    if (close > open)
        return TrendUp;
    if (close < open)
        return TrendDown;
    // A NaN open or close fails both comparisons and so ends up flat.
    return TrendFlat;
}

uint32_t volumeFromDouble(double v)
{
    // Negated so that NaN also gives 0; casting NaN or an out-of-range double to an integer is
    // undefined.
    if (!(v > 0))
        return 0;
    if (v >= 4294967295.0)
        return 0xFFFFFFFFu;
    return static_cast<uint32_t>(v);
}

double missingAmount()
{
    double d;
    std::memcpy(&d, &kMissingAmountBits, sizeof d);
    return d;
}

bool isMissingAmount(double amount)
{
    uint64_t bits;
    std::memcpy(&bits, &amount, sizeof bits);
    // The marker is a NaN, which never equals itself as a double, so the bits are compared.
    return bits == kMissingAmountBits;
}

int64_t barTimeToTime64(const BarTime& t)
{
    if (t.Year < 1900 || t.Month < 1 || t.Month > 12 || t.Day < 1 || t.Day > 31)
        return 0;
    std::tm tm{};
    tm.tm_year = t.Year - 1900;
    tm.tm_mon = t.Month - 1;
    tm.tm_mday = t.Day;
    tm.tm_hour = t.Hour;
    tm.tm_min = t.Minute;
    tm.tm_sec = t.Second;
    // Lets mktime work out whether daylight saving time applies.
    tm.tm_isdst = -1;
    const std::time_t r = std::mktime(&tm);
    return r == static_cast<std::time_t>(-1) ? 0 : static_cast<int64_t>(r);
}

bool time64ToBarTime(int64_t t, BarTime& out)
{
    const std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    if (!localtime_r(&tt, &tm) || tm.tm_year + 1900 < 0 || tm.tm_year + 1900 > 65535)
        return false;
    out.Year = static_cast<uint16_t>(tm.tm_year + 1900);
    out.Month = static_cast<uint16_t>(tm.tm_mon + 1);
    out.DayOfWeek = static_cast<uint16_t>(tm.tm_wday);
    out.Day = static_cast<uint16_t>(tm.tm_mday);
    out.Hour = static_cast<uint16_t>(tm.tm_hour);
    out.Minute = static_cast<uint16_t>(tm.tm_min);
    out.Second = static_cast<uint16_t>(tm.tm_sec);
    out.Milliseconds = 0;
    return true;
}

} // namespace plotrix
