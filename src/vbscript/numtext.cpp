/*
 * Reads numbers from UTF-16 text, writes numbers back as text, and compares and searches text.
 * parseNumber trims its input, hands the &H and &O forms to parseRadix, and copies the rest into a
 * plain ASCII string that std::from_chars can read; failures come back in the status field. The
 * formatters build ASCII through std::to_chars or std::to_string, and the ones that return UTF-16
 * widen it with fromAscii. Case-insensitive comparison and both searches fold through foldCase one
 * code unit at a time, so a match has the length of the text sought.
 */
#include "vbscript/numtext.h"

#include <QChar>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace vbs {

namespace {

bool isBlank(char16_t c)
{
    // 0xA0 is the no-break space.
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == 0xA0;
}

int digitValue(char16_t c, int base)
{
    int v = -1;
    if (c >= u'0' && c <= u'9')
        v = c - u'0';
    else if (c >= u'a' && c <= u'f')
        v = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
        v = c - u'A' + 10;
    // A digit the base does not have is refused as well: '9' in base 8 gives v = 9 and so -1.
    return v < base ? v : -1;
}

// r starts out as NotANumber, so the early returns for no digits ("&H" alone) and for a bad digit
// report that status.
ParsedNumber parseRadix(std::u16string_view digits, int base)
{
    ParsedNumber r;
    if (digits.empty())
        return r;
    uint64_t v = 0;
    for (char16_t c : digits) {
        const int d = digitValue(c, base);
        if (d < 0)
            return r;
        v = v * base + d;
        // Testing after each digit keeps v below 2^32 before the next multiplication, so the
        // 64-bit value cannot wrap however many digits follow.
        if (v > 0xFFFFFFFFull) {
            r.status = ParsedNumber::TooLarge;
            return r;
        }
    }
    r.status = ParsedNumber::Ok;
    r.integral = true;
    // The bits are reinterpreted as signed at the width the value needs: &H8000 gives -32768,
    // &H10000 needs 32 bits and gives 65536, &HFFFFFFFF gives -1.
    if (v <= 0xFFFF)
        r.value = static_cast<int16_t>(static_cast<uint16_t>(v));
    else
        r.value = static_cast<int32_t>(static_cast<uint32_t>(v));
    return r;
}

} // namespace

ParsedNumber parseNumber(std::u16string_view text)
{
    ParsedNumber fail;
    size_t b = 0, e = text.size();
    while (b < e && isBlank(text[b]))
        ++b;
    while (e > b && isBlank(text[e - 1]))
        --e;
    text = text.substr(b, e - b);
    // The limit applies after trimming; longer text is NotANumber, even when it is all digits.
    if (text.empty() || text.size() > 400)
        return fail;
    // The prefix has to come first. "-&H10" goes on to the decimal scan, which finds no digit and
    // fails.
    if (text[0] == u'&' && text.size() >= 2) {
        const char16_t k = text[1];
        if (k == u'h' || k == u'H')
            return parseRadix(text.substr(2), 16);
        if (k == u'o' || k == u'O')
            return parseRadix(text.substr(2), 8);
        return fail;
    }

    bool negative = false;
    size_t i = 0;
    bool parens = false;
    // One character cannot be both parentheses, so the text has at least two here and the
    // subtraction below cannot wrap. "(5)" gives -5; "()" leaves nothing and fails for want of
    // digits. Blanks inside the parentheses are not trimmed.
    if (text[0] == u'(' && text.back() == u')') {
        parens = true;
        negative = true;
        text = text.substr(1, text.size() - 2);
    }
    // Called on both sides of the sign, so "$-5" and "-$5" both read as -5.
    auto skipDollar = [&] {
        if (i < text.size() && text[i] == u'$')
            ++i;
    };
    skipDollar();
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        // Parentheses already mean negative, so a sign inside them is refused.
        if (parens)
            return fail;
        negative = text[i] == u'-';
        ++i;
    }
    skipDollar();

    // Receives digits, one point and an exponent. The sign and the commas stay out because
    // from_chars takes neither a leading plus nor separators; the sign is applied at the end.
    std::string ascii;
    ascii.reserve(text.size() + 1);
    bool digits = false, point = false;
    // Groups are not counted, so "1,2,3" reads as 123. A comma before the first digit or after the
    // point stops the scan, and the parse then fails.
    for (; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= u'0' && c <= u'9') {
            ascii.push_back(static_cast<char>(c));
            digits = true;
        } else if (c == u',' && digits && !point) {
            continue;   // a thousands separator
        } else if (c == u'.' && !point) {
            ascii.push_back('.');
            point = true;
        } else {
            break;
        }
    }
    if (!digits)
        return fail;
    // A D exponent is rewritten with "e", the letter from_chars knows: "1.5D3" becomes "1.5e3".
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E' || text[i] == u'd' || text[i] == u'D')) {
        std::string exponent = "e";
        size_t j = i + 1;
        if (j < text.size() && (text[j] == u'+' || text[j] == u'-'))
            exponent.push_back(static_cast<char>(text[j++]));
        bool expDigits = false;
        for (; j < text.size() && text[j] >= u'0' && text[j] <= u'9'; ++j) {
            if (exponent.size() < 8)
                exponent.push_back(static_cast<char>(text[j]));
            expDigits = true;
        }
        if (!expDigits)
            return fail;
        ascii += exponent;
        i = j;
    }
    if (i < text.size())
        return fail;

    double v = 0;
    const auto [end, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v);
    ParsedNumber r;
    // from_chars reports too large and too small with the same code and leaves v alone, so the
    // sign of the exponent decides: "1E-400" gives 0 and "1E400" gives TooLarge.
    if (ec == std::errc::result_out_of_range) {
        // Huge numbers overflow; vanishing ones are zero.
        const auto e2 = ascii.find('e');
        if (e2 != std::string::npos && ascii.size() > e2 + 1 && ascii[e2 + 1] == '-') {
            r.status = ParsedNumber::Ok;
            r.value = 0;
            return r;
        }
        r.status = ParsedNumber::TooLarge;
        return r;
    }
    if (ec != std::errc() || end != ascii.data() + ascii.size())
        return fail;
    if (!std::isfinite(v)) {
        r.status = ParsedNumber::TooLarge;
        return r;
    }
    r.status = ParsedNumber::Ok;
    // "-0" gives a negative zero here, which formatDouble writes as "0".
    r.value = negative ? -v : v;
    return r;
}

