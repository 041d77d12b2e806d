/*
 * Reads the server's time text into numbers and converts them as local time. parseServerTime
 * rejects text that is short or not digits, then leaves odd values to clampedLocalTime.
 */
#include "quonda/servertime.h"

#include <ctime>

namespace quonda {
namespace {

bool digits(const uint8_t* p, int n, int& out)
{
    out = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9') return false;
        out = out * 10 + (p[i] - '0');
    }
    return true;
}

int daysIn(int year, int month)
{
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

} // namespace

std::optional<int64_t> clampedLocalTime(int year, int month, int day, int hour, int minute, int second)
{
    if (year <= 1970) {
        year = 1971, month = 1, day = 1;
    } else if (year > 3000) {
        year = 3000, month = 1, day = 1;
    }
    if (month < 1) month = 1;
    if (month > 12) month = 12;
    if (day < 1) day = 1;
    // daysIn indexes its table by month, so the month must be clamped first. 30 February 2024
    // becomes the 29th.
    if (day > 28 && day > daysIn(year, month)) day = daysIn(year, month);
    if (hour > 24) hour = 24;
    if (minute >= 60) minute = 59;
    if (second >= 60) second = 59;
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour; // 24 rolls over to 00 of the next day
    t.tm_min = minute;
    t.tm_sec = second;
    // A negative value makes mktime decide whether daylight saving applies.
    t.tm_isdst = -1;
    const std::time_t r = std::mktime(&t);
    // The year is at least 1971 here, so -1 can only mean failure.
    if (r == static_cast<std::time_t>(-1)) return std::nullopt;
    return static_cast<int64_t>(r);
}

std::optional<int64_t> parseServerTime(const uint8_t* text, int length)
{
    if (text == nullptr || length < 15) return std::nullopt;
    int hms = 0, ymd = 0;
    // "093015", any byte, "20240229" gives 93015 and 20240229, split by division into 9:30:15 on
    // 2024-02-29.
    if (!digits(text, 6, hms) || !digits(text + 7, 8, ymd)) return std::nullopt;
    return clampedLocalTime(ymd / 10000, ymd / 100 % 100, ymd % 100, hms / 10000, hms / 100 % 100, hms % 100);
}

} // namespace quonda
