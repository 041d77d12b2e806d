// Small scripts and what the language reference says they give: each case adds its code, then
// evaluates one expression (or expects the code to fail with an error number and line).
#include "vbscript/engine.h"

#include "outcome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace vbs {
namespace {

using test::narrow;

struct Case {
    const char* what;
    const char16_t* code;
    const char16_t* expression;   // null: the outcome of adding the code
    const char* expected;         // "Integer 3", "error 13 line 2", "syntax 1025 line 3 col 12"
};

// AddCode also runs the top-level statements of the text, so its failure may be a syntax error or
// a run-time one. The expression is evaluated only after the code has succeeded, in the same
// engine, and so sees the variables the code left behind.
std::string outcomeOf(Engine& engine, const Case& c)
{
    if (!engine.AddCode(c.code)) {
        const Engine::Error& e = *engine.lastError();
        if (e.column > 0)
            return "syntax " + std::to_string(e.number) + " line " + std::to_string(e.line) + " col " +
                   std::to_string(e.column);
        return "error " + std::to_string(e.number) + " line " + std::to_string(e.line);
    }
    if (!c.expression)
        return "ok";
    Value v;
    // A failed expression is reported by number alone; the rows give a line only for errors in the
    // added code.
    if (!engine.Eval(c.expression, &v))
        return "error " + std::to_string(engine.lastError()->number);
    return test::outcome([&] { return v; });
}

// An Account starts at 100, counts terminated objects in the global closed, and refuses a negative
// balance with error 5 before storing it. Describe is the default member, so using the object as a
// value gives text such as x:101.
const char16_t* const kAccount = uR"(Dim closed
Class Account
    Private m_balance
    Public Name
    Private Sub Class_Initialize
        m_balance = 100
    End Sub
    Private Sub Class_Terminate
        closed = closed + 1
    End Sub
    Public Property Get Balance
        Balance = m_balance
    End Property
    Public Property Let Balance(v)
        If v < 0 Then Err.Raise 5
        m_balance = v
    End Property
    Public Function Add(n)
        m_balance = m_balance + n
        Add = m_balance
    End Function
    Public Default Function Describe()
        Describe = Name & ":" & m_balance
    End Function
End Class
)";

class LanguageTest : public ::testing::TestWithParam<Case> {};

TEST_P(LanguageTest, GivesTheDocumentedResult)
{
    // Each row runs as a test of its own with a fresh engine, so rows cannot see one another's
    // variables and may reuse names such as x and s.
    Engine engine;
    const Case& c = GetParam();
    EXPECT_EQ(outcomeOf(engine, c), c.expected) << c.what;
}

