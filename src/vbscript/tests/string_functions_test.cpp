/*
 * Runs the built-in string functions and compares each outcome, subtype and text or error number,
 * with an expected string. Table rows go through checkCalls, which looks the function up by name,
 * tests the argument count against its limits, calls it with a runtime and turns a ScriptError
 * into text, so that one column can expect a value or a failure. Characters from 0x80 up come out
 * of narrow as "?", so such a row can't tell one from another. The round trip calls the functions
 * directly and compares the raw UTF-16 text instead.
 */
#include "outcome.h"

#include <gtest/gtest.h>

namespace vbs {
namespace {

using test::checkCalls;
using test::N;
using test::i;

TEST(VbsStringFunctions, Table)
{
    // Positions count from 1, and an optional start comes first in InStr but after the texts in
    // InStrRev and Replace. Replace drops what lies before its start: "aXbXcX" from 3 is "bXcX",
    // and a count of 1 then gives "bycX". InStrRev wants the whole match to end by its start, so
    // "bc" at 2 to 3 isn't found from 2. String takes a character code modulo 256: 321 - 256 = 65,
    // "A".
    checkCalls({
        {u"Len", {Value(u"abc")}, "Long 3"},
        {u"Len", {Value(12.5)}, "Long 4"},
        {u"Len", {N}, "Null"},
        {u"Len", {Value()}, "Long 0"},
        {u"Left", {Value(u"abcdef"), i(3)}, "String abc"},
        {u"Left", {Value(u"ab"), i(5)}, "String ab"},
        {u"Left", {Value(u"ab"), i(-1)}, "error 5"},
        {u"Left", {N, i(1)}, "Null"},
        {u"Right", {Value(u"abcdef"), i(2)}, "String ef"},
        {u"Mid", {Value(u"abcdef"), i(2), i(3)}, "String bcd"},
        {u"Mid", {Value(u"abcdef"), i(4)}, "String def"},
        {u"Mid", {Value(u"abc"), i(9)}, "String "},
        {u"Mid", {Value(u"abc"), i(0)}, "error 5"},
        {u"InStr", {Value(u"abcabc"), Value(u"c")}, "Long 3"},
        {u"InStr", {i(4), Value(u"abcabc"), Value(u"c")}, "Long 6"},
        {u"InStr", {i(1), Value(u"ABC"), Value(u"b"), i(1)}, "Long 2"},
        {u"InStr", {i(1), Value(u"ABC"), Value(u"b"), i(0)}, "Long 0"},
        {u"InStr", {Value(u"abc"), Value(u"")}, "Long 1"},
        {u"InStr", {Value(u"abc"), N}, "Null"},
        {u"InStr", {i(0), Value(u"abc"), Value(u"a")}, "error 5"},
        {u"InStrRev", {Value(u"abcabc"), Value(u"b")}, "Long 5"},
        {u"InStrRev", {Value(u"abcabc"), Value(u"b"), i(4)}, "Long 2"},
        {u"InStrRev", {Value(u"abcabc"), Value(u"bc"), i(2)}, "Long 0"},
        {u"InStrRev", {Value(u"abc"), Value(u"b"), i(0)}, "error 5"},
        {u"Replace", {Value(u"aXbXc"), Value(u"X"), Value(u"--")}, "String a--b--c"},
        {u"Replace", {Value(u"aXbXc"), Value(u"x"), Value(u""), i(1), i(-1), i(1)}, "String abc"},
        {u"Replace", {Value(u"aXbXcX"), Value(u"X"), Value(u"y"), i(3), i(1)}, "String bycX"},
        {u"Replace", {Value(u"aXbXc"), Value(u"X"), Value(u"y"), i(3)}, "String byc"},
        {u"Replace", {Value(u"abc"), Value(u""), Value(u"y")}, "String abc"},
        {u"Replace", {N, Value(u"a"), Value(u"b")}, "error 94"},
        {u"Trim", {Value(u"  a b  ")}, "String a b"},
        {u"LTrim", {Value(u"  a ")}, "String a "},
        {u"RTrim", {Value(u"\ta  ")}, "String \ta"},
        {u"UCase", {Value(u"aBc")}, "String ABC"},
        {u"LCase", {N}, "Null"},
        {u"StrComp", {Value(u"a"), Value(u"B")}, "Integer 1"},
        {u"StrComp", {Value(u"a"), Value(u"B"), i(1)}, "Integer -1"},
        {u"StrComp", {Value(u"a"), Value(u"A"), i(1)}, "Integer 0"},
        {u"StrComp", {Value(u"a"), Value(u"A"), i(2)}, "error 5"},
        {u"String", {i(3), Value(u"xy")}, "String xxx"},
        {u"String", {i(3), i(65)}, "String AAA"},
        {u"String", {i(2), i(321)}, "String AA"},
        {u"String", {i(-1), Value(u"x")}, "error 5"},
        {u"Space", {i(2)}, "String   "},
        {u"Space", {Value(1 << 30)}, "error 7"},
        {u"StrReverse", {Value(u"abc")}, "String cba"},
        {u"Asc", {Value(u"A")}, "Integer 65"},
        {u"Asc", {Value(u"")}, "error 5"},
        {u"Asc", {Value(u"\u20AC")}, "Integer 128"},
        {u"AscW", {Value(u"\u4E2D")}, "Integer 20013"},
        {u"Chr", {i(65)}, "String A"},
        {u"Chr", {i(256)}, "error 5"},
        {u"ChrW", {Value(20013)}, "String ?"},
        {u"Chr", {N}, "error 94"},
        {u"Escape", {Value(u"a b&c/\u00E9\u4E2D")}, "String a%20b%26c/%E9%u4E2D"},
        {u"Unescape", {Value(u"a%20b%26c/%E9%u4E2D")}, "String a b&c/??"},
        {u"Unescape", {Value(u"100% %zz %u12")}, "String 100% %zz %u12"},
        {u"Escape", {N}, "Null"},
    });
}

} // namespace
} // namespace vbs

namespace vbs {
namespace {

// The input needs both escape forms, %E9 for a character below 256 and %u4E2D for one above, and
// ends in a bare percent sign, which must come back as itself.
TEST(VbsStringFunctions, EscapeRoundTrip)
{
    Runtime rt;
    std::vector<Value> args{Value(u"a b&c/\u00E9\u4E2D%")};
    std::vector<Value> escaped{findBuiltin(u"Escape")->fn(rt, args)};
    EXPECT_EQ(findBuiltin(u"Unescape")->fn(rt, escaped).rawString(), args[0].rawString());
}

} // namespace
} // namespace vbs