std::u16string formatDouble(double value, int significantDigits)
{
    // Catches negative zero too, which to_chars would write with a sign.
    if (value == 0)
        return u"0";
    if (std::isnan(value))
        return u"NaN";
    if (std::isinf(value))
        return value < 0 ? u"-Infinity" : u"Infinity";
    char buf[64];
    // The general form rounds to the given digits and drops trailing zeros, so 0.1 + 0.2 is
    // written 0.3 at 15 digits.
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, significantDigits);
    std::string s(buf, ec == std::errc() ? end : buf);
    // to_chars writes "1e-05" / "1e+15" as %g does: the exponent letter upper case.
    for (char& c : s)
        if (c == 'e')
            c = 'E';
    return fromAscii(s);
}

// Rounds on decimal digits, not on the binary value. For 2.675 with 2 decimals the digits are
// 267500000000000 and k is 3: kept is "267", the next digit is a 5 with zeros after it, and 7 is
// odd, so both rounding modes go up to "268", written "2.68". decimals must not be negative.
std::string fixedDecimal(double value, int decimals, bool halfEven)
{
    std::string kept;   // the digits of the rounded number times 10^decimals
    const bool negative = value < 0;
    if (value != 0 && std::isfinite(value)) {
        char buf[64];
        // Fourteen places after the point and one digit before it make the 15 significant digits;
        // the substr calls below drop the point at index 1.
        const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
        const std::string sci(buf, ec == std::errc() ? end : buf);
        const size_t e = sci.find('e');
        std::string digits = sci.substr(0, 1) + sci.substr(2, e - 2);   // 15 significant digits
        const int exponent = std::atoi(sci.c_str() + e + 1);
        // exponent + 1 digits stand before the point: 1234.5 with 1 decimal has exponent 3 and
        // keeps 5 digits. A negative k, as for 0.0001 with 2 decimals (-1), means that even the
        // first digit lies below the rounding place, and kept stays empty for zero.
        const long k = static_cast<long>(exponent) + 1 + decimals;   // digits to keep
        if (k >= static_cast<long>(digits.size())) {
            kept = digits + std::string(static_cast<size_t>(k) - digits.size(), '0');
        } else if (k >= 0) {
            kept = digits.substr(0, static_cast<size_t>(k));
            const char next = digits[static_cast<size_t>(k)];
            const bool restZero = digits.find_first_not_of('0', static_cast<size_t>(k) + 1) == std::string::npos;
            // With k = 0 nothing is kept, which counts as an even zero: 0.005 with 2 decimals
            // gives 0.00 under half to even and 0.01 otherwise.
            const bool lastOdd = !kept.empty() && ((kept.back() - '0') & 1) != 0;
            bool up = next > '5' || (next == '5' && (!restZero || !halfEven || lastOdd));
            if (up) {
                // Carries through trailing nines. 9.99 with 1 decimal keeps "99", turns it into
                // "00" and gains a leading 1: "100", written "10.0".
                int i = static_cast<int>(kept.size()) - 1;
                for (; i >= 0 && kept[static_cast<size_t>(i)] == '9'; --i)
                    kept[static_cast<size_t>(i)] = '0';
                if (i >= 0)
                    ++kept[static_cast<size_t>(i)];
                else
                    kept.insert(0, 1, '1');
            }
        }
    }
    if (kept.find_first_not_of('0') == std::string::npos)
        kept.clear();
    // Noted before the padding adds zeros, so that -0.004 with 2 decimals comes out as "0.00"
    // without a sign.
    const bool zero = kept.empty();
    // Makes sure a digit stands before the point: 0.05 keeps "5", padded to "005" and written
    // "0.05".
    if (kept.size() < static_cast<size_t>(decimals) + 1)
        kept.insert(0, static_cast<size_t>(decimals) + 1 - kept.size(), '0');
    if (decimals > 0)
        kept.insert(kept.size() - static_cast<size_t>(decimals), 1, '.');
    if (negative && !zero)
        kept.insert(0, 1, '-');
    return kept;
}