const Case kCases[] = {
    // Coercions, operators and their precedence
    {"number and numeric text add", u"", u"1 + \"2\"", "Double 3"},
    {"two texts concatenate with +", u"", u"\"1\" + \"2\"", "String 12"},
    {"& makes text of numbers", u"", u"1 & 2", "String 12"},
    {"Integer overflows into Long", u"", u"32767 + 1", "Long 32768"},
    {"negation binds looser than ^", u"", u"-2 ^ 2", "Double -4"},
    {"^ takes a signed exponent", u"", u"2 ^ -1", "Double 0.5"},
    {"* before \\ before Mod before +", u"", u"7 \\ 2 * 3 + 10 Mod 4", "Integer 3"},
    {"Not binds looser than =", u"", u"Not 1 = 2", "Boolean True"},
    {"True is -1", u"", u"True + True", "Integer -2"},
    {"Null propagates", u"", u"Null + 1", "Null"},
    {"text compares in binary order", u"", u"\"abc\" < \"abd\"", "Boolean True"},
    {"division by zero", u"", u"1 / 0", "error 11"},
    {"text that is no number", u"", u"\"a\" * 2", "error 13"},
    {"hex literals keep their 16-bit sign", u"", u"&HFFFF + &H10&", "Long 15"},
    {"date minus date is days", u"", u"#1/1/2000# - #12/31/1999#", "Double 1"},
    {"a date plus days stays a date", u"d = #2024-01-31# + 1", u"Month(d) & \"/\" & Day(d) & \" \" & TypeName(d)",
     "String 2/1 Date"},
    {"banker's rounding in CInt", u"", u"CInt(2.5) & CInt(3.5) & CInt(-2.5)", "String 24-2"},
    {"a variable appended to in place holds what & gives",
     u"s = \"a\": t = \"a\": n = Null: d = #1/2/2000#: b = True\n"
     u"s = s & 1 & n & \"b\" & b & 2.5 & d\nt = \"\" & t & 1 & n & \"b\" & b & 2.5 & d\ns = s & s\nt = \"\" & t & t",
     u"s = t", "Boolean True"},
    {"appending past the longest text", u"s = Space(16777215)\nc = \"ab\"\ns = s & c", nullptr, "error 7 line 3"},
    // Lexing
    {"names ignore case; Rem and ' comments; _ continues a line",
     u"DIM Total ' a comment\nREM another\ntotal = 1 + _\n   2 : TOTAL = TOTAL * 2", u"total", "Integer 6"},
    {"doubled quotes inside a string", u"s = \"say \"\"hi\"\"\"", u"Len(s) & s", "String 8say \"hi\""},
    {"unterminated string", u"x = 1\ns = \"abc", nullptr, "syntax 1033 line 2 col 5"},
    // Statements
    {"If / ElseIf / Else and the single-line form",
     u"Function f(x)\n If x > 5 Then\n f = \"big\"\n ElseIf x > 2 Then\n f = \"mid\"\n Else\n f = \"small\"\n End If\n"
     u"End Function\nIf f(1) = \"small\" Then a = 1 : b = 2 Else a = 3",
     u"f(9) & f(3) & f(1) & a & b", "String bigmidsmall12"},
    {"a condition that is Null is False; so is an And of comparisons with a Null side",
     u"Function t(c)\n If c Then t = \"T\" Else t = \"F\"\nEnd Function\nn = Null\n"
     u"If n > 1 Then a = a & 1\nIf 1 < 2 And n = n Then a = a & 2\nIf n < 1 And 2 > 1 Then a = a & 3\n"
     u"If 1 < 2 And 2 < 3 Then a = a & 4\nIf Not n > 1 Then a = a & 5\nIf Empty = 0 And \"b\" > \"a\" Then a = a & 6",
     u"a & t(n) & t(1 > 2 Or n > 1) & t(2 > 1 Or n > 1)", "String 46FFT"},
    {"an If of two comparisons joined by And evaluates both sides, in order",
     u"Dim s\nFunction g(x)\n s = s & x\n g = x\nEnd Function\nIf g(1) > 5 And g(2) > 0 Then s = s & \"!\"\n"
     u"If g(3) > 0 And g(4) > 0 Then s = s & \"!\"",
     u"s", "String 1234!"},
    {"conditions comparing number variables and literals of each subtype",
     u"i = 2 : l = 100000 : d = 2.0 : e = 2.5 : t = \"2\"\n"
     u"If i = d Then s = s & 1\nIf i < l Then s = s & 2\nIf l > e Then s = s & 3\nIf d <> e Then s = s & 4\n"
     u"If i >= 2 Then s = s & 5\nIf d <= i Then s = s & 6\nIf e > i And i < l Then s = s & 7\n"
     u"If i > l Or e < d Then s = s & 8\nIf i = t Then s = s & 9\nIf l < 99999.5 Then s = s & 0",
     u"s", "String 1234567"},
    {"a comparison in a condition raises what the comparison raises",
     u"Class K\nEnd Class\nSet o = New K\nIf o > 1 And 1 > 0 Then x = 1", nullptr, "error 438 line 4"},
    {"Select Case: lists, first match only, Else",
     u"Function f(x)\n Select Case x\n Case 1, 2: f = \"low\"\n Case 2, 3: f = \"three\"\n Case Else: f = \"other\"\n"
     u" End Select\nEnd Function",
     u"f(2) & f(3) & f(\"3\") & f(9)", "String lowthreeotherother"},   // "3" is text: a number is less than any text
    {"Case 1 To 9 is another dialect's", u"Select Case x\nCase 0\nCase 1 To 9\nEnd Select", nullptr,
     "syntax 1025 line 3 col 8"},
    {"Case Is > 10 is another dialect's", u"Select Case x\nCase Is > 10\nEnd Select", nullptr,
     "syntax 1023 line 2 col 6"},
    {"For with a negative Step, For Each, Exit For",
     u"For i = 10 To 1 Step -3: s = s & i: Next\nFor Each v In Array(1, 2, 3, 4)\n If v = 3 Then Exit For\n t = t + v\nNext",
     u"s & \"|\" & t & \"|\" & i", "String 10741|3|-2"},
    {"Do While, Do ... Loop Until, While ... Wend, Exit Do",
     u"Do While a < 3: a = a + 1: Loop\nDo: b = b + 1: Loop Until b >= 5\nWhile c < 2: c = c + 1: Wend\n"
     u"Do\n d = d + 1\n If d = 4 Then Exit Do\nLoop",
     u"a & b & c & d", "String 3524"},
    {"fixed and dynamic arrays, ReDim Preserve",
     u"Dim a(2), m(1, 2)\na(2) = \"x\"\nm(1, 2) = 7\nDim d()\nReDim d(1)\nd(1) = 5\nReDim Preserve d(3)",
     u"a(2) & m(1, 2) & d(1) & UBound(d) & UBound(m, 2)", "String x7532"},
    {"Erase empties a fixed array, keeping its size",
     u"Dim a(1), d()\nReDim d(2)\na(1) = 5\nd(2) = 6\nErase a, d", u"IsEmpty(a(1)) & UBound(a)", "String True1"},
    {"Erase frees a dynamic array", u"Dim a(1), d()\nReDim d(2)\nErase a, d\nx = d(0)", nullptr, "error 9 line 4"},
    {"ReDim of a fixed array", u"Dim a(2)\nReDim a(3)", nullptr, "error 10 line 2"},
    {"subscript out of range", u"Dim a(2)\n\na(5) = 1", nullptr, "error 9 line 3"},
    {"ByRef is the default; ByVal and parentheses pass a copy",
     u"Sub bump(a, ByVal b)\n a = a + 1\n b = b + 1\nEnd Sub\nx = 1: y = 1: z = 1\nbump x, y\nbump (z), y\nCall bump(x, y)",
     u"x & y & z", "String 311"},
    {"a ByRef argument that is an expression changes nothing",
     u"Sub bump(a)\n a = a + 1\nEnd Sub\nx = 1\nbump x + 0", u"x", "Integer 1"},
    {"Const and Option Explicit", u"Option Explicit\nConst Limit = 5\nDim n\nn = Limit * 2\nm = 1", nullptr,
     "error 500 line 5"},
    {"On Error Resume Next keeps the error in Err",
     u"On Error Resume Next\nx = 1 / 0\nn = Err.Number\nd = Err.Description\nErr.Clear", u"n & d & Err.Number",
     "String 11Division by zero0"},
    {"On Error GoTo 0 lets errors through again", u"On Error Resume Next\nx = 1 / 0\nOn Error GoTo 0\ny = 1 / 0",
     nullptr, "error 11 line 4"},
    {"an error in a called procedure reaches the caller's Resume Next",
     u"Sub fails\n x = CInt(\"a\")\n y = 1\nEnd Sub\nOn Error Resume Next\nfails\nn = Err.Number", u"n & y",
     "String 13"},
    {"Err.Raise with a number of the script's own",
     u"On Error Resume Next\nErr.Raise vbObjectError + 7, \"mine\", \"bad quote\"",
     u"(Err.Number - vbObjectError) & Err.Source & Err.Description", "String 7minebad quote"},
    {"object required", u"x = 1\nSet y = x", nullptr, "error 424 line 2"},
    {"Sub or Function not defined", u"\nnosuch 1, 2", nullptr, "error 35 line 2"},
    {"wrong number of arguments", u"Sub s(a)\nEnd Sub\ns 1, 2", nullptr, "error 450 line 3"},
    {"deep recursion runs out of stack space", u"Function r(n)\n r = r(n + 1)\nEnd Function\nr 1", nullptr,
     "error 28 line 2"},
    {"Execute, ExecuteGlobal and Eval",
     u"Execute \"z = 5\"\nExecuteGlobal \"Function twice(v): twice = v * 2: End Function\"\nw = Eval(\"twice(z) + 1\")",
     u"w & Eval(\"z = 5\")", "String 11True"},
    {"Execute in a procedure sees its locals", u"Function f()\n Dim k\n Execute \"k = 7\"\n f = k\nEnd Function",
     u"f()", "Integer 7"},
    {"syntax errors are found before anything runs", u"x = 1\nIf x Then\n y = (1 +\nEnd If", nullptr,
     "syntax 1023 line 3 col 10"},
    {"a block without its end", u"For i = 1 To 2\n x = i\n", nullptr, "syntax 1020 line 3 col 1"},
    {"Exit outside its block", u"Sub s\n Exit For\nEnd Sub", nullptr, "syntax 1039 line 2 col 10"},
    {"Stop is a breakpoint: without a debugger it does nothing",
     u"x = 1\nStop\nx = x + 1: Stop: x = x + 1\nIf x = 3 Then Stop Else x = 9\nSub s\n  Stop\nEnd Sub\ns", u"x",
     "Integer 3"},
    // A Class_Terminate runs when its object's last reference goes: inside another one too.
    {"an object released inside a Class_Terminate is terminated before the outer one goes on",
     u"Dim log\nClass Inner\n Private Sub Class_Terminate\n  log = log & \"inner \"\n End Sub\nEnd Class\n"
     u"Class Outer\n Public child\n Private Sub Class_Initialize\n  Set child = New Inner\n End Sub\n"
     u" Private Sub Class_Terminate\n  log = log & \"outer \"\n  Set child = Nothing\n  log = log & \"after \"\n End Sub\n"
     u"End Class\nSet o = New Outer\nSet o = Nothing\nlog = log & \"end\"",
     u"log", "String outer inner after end"},
    {"released at a Class_Terminate's end, before the next object the same change released",
     u"Dim log\nClass Inner\n Public name\n Private Sub Class_Terminate\n  log = log & name & \" \"\n End Sub\nEnd Class\n"
     u"Class Outer\n Public name, child\n Public Sub Init(n)\n  name = n\n  Set child = New Inner\n"
     u"  child.name = n & \"'s child\"\n End Sub\n Private Sub Class_Terminate\n  log = log & name & \" \"\n"
     u"  Set child = Nothing\n End Sub\nEnd Class\n"
     u"Function Make(n)\n Set Make = New Outer\n Make.Init n\nEnd Function\n"
     u"a = Array(Make(\"one\"), Make(\"two\"))\na = Empty\nlog = log & \"end\"",
     u"log", "String one one's child two two's child end"},
};

