/*
 * Converts between dates held as a double count of days from 1899-12-30, their calendar parts and
 * their text. The formatters read a date through splitDate, which clamps it to the calendar and
 * rounds it to whole seconds. Text goes the other way: parseDate has it cut into tokens, takes out
 * the time first, reads the date from what is left and joins the two. Before day zero the fraction
 * of a stored date still counts forward in time, so arithmetic is done on a linear form, and code
 * that builds a date subtracts the time when the day is negative.
 */
#include "vbscript/dates.h"

#include "vbscript/numtext.h"

#include <QDateTime>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace vbs {

namespace {

using namespace std::chrono;

// Days from 1899-12-30 to 1970-01-01.
constexpr int64_t kEpochOffset = 25569;

// The order matters: tokenize turns an index here into a month number by adding 1, and monthName
// and formatLongDate subtract 1 to come back.
constexpr std::u16string_view kMonths[] = {u"January", u"February", u"March", u"April", u"May", u"June",
                                           u"July", u"August", u"September", u"October", u"November", u"December"};
constexpr std::u16string_view kMonthsShort[] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                                u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
// Sunday comes first to match DateParts::weekday, where 1 is Sunday.
constexpr std::u16string_view kDays[] = {u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"};
constexpr std::u16string_view kDaysShort[] = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};

std::u16string ascii(const char* s)
{
    return fromAscii(s);
}

} // namespace

double dateToLinear(double oleDate)
{
    const double whole = std::trunc(oleDate);
    return whole + std::fabs(oleDate - whole);
}

// The inverse of dateToLinear: -0.75 has floor -1 and fraction 0.25, which gives -1.25 again.
double linearToDate(double linear)
{
    const double whole = std::floor(linear);
    const double frac = linear - whole;
    return whole >= 0 ? whole + frac : whole - frac;
}

bool dateInRange(double oleDate)
{
    // The slack below kMinDate is nearly a whole day because a negative date's time points
    // downward: noon on the first day is kMinDate - 0.5. NaN and infinities are out of range.
    return std::isfinite(oleDate) && oleDate >= kMinDate - 0.99999 && oleDate < kMaxDate + 1e-5;
}

DateParts splitDate(double oleDate)
{
    DateParts p;
    // A date from outside (a variant) may lie beyond the calendar: it is read at its nearest end.
    if (!dateInRange(oleDate))
        oleDate = oleDate > 0 ? kMaxDate : kMinDate;
    const double linear = dateToLinear(oleDate);
    // Rounding the whole value, not the time alone, lets a carry reach the day: 0.999999 becomes
    // 86400 seconds, which is midnight of the next day, and not a second 60.
    const int64_t seconds = static_cast<int64_t>(std::llround(linear * 86400.0));
    int64_t days = seconds / 86400;
    int64_t rest = seconds % 86400;
    // Division truncates towards zero, so a moment before day zero leaves a negative rest. For
    // -0.75 that is day 0 and -64800 seconds, corrected to day -1 and 21600 seconds, 06:00.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    const sys_days sd{std::chrono::days{days - kEpochOffset}};
    const year_month_day ymd{sd};
    p.year = static_cast<int>(ymd.year());
    p.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    p.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    // c_encoding counts from 0 for Sunday, so the result runs from 1 to 7.
    p.weekday = static_cast<int>(weekday{sd}.c_encoding()) + 1;
    p.hour = static_cast<int>(rest / 3600);
    p.minute = static_cast<int>(rest / 60 % 60);
    p.second = static_cast<int>(rest % 60);
    return p;
}

// Two-digit years fall into 1930 to 2029: 29 gives 2029 and 30 gives 1930. Other years, negative
// ones included, pass unchanged.
int64_t windowYear(int64_t year)
{
    if (year >= 0 && year < 30)
        return year + 2000;
    if (year >= 30 && year < 100)
        return year + 1900;
    return year;
}