std::u16string formatCurrencyPlain(int64_t scaled)
{
    const bool negative = scaled < 0;
    // Negated as unsigned, because the lowest 64-bit value has no positive counterpart.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(scaled) : static_cast<uint64_t>(scaled);
    std::string s = std::to_string(magnitude / 10000);
    uint64_t frac = magnitude % 10000;
    if (frac != 0) {
        std::string f = std::to_string(frac);
        // The padding keeps the place value: 10500 has the fraction 500, padded to "0500" and
        // trimmed to "05", which gives "1.05". The trimming loop ends because frac is not zero.
        f.insert(0, 4 - f.size(), '0');
        while (f.back() == '0')
            f.pop_back();
        s += '.' + f;
    }
    if (negative)
        s.insert(0, 1, '-');
    return fromAscii(s);
}

char16_t foldCase(char16_t c)
{
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
    // QChar holds one 16-bit unit, so letters stored as surrogate pairs are not folded.
    return QChar(c).toCaseFolded().unicode();
}

std::u16string toUpper(std::u16string_view s)
{
    std::u16string r(s);
    for (char16_t& c : r) {
        if (c < 0x80) {
            if (c >= u'a' && c <= u'z')
                c = static_cast<char16_t>(c - 32);
        } else {
            c = QChar(c).toUpper().unicode();
        }
    }
    return r;
}

std::u16string toLower(std::u16string_view s)
{
    std::u16string r(s);
    for (char16_t& c : r) {
        if (c < 0x80) {
            if (c >= u'A' && c <= u'Z')
                c = static_cast<char16_t>(c + 32);
        } else {
            c = QChar(c).toLower().unicode();
        }
    }
    return r;
}

int compareText(std::u16string_view a, std::u16string_view b, bool textCompare)
{
    // The first differing unit decides; if there is none, the shorter text comes first. Folding is
    // to lower case, so "_" (0x5F) sorts before "Z" in text order but after it in binary order.
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        char16_t x = a[i], y = b[i];
        if (textCompare) {
            x = foldCase(x);
            y = foldCase(y);
        }
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

size_t findText(std::u16string_view s, std::u16string_view what, size_t start, bool textCompare, Poll poll)
{
    // Empty text is found at start itself, the end of s included.
    if (what.empty())
        return start <= s.size() ? start : std::u16string_view::npos;
    // Written as a subtraction so that a large start cannot wrap; past this test start is at most
    // last.
    if (start > s.size() || what.size() > s.size() - start)
        return std::u16string_view::npos;
    // A search costs up to (start positions x what's length) comparisons, hours for two long
    // texts: it goes through windows of start positions worth about 4 M comparisons, and polls
    // (the engine's stop) before each.
    constexpr size_t kWork = size_t{1} << 22;
    // At least 1, or a sought text longer than kWork would give an empty window. 1,024 units give
    // windows of 4,096 start positions.
    const size_t window = std::max<size_t>(1, kWork / what.size());
    const size_t last = s.size() - what.size();
    std::u16string folded;
    if (textCompare)
        for (char16_t c : what)
            folded.push_back(foldCase(c));
    for (size_t from = start;; from += window) {
        // The first window runs without polling, so a short search does not call poll. Windows
        // divide start positions, not text, so a match reaching across a border is still found.
        if (from != start)
            poll();
        const size_t to = std::min(last, from + window - 1);
        if (!textCompare) {
            // Cut after the last match this window could hold, or find would run on through the
            // rest of s between polls.
            const size_t at = s.substr(0, to + what.size()).find(what, from);
            if (at != std::u16string_view::npos)
                return at;
        } else {
            for (size_t i = from; i <= to; ++i) {
                size_t k = 0;
                while (k < folded.size() && foldCase(s[i + k]) == folded[k])
                    ++k;
                if (k == folded.size())
                    return i;
            }
        }
        if (to == last)
            return std::u16string_view::npos;
    }
}

size_t findLastText(std::u16string_view s, std::u16string_view what, size_t endBefore, bool textCompare,
                    Poll poll)
{
    if (what.size() > endBefore || endBefore > s.size())
        return std::u16string_view::npos;
    constexpr size_t kWork = size_t{1} << 22;
    const size_t window = std::max<size_t>(1, kWork / std::max<size_t>(1, what.size()));
    size_t checked = 0;
    // Tests i before decreasing it, so the unsigned index runs from endBefore - what.size() down
    // to 0 without wrapping. Empty text matches at endBefore.
    for (size_t i = endBefore - what.size() + 1; i-- > 0;) {
        if (++checked % window == 0)
            poll();
        if (compareText(s.substr(i, what.size()), what, textCompare) == 0)
            return i;
    }
    return std::u16string_view::npos;
}

std::u16string fromAscii(std::string_view s)
{
    // Each char becomes one code unit as it stands, so the input must be pure ASCII.
    return std::u16string(s.begin(), s.end());
}

} // namespace vbs