// Makes one test per row, named by its index in kCases, so a row put in the middle renumbers those
// after it. Without this line none of the rows would run.
INSTANTIATE_TEST_SUITE_P(Scripts, LanguageTest, ::testing::ValuesIn(kCases));

TEST(Classes, PropertiesMethodsDefaultsWithAndTerminate)
{
    Engine engine;
    // The class and the closed counter stay defined for the later AddCode calls on the same
    // engine.
    ASSERT_TRUE(engine.AddCode(kAccount));
    // The balance goes to 50, 55, then 56 inside With. b is a second reference to the same object,
    // so b.Add 1 acts on a's balance too, and releasing b alone terminates nothing; Set a =
    // Nothing drops the last reference.
    ASSERT_TRUE(engine.AddCode(
        u"Set a = New Account\na.Balance = 50\na.Add 5\nWith a\n .Name = \"cash\"\n .Add 1\nEnd With\n"
        u"Set b = a\nb.Add 1\nsame = a Is b\nSet b = Nothing\nSet a = Nothing\n"))
        << narrow(engine.lastError()->description);
    struct Expect {
        const char16_t* expression;
        const char* outcome;
    };
    for (const Expect& e : {
             Expect{u"same", "Boolean True"},
             Expect{u"closed", "Integer 1"},   // Class_Terminate ran when the last reference went
         }) {
        Value v;
        ASSERT_TRUE(engine.Eval(e.expression, &v));
        EXPECT_EQ(test::outcome([&] { return v; }), e.outcome) << narrow(e.expression);
    }
    // A new object starts from Class_Initialize's 100 again, so its balance is 100 + 1 = 101.
    ASSERT_TRUE(engine.AddCode(u"Set c = New Account\nc.Name = \"x\"\nc.Add 1"));
    for (const auto& [expression, outcome] : std::vector<std::pair<const char16_t*, const char*>>{
             {u"c.Balance", "Integer 101"},
             {u"c & \"\"", "String x:101"},       // the default member
             {u"TypeName(c)", "String Account"},
             {u"c.m_balance", "error 438"},       // private
             {u"c.Nope", "error 438"},
         }) {
        Value v;
        const bool ok = engine.Eval(expression, &v);
        // Success and failure are folded into one text, so that private and unknown members can
        // stand in the same table as the values.
        const std::string got = ok ? test::outcome([&] { return v; }) : "error " + std::to_string(engine.lastError()->number);
        EXPECT_EQ(got, outcome) << narrow(expression);
    }
    // The error raised inside Property Let passes out through the assignment and ends AddCode with
    // its number unchanged.
    EXPECT_FALSE(engine.AddCode(u"c.Balance = -1"));
    EXPECT_EQ(engine.lastError()->number, 5);
    // Calling a method on Nothing has a number of its own, 91, apart from the 438 for a member the
    // object does not have.
    EXPECT_FALSE(engine.AddCode(u"Set n = Nothing\nn.Add 1"));
    EXPECT_EQ(engine.lastError()->number, 91);
}