// Month and day may lie outside their usual ranges and carry into the year or month. The result is
// empty when the final date leaves the calendar.
std::optional<double> serialDate(int64_t y, int64_t m, int64_t d)
{
    // These wide limits keep the sums below from overflowing and let the year fit an int.
    if (y < -100000 || y > 100000 || m < -1200000 || m > 1200000 || d < -40000000 || d > 40000000)
        return std::nullopt;
    // The window applies to the year as given, before months are carried into it.
    y = windowYear(y);
    const int64_t m0 = m - 1;
    // Division rounded down, also for months before January. Month 0 has m0 = -1, so the shift is
    // -1 and mon is -1 + 12 + 1 = 12, December of the year before; month 14 gives a shift of 1 and
    // February.
    const int64_t yearShift = m0 >= 0 ? m0 / 12 : -((-m0 + 11) / 12);
    y += yearShift;
    const int64_t mon = m0 - yearShift * 12 + 1;
    // One year of margin on each side, since the day can still bring the date back: January 0 of
    // 10000 is 9999-12-31. The exact limits are tested on the serial number below.
    if (y < 100 - 1 || y > 9999 + 1)
        return std::nullopt;
    const sys_days first = year_month_day{year{static_cast<int>(y)}, month{static_cast<unsigned>(mon)}, day{1}};
    // The day is an offset from the first of the month, so day 0 is the last day of the month
    // before: 2024, 3, 0 gives February 29.
    const int64_t serial = first.time_since_epoch().count() + kEpochOffset + (d - 1);
    const double date = static_cast<double>(serial);
    if (date < kMinDate || date > std::floor(kMaxDate))
        return std::nullopt;
    return date;
}

// Nothing is wrapped or checked: 12:00:00 gives 0.5, and 25 hours give more than one day.
double serialTime(int64_t hour, int64_t minute, int64_t second)
{
    return static_cast<double>(hour * 3600 + minute * 60 + second) / 86400.0;
}

std::u16string_view monthName(int m, bool abbreviate)
{
    // A month out of range gives an empty view, not an error; weekdayName does the same.
    if (m < 1 || m > 12)
        return {};
    return abbreviate ? kMonthsShort[m - 1] : kMonths[m - 1];
}

std::u16string_view weekdayName(int w, bool abbreviate)
{
    if (w < 1 || w > 7)
        return {};
    return abbreviate ? kDaysShort[w - 1] : kDays[w - 1];
}

std::u16string formatShortDate(double oleDate)
{
    const DateParts p = splitDate(oleDate);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d/%d/%d", p.month, p.day, p.year);
    return ascii(buf);
}

std::u16string formatLongDate(double oleDate)
{
    const DateParts p = splitDate(oleDate);
    char buf[32];
    // The day is padded here, unlike in the short date: "Tuesday, January 02, 2024". The table
    // lookups below need no range check, as splitDate yields real calendar parts.
    std::snprintf(buf, sizeof buf, " %02d, %d", p.day, p.year);
    return std::u16string(kDays[p.weekday - 1]) + u", " + std::u16string(kMonths[p.month - 1]) + ascii(buf);
}

std::u16string formatLongTime(double oleDate)
{
    const DateParts p = splitDate(oleDate);
    // Hours 0 and 12 both show as 12, so five past midnight is "12:05:00 AM".
    const int h12 = p.hour % 12 == 0 ? 12 : p.hour % 12;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%02d:%02d %s", h12, p.minute, p.second, p.hour < 12 ? "AM" : "PM");
    return ascii(buf);
}

std::u16string formatShortTime(double oleDate)
{
    const DateParts p = splitDate(oleDate);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", p.hour, p.minute);
    return ascii(buf);
}

std::u16string formatGeneralDate(double oleDate)
{
    // Clamped as splitDate does it, so the choice of parts below is made on the same moment that
    // gets printed.
    if (!dateInRange(oleDate))
        oleDate = oleDate > 0 ? kMaxDate : kMinDate;
    const double linear = dateToLinear(oleDate);
    const int64_t seconds = static_cast<int64_t>(std::llround(linear * 86400.0));
    // Judged on rounded seconds, so a stray fraction such as 1.0000001 prints no time.
    const bool hasTime = seconds % 86400 != 0;
    // Day zero stands for "no date": 0.5 prints as "12:00:00 PM" alone. This test must come before
    // the one on the time, or 0 would print as a date instead of "12:00:00 AM".
    const bool hasDate = !(seconds >= 0 && seconds < 86400);
    if (!hasDate)
        return formatLongTime(oleDate);
    if (!hasTime)
        return formatShortDate(oleDate);
    return formatShortDate(oleDate) + u" " + formatLongTime(oleDate);
}

