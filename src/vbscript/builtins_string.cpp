// String functions: Len, Left, Right, Mid, InStr, InStrRev, Replace, Trim, case, StrComp,
// String, Space, StrReverse, Asc, Chr and their wide forms.

#include "vbscript/builtin_support.h"
#include "vbscript/numtext.h"

#include "platform/codepage.h"

#include <algorithm>

namespace vbs::lib {

namespace {

// The code page Asc and Chr use: the fixed Western one of the engine's US English locale.
constexpr unsigned kCodePage = 1252;
std::u16string text(const Value& v)
{
    return v.toString();
}

// A value's text without a copy when it is a string (the value keeps the characters), else
// converted into `converted`: a step over a long text holds no second copy of it.
std::u16string_view textView(const Value& v, std::u16string& converted)
{
    // The view points into v or into converted, so both must outlive it and stay unchanged while
    // it is in use.
    if (v.isString())
        return v.rawString();
    converted = v.toString();
    return converted;
}

int32_t length(std::span<Value> args, size_t i)
{
    // Null is mapped to -1 so that toInt32 is not called on it; the branch below then tells Null
    // from a truly negative number, as the two raise different errors.
    const int32_t n = args[i].scalar().isNull() ? -1 : args[i].toInt32();
    if (n < 0) {
        if (args[i].scalar().isNull())
            raise(err::InvalidNull);
        raise(err::InvalidCall);
    }
    return n;
}

Value fnLen(Runtime&, std::span<Value> a)
{
    const Value v = a[0].scalar();
    if (v.isNull())
        return v;
    // The size counts UTF-16 code units, so a character outside the basic plane counts as two.
    return Value(static_cast<int32_t>(text(v).size()));
}

Value fnLeft(Runtime&, std::span<Value> a)
{
    const Value v = a[0].scalar();
    // The count is checked before the Null test on the text, so Left(Null, -1) raises instead of
    // returning Null.
    const int32_t n = length(a, 1);
    if (v.isNull())
        return v;
    std::u16string s = text(v);
    // A count past the end is cut by substr, so Left("abc", 5) is the whole text.
    return Value(s.substr(0, static_cast<size_t>(n)));
}

Value fnRight(Runtime&, std::span<Value> a)
{
    const Value v = a[0].scalar();
    const int32_t n = length(a, 1);
    if (v.isNull())
        return v;
    std::u16string s = text(v);
    // Without the limit the subtraction below would wrap around for a count longer than the text:
    // Right("abc", 5) takes k as 3 and starts at 0.
    const size_t k = std::min(s.size(), static_cast<size_t>(n));
    return Value(s.substr(s.size() - k));
}

Value fnMid(Runtime&, std::span<Value> a)
{
    const Value v = a[0].scalar();
    if (scalarArg(a, 1).isNull())
        raise(err::InvalidNull);
    const int32_t start = a[1].toInt32();
    if (start < 1)
        raise(err::InvalidCall);
    // Here -1 means up to the end of the text. It cannot clash with a given length, since length
    // raises on negative numbers.
    int32_t n = -1;
    if (given(a, 2))
        n = length(a, 2);
    if (v.isNull())
        return v;
    const std::u16string s = text(v);
    // A start past the end gives empty text; substr would throw for a position beyond the size.
    if (static_cast<size_t>(start) > s.size())
        return Value(u"");
    // Script positions count from 1 and substr from 0: Mid("hello", 2, 3) becomes substr(1, 3),
    // which is "ell".
    return Value(s.substr(static_cast<size_t>(start) - 1, n < 0 ? std::u16string::npos : static_cast<size_t>(n)));
}

Value caseChange(std::span<Value> a, bool upper)
{
    const Value v = a[0].scalar();
    if (v.isNull())
        return v;
    const std::u16string s = text(v);
    return Value(upper ? toUpper(s) : toLower(s));
}

Value fnUCase(Runtime&, std::span<Value> a)
{
    return caseChange(a, true);
}

Value fnLCase(Runtime&, std::span<Value> a)
{
    return caseChange(a, false);
}

Value trim(std::span<Value> a, bool left, bool right)
{
    const Value v = a[0].scalar();
    if (v.isNull())
        return v;
    const std::u16string s = text(v);
    size_t b = 0, e = s.size();
    // Only the plain space is removed; tabs and line breaks stay. The b < e bound ends the loop on
    // a text of nothing but spaces, and the right-hand loop then has nothing left to do.
    if (left)
        while (b < e && s[b] == u' ')
            ++b;
    if (right)
        while (e > b && s[e - 1] == u' ')
            --e;
    return Value(s.substr(b, e - b));
}

Value fnTrim(Runtime&, std::span<Value> a)
{
    return trim(a, true, true);
}

Value fnLTrim(Runtime&, std::span<Value> a)
{
    return trim(a, true, false);
}

Value fnRTrim(Runtime&, std::span<Value> a)
{
    return trim(a, false, true);
}


Value fnInStr(Runtime& rt, std::span<Value> a)
{
    // InStr([start, ]string1, string2[, compare]): with three or four arguments the first is the start.
    size_t first = 0;
    int32_t start = 1;
    // With two arguments both are texts, so a compare mode can only be given together with a
    // start.
    if (a.size() >= 3) {
        const Value s = scalarArg(a, 0);
        if (s.isNull())
            raise(err::InvalidNull);
        start = s.toInt32();
        if (start < 1)
            raise(err::InvalidCall);
        first = 1;
    }
    const bool textCompare = a.size() == 4 && textCompareArg(a, 3);
    const Value s1 = scalarArg(a, first), s2 = scalarArg(a, first + 1);
    if (s1.isNull() || s2.isNull())
        return Value::null();
    const std::u16string h = text(s1), n = text(s2);
    // This comes before the test for an empty search text, so InStr("", "") is 0, not 1.
    if (static_cast<size_t>(start) > h.size())
        return Value(0);
    if (n.empty())
        return Value(start);
    // The search runs from a zero-based offset, but the result is a position in the whole text,
    // not one relative to start. The callback lets a long search be stopped.
    const size_t at = findText(h, n, static_cast<size_t>(start) - 1, textCompare, [&] { rt.checkStop(); });
    return Value(at == std::u16string::npos ? 0 : static_cast<int32_t>(at) + 1);
}

Value fnInStrRev(Runtime& rt, std::span<Value> a)
{
    const Value s1 = scalarArg(a, 0), s2 = scalarArg(a, 1);
    // As the default, -1 means to search from the end of the text; it is replaced by the text's
    // length further down, once the text is known not to be Null.
    int32_t start = -1;
    if (given(a, 2)) {
        if (a[2].scalar().isNull())
            raise(err::InvalidNull);
        start = a[2].toInt32();
    }
    // An explicit -1 is accepted like a missing argument, while 0 and lower numbers raise.
    if (start == 0 || start < -1)
        raise(err::InvalidCall);
    const bool textCompare = textCompareArg(a, 3);
    if (s1.isNull() || s2.isNull())
        return Value::null();
    const std::u16string h = text(s1), n = text(s2);
    if (start == -1)
        start = static_cast<int32_t>(h.size());
    if (static_cast<size_t>(start) > h.size())
        return Value(0);
    // With an empty search text the start itself is the answer, so InStrRev("abc", "") gives 3.
    if (n.empty())
        return Value(start);
    // Unlike in fnInStr, start is passed on without subtracting one.
    const size_t at = findLastText(h, n, static_cast<size_t>(start), textCompare, [&] { rt.checkStop(); });
    return Value(at == std::u16string::npos ? 0 : static_cast<int32_t>(at) + 1);
}

Value fnReplace(Runtime& rt, std::span<Value> a)
{
    const Value expr = scalarArg(a, 0), what = scalarArg(a, 1), with = scalarArg(a, 2);
    // Null in any of these arguments raises, where InStr and StrComp return Null for a Null text.
    if (expr.isNull() || what.isNull() || with.isNull() || scalarArg(a, 3).isNull() || scalarArg(a, 4).isNull())
        raise(err::InvalidNull);
    const int32_t start = intArg(a, 3, 1);
    const int32_t count = intArg(a, 4, -1);
    if (start < 1 || count < -1)
        raise(err::InvalidCall);
    const bool textCompare = textCompareArg(a, 5);
    // Backing storage for the views below, used for arguments that are not strings. It must live
    // as long as s, f and r do.
    std::u16string converted[3];
    const std::u16string_view s = textView(expr, converted[0]), f = textView(what, converted[1]),
                              r = textView(with, converted[2]);
    // The result starts at start: what comes before it is left out.
    if (static_cast<size_t>(start) > s.size())
        return Value(u"");
    const std::u16string_view rest = s.substr(static_cast<size_t>(start) - 1);
    // An empty search text has to leave here: a match of no length would not move pos forward in
    // the loop below.
    if (f.empty() || count == 0) {
        checkStringLength(rest.size());
        return Value(rest);
    }
    std::u16string out;
    size_t pos = 0;
    int32_t done = 0;
    const auto poll = [&] { rt.checkStop(); };
    // A count of -1 sets no limit, so the loop then ends when no further match is found.
    while (count < 0 || done < count) {
        const size_t at = findText(rest, f, pos, textCompare, poll);
        if (at == std::u16string_view::npos)
            break;
        // The size is checked before each append, so a result that is too long raises before it is
        // built.
        checkStringLength(out.size() + (at - pos) + r.size());
        out.append(rest.substr(pos, at - pos));
        out += r;
        // The search goes on behind the match in the source, so inserted text is not searched
        // again: Replace("aaa", "aa", "b") gives "ba".
        pos = at + f.size();
        ++done;
        // Polled once per replacement as well, so that many short searches can be stopped too.
        rt.checkStop();
    }
    // The unmatched tail is added last; with no match at all it is the whole of rest.
    checkStringLength(out.size() + (rest.size() - pos));
    out.append(rest.substr(pos));
    return Value(std::move(out));
}

Value fnStrComp(Runtime&, std::span<Value> a)
{
    const Value x = scalarArg(a, 0), y = scalarArg(a, 1);
    const bool textCompare = textCompareArg(a, 2);
    if (x.isNull() || y.isNull())
        return Value::null();
    return Value::integer(static_cast<int16_t>(compareText(text(x), text(y), textCompare)));
}

Value repeat(int32_t n, char16_t c)
{
    // Callers get n from length, so it is not negative and the cast keeps its value. The check
    // comes before the allocation.
    checkStringLength(static_cast<size_t>(n));
    return Value(std::u16string(static_cast<size_t>(n), c));
}

Value fnSpace(Runtime&, std::span<Value> a)
{
    return repeat(length(a, 0), u' ');
}

Value fnString(Runtime&, std::span<Value> a)
{
    const Value ch = scalarArg(a, 1);
    // Null in either argument gives Null here, ahead of length, which would raise for it.
    if (scalarArg(a, 0).isNull() || ch.isNull())
        return Value::null();
    const int32_t n = length(a, 0);
    char16_t c;
    if (ch.isString()) {
        if (ch.rawString().empty())
            raise(err::InvalidCall);
        // Only the first code unit of the text is repeated: String(3, "xyz") gives "xxx".
        c = ch.rawString()[0];
    } else {
        const int32_t code = ch.toInt32();
        // The code is wrapped into 0 to 255; adding 256 handles the negative remainders C++ gives.
        // So 321 becomes 65, the letter A, and -1 becomes 255.
        const std::string byte(1, static_cast<char>(((code % 256) + 256) % 256));
        c = platform::toWide(byte, kCodePage).front();
    }
    return repeat(n, c);
}

Value fnStrReverse(Runtime&, std::span<Value> a)
{
    const Value v = a[0].scalar();
    if (v.isNull())
        raise(err::InvalidNull);
    std::u16string s = text(v);
    // The order is reversed by UTF-16 code unit.
    std::reverse(s.begin(), s.end());
    return Value(std::move(s));
}

Value fnAsc(Runtime&, std::span<Value> a)
{
    const Value v = a[0].scalar();
    if (v.isNull())
        raise(err::InvalidNull);
    const std::u16string s = text(v);
    if (s.empty())
        raise(err::InvalidCall);
    // Only the first code unit is converted, so the cost does not grow with the rest of the text.
    const std::string narrow = platform::toNarrow(s.substr(0, 1), kCodePage);
    // The step through unsigned char keeps bytes from 128 up positive where char is signed: é
    // gives 233, not -23.
    return Value::integer(narrow.empty() ? int16_t{63} : static_cast<int16_t>(static_cast<unsigned char>(narrow[0])));
}

Value fnAscW(Runtime&, std::span<Value> a)
{
    const Value v = a[0].scalar();
    if (v.isNull())
        raise(err::InvalidNull);
    const std::u16string s = text(v);
    if (s.empty())
        raise(err::InvalidCall);
    // The code unit as a signed 16-bit number, as the language gives it.
    return Value::integer(static_cast<int16_t>(s[0]));
}

Value fnChr(Runtime&, std::span<Value> a)
{
    if (scalarArg(a, 0).isNull())
        raise(err::InvalidNull);
    const int32_t code = a[0].toInt32();
    if (code < 0 || code > 255)
        raise(err::InvalidCall);
    // Below 128 the code page and Unicode agree, so no conversion is needed. Higher codes can
    // differ: 128 is the euro sign, U+20AC.
    if (code < 128)
        return Value(std::u16string(1, static_cast<char16_t>(code)));
    return Value(platform::toWide(std::string(1, static_cast<char>(code)), kCodePage));
}

Value fnChrW(Runtime&, std::span<Value> a)
{
    if (scalarArg(a, 0).isNull())
        raise(err::InvalidNull);
    const int32_t code = a[0].toInt32();
    // Both the signed and the unsigned form of a 16-bit code are accepted, so a negative result of
    // AscW can be passed straight back: -1 and 65535 give the same character.
    if (code < -32768 || code > 65535)
        raise(err::InvalidCall);
    return Value(std::u16string(1, static_cast<char16_t>(code & 0xFFFF)));
}

// Escape: every character but letters, digits and @*_+-./ as %XX, or %uXXXX beyond 255.
Value fnEscape(Runtime&, std::span<Value> a)
{
    const Value v = a[0].scalar();
    if (v.isNull())
        return v;
    static constexpr char kHex[] = "0123456789ABCDEF";
    const std::u16string s = text(v);
    const auto plain = [](char16_t c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
               std::u16string_view(u"@*_+-./").find(c) != std::u16string_view::npos;
    };
    // The result's length first: one character becomes up to six.
    size_t length = 0;
    // Must follow the same three cases as the writing loop below: "a b" counts 1 + 3 + 1 = 5 for
    // "a%20b".
    for (char16_t c : s)
        length += plain(c) ? 1 : c < 256 ? 3 : 6;
    checkStringLength(length);
    std::u16string out;
    out.reserve(length);
    for (char16_t c : s) {
        if (plain(c)) {
            out.push_back(c);
        } else if (c < 256) {
            // The high and low four bits each pick a hex digit, so é (0xE9) becomes %E9.
            out += {u'%', static_cast<char16_t>(kHex[c >> 4]), static_cast<char16_t>(kHex[c & 15])};
        } else {
            // Four hex digits from the highest down: the euro sign becomes %u20AC.
            out += {u'%', u'u', static_cast<char16_t>(kHex[c >> 12]), static_cast<char16_t>(kHex[(c >> 8) & 15]),
                    static_cast<char16_t>(kHex[(c >> 4) & 15]), static_cast<char16_t>(kHex[c & 15])};
        }
    }
    return Value(std::move(out));
}

// Unescape: %XX and %uXXXX back to characters; a % not followed by hex digits stays as it is.
Value fnUnescape(Runtime&, std::span<Value> a)
{
    const Value v = a[0].scalar();
    if (v.isNull())
        return v;
    const std::u16string s = text(v);
    // Reads a fixed number of hex digits in either case. It returns -1 when the text ends too soon
    // or a character is not a hex digit; real values run from 0 to 65535, so the two cannot be
    // confused.
    const auto hexAt = [&](size_t at, size_t digits) -> int {
        if (at + digits > s.size())
            return -1;
        int r = 0;
        for (size_t k = 0; k < digits; ++k) {
            const char16_t c = s[at + k];
            int d;
            if (c >= u'0' && c <= u'9')
                d = c - u'0';
            else if (c >= u'a' && c <= u'f')
                d = c - u'a' + 10;
            else if (c >= u'A' && c <= u'F')
                d = c - u'A' + 10;
            else
                return -1;
            r = r * 16 + d;
        }
        return r;
    };
    std::u16string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == u'%') {
            // When the four digits are not there, the two-digit attempt below fails as well, since
            // u is no hex digit, and the % is copied as it stands: "%u12" stays "%u12".
            if (i + 1 < s.size() && s[i + 1] == u'u') {
                const int c = hexAt(i + 2, 4);
                if (c >= 0) {
                    out.push_back(static_cast<char16_t>(c));
                    // Together with the loop's own step this passes the six characters of %uXXXX.
                    // The decoded character is not examined again, so "%2541" gives "%41".
                    i += 5;
                    continue;
                }
            }
            const int c = hexAt(i + 1, 2);
            if (c >= 0) {
                out.push_back(static_cast<char16_t>(c));
                i += 2;
                continue;
            }
        }
        out.push_back(s[i]);
    }
    return Value(std::move(out));
}

