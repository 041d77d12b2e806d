/*
 * Turns numeric field values into display text with grouped thousands, as decimals or as whole
 * numbers with a fraction. FormatValue passes the record to format, which picks formatFraction or
 * FormatFixed by field id and denominator; both build their figures through FormatNumberGrouped.
 * Values that cannot be shown become "--". FracToDecimal and DecimalToFrac convert between a price
 * whose decimals spell a fraction's numerator and its true decimal value.
 */
#include "basic/numberformat.h"

#include <cmath>
#include <cstring>

namespace {

// Fixed decimals of the field types 2001 to 2016.
constexpr uint8_t kFieldTypeDecimals[16] = {0, 0, 0, 0, 2, 4, 4, 4, 4, 4, 4, 4, 4, 2, 2, 2};

// Digits of v, after a minus sign when `negative`.
std::u16string decimalText(uint64_t v, bool negative = false)
{
    // Filled from the end backwards. 20 digits and a sign are the longest case, so 24 is enough.
    char16_t buf[24];
    char16_t *p = buf + 24;
    do {
        *--p = char16_t(u'0' + v % 10);
        v /= 10;
    } while (v);
    if (negative)
        *--p = u'-';
    return std::u16string(p, size_t(buf + 24 - p));
}

std::u16string signedText(int64_t v)
{
    // The magnitude of the most negative value still fits an unsigned 64-bit integer.
    uint64_t mag = v < 0 ? uint64_t(0) - uint64_t(v) : uint64_t(v);
    return decimalText(mag, v < 0);
}

std::u16string groupedInteger(int64_t v)
{
    return FormatNumberGrouped(0, 3, signedText(v));
}

// Outside what the 64-bit integer parts can carry.
constexpr double kInt64Limit = 9223372036854775807.0;

} // namespace

KtNumberFormat::KtNumberFormat() : text{}, valueRecord{}
{
    // All languages come first, so the text added below is number 0 in each of them.
    for (uint16_t id : {1033, 2052, 1028, 3076})
        lang.AddLanguage(id);
    lang.AddText(1033, u" billion");   // after a figure
    lang.AddText(2052, u"\u4EBF");
    lang.AddText(1028, u"\u5104");
    lang.AddText(3076, u"\u5104");
}

double KtNumberFormat::Pow(double base, int exponent)
{
    double r = 1;
    // Repeated multiplication keeps powers of ten exact up to 10^22, the range in which a double
    // can hold them.
    for (int i = exponent < 0 ? -exponent : exponent; i > 0; --i)
        r *= base;
    return exponent < 0 ? 1 / r : r;
}

double KtNumberFormat::FracToDecimal(double v, const KtFormatValue &f)
{
    const double w = std::trunc(v);
    if (f.fractionDenominator == 0 || v == w)
        return v;
    // With denominator 32, decimals 2 and fractionDigits 0, 110.16 means 110 16/32: 0.16 * 100 / 1
    // / 32 = 0.5, giving 110.5.
    return (v - w) * Pow(10, f.decimals) / Pow(10, f.fractionDigits) / f.fractionDenominator + w;
}

double KtNumberFormat::DecimalToFrac(double v, const KtFormatValue &f)
{
    const double w = std::trunc(v);
    if (f.fractionDenominator == 0 || v == w)
        return v;
    // The inverse of FracToDecimal: 110.5 gives 0.5 * 32 / 100 = 0.16, so 110.16.
    return (v - w) * f.fractionDenominator / Pow(10, f.decimals) * Pow(10, f.fractionDigits) + w;
}

bool KtNumberFormat::IsPriceField(uint32_t id)
{
    struct Range {
        uint32_t from, to;
    };
    static constexpr Range kPrices[] = {{1, 7},     {16, 18},   {27, 27},   {33, 36},   {43, 47},
                                        {53, 54},   {256, 260}, {266, 270}, {277, 281}, {287, 291},
                                        {297, 301}, {306, 306}, {308, 308}, {310, 310}, {312, 312},
                                        {314, 314}, {316, 316}};
    // Both ends of a range belong to it.
    for (const Range &r : kPrices)
        if (id >= r.from && id <= r.to)
            return true;
    return false;
}

std::u16string KtNumberFormat::FormatFixed(int n, double x)
{
    // The limit's literal rounds to 2^63 as a double, the first value too big for int64_t, hence
    // >= and not >.
    if (std::isnan(x) || std::isinf(x) || x < -99999999999.0 || x >= kInt64Limit || n < 0 || n > 16)
        return u"--";
    if (n == 0)
        return groupedInteger(std::llround(x)); // llround: half away from zero
    const double c = Pow(10, n);
    // Whole part and decimals are handled separately, so the scaled decimals stay below 10^16 and
    // fit an integer.
    int64_t d = int64_t(x);
    const double s = (x - double(d)) * c;
    double f = std::round(s);
    // Rounding can fill up the decimals: 1.999 with n = 2 gives s = 99.9 and f = 100, so d becomes
    // 2 and the result is "2.00".
    if (std::fabs(f) >= c) {
        d += s >= 0 ? 1 : -1;
        f = 0;
    }
    std::u16string digits = decimalText(uint64_t(std::fabs(f)));
    // A whole part of 0 carries no sign, so -0.25 needs its minus here. The test follows the
    // carry, as -0.999 has become -1 by then and brings its own.
    std::u16string t = (s < 0 && d == 0) ? u"-" : u"";
    t += signedText(d);
    t += u'.';
    // Restores leading zeros: 5 hundredths must read "05".
    t.append(size_t(n) - std::min(size_t(n), digits.size()), u'0');
    t += digits;
    return FormatNumberGrouped(n, 3, t);
}