namespace {

// The value is the number read, or the month from 1 or weekday from 1 (Sunday). The digit count
// lets parseDate tell a year written with three or more digits from a day or month.
struct Token {
    enum Kind { Number, Month, Am, Pm, Colon, Slash, Dash, Dot, Comma, Weekday } kind;
    int64_t value = 0;
    int digits = 0;
};

// Gives nothing as soon as it meets a character or word it does not know, so the text is refused
// as a whole.
std::optional<std::vector<Token>> tokenize(std::u16string_view s)
{
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < s.size()) {
        const char16_t c = s[i];
        if (c == u' ' || c == u'\t') {
            ++i;
        } else if (c >= u'0' && c <= u'9') {
            int64_t v = 0;
            int n = 0;
            while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') {
                // Only nine digits are added up, which keeps v from overflowing; the count goes on
                // so that a longer run is refused.
                if (n < 9)
                    v = v * 10 + (s[i] - u'0');
                ++n;
                ++i;
            }
            if (n > 9)
                return std::nullopt;
            tokens.push_back({Token::Number, v, n});
        } else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) {
            size_t j = i;
            while (j < s.size() && ((s[j] >= u'a' && s[j] <= u'z') || (s[j] >= u'A' && s[j] <= u'Z')))
                ++j;
            const std::u16string word = toLower(s.substr(i, j - i));
            i = j;
            if (word == u"am" || word == u"a") {
                tokens.push_back({Token::Am});
                continue;
            }
            if (word == u"pm" || word == u"p") {
                tokens.push_back({Token::Pm});
                continue;
            }
            bool found = false;
            for (int m = 0; m < 12 && !found; ++m) {
                const std::u16string full = toLower(kMonths[m]);
                // A prefix of at least three letters will do, so "sept" is September. Three
                // letters already tell the months apart, "jun" from "jul" included.
                if (word.size() >= 3 && full.compare(0, word.size(), word) == 0 && word.size() <= full.size()) {
                    tokens.push_back({Token::Month, m + 1});
                    found = true;
                }
            }
            for (int d = 0; d < 7 && !found; ++d) {
                const std::u16string full = toLower(kDays[d]);
                if (word.size() >= 3 && full.compare(0, word.size(), word) == 0) {
                    tokens.push_back({Token::Weekday, d + 1});
                    found = true;
                }
            }
            if (!found)
                return std::nullopt;
        } else {
            Token::Kind k;
            switch (c) {
            case u':': k = Token::Colon; break;
            case u'/': k = Token::Slash; break;
            case u'-': k = Token::Dash; break;
            case u'.': k = Token::Dot; break;
            case u',': k = Token::Comma; break;
            default: return std::nullopt;
            }
            tokens.push_back({k});
            ++i;
        }
        if (tokens.size() > 40)
            return std::nullopt;
    }
    return tokens;
}

} // namespace

