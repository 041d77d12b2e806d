#pragma once
// OLE dates (days since 1899-12-30, the time of day as the fraction; before that day the whole
// part counts back and the fraction still counts forward) to and from calendar parts, and the
// date texts CDate reads and CStr writes, in the fixed US English form.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vbs {

struct DateParts {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0;
    int weekday = 7;   // 1 Sunday ... 7 Saturday
};

// The first and last days a date may hold: 1 January 100 and 31 December 9999.
inline constexpr double kMinDate = -657434.0;
inline constexpr double kMaxDate = 2958465.99998843;   // 23:59:59 of the last day

// The date's parts, rounded to the second.
DateParts splitDate(double oleDate);
// The OLE date of a day (months and days beyond their range roll over, as DateSerial's do) and
// of a time of day; nullopt outside 100-9999.
std::optional<double> serialDate(int64_t year, int64_t month, int64_t day);
double serialTime(int64_t hour, int64_t minute, int64_t second);   // may be negative or past a day
// A point on the time line (days since 1899-12-30, fraction forward) to and from an OLE date.
double dateToLinear(double oleDate);
double linearToDate(double linear);
bool dateInRange(double oleDate);

// Two-digit years: 0-29 are 2000-2029, 30-99 are 1930-1999.
int64_t windowYear(int64_t year);

// CDate's text forms: "1/2/2024", "2024-01-02", "January 2, 2024", "2 Jan 2024", "2-Jan-24",
// "1/2/2024 3:04:05 PM", "15:04", "3 PM" ... A date without a year takes currentYear.
std::optional<double> parseDate(std::u16string_view text, int currentYear);

// CStr of a date: "1/2/2024 3:04:05 PM", the date alone at midnight, the time alone on day 0.
std::u16string formatGeneralDate(double oleDate);
std::u16string formatShortDate(double oleDate);      // 1/2/2024
std::u16string formatLongDate(double oleDate);       // Tuesday, January 02, 2024
std::u16string formatLongTime(double oleDate);       // 3:04:05 PM
std::u16string formatShortTime(double oleDate);      // 15:04

std::u16string_view monthName(int month, bool abbreviate);      // 1..12
std::u16string_view weekdayName(int weekday, bool abbreviate);  // 1 Sunday .. 7 Saturday

// The current local time as an OLE date, and its year.
double localNow();

} // namespace vbs