TEST(EngineFace, ProceduresInSourceOrderRunByNameAndReset)
{
    Engine engine;
    ASSERT_TRUE(engine.AddCode(u"Dim total\nFunction ALGO_Init\nEnd Function\nSub helper(x)\n total = total + x\nEnd Sub\n"
                               u"function ALGO_OnQuote(hSym, Tag)\n helper hSym * Tag\nend function"));
    // The list keeps source order and the spelling of the definitions, though lookups ignore case,
    // as the Run below shows.
    EXPECT_EQ(engine.Procedures(), (std::vector<std::u16string>{u"ALGO_Init", u"helper", u"ALGO_OnQuote"}));
    Value args[] = {Value::longInt(3), Value::integer(2)};
    // Adds 3 * 2 = 6; the statement after it adds 1 * 1, which makes the 7 checked below.
    ASSERT_TRUE(engine.Run(u"algo_onquote", args));
    ASSERT_TRUE(engine.ExecuteStatement(u"ALGO_OnQuote 1, 1"));
    Value total;
    ASSERT_TRUE(engine.Eval(u"total", &total));
    EXPECT_EQ(total.toInt32(), 7);
    // An unknown name is reported by the return value; nothing is thrown.
    EXPECT_FALSE(engine.Run(u"missing", {}));
    // A procedure defined again, by code or by a statement, is the one a later Run calls.
    ASSERT_TRUE(engine.AddCode(u"Sub helper(x)\n total = total + 10 * x\nEnd Sub"));
    // With the new helper total becomes 7 + 10 * 6 = 67. That it is not 0 here gives meaning to
    // the check for 0 after the next definition.
    ASSERT_TRUE(engine.Run(u"algo_onquote", args));
    ASSERT_TRUE(engine.ExecuteStatement(u"Function ALGO_OnQuote(h, t)\n total = 0\nEnd Function"));
    ASSERT_TRUE(engine.Run(u"algo_onquote", args));
    ASSERT_TRUE(engine.Eval(u"total", &total));
    EXPECT_EQ(total.toInt32(), 0);
    // Defined once more, now by code over a version that came from a statement; 0 + 1 = 1 shows
    // that the new body ran once.
    ASSERT_TRUE(engine.AddCode(u"function ALGO_OnQuote(hSym, Tag)\n total = total + 1\nend function"));
    ASSERT_TRUE(engine.Run(u"algo_onquote", args));
    ASSERT_TRUE(engine.Eval(u"total", &total));
    EXPECT_EQ(total.toInt32(), 1);

    // A syntax error adds nothing: the earlier code stays, the new procedure does not appear.
    EXPECT_FALSE(engine.AddCode(u"Sub later\nx = \nEnd Sub"));
    // The line is counted within the text just added, not over all the code so far, and source
    // gives the failing line with its trailing blank.
    EXPECT_EQ(engine.lastError()->number, 1023);
    EXPECT_EQ(engine.lastError()->line, 2);
    EXPECT_EQ(engine.lastError()->source, u"x = ");
    EXPECT_FALSE(engine.HasProcedure(u"later"));

    engine.Reset();
    EXPECT_TRUE(engine.Procedures().empty());
    // Without Option Explicit an unknown name reads as Empty, so the expression succeeds although
    // the variable is gone, and True shows that it is. The Value named total is reused for the
    // answer.
    ASSERT_TRUE(engine.Eval(u"IsEmpty(total)", &total));
    EXPECT_TRUE(total.toBool());
}

