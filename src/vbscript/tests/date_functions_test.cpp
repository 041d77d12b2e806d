/*
 * Checks the script's date and time functions through tables of calls, each row giving a
 * function's name, its arguments and the outcome as text. The outcome names the type as well as
 * the value, so an Integer where a Long is due fails. The rows cover reading the clock and the
 * parts of a date, building dates from numbers, and counting in intervals. Clock rows hold only
 * under the fixed clock, and two shared dates serve as common arguments.
 */
#include "outcome.h"

#include <gtest/gtest.h>

namespace vbs {
namespace {

using test::checkCalls;
using test::N;
using test::i;
using test::s;

// 2024-01-02 is a Tuesday; the fixed clock reads 15:04:05 on it.
const Value jan2 = Value::date(45293.0);
// 29 days after jan2. A month later there is no 31st, so DateAdd must stop at the month's last
// day, 29 February 2024.
const Value jan31 = Value::date(45322.0);

// Timer counts seconds since midnight: 15 * 3600 + 4 * 60 + 5 = 54245. Weekdays count from Sunday
// unless a first day is given, so a Tuesday is 3, but 2 when the week starts on Monday (2). Null
// passes through, a text that is no date is error 13, and a number outside its range is error 5.
TEST(VbsDateFunctions, ClockAndParts)
{
    checkCalls({
        {u"Now", {}, "Date 1/2/2024 3:04:05 PM"},
        {u"Date", {}, "Date 1/2/2024"},
        {u"Time", {}, "Date 3:04:05 PM"},
        {u"Timer", {}, "Single 54245"},
        {u"Year", {jan2}, "Integer 2024"},
        {u"Month", {s(u"3/4/2025")}, "Integer 3"},
        {u"Day", {s(u"3/4/2025")}, "Integer 4"},
        {u"Hour", {s(u"3:04:05 PM")}, "Integer 15"},
        {u"Minute", {s(u"3:04:05 PM")}, "Integer 4"},
        {u"Second", {s(u"3:04:05 PM")}, "Integer 5"},
        {u"Year", {N}, "Null"},
        {u"Year", {s(u"soon")}, "error 13"},
        {u"Weekday", {jan2}, "Integer 3"},
        {u"Weekday", {jan2, i(2)}, "Integer 2"},
        {u"Weekday", {jan2, i(8)}, "error 5"},
        {u"WeekdayName", {i(1)}, "String Sunday"},
        {u"WeekdayName", {i(1), Value(true)}, "String Sun"},
        {u"WeekdayName", {i(1), Value(false), i(2)}, "String Monday"},
        {u"WeekdayName", {i(8)}, "error 5"},
        {u"MonthName", {i(12)}, "String December"},
        {u"MonthName", {i(2), Value(true)}, "String Feb"},
        {u"MonthName", {i(0)}, "error 5"},
    });
}

// Parts out of range carry into the next larger one. Day 0 is the day before the 1st, so day 0 of
// March 2024 is 29 February, and month -1 of 2024 is November 2023. Years 24 and 75 fall in
// different centuries, and year 10000 is refused. 25 hours make day 1 and one hour, and day 1 is
// 12/31/1899.
TEST(VbsDateFunctions, SerialsRollOver)
{
    checkCalls({
        {u"DateSerial", {i(2024), i(1), i(2)}, "Date 1/2/2024"},
        {u"DateSerial", {i(2024), i(13), i(1)}, "Date 1/1/2025"},
        {u"DateSerial", {i(2024), i(1), i(0)}, "Date 12/31/2023"},
        {u"DateSerial", {i(2024), i(3), i(0)}, "Date 2/29/2024"},
        {u"DateSerial", {i(2024), i(-1), i(1)}, "Date 11/1/2023"},
        {u"DateSerial", {i(24), i(1), i(1)}, "Date 1/1/2024"},
        {u"DateSerial", {i(75), i(1), i(1)}, "Date 1/1/1975"},
        {u"DateSerial", {i(10000), i(1), i(1)}, "error 5"},
        {u"TimeSerial", {i(15), i(4), i(5)}, "Date 3:04:05 PM"},
        {u"TimeSerial", {i(12), i(-30), i(0)}, "Date 11:30:00 AM"},
        {u"TimeSerial", {i(0), i(0), i(90)}, "Date 12:01:30 AM"},
        {u"TimeSerial", {i(25), i(0), i(0)}, "Date 12/31/1899 1:00:00 AM"},
        {u"DateValue", {s(u"1/2/2024 3:04 PM")}, "Date 1/2/2024"},
        {u"TimeValue", {s(u"1/2/2024 3:04 PM")}, "Date 3:04:00 PM"},
    });
}

TEST(VbsDateFunctions, DateAddDiffPart)
{
    const Value t = Value::date(45293.0 + 0.5);   // noon
    // DateDiff counts the boundaries crossed, not the time elapsed: 11 PM to 1 AM is one day,
    // though only two hours pass. "w" differs, counting whole weeks, so the 13 days from 2 to 15
    // January give 1. Seconds over some 9900 years don't fit a Long, hence error 6. In DatePart's
    // "ww" rows the last two arguments are the week's first day and the rule for week 1: 2 wants
    // at least four days in the new year, 3 a full week.
    checkCalls({
        {u"DateAdd", {s(u"m"), i(1), jan31}, "Date 2/29/2024"},
        {u"DateAdd", {s(u"m"), i(1), s(u"1/31/2023")}, "Date 2/28/2023"},
        {u"DateAdd", {s(u"yyyy"), i(1), s(u"2/29/2024")}, "Date 2/28/2025"},
        {u"DateAdd", {s(u"q"), i(-1), jan2}, "Date 10/2/2023"},
        {u"DateAdd", {s(u"d"), i(30), jan2}, "Date 2/1/2024"},
        {u"DateAdd", {s(u"w"), i(1), jan2}, "Date 1/3/2024"},
        {u"DateAdd", {s(u"ww"), i(2), jan2}, "Date 1/16/2024"},
        {u"DateAdd", {s(u"h"), i(13), t}, "Date 1/3/2024 1:00:00 AM"},
        {u"DateAdd", {s(u"n"), i(-1), jan2}, "Date 1/1/2024 11:59:00 PM"},
        {u"DateAdd", {s(u"s"), Value(86400), t}, "Date 1/3/2024 12:00:00 PM"},
        {u"DateAdd", {s(u"x"), i(1), jan2}, "error 5"},
        {u"DateAdd", {s(u"yyyy"), i(8000), jan2}, "error 5"},
        {u"DateAdd", {s(u"d"), i(1), N}, "Null"},
        {u"DateDiff", {s(u"d"), s(u"1/1/2024 11:00 PM"), s(u"1/2/2024 1:00 AM")}, "Long 1"},
        {u"DateDiff", {s(u"yyyy"), s(u"12/31/2023"), s(u"1/1/2024")}, "Long 1"},
        {u"DateDiff", {s(u"m"), s(u"1/31/2024"), s(u"2/1/2024")}, "Long 1"},
        {u"DateDiff", {s(u"q"), s(u"3/31/2024"), s(u"4/1/2024")}, "Long 1"},
        {u"DateDiff", {s(u"h"), s(u"1/1/2024 10:59"), s(u"1/1/2024 11:00")}, "Long 1"},
        {u"DateDiff", {s(u"n"), s(u"1/1/2024 10:00"), s(u"1/1/2024 9:30")}, "Long -30"},
        {u"DateDiff", {s(u"s"), s(u"1/1/2024"), s(u"1/2/2024")}, "Long 86400"},
        {u"DateDiff", {s(u"w"), s(u"1/2/2024"), s(u"1/15/2024")}, "Long 1"},
        // Sundays crossed from Saturday 6 January to Sunday 7 January: 1; Mondays: 0.
        {u"DateDiff", {s(u"ww"), s(u"1/6/2024"), s(u"1/7/2024")}, "Long 1"},
        {u"DateDiff", {s(u"ww"), s(u"1/6/2024"), s(u"1/7/2024"), i(2)}, "Long 0"},
        {u"DateDiff", {s(u"s"), s(u"1/1/100"), s(u"12/31/9999")}, "error 6"},
        {u"DatePart", {s(u"yyyy"), jan2}, "Integer 2024"},
        {u"DatePart", {s(u"q"), s(u"8/1/2024")}, "Integer 3"},
        {u"DatePart", {s(u"y"), s(u"12/31/2024")}, "Integer 366"},
        {u"DatePart", {s(u"w"), jan2}, "Integer 3"},
        {u"DatePart", {s(u"w"), jan2, i(3)}, "Integer 1"},
        {u"DatePart", {s(u"h"), t}, "Integer 12"},
        // 1 January 2021 is a Friday: week 1 under the 1 January rule, the last of 2020 otherwise.
        {u"DatePart", {s(u"ww"), s(u"1/1/2021")}, "Integer 1"},
        {u"DatePart", {s(u"ww"), s(u"1/3/2021")}, "Integer 2"},
        {u"DatePart", {s(u"ww"), s(u"1/1/2021"), i(2), i(2)}, "Integer 53"},
        {u"DatePart", {s(u"ww"), s(u"1/4/2021"), i(2), i(2)}, "Integer 1"},
        {u"DatePart", {s(u"ww"), s(u"1/3/2021"), i(1), i(3)}, "Integer 1"},
        {u"DatePart", {s(u"ww"), s(u"1/2/2021"), i(1), i(3)}, "Integer 52"},
        {u"DatePart", {s(u"ww"), jan2, i(1), i(4)}, "error 5"},
    });
}

} // namespace
} // namespace vbs
