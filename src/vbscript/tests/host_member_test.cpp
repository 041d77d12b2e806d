// A host object's members as a script reaches them: a call site remembers where it found a
// member, so the same site meeting objects with other member tables must still find the right
// one, and arguments keep the reading of by-reference variables at the time of the call. A
// member's number face answers only calls with whole numbers, and only those it takes.
#include "vbscript/engine.h"
#include "vbscript/script_objects.h"

#include "outcome.h"

#include "platform/dispatch.h"

#include <gtest/gtest.h>

namespace vbs {
namespace {

// Val and Other in the order given (a different order gives each a different place in the
// object's table), and Pair(x, y) = x * 10 + y.
class Host : public platform::Dispatch {
public:
    Host(int val, bool valFirst)
    {
        const auto value = [val] { return platform::Variant(int32_t{val}); };
        const auto other = [] { return platform::Variant(int32_t{-1}); };
        addProperty(valFirst ? 1 : 2, u"Val", value, nullptr);
        addProperty(valFirst ? 2 : 1, u"Other", other, nullptr);
        addMethod(3, u"Pair", 2,
                  [](platform::Args a) { return platform::Variant(a[0].toDouble() * 10 + a[1].toDouble()); });
    }
};

class Bare : public platform::Dispatch {
public:
    Bare() { addProperty(1, u"Other", [] { return platform::Variant(int32_t{-1}); }, nullptr); }
};

constexpr const char16_t* kCode =
    u"Dim x, arr(1)\n"
    u"arr(0) = 3\n"
    u"Function ValOf(o)\n"
    u"  ValOf = o.Val\n"
    u"End Function\n"
    u"Function Bump()\n"
    u"  x = 9\n"
    u"  Bump = 1\n"
    u"End Function\n"
    u"Function Local4()\n"
    u"  Dim k\n"
    u"  k = 4\n"
    u"  Local4 = A.Pair(k, 1)\n"
    u"End Function\n"
    u"Function Via(o)\n"
    u"  Via = o.Pair(2, 3)\n"
    u"End Function\n";

TEST(VbsHostMember, AMemberIsFoundAtEachSiteWhateverObjectItMeetsAndArgumentsAreReadAtTheCall)
{
    struct Case {
        const char* what;
        const char16_t* expression;
        const char* expected;
    };
    const Case cases[] = {
        {"one site, objects with the member in other places", u"ValOf(A) & ValOf(B) & ValOf(A)", "String 1101"},
        {"one site, then an object without the member", u"ValOf(A) + ValOf(C)", "error 438"},
        {"a member named in another case", u"A.VAL + b.val", "Long 11"},
        {"an unknown member", u"A.Nothing", "error 438"},
        {"a variable changed by a later argument is read at the call", u"A.Pair(x, Bump())", "Double 91"},
        {"an array element", u"A.Pair(arr(0), 2)", "Double 32"},
        {"another object's member", u"A.Pair(A.Val, B.Val)", "Double 20"},
        {"too few arguments", u"A.Pair(1)", "error 450"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Host a(1, true), b(10, false);
        Bare bare;
        Engine engine;
        engine.AddObject(u"A", DispatchObject::wrap(&a), {});
        engine.AddObject(u"B", DispatchObject::wrap(&b), {});
        engine.AddObject(u"C", DispatchObject::wrap(&bare), {});
        ASSERT_TRUE(engine.AddCode(kCode));
        Value v;
        const std::string got =
            engine.Eval(c.expression, &v) ? test::outcome([&] { return v; }) : "error " + std::to_string(engine.lastError()->number);
        EXPECT_EQ(got, c.expected);
    }
}

// Pair's number face answers x * 10 + y + 1000 (so its answers show), a Long, for two whole
// numbers, and declines when x is 99.
const NumberFace kPairFace{u"PAIR", [](void*, std::span<const std::int64_t> args, Value& r) {
                               if (args.size() != 2 || args[0] == 99)
                                   return false;
                               r = Value::longInt(static_cast<int32_t>(args[0] * 10 + args[1] + 1000));
                               return true;
                           }};

TEST(VbsHostMember, ANumberFaceAnswersCallsWithWholeNumbersAndTheMemberEveryOther)
{
    struct Case {
        const char* what;
        const char16_t* expression;
        const char* expected;
    };
    const Case cases[] = {
        {"Integers", u"A.Pair(1, 2)", "Long 1012"},
        {"without the object's name", u"Pair(1, 2)", "Long 1012"},
        {"a Double without a fraction", u"A.Pair(CDbl(3), 2)", "Long 1032"},
        {"a Long past 16 bits", u"A.Pair(100000, 0)", "Long 1001000"},
        {"variables read at the call", u"A.Pair(x, Bump())", "Long 1091"},
        {"a procedure's local", u"Local4()", "Long 1041"},
        {"through an object variable", u"Via(A)", "Long 1023"},
        {"an Empty variable", u"A.Pair(x, x)", "Double 0"},
        {"a fraction", u"A.Pair(1.5, 2)", "Double 17"},
        {"a text", u"A.Pair(\"1\", 2)", "Double 2"},
        {"a Boolean", u"A.Pair(True, 1)", "Double -9"},
        {"past 64 bits", u"A.Pair(1E+19, 0)", "Double 1E+20"},
        {"declined", u"A.Pair(99, 1)", "Double 991"},
        {"too few arguments, declined", u"A.Pair(1)", "error 450"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Host a(1, true);
        Engine engine;
        engine.AddObject(u"A", &a, {u"Pair"}, {kPairFace});
        ASSERT_TRUE(engine.AddCode(kCode));
        Value v;
        const std::string got =
            engine.Eval(c.expression, &v) ? test::outcome([&] { return v; }) : "error " + std::to_string(engine.lastError()->number);
        EXPECT_EQ(got, c.expected);
    }
}

// The compiled form of `x = A.Pair(h, n)` calls the face from its pointer: each call after the
// first must still meet the member whenever the face would not answer. G passes two variables;
// L a variable and a whole literal (taken as a number once), then a literal with a fraction (the
// member every time): L(h) = Pair(h, 4) + Pair(1.5, h).
TEST(VbsHostMember, AnAssignmentRunAgainCallsTheNumberFaceOrTheMemberAsItsFirstRunDid)
{
    struct Call {
        const char* what;
        Value h, n;
        const char* expected;
        const char* withLiterals;
    };
    const Call calls[] = {
        {"Integers", test::i(3), test::i(4), "Long 1034", "Double 1052"},
        {"a fraction", Value(1.5), test::i(2), "Double 17", "Double 35.5"},
        {"declined", test::i(99), test::i(1), "Double 991", "Double 1108"},
        {"a text", Value(u"1"), test::i(2), "Double 2", "Double 19"},
        {"a whole Double", Value(5.0), test::i(0), "Long 1050", "Double 1074"},
        {"Null", Value::null(), test::i(0), "Double 0", "Double 19"},
    };
    Host a(1, true);
    Engine engine;
    engine.AddObject(u"A", &a, {u"Pair"}, {kPairFace});
    ASSERT_TRUE(engine.AddCode(u"Function G(h, n)\n  x = A.Pair(h, n)\n  G = x\nEnd Function\n"
                               u"Function L(h, n)\n  x = A.Pair(h, 4)\n  y = A.Pair(1.5, h)\n  L = x + y\nEnd Function\n"));
    const auto run = [&](const char16_t* name, const Call& c) {
        Value args[] = {c.h, c.n};
        Value r;
        return engine.Run(name, args, &r) ? test::outcome([&] { return r; })
                                          : "error " + std::to_string(engine.lastError()->number);
    };
    for (int pass = 0; pass < 3; ++pass) {
        for (const Call& c : calls) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(run(u"G", c), c.expected) << "pass " << pass;
            EXPECT_EQ(run(u"L", c), c.withLiterals) << "pass " << pass;
        }
    }
}

} // namespace
} // namespace vbs