std::u16string KtNumberFormat::formatFraction(const KtFormatValue &r) const
{
    const double value = r.value;
    if (std::isnan(value) || std::fabs(value) >= kInt64Limit)
        return u"--";
    const bool negative = value < 0;
    int64_t whole = int64_t(value);
    // With 110.165, decimals 3, fractionDigits 1 and denominator 32, scaled is 165 and unit is
    // 320, both in tenths of a 32nd.
    const double scaled = (value - double(whole)) * Pow(10, r.decimals);
    const double unit = r.fractionDenominator * Pow(10, r.fractionDigits);
    // Keeps the casts to int64_t below in range.
    if (std::fabs(scaled) >= kInt64Limit / 2 || unit >= kInt64Limit / 2)
        return u"--";
    // Rounds half away from zero, which also absorbs the binary error of the subtraction.
    const int64_t f = int64_t(value > 0 ? scaled + 0.5 : scaled - 0.5);
    const int64_t m = int64_t(unit);
    if (m <= 0)
        return u"--";
    int64_t rest = f < 0 ? -f : f;
    // A numerator above the denominator moves into the whole part: 110.40 in 32nds gives 40, so
    // 111 and 8 remain. f keeps its sign, so negative values move away from zero.
    if (rest > m) {
        whole += f / m;
        rest %= m;
    }
    // Exactly one full unit, as with 110.32 in 32nds, becomes the next whole number, 111.
    if (rest == m) {
        whole += negative ? -1 : 1;
        return groupedInteger(whole);
    }
    if (rest == 0)
        return groupedInteger(whole);
    // Undoes the scaling: 165 becomes 16.5, and the text reads "110 16.5/32".
    const double numerator =
        r.fractionDigits ? double(rest) / Pow(10, r.fractionDigits) : double(rest);
    std::u16string tail = FormatFixed(r.fractionDigits, numerator) + u"/" +
                          decimalText(r.fractionDenominator);
    // Without a whole part, nothing else would show the sign.
    if (whole == 0)
        return (negative ? u"- " : u"") + tail;
    return groupedInteger(whole) + u" " + tail;
}

std::u16string KtNumberFormat::format(const KtFormatValue &r) const
{
    const bool price = IsPriceField(r.fieldId);
    if (r.fractionDenominator != 0 && price)
        return formatFraction(r);
    // Two decimals unless the field says otherwise. Prices and field id 0 use the record's own
    // count, and 2001 to 2016 use the table, so 2006 gets 4.
    int d = 2;
    if (price || r.fieldId == 0)
        d = r.decimals;
    else if (r.fieldId >= 2001 && r.fieldId <= 2016)
        d = kFieldTypeDecimals[r.fieldId - 2001];
    return FormatFixed(d, r.value);
}

char16_t *KtNumberFormat::FormatValue(char16_t *out, size_t outSize, const KtFormatValue *r) const
{
    if (!out || !r || outSize == 0)
        return nullptr;
    std::u16string t = format(*r);
    // outSize counts characters, not bytes. Longer text is cut to leave room for the terminator.
    const size_t n = std::min(t.size(), outSize - 1);
    std::memcpy(out, t.data(), n * sizeof(char16_t));
    out[n] = u'\0';
    return out;
}

std::u16string FormatNumberGrouped(int decimals, int grouping, std::u16string_view number)
{
    // An empty result means bad arguments or a number that is not plain digits with an optional
    // minus and point.
    if (decimals < 0 || grouping < 0)
        return {};
    bool negative = false;
    if (!number.empty() && number.front() == u'-') {
        negative = true;
        number.remove_prefix(1);
    }
    const size_t point = number.find(u'.');
    std::u16string whole(number.substr(0, point));
    std::u16string frac(point == number.npos ? u"" : number.substr(point + 1));
    auto allDigits = [](const std::u16string &s) {
        for (char16_t ch : s)
            if (ch < u'0' || ch > u'9')
                return false;
        return true;
    };
    if ((whole.empty() && frac.empty()) || !allDigits(whole) || !allDigits(frac))
        return {};
    if (frac.size() > size_t(decimals)) {
        // Round half up on the digits, carrying into the whole part.
        const bool up = frac[size_t(decimals)] >= u'5';
        frac.resize(size_t(decimals));
        if (up) {
            // Rounding on the joined digits lets a carry cross the point: "9.996" with 2 decimals
            // gives 999, then 1000, split again into 10 and 00.
            std::u16string all = whole + frac;
            size_t i = all.size();
            while (i > 0 && all[i - 1] == u'9')
                all[--i] = u'0';
            if (i == 0)
                all.insert(all.begin(), u'1');
            else
                ++all[i - 1];
            whole = all.substr(0, all.size() - frac.size());
            frac = all.substr(all.size() - frac.size());
        }
    }
    // Pads short decimals, so "1.5" with 2 decimals becomes "1.50".
    frac.append(size_t(decimals) - frac.size(), u'0');
    size_t lead = whole.find_first_not_of(u'0');
    whole = lead == whole.npos ? u"0" : whole.substr(lead);
    // Inserting from the right leaves the positions still to come unchanged: 1234567 becomes
    // 1234,567 and then 1,234,567.
    if (grouping > 0)
        for (size_t i = whole.size(); i > size_t(grouping); i -= size_t(grouping))
            whole.insert(i - size_t(grouping), 1, u',');
    std::u16string out = negative ? u"-" : u"";
    out += whole;
    if (decimals > 0)
        out += u"." + frac;
    return out;
}
