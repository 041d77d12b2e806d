// Date and time functions: Now, Date, Time, Timer, the parts of a date, DateSerial,
// TimeSerial, DateValue, TimeValue, DateAdd, DateDiff, DatePart, WeekdayName and MonthName.

#include "vbscript/builtin_support.h"
#include "vbscript/dates.h"
#include "vbscript/numtext.h"

#include <cmath>
#include <limits>

namespace vbs::lib {

namespace {

constexpr int64_t kDay = 86400;

// A date argument: Null stays Null (the caller returns it), anything else converts by CDate rules.
std::optional<double> dateArg(std::span<Value> a, size_t i)
{
    const Value v = scalarArg(a, i);
    if (v.isNull())
        return std::nullopt;
    return v.toDate();
}

// Whole seconds since 1899-12-30 00:00 on the time line.
int64_t linearSeconds(double oleDate)
{
    // A second is seldom an exact binary fraction of a day, so the product is rounded; truncating
    // could lose a second. An OLE date before 1899-12-30 counts its time forward from a negative
    // day: -1.25 is 29 December 06:00, which is -0.75 on the time line, or -64800 seconds.
    return static_cast<int64_t>(std::llround(dateToLinear(oleDate) * kDay));
}

// Division rounded down, where C++ rounds toward zero. One second before the epoch, -1 / 86400,
// gives 0 with a remainder of -1; the signs differ, so the result becomes -1 and the second falls
// in the day before.
int64_t floorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

Value dateFromSeconds(int64_t seconds)
{
    const double d = linearToDate(static_cast<double>(seconds) / kDay);
    if (!dateInRange(d))
        raise(err::InvalidCall);
    return Value::date(d);
}

// The first-day-of-week argument: 0 (the system's) is Sunday; outside 0-7 raises 5.
int firstDayArg(std::span<Value> a, size_t i)
{
    const int32_t fd = intArg(a, i, 1);
    if (fd < 0 || fd > 7)
        raise(err::InvalidCall);
    return fd == 0 ? 1 : fd;
}

// The first-week rule: 1 (also for 0 or when left out) is the week of 1 January; weekOfYear
// defines 2 and 3.
int firstWeekArg(std::span<Value> a, size_t i)
{
    const int32_t fw = intArg(a, i, 1);
    if (fw < 0 || fw > 3)
        raise(err::InvalidCall);
    return fw == 0 ? 1 : fw;
}

// Day numbers (days since 1899-12-30, a Saturday) to the weeks that start on firstDay.
int64_t weekOf(int64_t day, int firstDay)
{
    // Day 1 is a Sunday, so day - firstDay is a multiple of 7 on each first day of a week. With
    // firstDay 1, days 1 to 7 are week 0, day 8 starts week 1 and day 0 is in week -1. Only
    // differences between these numbers have a use.
    return floorDiv(day - firstDay, 7);
}

// The callers count in whole days, so a date that serialDate cannot make raises here instead of
// being passed on.
int64_t dayNumber(int64_t year, int64_t month, int64_t day)
{
    const auto d = serialDate(year, month, day);
    if (!d)
        raise(err::InvalidCall);
    return static_cast<int64_t>(*d);
}

// The week of the year (DatePart "ww") under the first-week rule.
int64_t weekOfYear(int64_t day, int year, int firstDay, int firstWeek)
{
    const auto firstWeekStart = [&](int y) -> int64_t {
        const int64_t jan1 = dayNumber(y, 1, 1);
        switch (firstWeek) {
        // The week that holds 4 January is the first with at least four days in the year, whatever
        // day weeks start on.
        case 2: return weekOf(dayNumber(y, 1, 4), firstDay);                 // at least four days
        // Just one of the days 1 to 7 January starts a week, and 7 January lies in that week.
        case 3: return weekOf(jan1 + 6, firstDay);                           // the first full week
        default: return weekOf(jan1, firstDay);                              // the week of 1 January
        }
    };
    int64_t w = weekOf(day, firstDay) - firstWeekStart(year) + 1;
    // A day before the year's first week is counted from the previous year's. With Monday weeks
    // and rule 2, Sunday 1 January 2023 first gives 0; counted from the week of 3 January 2022 it
    // is 52. Year 100 has no earlier year to count from.
    if (w < 1 && year > 100)
        w = weekOf(day, firstDay) - firstWeekStart(year - 1) + 1;
    return w;
}

enum class Interval { Year, Quarter, Month, DayOfYear, Day, Weekday, Week, Hour, Minute, Second };

Interval intervalArg(const Value& v)
{
    // Lowered first, so any case is accepted. Note that "m" is the month and "n" the minute, while
    // "y" is the day of the year and "yyyy" the year.
    const std::u16string s = toLower(v.toString());
    if (s == u"yyyy") return Interval::Year;
    if (s == u"q") return Interval::Quarter;
    if (s == u"m") return Interval::Month;
    if (s == u"y") return Interval::DayOfYear;
    if (s == u"d") return Interval::Day;
    if (s == u"w") return Interval::Weekday;
    if (s == u"ww") return Interval::Week;
    if (s == u"h") return Interval::Hour;
    if (s == u"n") return Interval::Minute;
    if (s == u"s") return Interval::Second;
    raise(err::InvalidCall);
}

Value fnNow(Runtime& rt, std::span<Value>)
{
    // Whole seconds, as the clock the language reads.
    return Value::date(linearToDate(std::round(dateToLinear(rt.now()) * kDay) / kDay));
}

Value fnDate(Runtime& rt, std::span<Value>)
{
    // A whole day is the same number on the time line and as an OLE date, so nothing is converted
    // back.
    return Value::date(std::floor(dateToLinear(rt.now())));
}

Value fnTime(Runtime& rt, std::span<Value>)
{
    const double linear = dateToLinear(rt.now());
    // The fraction left after the whole days is the time of day, rounded to whole seconds; 06:00
    // gives 0.25.
    return Value::date(std::round((linear - std::floor(linear)) * kDay) / kDay);
}

Value fnTimer(Runtime& rt, std::span<Value>)
{
    const double linear = dateToLinear(rt.now());
    // Seconds since midnight, rounded to hundredths: 06:00 gives 21600.
    return Value::single(static_cast<float>(std::round((linear - std::floor(linear)) * kDay * 100) / 100));
}

// One body for Year to Second: the member pointer picks the field of the split date, and a Null
// date gives Null.
template <int DateParts::*Field>
Value part(std::span<Value> a)
{
    const auto d = dateArg(a, 0);
    if (!d)
        return Value::null();
    return Value::integer(static_cast<int16_t>(splitDate(*d).*Field));
}

Value fnYear(Runtime&, std::span<Value> a)
{
    return part<&DateParts::year>(a);
}

Value fnMonth(Runtime&, std::span<Value> a)
{
    return part<&DateParts::month>(a);
}

Value fnDay(Runtime&, std::span<Value> a)
{
    return part<&DateParts::day>(a);
}

Value fnHour(Runtime&, std::span<Value> a)
{
    return part<&DateParts::hour>(a);
}

Value fnMinute(Runtime&, std::span<Value> a)
{
    return part<&DateParts::minute>(a);
}

Value fnSecond(Runtime&, std::span<Value> a)
{
    return part<&DateParts::second>(a);
}

int weekdayFrom(int weekday, int firstDay)
{
    // Adding 7 keeps the left side of % from going negative. With weeks from Monday (2), Sunday
    // (1) gives (1 - 2 + 7) % 7 + 1 = 7.
    return (weekday - firstDay + 7) % 7 + 1;
}

Value fnWeekday(Runtime&, std::span<Value> a)
{
    const auto d = dateArg(a, 0);
    // Read before the Null test, so a bad first day raises even when the date is Null.
    const int fd = firstDayArg(a, 1);
    if (!d)
        return Value::null();
    return Value::integer(static_cast<int16_t>(weekdayFrom(splitDate(*d).weekday, fd)));
}

// Gives 64 bits so that the products in TimeSerial cannot overflow: a Long of hours times 3600
// still fits.
int64_t wholeArg(std::span<Value> a, size_t i)
{
    const Value v = scalarArg(a, i);
    if (v.isNull())
        raise(err::InvalidNull);
    return v.toInt32();
}

Value fnDateSerial(Runtime&, std::span<Value> a)
{
    const auto d = serialDate(wholeArg(a, 0), wholeArg(a, 1), wholeArg(a, 2));
    if (!d)
        raise(err::InvalidCall);
    return Value::date(*d);
}

Value fnTimeSerial(Runtime&, std::span<Value> a)
{
    // Parts outside their usual range carry over: TimeSerial(1, -15, 0) is 3600 - 900 = 2700
    // seconds, 00:45.
    return dateFromSeconds(wholeArg(a, 0) * 3600 + wholeArg(a, 1) * 60 + wholeArg(a, 2));
}

Value fnDateValue(Runtime&, std::span<Value> a)
{
    const auto d = dateArg(a, 0);
    if (!d)
        return Value::null();
    // The floor is taken on the time line, so a date before 1899-12-30 also keeps its own day.
    return Value::date(linearToDate(std::floor(dateToLinear(*d))));
}

Value fnTimeValue(Runtime&, std::span<Value> a)
{
    const auto d = dateArg(a, 0);
    if (!d)
        return Value::null();
    const int64_t s = linearSeconds(*d);
    // Subtracting the floored day leaves 0 to 86399 even for negative seconds: -64800 is in day -1
    // and leaves 21600, 06:00.
    return Value::date(static_cast<double>(s - floorDiv(s, kDay) * kDay) / kDay);
}

int daysInMonth(int year, int month)
{
    // For December this asks for month 13, so it relies on serialDate carrying that into January
    // of the next year.
    return static_cast<int>(dayNumber(year, month + 1, 1) - dayNumber(year, month, 1));
}

Value fnDateAdd(Runtime&, std::span<Value> a)
{
    const Interval interval = intervalArg(scalarArg(a, 0));
    const Value count = scalarArg(a, 1);
    if (count.isNull())
        raise(err::InvalidNull);
    // A fraction is dropped toward zero: 1.9 adds 1 and -1.9 takes 1 away.
    const double n = std::trunc(count.toDouble());
    const auto d = dateArg(a, 2);
    if (!d)
        return Value::null();
    // Tested before the cast, which is undefined for a double outside int64. The bound also keeps
    // the products below in range: 1e10 weeks are about 6e15 seconds.
    if (std::fabs(n) > 1e10)
        raise(err::InvalidCall);
    const int64_t k = static_cast<int64_t>(n);
    const int64_t seconds = linearSeconds(*d);
    switch (interval) {
    case Interval::Year:
    case Interval::Quarter:
    case Interval::Month: {
        const int64_t months = interval == Interval::Year ? k * 12 : interval == Interval::Quarter ? k * 3 : k;
        const DateParts p = splitDate(*d);
        // Months are counted from year 0 so that a year's end needs no special case. January 2024
        // less 2 months is 24288 - 2 = 24286; floorDiv gives year 2023, and 24286 - 24276 + 1 = 11
        // is November.
        const int64_t total = static_cast<int64_t>(p.year) * 12 + (p.month - 1) + months;
        const int64_t y = floorDiv(total, 12);
        const int m = static_cast<int>(total - y * 12) + 1;
        if (y < 100 || y > 9999)
            raise(err::InvalidCall);
        // The day of the month stays, or becomes the month's last when it has fewer days.
        const int day = std::min(p.day, daysInMonth(static_cast<int>(y), m));
        // The time of day is taken off and put back on the new day, so only the date moves.
        const int64_t time = seconds - floorDiv(seconds, kDay) * kDay;
        return dateFromSeconds(dayNumber(y, m, day) * kDay + time);
    }
    case Interval::DayOfYear:
    case Interval::Day:
    // "w" adds plain days just as "d" does; weekends are not skipped.
    case Interval::Weekday: return dateFromSeconds(seconds + k * kDay);
    case Interval::Week: return dateFromSeconds(seconds + k * 7 * kDay);
    case Interval::Hour: return dateFromSeconds(seconds + k * 3600);
    case Interval::Minute: return dateFromSeconds(seconds + k * 60);
    case Interval::Second: return dateFromSeconds(seconds + k);
    }
    raise(err::InvalidCall);
}

Value longResult(int64_t v)
{
    // Seconds can leave a Long's range: it holds about 68 years of them, and a longer span raises
    // Overflow.
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        raise(err::Overflow);
    return Value(static_cast<int32_t>(v));
}

Value fnDateDiff(Runtime&, std::span<Value> a)
{
    const Interval interval = intervalArg(scalarArg(a, 0));
    const auto d1 = dateArg(a, 1);
    const auto d2 = dateArg(a, 2);
    const int fd = firstDayArg(a, 3);
    // Called only for its range check: the first-week rule has no part in a difference.
    firstWeekArg(a, 4);
    if (!d1 || !d2)
        return Value::null();
    const int64_t s1 = linearSeconds(*d1), s2 = linearSeconds(*d2);
    const int64_t day1 = floorDiv(s1, kDay), day2 = floorDiv(s2, kDay);
    const DateParts p1 = splitDate(*d1), p2 = splitDate(*d2);
    switch (interval) {
    // Years, quarters and months count boundaries crossed, not time elapsed: 31 December 2023 to 1
    // January 2024 is 1 in each.
    case Interval::Year: return longResult(p2.year - p1.year);
    case Interval::Quarter: return longResult((p2.year * 4 + (p2.month - 1) / 3) - (p1.year * 4 + (p1.month - 1) / 3));
    case Interval::Month: return longResult((p2.year * 12 + p2.month) - (p1.year * 12 + p1.month));
    case Interval::DayOfYear:
    case Interval::Day: return longResult(day2 - day1);
    // "w" counts full spans of seven days, while "ww" counts starts of a week crossed. From a
    // Saturday to the next day, with weeks from Sunday, the first gives 0 and the second 1.
    case Interval::Weekday: return longResult((day2 - day1) / 7);
    case Interval::Week: return longResult(weekOf(day2, fd) - weekOf(day1, fd));
    // Both ends are floored before subtracting, so 10:59 to 11:01 is one hour. The floor keeps
    // this right before 1899-12-30, where the seconds are negative.
    case Interval::Hour: return longResult(floorDiv(s2, 3600) - floorDiv(s1, 3600));
    case Interval::Minute: return longResult(floorDiv(s2, 60) - floorDiv(s1, 60));
    case Interval::Second: return longResult(s2 - s1);
    }
    raise(err::InvalidCall);
}

Value fnDatePart(Runtime&, std::span<Value> a)
{
    const Interval interval = intervalArg(scalarArg(a, 0));
    const auto d = dateArg(a, 1);
    const int fd = firstDayArg(a, 2);
    const int fw = firstWeekArg(a, 3);
    if (!d)
        return Value::null();
    const DateParts p = splitDate(*d);
    const int64_t day = floorDiv(linearSeconds(*d), kDay);
    int64_t r = 0;
    switch (interval) {
    case Interval::Year: r = p.year; break;
    case Interval::Quarter: r = (p.month - 1) / 3 + 1; break;
    case Interval::Month: r = p.month; break;
    // 1 January is day 1, hence the + 1.
    case Interval::DayOfYear: r = day - dayNumber(p.year, 1, 1) + 1; break;
    case Interval::Day: r = p.day; break;
    case Interval::Weekday: r = weekdayFrom(p.weekday, fd); break;
    case Interval::Week: r = weekOfYear(day, p.year, fd, fw); break;
    case Interval::Hour: r = p.hour; break;
    case Interval::Minute: r = p.minute; break;
    case Interval::Second: r = p.second; break;
    }
    return Value::integer(static_cast<int16_t>(r));
}

bool boolArg(std::span<Value> a, size_t i)
{
    return given(a, i) && a[i].toBool();
}

Value fnWeekdayName(Runtime&, std::span<Value> a)
{
    const int64_t w = wholeArg(a, 0);
    const bool abbreviate = boolArg(a, 1);
    const int fd = firstDayArg(a, 2);
    if (w < 1 || w > 7)
        raise(err::InvalidCall);
    // w counts from the first day fd, and the sum is turned back into a number from Sunday. With
    // fd 2, w 1 gives (0 + 1) % 7 + 1 = 2, Monday, and w 7 wraps to 1, Sunday.
    return Value(weekdayName(static_cast<int>((w - 1 + fd - 1) % 7) + 1, abbreviate));
}

Value fnMonthName(Runtime&, std::span<Value> a)
{
    const int64_t m = wholeArg(a, 0);
    if (m < 1 || m > 12)
        raise(err::InvalidCall);
    return Value(monthName(static_cast<int>(m), boolArg(a, 1)));
}

// The order here is only for reading, since the merged table is sorted again; the maximum counts
// take in the optional first-day and first-week arguments.
constexpr Builtin kDateBuiltins[] = {
    {u"Date", 0, 0, fnDate},
    {u"DateAdd", 3, 3, fnDateAdd},
    {u"DateDiff", 3, 5, fnDateDiff},
    {u"DatePart", 2, 4, fnDatePart},
    {u"DateSerial", 3, 3, fnDateSerial},
    {u"DateValue", 1, 1, fnDateValue},
    {u"Day", 1, 1, fnDay},
    {u"Hour", 1, 1, fnHour},
    {u"Minute", 1, 1, fnMinute},
    {u"Month", 1, 1, fnMonth},
    {u"MonthName", 1, 2, fnMonthName},
    {u"Now", 0, 0, fnNow},
    {u"Second", 1, 1, fnSecond},
    {u"Time", 0, 0, fnTime},
    {u"Timer", 0, 0, fnTimer},
    {u"TimeSerial", 3, 3, fnTimeSerial},
    {u"TimeValue", 1, 1, fnTimeValue},
    {u"Weekday", 1, 2, fnWeekday},
    {u"WeekdayName", 1, 3, fnWeekdayName},
    {u"Year", 1, 1, fnYear},
};

} // namespace

std::span<const Builtin> dateBuiltins()
{
    return kDateBuiltins;
}

} // namespace vbs::lib
