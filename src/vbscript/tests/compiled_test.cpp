// A statement's compiled form, picked after its first run, and a block's flat layout, made at its
// second, must give what the tree walk gives: each case runs a function once in a fresh engine
// (every statement's first run: the tree walk) and once after three runs with plain numbers (the
// statements compiled for numbers, their blocks laid out flat; a branch those runs did not take
// has its first run inside the layout, and the block is laid out again), and both must give the
// expected value, or the same error on the same line.
#include "vbscript/engine.h"

#include "outcome.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace vbs {
namespace {

std::string runF(Engine& engine, Value a, Value b)
{
    // The parameters are this function's own copies, so moving from them leaves the table's Case
    // untouched for the second engine's run.
    Value args[] = {std::move(a), std::move(b)};
    Value r;
    if (!engine.Run(u"F", args, &r))
        return "error " + std::to_string(engine.lastError()->number) + " line " + std::to_string(engine.lastError()->line);
    return test::outcome([&] { return r; });
}

// Wraps the values as a script array: an operand that sums and comparisons must refuse with error
// 13, and in one case an array that is copied and then changed.
Value arrayOf(std::vector<Value> values)
{
    return Value::array(Array::fromValues(std::move(values)));
}

// Holds two engines to one written-out text for each body: one that has never run F and one warmed
// up with numbers. Comparing the engines only with each other would miss a mistake they share.
TEST(VbsCompiled, AStatementRunAgainGivesWhatTheTreeWalkGivesForEveryKindOfOperand)
{
    struct Case {
        const char* what;
        const char16_t* body;   // the lines of Function F(a, b), from line 2
        // The arguments of the checked run only. The warm-up runs pass fixed numbers, so a text,
        // Null or an array here meets statements that have seen nothing but numbers in the
        // warmed-up engine.
        Value a, b;
        const char* expected;
        const char16_t* more = u"";   // code after F: the procedures and classes it calls
    };
    // Both huge + huge and huge * huge leave the range of a Double, which is how the cases provoke
    // error 6 in a chosen statement.
    const double huge = std::numeric_limits<double>::max();
    // Tells the three outcomes of a comparison apart. With Null neither a > b nor a = b counts as
    // true, so the Else gives "less"; "B" against "a" gives "less" too, as capitals come first in
    // binary order.
    const char16_t* const kOrder = u"If a > b Then\n F = \"more\"\nElseIf a = b Then\n F = \"same\"\nElse\n F = \"less\"\nEnd If";
    // The warm-up pairs (1, 2), (2.5, 0.5) and (3, 1) all end in "both", so the other branches run
    // for the first time inside the finished layout. The closing "." shows that control comes back
    // to the statement after the outer End If: -2 and 2 give "opposite.".
    const char16_t* const kNested = u"If a > 0 Then\n"
                                    u"  If b > 0 Then\n    F = \"both\"\n  ElseIf b = 0 Then\n    F = \"a, b zero\"\n"
                                    u"  Else\n    F = \"a only\"\n  End If\n"
                                    u"ElseIf a + b = 0 Then\n  F = \"opposite\"\nElse\n  F = \"neither\"\nEnd If\n"
                                    u"F = F & \".\"";
    // When the comparison itself fails, neither branch may run: F keeps "start" and the script
    // goes on after End If, where Err.Number is still 13.
    const char16_t* const kResumeAfterIf = u"On Error Resume Next\nF = \"start\"\n"
                                           u"If a > b Then\n  F = \"more\"\nElse\n  F = \"less\"\nEnd If\n"
                                           u"F = F & \"|\" & Err.Number";
    // log belongs to the script, so what Class_Terminate appends shows in F. The order of the
    // letters is the test: "tab" means the object ended at Set o = Nothing, before "a" was added.
    const char16_t* const kTerminate = u"Dim log\nClass C\n  Sub Class_Terminate\n    log = log & \"t\"\n  End Sub\nEnd Class\n";
    // The first warm-up, Fact(1), takes only the Then branch. Fact(2.5) then reaches the Else for
    // the first time and calls itself from inside it, so the block changes while an outer call is
    // still running it.
    const char16_t* const kFactorial =
        u"Function Fact(n)\n  If n <= 1 Then\n    Fact = 1\n  Else\n    Fact = n * Fact(n - 1)\n  End If\nEnd Function\n";
    const Case cases[] = {
        {"Integers overflowing to a Long", u"F = a + b", test::i(32767), test::i(1), "Long 32768"},
        {"Longs overflowing to a Double", u"F = a + b", Value(int32_t{2147483647}), test::i(1), "Double 2147483648"},
        {"Doubles overflowing", u"F = a + b", Value(huge), Value(huge), "error 6 line 2"},
        {"a Double less an Integer", u"F = a - b", Value(0.5), test::i(2), "Double -1.5"},
        {"Integers multiplied past 16 bits", u"F = a * b", test::i(300), test::i(300), "Long 90000"},
        {"a Byte and an Integer", u"F = a + b", Value::byte(255), test::i(1), "Integer 256"},
        {"a text and a number", u"F = a + b", Value(u"1"), test::i(2), "Double 3"},
        {"two texts", u"F = a + b", Value(u"a"), Value(u"b"), "String ab"},
        {"True and an Integer", u"F = a + b", Value(true), test::i(1), "Integer 0"},
        {"Null", u"F = a + b", Value::null(), test::i(1), "Null"},
        {"Empty", u"F = a + b", Value(), Value(), "Integer 0"},
        {"an array", u"F = a + b", arrayOf({test::i(1)}), test::i(1), "error 13 line 2"},
        {"an error on a later line", u"F = 1\nF = a * b", Value(1e200), Value(1e200), "error 6 line 3"},
        {"a copied text", u"x = a\nF = x & b", Value(u"abc"), Value(u"d"), "String abcd"},
        {"a copied array, changed apart", u"x = a\nx(0) = 5\nF = a(0) & x(0)", arrayOf({test::i(1)}), test::i(0),
         "String 15"},
        {"a text against a number", kOrder, Value(u"10"), test::i(9), "String more"},
        {"texts in binary order", kOrder, Value(u"B"), Value(u"a"), "String less"},
        {"Null in a comparison", kOrder, Value::null(), test::i(1), "String less"},
        {"Empty against zero", kOrder, Value(), Value(0.0), "String same"},
        {"a Long against a Double", kOrder, Value(int32_t{100000}), Value(99999.5), "String more"},
        {"Null And True", u"If a > 0 And b > 0 Then F = 1 Else F = 0", Value::null(), test::i(1), "Integer 0"},
        {"Null Or True", u"If a > 0 Or b > 0 Then F = 1 Else F = 0", Value::null(), test::i(1), "Integer 1"},
        {"an array in a comparison", u"If a > 0 And b > 0 Then F = 1", arrayOf({}), test::i(1), "error 13 line 2"},
        {"On Error Resume Next goes on after the failing statement",
         u"On Error Resume Next\nF = a + b\nF = F & \"|\" & Err.Number", Value(huge), Value(huge), "String |6"},
        {"nested Ifs, the inner taken", kNested, test::i(1), test::i(5), "String both."},
        {"nested Ifs, the inner ElseIf", kNested, test::i(1), test::i(0), "String a, b zero."},
        {"nested Ifs, the inner Else", kNested, test::i(1), test::i(-1), "String a only."},
        {"nested Ifs, the outer ElseIf", kNested, test::i(-2), test::i(2), "String opposite."},
        {"nested Ifs, the outer Else", kNested, test::i(-2), test::i(1), "String neither."},
        {"an error in a comparison leaves the whole If", kResumeAfterIf, arrayOf({}), test::i(1), "String start|13"},
        {"an error in a condition leaves the whole If",
         u"On Error Resume Next\nF = \"start\"\nIf a * b > 0 Then F = \"in\" Else F = \"out\"\nF = F & \"|\" & Err.Number",
         Value(huge), Value(huge), "String start|6"},
        {"an error inside a branch, on its line", u"F = 1\nIf a > 0 Then\n  F = a * b\nEnd If\nF = 2", Value(huge),
         Value(huge), "error 6 line 4"},
        {"an error in an ElseIf's condition, on the If's line",
         u"F = 1\nIf a < 0 Then\n  F = 2\nElseIf a * b > 0 Then\n  F = 3\nEnd If", Value(huge), Value(huge),
         "error 6 line 3"},
        {"Exit For inside an If", u"For k = 1 To 10\n  If k > a Then Exit For\n  F = k\nNext", test::i(3), test::i(0),
         "Integer 3"},
        {"Exit Function inside an If", u"F = 1\nIf a > b Then Exit Function\nF = 2", test::i(3), test::i(0), "Integer 1"},
        {"a ByRef parameter written by a sum", u"Grow a, (b)\nF = a", test::i(20), test::i(6), "Integer 24",
         u"Sub Grow(x, y)\n  x = y + y\n  If x > 10 Then x = x * 2\nEnd Sub\n"},
        {"a ByRef parameter copied into", u"Take a, (b)\nF = a", test::i(1), Value(u"text"), "String text",
         u"Sub Take(x, y)\n  x = y\nEnd Sub\n"},
        {"recursion through a block laid out again", u"F = Fact(a)", test::i(8), test::i(0), "Long 40320", kFactorial},
        {"ReDim in a procedure resizes the script's dynamic array", u"Size b\nF = UBound(g)", test::i(0), test::i(4),
         "Long 4", u"Dim g()\nSub Size(n)\n  ReDim g(n)\nEnd Sub\n"},
        {"ReDim Preserve in a procedure keeps the script's elements", u"ReDim g(1)\ng(1) = a\nGrow b\nF = g(1) & UBound(g)",
         Value(u"kept"), test::i(3), "String kept3", u"Dim g()\nSub Grow(n)\n  ReDim Preserve g(n)\nEnd Sub\n"},
        {"ReDim of a procedure's own Dim leaves the script's alone", u"ReDim g(a)\nOwn b\nF = UBound(g)", test::i(2),
         test::i(7), "Long 2", u"Dim g()\nSub Own(n)\n  Dim g()\n  ReDim g(n)\nEnd Sub\n"},
        {"ReDim of a name found nowhere makes a local", u"Fresh b\nF = TypeName(h)", test::i(0), test::i(3),
         "String Empty", u"Sub Fresh(n)\n  ReDim h(n)\n  h(n) = 1\nEnd Sub\n"},
        {"an object's property passes as a copy", u"Set o = New C\no.v = a\nInc o.v\nF = o.v", test::i(1), test::i(0),
         "Integer 1", u"Class C\n  Public v\nEnd Class\nSub Inc(p)\n  p = p + 1\nEnd Sub\n"},
        {"an array element passes by reference", u"x = Array(a, b)\nInc x(1)\nF = x(1)", test::i(1), test::i(5),
         "Integer 6", u"Sub Inc(p)\n  p = p + 1\nEnd Sub\n"},
        {"the left operand is read before a call on the right changes it", u"s = a\nF = s & Change(b)", Value(u"x"),
         Value(u"y"), "String xy", u"Dim s\nFunction Change(v)\n  s = \"z\"\n  Change = v\nEnd Function\n"},
        {"so too in a text built onto itself", u"s = a\ns = s & Change(b)\nF = s", Value(u"x"), Value(u"y"),
         "String xy", u"Dim s\nFunction Change(v)\n  s = \"z\"\n  Change = v\nEnd Function\n"},
        {"and in a comparison", u"s = a\nIf s = Change(a) Then F = \"same\" Else F = \"changed\"", Value(u"x"),
         Value(u"y"), "String same", u"Dim s\nFunction Change(v)\n  s = \"z\"\n  Change = v\nEnd Function\n"},
        {"an error in executed code, on the Execute's line", u"F = 1\nExecute \"x = 1\" & vbLf & \"y = a / b\"",
         test::i(1), test::i(0), "error 11 line 3"},
        {"an error in executed code inside an If, on the Execute's line",
         u"If a > b Then\n  F = 1\n  ExecuteGlobal \"y = 1 / 0\"\nEnd If", test::i(1), test::i(0), "error 11 line 4"},
        {"an object released in a branch ends before the next statement",
         u"log = \"\"\nSet o = New C\nIf a > 0 Then\n  Set o = Nothing\n  log = log & \"a\"\nEnd If\nlog = log & \"b\"\nF = log",
         test::i(1), test::i(0), "String tab", kTerminate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The extra code goes after End Function, so it can't shift the line numbers that the
        // expected errors name.
        const std::u16string code = u"Function F(a, b)\n" + std::u16string(c.body) + u"\nEnd Function\n" + c.more;
        // New engines for each case keep one case's globals and compiled statements out of the
        // next. Within the warmed-up engine globals do survive from run to run, which is why a
        // body that uses log or s assigns it first.
        Engine walked, compiled;
        ASSERT_TRUE(walked.AddCode(code));
        ASSERT_TRUE(compiled.AddCode(code));
        // The results are dropped on purpose, as some bodies can't succeed with numbers: x(0) = 5
        // has no array to write to. The three pairs mix Integers with Doubles and put a both below
        // and above b.
        runF(compiled, test::i(1), test::i(2));
        runF(compiled, Value(2.5), Value(0.5));
        runF(compiled, test::i(3), test::i(1));
        // This must stay the first run of F in this engine, or the tree walk would no longer be
        // what is checked.
        EXPECT_EQ(runF(walked, c.a, c.b), c.expected);
        EXPECT_EQ(runF(compiled, c.a, c.b), c.expected);
    }
}

TEST(VbsCompiled, GlobalsAndLoopsKeepTheirValuesThroughTheCompiledForm)
{
    // A counter kept in a global across calls, a loop whose body is compiled at its first pass,
    // and a global assigned from a procedure's local.
    Engine engine;
    ASSERT_TRUE(engine.AddCode(u"Dim n, total\n"
                               u"Function F(a, b)\n"
                               u"  For k = 1 To a\n"
                               u"    n = n + 1\n"
                               u"    If k > b Then total = total + k\n"
                               u"  Next\n"
                               u"  F = n\n"
                               u"End Function\n"));
    // n goes from 0 to 4, and total collects the k above 2: 3 + 4 = 7.
    EXPECT_EQ(runF(engine, test::i(4), test::i(2)), "Integer 4");
    // Both globals outgrow an Integer in the middle of the loop. n starts at 4 and passes 32767
    // when k is 32764, ending at 4 + 32765 = 32769. total starts at 7 and passes it at once, with
    // 7 + 32761 = 32768.
    EXPECT_EQ(runF(engine, test::i(32765), test::i(32760)), "Long 32769");
    Value total;
    // F returns only n, so total is read from the script's globals: 7 + 32761 + 32762 + 32763 +
    // 32764 + 32765 = 163822.
    ASSERT_TRUE(engine.Eval(u"total", &total));
    EXPECT_EQ(test::outcome([&] { return total; }), "Long 163822");
}

} // namespace
} // namespace vbs
