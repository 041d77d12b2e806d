#pragma once
// The server time frame: after the main type, the time as six digits hhmmss, one byte, the
// date as eight digits yyyymmdd, one byte. Read as local time, with out-of-range parts clamped.

#include <cstdint>
#include <optional>

namespace quonda {

// Seconds since 1970 of the server's local date and time in text[0 .. length-1] (the bytes
// after the main type); nothing when the text is too short, not digits, or not convertible.
std::optional<int64_t> parseServerTime(const uint8_t* text, int length);

// Seconds since 1970 of a local date and time, clamped: year <= 1970 -> 1971-01-01, > 3000 ->
// 3000-01-01, month 0 -> 1, > 12 -> 12, day 0 -> 1, day past the month's end -> its last day,
// hour > 24 -> 24, minute or second >= 60 -> 59, hour 24 -> 00 of the next day.
std::optional<int64_t> clampedLocalTime(int year, int month, int day, int hour, int minute, int second);

} // namespace quonda
