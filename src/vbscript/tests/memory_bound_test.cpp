// What a script keeps is counted against its 256 MB bound: its strings and arrays (a copy of a
// string shares its characters and costs nothing), the objects of its classes, its procedure
// references, the code it adds and the names it declares. What a script lets go is given back,
// and past the bound the script stops with error 7 "Out of memory" (On Error Resume Next does not
// catch it), in one call or spread over many, all it held freed when the engine is reset.
#include "vbscript/engine.h"
#include "vbscript/memory_meter.h"

#include "outcome.h"

#include <gtest/gtest.h>

#include <string>

namespace vbs {
namespace {

using test::narrow;

constexpr std::size_t kMB = std::size_t{1} << 20;

// A list of 100,000 objects, each holding the one made before it.
const char16_t* const kList = u"Class Node\n Public v, nxt\nEnd Class\nSet head = Nothing\n"
                              u"For i = 1 To 100000\n Set n = New Node\n Set n.nxt = head\n Set head = n\nNext";

// Each case runs its code in a fresh engine, so the bytes measured come from that case alone. The
// limits are tight enough to tell sharing from copying: 16,777,216 characters at two bytes each
// are exactly 32 MB, so one more real copy would show up as 64 MB.
TEST(MemoryBound, WhatAScriptHoldsIsCountedOnceAndGivenBackWhenItGoes)
{
    struct Case {
        const char* what;
        std::u16string code;
        // The lower limit fails when something held is not counted, the upper one when it is
        // counted twice or not given back.
        std::size_t atLeast, atMost;   // the bytes in use after it
    };
    // An array costs 24 bytes an element here: 4,194,304 elements make 96 MB. The copied array has
    // 2,000,001 elements, so two of them take 96,000,048 bytes, about 91.6 MB. The changed copy is
    // two texts of 16,000,000 bytes each. The cases that let everything go still allow up to 1 MB,
    // since the engine has not been reset at that point.
    const Case cases[] = {
        {"a text of 16 M characters", u"s = Space(16777216)", 32 * kMB, 33 * kMB},
        {"copied into 100 elements: shared, not copied",
         u"s = Space(16777216)\nDim a(99)\nFor i = 0 To 99\n  a(i) = s\nNext", 32 * kMB, 33 * kMB},
        {"passed by value to 100 calls and kept",
         u"Dim a(99)\nSub Keep(ByVal t, i)\n  a(i) = t\nEnd Sub\ns = Space(16777216)\nFor i = 0 To 99\n  Keep s, i\nNext",
         32 * kMB, 33 * kMB},
        {"a copy changed: its own characters", u"s = Space(8000000)\nt = s\nt = t & \"x\"", 32000000, 33 * kMB},
        {"let go", u"s = Space(16777216)\ns = Empty", 0, kMB},
        {"an array of 4 M elements", u"ReDim a(4194303)", 96 * kMB, 97 * kMB},
        {"erased", u"ReDim a(4194303)\nErase a", 0, kMB},
        {"resized smaller", u"ReDim a(4194303)\nReDim Preserve a(9)", 0, kMB},
        {"a copy of an array: elements of its own", u"ReDim a(2000000)\nb = a", 91 * kMB, 92 * kMB},
        {"100,000 objects of a class in a list", kList, 20 * kMB, 30 * kMB},
        {"the list let go", std::u16string(kList) + u"\nSet n = Nothing\nSet head = Nothing", 0, kMB},
        {"10,000 procedure references", u"ReDim a(9999)\nFor i = 0 To 9999\n Set a(i) = GetRef(\"F\")\nNext\nSub F\nEnd Sub",
         kMB + kMB / 4, 2 * kMB},
        {"1,000 procedures defined by ExecuteGlobal",
         u"For i = 1 To 1000\n ExecuteGlobal \"Sub P\" & i & vbLf & \"x = 1 + 2 * y\" & vbLf & \"End Sub\"\nNext", kMB,
         3 * kMB},
        {"statements run by ExecuteGlobal are not kept",
         u"For i = 1 To 1000\n ExecuteGlobal \"x = 1 + 2 * y\"\nNext", 0, kMB / 8},
        {"100,000 names declared by ExecuteGlobal", u"For i = 1 To 100000\n ExecuteGlobal \"Dim name\" & i\nNext",
         8 * kMB, 16 * kMB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        // The text after the assertion is evaluated only when it fails, so lastError() is
        // dereferenced only after AddCode has returned false.
        ASSERT_TRUE(engine.AddCode(c.code)) << narrow(engine.lastError()->description);
        EXPECT_GE(engine.memoryInUse(), c.atLeast);
        EXPECT_LE(engine.memoryInUse(), c.atMost);
        engine.Reset();
        // Nothing may be left at all, unlike after a script lets its values go, so any charge
        // without a matching release shows here.
        EXPECT_EQ(engine.memoryInUse(), 0u) << "a reset frees everything";
    }
}

// These engines use the default bound of 268,435,456 bytes. In the first case s and seven elements
// take about 256,000,000 bytes, and the next text of 32,000,000 does not fit, long before the loop
// reaches 99.
TEST(MemoryBound, PastTheBoundTheScriptStopsWithOutOfMemory)
{
    struct Case {
        const char* what;
        const char16_t* code;
        // The script line, counted from 1, of the statement that asked for too much.
        int line;
    };
    // In the array case b and a(0) hold about 192,000,000 bytes when the second ReDim runs. The
    // error is expected on the ReDim line and not on the copy after it, so the old b is still
    // counted while the new one is made. In the last case a(i) = s costs nothing, and only the
    // appended "x" gives the element characters of its own.
    const Case cases[] = {
        {"distinct texts of 32 MB into 100 elements in one call",
         u"s = Space(16000000)\nDim a(99)\nFor i = 0 To 99\n  a(i) = s & i\nNext", 4},
        {"under On Error Resume Next",
         u"On Error Resume Next\ns = Space(16000000)\nDim a(99)\nFor i = 0 To 99\n  a(i) = s & i\nNext", 5},
        {"arrays of 4 M elements, copied", u"Dim a(99)\nFor i = 0 To 99\n  ReDim b(4000000)\n  a(i) = b\nNext", 3},
        {"a text built onto itself in place", u"s = Space(16000000)\nDim a(99)\nFor i = 0 To 99\n  a(i) = s\n  a(i) = a(i) & \"x\"\nNext",
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        EXPECT_FALSE(engine.AddCode(c.code));
        ASSERT_TRUE(engine.lastError().has_value());
        EXPECT_EQ(engine.lastError()->number, 7);
        EXPECT_EQ(narrow(engine.lastError()->description), "Out of memory");
        // Running out of memory must stay distinguishable from a script that was interrupted.
        EXPECT_FALSE(engine.lastError()->interrupted);
        EXPECT_EQ(engine.lastError()->line, c.line);
        // The request that would pass the bound is refused and not counted, so even after the
        // error the total stays within it.
        EXPECT_LE(engine.memoryInUse(), kScriptMemoryBound);
        // Stopped, it runs nothing more; reset, its memory is free again.
        Value v;
        // This expression needs next to no memory, so its failure comes from the stopped state and
        // not from a new request.
        EXPECT_FALSE(engine.Eval(u"1", &v));
        EXPECT_EQ(engine.lastError()->number, 7);
        engine.Reset();
        EXPECT_EQ(engine.memoryInUse(), 0u);
        EXPECT_TRUE(engine.Eval(u"1", &v));
    }
}

TEST(MemoryBound, WhatAScriptKeepsBesideItsValuesStopsItAtTheBound)
{
    // Each case would keep 64 MB or more, uncounted, against a bound of 16 MB.
    struct Case {
        const char* what;
        const char16_t* code;
        int line;
    };
    // The line expected is the one in the outer script, even when the memory goes to code inside
    // ExecuteGlobal. Defining P again and again must also reach the bound, so replaced code still
    // counts. In the recursion d runs from 0 to 20, which could leave 21 loops open at once over
    // an array that alone takes 9,600,000 of the 16,777,216 bytes. The error must come from the
    // For Each line, so what an open loop holds is counted too.
    const Case cases[] = {
        {"objects of a class in a list", u"Class Node\n Public nxt\nEnd Class\nSet head = Nothing\n"
                                         u"For i = 1 To 400000\n Set n = New Node\n Set n.nxt = head\n Set head = n\nNext",
         6},
        {"objects of a class in an array", u"Class Node\nEnd Class\nReDim a(399999)\nFor i = 0 To 399999\n Set a(i) = New Node\nNext",
         5},
        {"procedure references in an array", u"Sub F\nEnd Sub\nReDim a(399999)\nFor i = 0 To 399999\n Set a(i) = GetRef(\"F\")\nNext",
         5},
        {"procedures defined by ExecuteGlobal", u"s = \"\"\nFor i = 1 To 200\n s = s & \"x = x + 1\" & vbLf\nNext\n"
                                                u"For i = 1 To 1000\n ExecuteGlobal \"Sub P\" & i & vbLf & s & \"End Sub\"\nNext",
         6},
        {"a procedure defined again and again", u"s = \"\"\nFor i = 1 To 200\n s = s & \"x = x + 1\" & vbLf\nNext\n"
                                                u"For i = 1 To 1000\n ExecuteGlobal \"Sub P\" & vbLf & s & \"End Sub\"\nNext",
         6},
        {"classes defined by Execute in a procedure",
         u"Sub Define(i)\n Execute \"Class C\" & i & vbLf & \"Public a, b, c\" & vbLf & \"End Class\"\nEnd Sub\n"
         u"For i = 1 To 400000\n Define i\nNext",
         2},
        {"For Each over an array, in a recursion",
         u"ReDim a(399999)\nSub Walk(d)\n For Each x In a\n  If d < 20 Then Walk d + 1\n  Exit For\n Next\nEnd Sub\nWalk 0", 3},
        {"names declared by ExecuteGlobal",
         u"For i = 1 To 400000\n ExecuteGlobal \"Dim a\" & i & \", b\" & i & \", c\" & i\nNext", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The smaller bound is given to the constructor, so the loops reach it sooner than they
        // would the default one.
        Engine engine(16 * kMB);
        EXPECT_FALSE(engine.AddCode(c.code));
        ASSERT_TRUE(engine.lastError().has_value());
        EXPECT_EQ(engine.lastError()->number, 7);
        EXPECT_EQ(engine.lastError()->line, c.line);
        EXPECT_LE(engine.memoryInUse(), 16 * kMB);
        engine.Reset();
        EXPECT_EQ(engine.memoryInUse(), 0u) << "a reset frees everything";
    }
}

// No single call here uses much. The texts stay in the global g between calls, so the count has to
// carry over from one Run to the next.
TEST(MemoryBound, AGlobalArrayFilledQuoteByQuoteStopsAtTheBound)
{
    Engine engine;
    ASSERT_TRUE(engine.AddCode(u"Dim g(999), n\n"
                               u"Function ALGO_OnQuote(hSym, Tag)\n"
                               u"  g(n) = Space(1000000) & n\n"
                               u"  n = n + 1\n"
                               u"End Function\n"));
    int quotes = 0;
    // The loop leaves quotes at the number of calls that succeeded, because the failing call
    // breaks out before the increment.
    for (; quotes < 1000; ++quotes) {
        Value args[] = {Value(int32_t{1}), Value::integer(1)};
        if (!engine.Run(u"ALGO_OnQuote", args))
            break;
    }
    // 2,000,000 bytes a quote: near the 134th, 256 MB are passed.
    EXPECT_GE(quotes, 125);
    // 134 texts take a little over 268,000,000 bytes and still fit below 268,435,456, while a
    // 135th cannot. The lower limit of 125 leaves room for whatever else is counted.
    EXPECT_LE(quotes, 134);
    ASSERT_TRUE(engine.lastError().has_value());
    EXPECT_EQ(engine.lastError()->number, 7);
    EXPECT_EQ(engine.lastError()->line, 3);
    engine.Reset();
    EXPECT_EQ(engine.memoryInUse(), 0u);
}

} // namespace
} // namespace vbs