// Works in two passes over the tokens. The first claims the time and marks its tokens in used; the
// second reads the date from the unmarked ones. A text with only a time is dated day zero: "3 PM"
// gives 0.625.
std::optional<double> parseDate(std::u16string_view text, int currentYear)
{
    if (text.size() > 200)
        return std::nullopt;
    const auto tokens = tokenize(text);
    if (!tokens || tokens->empty())
        return std::nullopt;
    const std::vector<Token>& t = *tokens;

    // The time: a number followed by ':' (h:mm[:ss]) or by AM/PM.
    bool hasTime = false;
    int64_t hour = 0, minute = 0, second = 0;
    std::vector<bool> used(t.size(), false);
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].kind != Token::Number || used[i])
            continue;
        // A colon needs a number on both sides. In "3:" the colon stays unclaimed, and the date
        // pass refuses the text for it.
        const bool colon = i + 2 < t.size() && t[i + 1].kind == Token::Colon && t[i + 2].kind == Token::Number;
        const bool ampmOnly = i + 1 < t.size() && (t[i + 1].kind == Token::Am || t[i + 1].kind == Token::Pm);
        if (!colon && !ampmOnly)
            continue;
        // A second time in the same text is refused.
        if (hasTime)
            return std::nullopt;
        hasTime = true;
        hour = t[i].value;
        used[i] = true;
        size_t j = i + 1;
        if (colon) {
            minute = t[i + 2].value;
            used[i + 1] = used[i + 2] = true;
            j = i + 3;
            if (j + 1 < t.size() && t[j].kind == Token::Colon && t[j + 1].kind == Token::Number) {
                second = t[j + 1].value;
                used[j] = used[j + 1] = true;
                j += 2;
                // Fractions of a second are read and dropped.
                if (j + 1 < t.size() && t[j].kind == Token::Dot && t[j + 1].kind == Token::Number) {
                    used[j] = used[j + 1] = true;
                    j += 2;
                }
            }
        }
        // 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes 15. With a marker the hour must be 1 to
        // 12, so "13:00 PM" is refused.
        if (j < t.size() && (t[j].kind == Token::Am || t[j].kind == Token::Pm)) {
            if (hour < 1 || hour > 12)
                return std::nullopt;
            if (t[j].kind == Token::Am && hour == 12)
                hour = 0;
            else if (t[j].kind == Token::Pm && hour != 12)
                hour += 12;
            used[j] = true;
        }
        if (hour > 23 || minute > 59 || second > 59)
            return std::nullopt;
    }

    // The date: the remaining numbers and at most one month name, separated by / - . , or blanks.
    std::vector<int64_t> numbers;
    std::vector<int> numberDigits;
    int monthByName = 0;
    int monthPosition = -1;
    for (size_t i = 0; i < t.size(); ++i) {
        if (used[i])
            continue;
        switch (t[i].kind) {
        case Token::Number:
            numbers.push_back(t[i].value);
            numberDigits.push_back(t[i].digits);
            break;
        case Token::Month:
            if (monthByName != 0)
                return std::nullopt;
            monthByName = static_cast<int>(t[i].value);
            // Records how many numbers came before the month's name: 0 in "Jan 2, 2024", 1 in "2
            // Jan 2024".
            monthPosition = static_cast<int>(numbers.size());
            break;
        case Token::Am:
        case Token::Pm:
        case Token::Colon:
            // Such a token left over here belongs to no time.
            return std::nullopt;
        default:
            break;   // separators and a weekday's name
        }
    }
    // A month's name fills one of the three places, leaving room for two numbers.
    if (numbers.size() > 3 || (monthByName != 0 && numbers.size() > 2))
        return std::nullopt;

    double date = 0;
    if (!numbers.empty() || monthByName != 0) {
        // The flag stays true only when the year came from the text; the caller's currentYear must
        // not go through windowYear.
        int64_t y = currentYear, m = 0, d = 0;
        bool explicitYear = true;
        if (monthByName != 0) {
            m = monthByName;
            if (numbers.empty())
                return std::nullopt;
            if (numbers.size() == 1) {
                d = numbers[0];
                explicitYear = false;
                if (d > 31) {   // "January 2024": the first of the month
                    // Takes shorter years too: "Jan 45" becomes January 1, 1945 once windowed.
                    y = d;
                    d = 1;
                    explicitYear = true;
                }
            } else if (monthPosition == 0 || monthPosition == 1) {
                // "Jan 2, 2024", "2 Jan 2024", "2-Jan-24"
                if (numberDigits[0] >= 3 || numbers[0] > 31) {
                    // The first number is the year when it has three or more digits or is too
                    // large for a day, as in "2024 Jan 2".
                    y = numbers[0];
                    d = numbers[1];
                } else {
                    d = numbers[0];
                    y = numbers[1];
                }
            } else {
                // "2024 2 Jan" is not a form anyone writes; read it as day then year anyway.
                d = numbers[0];
                y = numbers[1];
            }
        } else if (numbers.size() == 3) {
            if (numberDigits[0] >= 3 || numbers[0] > 31) {   // 2024-01-02
                y = numbers[0];
                m = numbers[1];
                d = numbers[2];
            } else {
                // Month first by default. The two are swapped only if the first cannot be a month
                // and the second can, so "25/12/2024" is December 25 while "5/12/2024" stays May
                // 12.
                m = numbers[0];
                d = numbers[1];
                y = numbers[2];
                if (m > 12 && d <= 12)
                    std::swap(m, d);
            }
        } else if (numbers.size() == 2) {
            // "1/2": month and day of the current year; "1/2024": the first of that month.
            if (numberDigits[1] >= 3 || numbers[1] > 31) {
                m = numbers[0];
                y = numbers[1];
                d = 1;
            } else {
                m = numbers[0];
                d = numbers[1];
                explicitYear = false;
                if (m > 12 && d <= 12)
                    std::swap(m, d);
            }
        } else {
            return std::nullopt;   // one number alone is not a date
        }
        if (explicitYear)
            y = windowYear(y);
        if (m < 1 || m > 12 || d < 1 || y < 100 || y > 9999)
            return std::nullopt;
        const year_month_day ymd{year{static_cast<int>(y)}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
        // Refuses a day the month lacks, such as February 30, or February 29 outside a leap year;
        // nothing is carried over as in serialDate.
        if (!ymd.ok())
            return std::nullopt;
        date = static_cast<double>(sys_days{ymd}.time_since_epoch().count() + kEpochOffset);
    } else if (!hasTime) {
        return std::nullopt;
    }
    const double time = serialTime(hour, minute, second);
    // On a negative day the time moves away from zero: 6 AM on 1899-12-29 is -1 - 0.25 = -1.25,
    // the form dateToLinear expects.
    return date >= 0 ? date + time : date - time;
}

double localNow()
{
    // The clock is read once, and day and time both come from that reading, so midnight cannot
    // fall between them.
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    const double day = static_cast<double>(QDate(1899, 12, 30).daysTo(d));
    return day + (t.msecsSinceStartOfDay() / 1000.0) / 86400.0;
}

} // namespace vbs