TEST(EngineFace, AnObjectKeptPastResetNoLongerRunsItsCode)
{
    Engine engine;
    // GetRef names Double above its definition, which works because the procedures of a text are
    // known before its statements run.
    ASSERT_TRUE(engine.AddCode(u"Dim gone\nClass K\n Public Function F\n  F = 1\n End Function\n"
                               u" Private Sub Class_Terminate\n  gone = 1\n End Sub\nEnd Class\n"
                               u"Set o = New K\nSet twice = GetRef(\"Double\")\nFunction Double(v)\n Double = v * 2\nEnd Function"));
    Value object, ref, result;
    ASSERT_TRUE(engine.Eval(u"o", &object));
    // Shows that the reference works before the Reset, so that its failure afterwards can only
    // come from the Reset.
    ASSERT_TRUE(engine.Eval(u"twice(21)", &result));
    EXPECT_EQ(result.toInt32(), 42);
    ASSERT_TRUE(engine.Eval(u"twice", &ref));
    // object and ref are still held here, so Reset has to cut them off from the script's code
    // while leaving them valid for their holder.
    engine.Reset();
    for (Value* v : {&object, &ref}) {
        try {
            // The object is asked for its method F, the reference for its default member, which
            // has the empty name. Errors arrive here as a thrown ScriptError, not as the false
            // that Engine's own methods return, hence the try block.
            v->toObject()->get(v == &object ? u"F" : u"", {});
            ADD_FAILURE() << "ran code of a reset engine";
        } catch (const ScriptError& e) {
            EXPECT_EQ(e.number, 91);
        }
    }
    // Nothing is compared after this: the point is that the release itself passes without calling
    // into code that Reset has dropped.
    object = Value();   // its Class_Terminate does not run either
}

