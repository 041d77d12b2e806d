/*
 * Checks the conversion and math functions of the script library against tables of calls. Each row
 * gives a function name, its arguments and the expected outcome as text, either the type and value
 * of the result or "error" with its number, so a right value of the wrong type also fails. The
 * random numbers are tested apart from the tables, because their results depend on the calls made
 * before on the same Runtime.
 */
#include "outcome.h"

#include <gtest/gtest.h>

namespace vbs {
namespace {

using test::call;
using test::checkCalls;
using test::N;
using test::i;

TEST(VbsConversionFunctions, Table)
{
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -1.5 gives -2. The type of the
    // argument matters as well: Hex of -1 is FFFF for an Integer but FFFFFFFF for a Long, and
    // CDate takes the number 45293.5 but refuses the text "45293".
    checkCalls({
        {u"CInt", {Value(2.5)}, "Integer 2"},
        {u"CInt", {Value(3.5)}, "Integer 4"},
        {u"CInt", {Value(u"-1.5")}, "Integer -2"},
        {u"CInt", {Value(40000)}, "error 6"},
        {u"CInt", {N}, "error 94"},
        {u"CLng", {Value(u"&HFF")}, "Long 255"},
        {u"CLng", {Value(u"1e400")}, "error 6"},
        {u"CLng", {Value(u"&H")}, "error 13"},
        {u"CDbl", {Value(u" 1,000.25 ")}, "Double 1000.25"},
        {u"CDbl", {Value(u"(5)")}, "Double -5"},
        {u"CDbl", {Value(u"12abc")}, "error 13"},
        {u"CBool", {Value(u"False")}, "Boolean False"},
        {u"CBool", {Value(2)}, "Boolean True"},
        {u"CBool", {Value(u"")}, "error 13"},
        {u"CByte", {Value(255.4)}, "Byte 255"},
        {u"CByte", {Value(-1)}, "error 6"},
        {u"CCur", {Value(u"1234.56789")}, "Currency 1234.5679"},
        {u"CSng", {Value(1.0 / 3.0)}, "Single 0.3333333"},
        {u"CStr", {Value(true)}, "String True"},
        {u"CStr", {Value(1e-7)}, "String 1E-07"},
        {u"CStr", {Value()}, "String "},
        {u"CStr", {N}, "error 94"},
        {u"CDate", {Value(u"3:04 PM")}, "Date 3:04:00 PM"},
        {u"CDate", {Value(45293.5)}, "Date 1/2/2024 12:00:00 PM"},
        {u"CDate", {Value(u"2024-13-45")}, "error 13"},
        {u"CDate", {Value(u"45293")}, "error 13"},
        {u"Hex", {i(255)}, "String FF"},
        {u"Hex", {i(-1)}, "String FFFF"},
        {u"Hex", {Value(-1)}, "String FFFFFFFF"},
        {u"Hex", {Value(10.5)}, "String A"},
        {u"Hex", {N}, "Null"},
        {u"Hex", {Value()}, "String 0"},
        {u"Oct", {i(8)}, "String 10"},
        {u"Oct", {i(-1)}, "String 177777"},
    });
}

TEST(VbsMathFunctions, Table)
{
    // Currency values are given in ten-thousandths, so -25000 is -2.5: Int goes down to -3, Fix
    // towards zero to -2. Abs of -32768 turns into a Long because 32768 does not fit an Integer.
    // Round works on the decimal digits and not on the stored binary value: 2.675 is stored
    // slightly below the half yet gives 2.68, and 1.245 slightly above it yet gives the even 1.24.
    checkCalls({
        {u"Abs", {i(-3)}, "Integer 3"},
        {u"Abs", {i(-32768)}, "Long 32768"},
        {u"Abs", {Value(u"-2.5")}, "Double 2.5"},
        {u"Abs", {N}, "Null"},
        {u"Abs", {Value()}, "Integer 0"},
        {u"Sgn", {Value(-0.5)}, "Integer -1"},
        {u"Sgn", {Value::currency(0)}, "Integer 0"},
        {u"Int", {Value(-2.5)}, "Double -3"},
        {u"Fix", {Value(-2.5)}, "Double -2"},
        {u"Int", {Value::currency(-25000)}, "Currency -3"},
        {u"Fix", {Value::currency(-25000)}, "Currency -2"},
        {u"Int", {Value(u"7.9")}, "Double 7"},
        {u"Int", {N}, "Null"},
        {u"Round", {Value(2.5)}, "Double 2"},
        {u"Round", {Value(3.5)}, "Double 4"},
        {u"Round", {Value(-2.5)}, "Double -2"},
        {u"Round", {Value(1.235), i(2)}, "Double 1.24"},
        {u"Round", {Value(1.245), i(2)}, "Double 1.24"},
        {u"Round", {Value(2.675), i(2)}, "Double 2.68"},
        {u"Round", {Value(1234.5678), i(-1)}, "error 5"},
        {u"Round", {i(7), i(2)}, "Integer 7"},
        {u"Round", {Value::currency(12345), i(2)}, "Currency 1.23"},
        {u"Round", {Value::currency(12250), i(2)}, "Currency 1.22"},
        {u"Round", {Value(u"2.5")}, "Double 2"},
        {u"Round", {N}, "Null"},
        {u"Sqr", {i(16)}, "Double 4"},
        {u"Sqr", {i(-1)}, "error 5"},
        {u"Log", {i(0)}, "error 5"},
        {u"Exp", {i(1000)}, "error 6"},
        {u"Exp", {i(0)}, "Double 1"},
        {u"Atn", {i(0)}, "Double 0"},
        {u"Cos", {N}, "Null"},
    });
}

TEST(VbsMathFunctions, RndRepeatsAfterNegativeSeed)
{
    Runtime rt;
    rt.now = [] { return 45293.25; };
    const auto sequence = [&] {
        std::vector<std::string> s;
        for (int k = 0; k < 5; ++k)
            s.push_back(call(rt, u"Rnd", {}));
        return s;
    };
    // Rnd with a negative number has to come before Randomize. It puts the generator in a known
    // state, and only then does the same seed lead to the same sequence.
    call(rt, u"Rnd", {Value(-1)});
    call(rt, u"Randomize", {Value(42)});
    const auto first = sequence();
    call(rt, u"Rnd", {Value(-1)});
    call(rt, u"Randomize", {Value(42)});
    // This equality also lets first.back() stand for the last number drawn in the check that
    // follows.
    EXPECT_EQ(sequence(), first);

    // Rnd(0) repeats the last number; the same negative number gives the same number.
    EXPECT_EQ(call(rt, u"Rnd", {Value(0)}), first.back());
    EXPECT_EQ(call(rt, u"Rnd", {Value(-7)}), call(rt, u"Rnd", {Value(-7)}));
    EXPECT_NE(call(rt, u"Rnd", {Value(-7)}), call(rt, u"Rnd", {Value(-8)}));

    // Every number lies in [0, 1), and a different seed gives a different sequence.
    call(rt, u"Rnd", {Value(-1)});
    call(rt, u"Randomize", {Value(43)});
    EXPECT_NE(sequence(), first);
    // The built-in is called directly to get the number itself, where call() gives text.
    const Builtin* rnd = findBuiltin(u"rnd");
    ASSERT_NE(rnd, nullptr);
    // The two start at the wrong ends, so the first number drawn replaces both.
    double lo = 1, hi = 0;
    for (int k = 0; k < 100000; ++k) {
        const double v = rnd->fn(rt, {}).toDouble();
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_GE(lo, 0.0);
    // With 100,000 evenly spread numbers, one below 0.001 and one above 0.999 are practically
    // certain. The seed is fixed, so the outcome does not change from run to run.
    EXPECT_LT(lo, 0.001);
    EXPECT_LT(hi, 1.0);
    EXPECT_GT(hi, 0.999);
}

} // namespace
} // namespace vbs
