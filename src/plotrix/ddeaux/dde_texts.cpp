/*
 * Turns quote values into the text of a sheet cell, and checks the numbers typed into order cells.
 * Values pass a 64-bit range test before any conversion to an integer, and those that fail it, NaN
 * included, show as "--". In the other direction OrderVolume relies on CheckOrderNumber to strip
 * the commas before it adds up digits. The functions share no state, so they may be called in any
 * order.
 */
#include "plotrix/ddeaux/dde_texts.h"

#include "basic/decimal_places.h"
#include "basic/numberformat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace plotrix::dde {

namespace {

// Widens byte by byte, which is right for 7-bit text only; the callers pass printed numbers.
std::u16string ascii(const char* s)
{
    std::u16string out;
    while (*s)
        out += char16_t(*s++);
    return out;
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// 2^63: the doubles below it in magnitude (and above its negation) fit a 64-bit integer.
constexpr double kInt64Bound = 9223372036854775808.0;

bool fitsInt64(double v)
{
    // Leaving out -2^63 as well lets fractionText negate its numerator without overflow.
    return v > -kInt64Bound && v < kInt64Bound; // false for NaN
}

// The decimals of v hold the numerator itself. With p 2, f 0 and d 32, 110.16 gives n 16 and m 32,
// so "110 16/32"; with p 3 and f 1, 110.165 gives 165 of 320, so "110 16.5/32".
std::u16string fractionText(double v, uint8_t p, uint8_t f, uint8_t d)
{
    // Every step in 64-bit integers; a format or value whose numbers do not fit prints "--".
    const double scaled = std::pow(10.0, p) * (v - std::trunc(v));
    const double whole = std::pow(10.0, f) * d;
    if (!fitsInt64(scaled) || !fitsInt64(whole) || whole < 1)
        return u"--";
    int64_t i = int64_t(std::trunc(v));
    // Rounded, because a product such as 0.16 times 100 may land just under 16.
    const int64_t n = std::llround(scaled);
    const int64_t m = int64_t(whole);
    int64_t r = n < 0 ? -n : n;
    if (r > m) {
        // A numerator above the denominator carries into the whole part: 110.40 in 32nds becomes
        // 111 and 8/32. The division keeps the sign of n, so negative values carry downwards.
        if (__builtin_add_overflow(i, n / m, &i))
            return u"--";
        r %= m;
    }
    // A whole unit of fraction rounds away from zero: -0.32 in 32nds is -1, not 1.
    if (r == m) {
        int64_t next = 0;
        if (__builtin_add_overflow(i, v < 0 ? -1 : 1, &next))
            return u"--";
        return Grouped(next);
    }
    if (r == 0)
        return Grouped(i);
    char q[400];
    if (f == 0)
        std::snprintf(q, sizeof q, "%lld/%d", static_cast<long long>(r), int(d));
    else
        std::snprintf(q, sizeof q, "%.*f/%d", int(f), double(r) / std::pow(10.0, f), int(d));
    // A whole part of zero cannot show a sign, so -0.16 prints "- 16/32"; -1.16 gets its minus
    // from Grouped.
    if (v < 0 && i == 0)
        return u"- " + ascii(q);
    if (i != 0)
        return Grouped(i) + u" " + ascii(q);
    return ascii(q);
}

} // namespace

std::u16string Grouped(int64_t n)
{
    // Formats from integer text, not a double, which would lose digits above 2^53.
    return FormatNumberGrouped(0, 3, ascii(std::to_string(n).c_str()));
}

// Codes outside these ranges, such as 19 and 29, print as decimals even when the symbol has a
// denominator.
bool IsFractionPriceField(int32_t c)
{
    if ((c >= 1 && c <= 7) || (c >= 16 && c <= 18) || c == 27 || (c >= 33 && c <= 36) || (c >= 43 && c <= 47) ||
        c == 53 || c == 54)
        return true;
    // The book's price levels: five runs of five fields.
    for (int first : {256, 266, 277, 287, 297, 307})
        if (c >= first && c <= first + 4)
            return true;
    return false;
}

std::optional<int64_t> WholeValue(double v)
{
    if (!fitsInt64(v))
        return std::nullopt;
    return int64_t(v);
}

std::u16string PriceText(double v, int32_t fieldCode, uint8_t decimals, uint8_t fracDigits, uint8_t fracDenominator)
{
    if (!fitsInt64(v))
        return u"--";
    if (fracDenominator != 0 && IsFractionPriceField(fieldCode))
        return fractionText(v, decimals, fracDigits, fracDenominator);
    const int places = fieldCode == 19 ? 2 : decimals;
    char printed[400];
    // The buffer holds the longest case: a sign, 19 digits, a point and 255 decimals.
    std::snprintf(printed, sizeof printed, "%.*f", places, v);
    // A value that rounds to zero has no sign: -0.004 shows "0.00", not "-0.00".
    const char* text = printed;
    if (printed[0] == '-' && std::strspn(printed + 1, "0.") == std::strlen(printed + 1))
        ++text;
    return FormatNumberGrouped(places, 3, ascii(text));
}

std::u16string IntegerText(double v)
{
    const std::optional<int64_t> n = WholeValue(v);
    // WholeValue cuts towards zero, so 0.9 also shows "--".
    if (!n || *n == 0)
        return u"--";
    return Grouped(*n);
}

std::u16string TimeText(double v)
{
    const std::optional<int64_t> whole = WholeValue(v);
    if (!whole || *whole == 0)
        return u"--";
    const int64_t n = *whole;
    char s[64];
    // The size of the number chooses the form: 93005 prints 09:30:05, while 20240131 is above
    // 235959 and prints 2024-01-31.
    std::snprintf(s, sizeof s, n > 235959 ? "%04lld-%02lld-%02lld" : "%02lld:%02lld:%02lld",
                  static_cast<long long>(n / 10000), static_cast<long long>(n / 100 % 100),
                  static_cast<long long>(n % 100));
    return ascii(s);
}

std::u16string_view CutCellText(std::u16string_view text)
{
    // Without a match the position is npos and the whole text is kept. The result points into the
    // caller's text, which has to outlive it.
    return text.substr(0, text.find_first_of(u"\r'"));
}

std::u16string UpperLatin(std::u16string_view text)
{
    std::u16string out(text);
    for (char16_t& c : out)
        if (c >= u'a' && c <= u'z')
            c = char16_t(c - u'a' + u'A');
    return out;
}

bool CheckOrderNumber(std::u16string& text, bool allowPoint)
{
    if (text.empty() || text[0] == u',')
        return false;
    std::size_t anchor = text.size();
    bool comma = false;
    // Walks from the right, where each comma must stand four places before the next comma, the
    // point or the end. "1,234.5" passes (5 - 1), "12,34" fails (5 - 2), and a point left of a
    // comma is refused.
    for (std::size_t k = text.size(); k-- > 0;) {
        if (text[k] == u'.') {
            if (comma)
                return false;
            anchor = k;
        } else if (text[k] == u',') {
            if (anchor - k != 4)
                return false;
            anchor = k;
            comma = true;
        }
    }
    std::u16string plain;
    int points = 0, digits = 0;
    for (char16_t c : text) {
        if (c == u',')
            continue;
        if (c == u'.')
            ++points;
        else if (isDigit(c))
            ++digits;
        else
            return false;
        plain += c;
    }
    if (digits == 0 || points > (allowPoint ? 1 : 0))
        return false;
    // Reached only on success, so a refused text stays as typed.
    text = plain;
    return true;
}

// Takes a copy, so stripping commas does not touch the caller's text.
std::optional<int32_t> OrderVolume(std::u16string text)
{
    if (!CheckOrderNumber(text, false))
        return std::nullopt;
    int64_t n = 0;
    for (char16_t c : text) {
        n = n * 10 + (c - u'0');
        // Tested after each digit, so n cannot overflow however long the text is: 2147483647
        // passes, 2147483648 does not.
        if (n > std::numeric_limits<int32_t>::max())
            return std::nullopt;
    }
    if (n == 0)
        return std::nullopt;
    return int32_t(n);
}

bool WithinDecimals(std::u16string_view number, uint8_t decimals)
{
    // Without the qualifier the name would find this function again and recurse.
    return basic::WithinDecimals(number, decimals);
}

} // namespace plotrix::dde