TEST(EngineFace, ALongChainOfObjectsIsReleasedWithoutDeepRecursion)
{
    // The terminate leaves the next link to go with its object, lets it go at its end, or before
    // its end (each link's terminate then runs inside the one before it, as deep as calls go).
    for (const char16_t* terminate : {u"  released = released + 1\n", u"  released = released + 1\n  Set nxt = Nothing\n",
                                      u"  Set nxt = Nothing\n  released = released + 1\n"}) {
        Engine engine;
        // Each new node points at the head before it, so the chain is 100000 links long and each
        // older link is held only by the one in front. n is cleared first because it also holds
        // the newest node; Set head = Nothing then sets off the release of the whole chain from a
        // single statement.
        ASSERT_TRUE(engine.AddCode(u"Dim released\nClass Node\n Public nxt\n Private Sub Class_Terminate\n" +
                                   std::u16string(terminate) +
                                   u" End Sub\nEnd Class\n"
                                   u"Set head = Nothing\nFor i = 1 To 100000\n Set n = New Node\n Set n.nxt = head\n Set head = n\nNext\n"
                                   u"Set n = Nothing\nSet head = Nothing"))
            << narrow(engine.lastError()->description);
        Value released;
        ASSERT_TRUE(engine.Eval(u"released", &released));
        // The full count shows that no terminate was skipped or broken off. In the last form a
        // link is counted only after the release of the next one has returned.
        EXPECT_EQ(released.toInt32(), 100000);
    }
}

TEST(EngineFace, TheInterruptFlagStopsALoopWithoutEnd)
{
    Engine engine;
    // The stopper calls setInterrupted while this thread is inside AddCode. It uses engine by
    // reference, so it has to be joined before the engine is destroyed.
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        engine.setInterrupted(true);
    });
    // The result is kept and asserted only after the join: an ASSERT returning from here would
    // destroy a joinable std::thread, which ends the process.
    const bool ok = engine.AddCode(u"x = 1\nDo\n x = x + 1\nLoop");
    stopper.join();
    // Cleared after the join, as a later setInterrupted(true) from the stopper would undo it.
    engine.setInterrupted(false);
    ASSERT_FALSE(ok);
    EXPECT_TRUE(engine.lastError()->interrupted);
    // The loop's line or its body's, whichever was running.
    EXPECT_TRUE(engine.lastError()->line == 2 || engine.lastError()->line == 3) << engine.lastError()->line;
    // The stopped script runs nothing more, until the engine is reset.
    Value x;
    // The flag is already false again, so this refusal comes from a stopped state that the engine
    // keeps apart from the flag. The Reset below lifts it.
    EXPECT_FALSE(engine.Eval(u"x", &x));
    EXPECT_TRUE(engine.lastError()->interrupted);
    engine.Reset();
    ASSERT_TRUE(engine.Eval(u"1", &x));
    // On Error Resume Next does not swallow the stop.
    std::thread again([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        engine.setInterrupted(true);
    });
    // Were the stop an ordinary error, Resume Next would go on to done = 1 after the call of spin,
    // and AddCode would return true. EXPECT is used, not ASSERT, because the thread is not joined
    // yet.
    EXPECT_FALSE(engine.AddCode(u"On Error Resume Next\nSub spin\n While True\n Wend\nEnd Sub\nspin\ndone = 1"));
    again.join();
    engine.setInterrupted(false);
    EXPECT_TRUE(engine.lastError()->interrupted);
}

} // namespace
} // namespace vbs