// The numbers are the fewest and the most arguments. They must fit the functions, which read their
// required arguments without checking the span's size.
constexpr Builtin kStringBuiltins[] = {
    {u"Asc", 1, 1, fnAsc},
    {u"AscW", 1, 1, fnAscW},
    {u"Chr", 1, 1, fnChr},
    {u"ChrW", 1, 1, fnChrW},
    {u"Escape", 1, 1, fnEscape},
    {u"InStr", 2, 4, fnInStr},
    {u"InStrRev", 2, 4, fnInStrRev},
    {u"LCase", 1, 1, fnLCase},
    {u"Left", 2, 2, fnLeft},
    {u"Len", 1, 1, fnLen},
    {u"LTrim", 1, 1, fnLTrim},
    {u"Mid", 2, 3, fnMid},
    {u"Replace", 3, 6, fnReplace},
    {u"Right", 2, 2, fnRight},
    {u"RTrim", 1, 1, fnRTrim},
    {u"Space", 1, 1, fnSpace},
    {u"StrComp", 2, 3, fnStrComp},
    {u"String", 2, 2, fnString},
    {u"StrReverse", 1, 1, fnStrReverse},
    {u"Trim", 1, 1, fnTrim},
    {u"UCase", 1, 1, fnUCase},
    {u"Unescape", 1, 1, fnUnescape},
};

} // namespace

// The span refers to a constant array with static storage, so it stays valid for the whole run of
// the program.
std::span<const Builtin> stringBuiltins()
{
    return kStringBuiltins;
}

} // namespace vbs::lib
