// Formatting functions: FormatNumber, FormatCurrency, FormatPercent and FormatDateTime, in the
// engine's fixed US English form (two decimals, "," groups, "$" before the amount, a negative
// amount of money in parentheses).

#include "vbscript/builtin_support.h"
#include "vbscript/dates.h"
#include "vbscript/numtext.h"

#include <cmath>

namespace vbs::lib {

namespace {

// Number, currency and percent formatting share one path: each function picks a Style and passes
// its arguments to formatWith, which reads the options, gets plain decimal text and then edits
// that text. Date formatting stands apart and picks a formatter by number. No state is kept
// between calls, and formatBuiltins hands out the table that ties script names to these functions.
constexpr int32_t kUseDefault = -2;

// A tristate argument (vbTrue, vbFalse, vbUseDefault): the default when left out or -2.
bool tristateArg(std::span<Value> a, size_t i, bool fallback)
{
    if (!given(a, i))
        return fallback;
    const Value v = a[i].scalar();
    if (v.isNull())
        raise(err::InvalidNull);
    const int32_t t = v.toInt32();
    // This test has to come before the one against zero, since -2 would otherwise count as true.
    if (t == kUseDefault)
        return fallback;
    return t != 0;
}

struct Style {
    const char16_t* prefix = u"";
    const char16_t* suffix = u"";
    bool parensByDefault = false;
    // Applied before the digits are cut, so 0.256 with a scale of 100 gives 25.60%.
    double scale = 1;
};

Value formatWith(std::span<Value> a, const Style& style)
{
    const Value v = a[0].scalar();
    if (v.isNull())
        raise(err::InvalidNull);
    int32_t digits = intArg(a, 1, -1);
    // An explicit -1 means the same as a missing argument.
    if (digits == -1)
        digits = 2;
    if (digits < -1 || digits > 255)
        raise(err::InvalidCall);
    const bool leading = tristateArg(a, 2, true);
    const bool parens = tristateArg(a, 3, style.parensByDefault);
    const bool group = tristateArg(a, 4, true);

    // The finite check follows the scaling because a very large finite value can overflow when
    // multiplied by 100.
    const double d = v.toDouble() * style.scale;
    if (!std::isfinite(d))
        raise(err::Overflow);
    std::string t = fixedDecimal(d, digits, false);
    const bool negative = !t.empty() && t[0] == '-';
    if (negative)
        t.erase(0, 1);
    const size_t point = t.find('.');
    std::string whole = t.substr(0, point);
    const std::string fraction = point == std::string::npos ? std::string() : t.substr(point);
    // Only a lone zero before a fraction goes: 0.50 becomes .50, but a plain 0 stays.
    if (!leading && whole == "0" && !fraction.empty())
        whole.clear();
    // Working from the right keeps the remaining positions valid: 1234567 gets a comma at 4, then
    // at 1, giving 1,234,567.
    if (group)
        for (size_t i = whole.size(); i > 3; i -= 3)
            whole.insert(i - 3, 1, ',');
    std::u16string body = style.prefix + fromAscii(whole + fraction) + style.suffix;
    // The sign goes outside the prefix: ($5.00) or -$5.00.
    if (negative)
        body = parens ? u"(" + body + u")" : u"-" + body;
    return Value(std::move(body));
}

Value fnFormatNumber(Runtime&, std::span<Value> a)
{
    return formatWith(a, Style{});
}

Value fnFormatCurrency(Runtime&, std::span<Value> a)
{
    return formatWith(a, Style{u"$", u"", true, 1});
}

Value fnFormatPercent(Runtime&, std::span<Value> a)
{
    return formatWith(a, Style{u"", u"%", false, 100});
}

Value fnFormatDateTime(Runtime&, std::span<Value> a)
{
    const Value v = a[0].scalar();
    if (v.isNull())
        raise(err::InvalidNull);
    const double d = v.toDate();
    switch (intArg(a, 1, 0)) {
    case 0: return Value(formatGeneralDate(d));
    case 1: return Value(formatLongDate(d));
    case 2: return Value(formatShortDate(d));
    case 3: return Value(formatLongTime(d));
    case 4: return Value(formatShortTime(d));
    default: raise(err::InvalidCall);
    }
}

constexpr Builtin kFormatBuiltins[] = {
    {u"FormatCurrency", 1, 5, fnFormatCurrency},
    {u"FormatDateTime", 1, 2, fnFormatDateTime},
    {u"FormatNumber", 1, 5, fnFormatNumber},
    {u"FormatPercent", 1, 5, fnFormatPercent},
};

} // namespace

std::span<const Builtin> formatBuiltins()
{
    return kFormatBuiltins;
}

} // namespace vbs::lib
