// Scripts written to end or freeze the terminal: code that executes or evaluates itself, long
// expressions at the bottom of a deep recursion, Class_Terminate changing the container that is
// releasing it, built-ins asked to build or search gigabytes, and the stop arriving inside a
// built-in. Each must end with the language's error (28, 7, 10 ...) or the interrupt, the
// process unharmed (these tests run under the sanitizers). Also by-reference arguments of array
// elements (properties and class variables pass by value), and GetRef references called as
// statements.
#include "vbscript/engine.h"

#include "outcome.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sys/mman.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace vbs {
namespace {

using test::narrow;

// Some scripts are built at run time and returned by value, so code owns its text; the other
// members point at literals.
struct Case {
    const char* what;
    std::u16string code;
    const char16_t* expression;   // null: the outcome of adding the code
    const char* expected;         // "ok", "error 28", "String 5x" ...
};

std::string outcomeOf(Engine& engine, const Case& c)
{
    if (!engine.AddCode(c.code)) {
        const Engine::Error& e = *engine.lastError();
        if (e.interrupted)
            return "interrupted";
        // A column above zero marks a syntax error. A run-time error has none, so running out of
        // stack reads "error 28", not "syntax 28".
        return (e.column > 0 ? "syntax " : "error ") + std::to_string(e.number);
    }
    if (!c.expression)
        return "ok";
    Value v;
    if (!engine.Eval(c.expression, &v))
        return "error " + std::to_string(engine.lastError()->number);
    return test::outcome([&] { return v; });
}

// Each case gets an engine of its own, so the variables and classes of one script cannot reach the
// next.
void runCases(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        Engine engine;
        EXPECT_EQ(outcomeOf(engine, c), c.expected) << c.what;
    }
}

// f(n + 1) at the bottom of a left-leaning chain of `operators` additions: every level of the
// recursion evaluates that many nested operators before it calls the next.
std::u16string deepOperandRecursion(int operators)
{
    // With two operators the body reads f = f(n + 1) + 1 + 1, that is (f(n + 1) + 1) + 1. The call
    // is the leftmost operand, so no addition can finish before it returns, and all of them stay
    // pending on each level. There is no base case: only an error ends it.
    std::u16string code = u"Function f(n)\n f = f(n + 1)";
    for (int k = 0; k < operators; ++k)
        code += u" + 1";
    return code + u"\nEnd Function\nx = f(1)";
}

TEST(HostileScripts, RecursionOfEveryKindEndsInOutOfStackSpace)
{
    // The self-executing rows work because s holds the very text that runs it again. In the
    // parentheses row the 100 levels are parsed anew in each call of f, so parsing has to count
    // against the same stack as running. The array row is a finite loop, where the nesting of the
    // value itself is what grows.
    runCases({
        {"Execute of text that executes itself", u"s = \"Execute s\"\nExecute s", nullptr, "error 28"},
        {"ExecuteGlobal of itself", u"s = \"ExecuteGlobal s\"\nExecuteGlobal s", nullptr, "error 28"},
        {"Execute as a function call", u"s = \"Execute(s)\"\nExecute(s)", nullptr, "error 28"},
        {"Eval of text that evals itself", u"s = \"Eval(s)\"\nx = Eval(s)", nullptr, "error 28"},
        {"a procedure that executes a call of itself", u"Sub p\n Execute \"p\"\nEnd Sub\np", nullptr, "error 28"},
        {"a function that evals a call of itself", u"Function g()\n g = Eval(\"g()\")\nEnd Function\nx = g()",
         nullptr, "error 28"},
        {"990 operators at each level of a recursion", deepOperandRecursion(990), nullptr, "error 28"},
        {"Execute of deeply nested parentheses inside a recursion",
         u"Function f(n)\n Execute \"x = \" & String(100, \"(\") & \"1\" & String(100, \")\")\n f = f(n + 1)\n"
         u"End Function\nx = f(1)",
         nullptr, "error 28"},
        {"arrays nested in arrays", u"a = Array()\nFor i = 1 To 1000\n a = Array(a)\nNext", nullptr, "error 28"},
        {"the depth limit leaves room for the caller's error handling",
         u"Function r(n)\n r = r(n + 1)\nEnd Function\nOn Error Resume Next\nx = r(1)\nn = Err.Number", u"n",
         "Long 28"},
    });
}

// Runs fn on a thread of its own whose stack is `bytes` long.
void onStackOf(std::size_t bytes, const std::function<void()>& fn)
{
    pthread_attr_t attr;
    ASSERT_EQ(pthread_attr_init(&attr), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attr, bytes), 0);
    pthread_t thread;
    // The copy lives on the heap and belongs to the new thread, which deletes it after the call.
    auto* task = new std::function<void()>(fn);
    ASSERT_EQ(pthread_create(
                  &thread, &attr,
                  [](void* p) -> void* {
                      auto* t = static_cast<std::function<void()>*>(p);
                      (*t)();
                      delete t;
                      return nullptr;
                  },
                  task),
              0);
    // Waiting here lets fn use the caller's locals by reference.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}

TEST(HostileScripts, TheStacksFloorHoldsOnAThreadWithASmallStack)
{
    // 2 MB: far less than the depth limit needs, so the floor, not the count, must stop these.
    onStackOf(std::size_t{2} << 20, [] {
        runCases({
            {"plain recursion", u"Function r(n)\n r = r(n + 1)\nEnd Function\nx = r(1)", nullptr, "error 28"},
            {"Execute of itself", u"s = \"Execute s\"\nExecute s", nullptr, "error 28"},
            {"long operands", deepOperandRecursion(990), nullptr, "error 28"},
        });
    });
}

TEST(HostileScripts, TheDeepestRecursionStopsWellInsideTheStacksReserve)
{
    // An 8 MB stack painted with a pattern: after each script, the deepest byte it changed shows
    // how far below the floor (a quarter, 2 MB, above the stack's end) the last check let it go.
    constexpr std::size_t kSize = std::size_t{8} << 20;
    // Memory of the test's own stays readable after the thread has ended, and mmap gives it the
    // page alignment a thread's stack needs.
    void* memory = mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    auto* stack = static_cast<unsigned char*>(memory);
    for (const std::u16string& code : {
             std::u16string(u"Function r(n)\n r = r(n + 1)\nEnd Function\nx = r(1)"),
             std::u16string(u"s = \"Execute s\"\nExecute s"),
             std::u16string(u"Function g()\n g = Eval(\"g()\")\nEnd Function\nx = g()"),
             deepOperandRecursion(990),
         }) {
        // Painted again for each script, because the marks of the one before would otherwise count
        // as this one's.
        std::fill(stack, stack + kSize, 0xA5);
        pthread_attr_t attr;
        ASSERT_EQ(pthread_attr_init(&attr), 0);
        // pthread_attr_setstack takes the lowest address. The stack grows down from memory +
        // kSize, so the deepest write is the changed byte with the smallest index.
        ASSERT_EQ(pthread_attr_setstack(&attr, memory, kSize), 0);
        // Carries the code in and the error number out. It lives in this loop's frame, which the
        // join below keeps valid for the thread. If the script succeeds, number stays 0 and the
        // check for 28 fails.
        struct Run {
            const std::u16string* code;
            int number = 0;
        } run{&code};
        pthread_t thread;
        ASSERT_EQ(pthread_create(
                      &thread, &attr,
                      [](void* p) -> void* {
                          auto* r = static_cast<Run*>(p);
                          Engine engine;
                          if (!engine.AddCode(*r->code))
                              r->number = engine.lastError()->number;
                          return nullptr;
                      },
                      &run),
                  0);
        pthread_join(thread, nullptr);
        pthread_attr_destroy(&attr);
        EXPECT_EQ(run.number, 28) << narrow(code.substr(0, 40));
        // Counts the bytes from the low end that still hold the pattern: the distance between the
        // stack's end and the deepest write.
        const std::size_t untouched = static_cast<std::size_t>(
            std::find_if(stack, stack + kSize, [](unsigned char b) { return b != 0xA5; }) - stack);
        // The floor is 2 MB above the end; of that reserve, the scripts may use an eighth.
        EXPECT_GT(untouched, (std::size_t{2} << 20) - (std::size_t{256} << 10)) << narrow(code.substr(0, 40));
    }
    munmap(memory, kSize);
}

// Shared start of the terminate cases. T_ returns an object whose Class_Terminate executes the
// text given to it. The case stores that object in a container, so changing the container runs the
// text in the middle of the change. The bar is added to seen before the action can fail, so the
// bars count the terminates.
const char16_t* const kTerminator = uR"(Dim a(), x, seen
Class T
    Public Action
    Private Sub Class_Terminate
        seen = seen & "|"
        Execute Action
    End Sub
End Class
Function T_(action)
    Set T_ = New T
    T_.Action = action
End Function
)";

std::u16string withTerminator(const char16_t* code)
{
    return std::u16string(kTerminator) + code;
}

TEST(HostileScripts, ClassTerminateSeesAConsistentContainerAndMayChangeIt)
{
    // The results show the order to keep: new content is in place before the old is released.
    // Assigning 5 to x releases an object that sets x to 7, and 7 remains; ReDim Preserve a(1)
    // already shows the terminate a UBound of 1. "57|" is UBound 5, element 7 and one bar. The For
    // Each row has four objects but three bars, as o still holds one when seen is read.
    runCases({
        {"Erase of the array holding the object, which ReDims it",
         withTerminator(u"ReDim a(2)\nSet a(0) = T_(\"ReDim a(5): a(0) = 7\")\nErase a"), u"UBound(a) & a(0) & seen",
         "String 57|"},
        {"ReDim of the array, which erases it", withTerminator(u"ReDim a(2)\nSet a(1) = T_(\"Erase a\")\nReDim a(3)"),
         u"UBound(a)", "error 9"},
        {"ReDim Preserve dropping the object, which reads the array",
         withTerminator(u"ReDim a(2)\na(1) = \"kept\"\nSet a(2) = T_(\"x = a(1) & UBound(a)\")\nReDim Preserve a(1)"),
         u"x", "String kept1"},
        {"an element assigned over, which erases the array",
         withTerminator(u"ReDim a(2)\nSet a(0) = T_(\"Erase a\")\na(0) = 1"), u"UBound(a)", "error 9"},
        {"a variable assigned over, which assigns it again",
         withTerminator(u"Set x = T_(\"x = 7\")\nx = 5"), u"x", "Integer 7"},
        {"the terminate reading the element being released",
         withTerminator(u"ReDim a(1)\nSet a(0) = T_(\"x = TypeName(a(0))\")\nSet a(0) = Nothing"), u"x",
         "String Nothing"},
        {"For Each over an array that the items' terminates erase",
         withTerminator(u"ReDim a(3)\nFor k = 0 To 3\n Set a(k) = T_(\"Erase a\")\nNext\nFor Each o In a\n Erase a\nNext"),
         u"seen", "String |||"},
    });
}

// Sets the engine's stop after a while, from another thread, as the script window's watchdog does.
struct StopAfter {
    // The second thread uses the engine by reference, so the engine has to be declared before this
    // object and outlive it.
    StopAfter(Engine& engine, std::chrono::milliseconds after)
        : thread([&engine, after] {
              std::this_thread::sleep_for(after);
              engine.setInterrupted(true);
          })
    {
    }
    // Joining waits for the whole delay even if the script ended sooner. Only after it is it
    // certain that this thread will not set the flag again, so the flag may be cleared only once
    // the object is gone.
    ~StopAfter() { thread.join(); }
    std::thread thread;
};

TEST(HostileScripts, TheStopEndsLongBuiltIns)
{
    // Searching 4 M characters for 2 M that never match takes hours without the stop.
    for (const char16_t* call : {
             // Each starting position matches 2,000,000 characters and fails on the final b. With
             // 2,000,000 positions, a plain search makes about 4,000,000,000,000 comparisons
             // inside one statement.
             u"x = InStr(h, n)",
             u"x = InStr(1, h, n, vbTextCompare)",
             u"x = InStrRev(h, n)",
             u"x = Replace(h, n, \"\")",
             u"x = Split(h, n)",
             u"x = Filter(Array(h, h, h, h, h, h, h, h, h, h, h, h), n)",
         }) {
        Engine engine;   // a stopped script runs nothing more: each call gets a fresh one
        ASSERT_TRUE(engine.AddCode(u"h = String(4000000, \"a\")\nn = String(2000000, \"a\") & \"b\""));
        const auto start = std::chrono::steady_clock::now();
        {
            StopAfter stop(engine, std::chrono::milliseconds(200));
            EXPECT_FALSE(engine.ExecuteStatement(call)) << narrow(call);
        }
        const auto took = std::chrono::steady_clock::now() - start;
        engine.setInterrupted(false);
        ASSERT_TRUE(engine.lastError().has_value());
        EXPECT_TRUE(engine.lastError()->interrupted) << narrow(call);
        EXPECT_LT(took, std::chrono::seconds(10)) << narrow(call);
    }
}

TEST(HostileScripts, TheStopEndsAnEndlessLoopOfCompiledStatements)
{
    // The loop's body runs in its compiled form from its second pass on.
    Engine engine;
    // This only defines Spin, so AddCode returns. With a = 1 the counter n passes 10 on the
    // eleventh pass, so the loop takes the If both ways.
    ASSERT_TRUE(engine.AddCode(u"Function Spin(a)\n  Do\n    n = n + a\n    If n > 10 Then m = n\n  Loop\nEnd Function"));
    Value args[] = {Value::integer(1)};
    const auto start = std::chrono::steady_clock::now();
    {
        StopAfter stop(engine, std::chrono::milliseconds(200));
        EXPECT_FALSE(engine.Run(u"Spin", args));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    ASSERT_TRUE(engine.lastError().has_value());
    EXPECT_TRUE(engine.lastError()->interrupted);
}

TEST(HostileScripts, TheStopEndsClassTerminatesThatReleaseForever)
{
    // Each terminate makes a new object and releases the last one.
    Engine engine;
    const auto start = std::chrono::steady_clock::now();
    {
        StopAfter stop(engine, std::chrono::milliseconds(300));
        // Action in the executed text is the field of the object being terminated, so the new
        // object gets the same text and repeats it. The endless Do keeps the script running should
        // the releases end, so that only the stop can finish it.
        engine.AddCode(withTerminator(u"Set x = T_(\"Set y = T_(Action)\")\nSet x = Nothing\nDo\nLoop"));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    ASSERT_TRUE(engine.lastError().has_value());
    EXPECT_TRUE(engine.lastError()->interrupted);
}

TEST(HostileScripts, WhatAScriptBuildsHasALimitCheckedBeforeItIsAllocated)
{
    // Bound 4194303 means 4194304 elements and passes; one more fails. Bounds (4096, 4096) mean
    // 4097 * 4097 = 16785409 elements. Replace would need 100000 * 100000 characters, a count that
    // no longer fits 32 bits. Join needs 21 * 1000000 characters and 20 separators, Escape 3000000
    // * 6. Two million characters are a legal string, so Execute and Eval have a lower limit of
    // their own.
    runCases({
        {"a fixed array of 134 M elements", u"Dim a(134217726)", nullptr, "error 7"},
        {"a dynamic array past 4 M elements", u"ReDim a(4194304)", nullptr, "error 7"},
        {"a two-dimensional one", u"ReDim a(4096, 4096)", nullptr, "error 7"},
        {"an array at the limit", u"ReDim a(4194303)", u"UBound(a)", "Long 4194303"},
        {"Space past 16 M characters", u"x = Space(16777217)", nullptr, "error 7"},
        {"String past it", u"x = String(2147483647, \"a\")", nullptr, "error 7"},
        {"a string at the limit", u"x = Space(16777216)", u"Len(x)", "Long 16777216"},
        {"doubling a string", u"s = Space(10000000)\ns = s & s", nullptr, "error 7"},
        {"doubling in a loop", u"s = \"ab\"\nDo\n s = s & s\nLoop", nullptr, "error 7"},
        {"Replace growing each space", u"x = Replace(Space(100000), \" \", Space(100000))", nullptr, "error 7"},
        {"Join of long parts", u"ReDim a(20)\nFor k = 0 To 20\n a(k) = Space(1000000)\nNext\nx = Join(a)", nullptr,
         "error 7"},
        {"Split into more parts than an array holds", u"x = Split(String(5000000, \",\"), \",\")", nullptr, "error 7"},
        {"Escape growing each character sixfold", u"x = Escape(String(3000000, ChrW(300)))", nullptr, "error 7"},
        {"Execute of megabytes of code", u"Execute String(2000000, \":\")", nullptr, "error 7"},
        {"Eval of megabytes of text", u"x = Eval(String(2000000, \"1\"))", nullptr, "error 7"},
        {"the error is the script's to handle", u"On Error Resume Next\nx = Space(16777217)\nn = Err.Number", u"n",
         "Long 7"},
    });
}

// Shared start of the by-reference cases. Grow and Drop change the very array whose element was
// passed to them, while v still refers to it. Property Let counts its calls in lets, so a
// write-back would show; lets is zeroed last because o.Value = 1 has just raised it.
const char16_t* const kByRef = uR"vbs(Sub Inc(v)
    v = v + 1
End Sub
Sub IncVal(ByVal v)
    v = v + 1
End Sub
Sub Grow(v)
    ExecuteGlobal "ReDim Preserve x(10)"
    v = v + 1
End Sub
Sub Drop(v)
    Erase m
    v = v + 1
End Sub
Class Box
    Public Count
    Private m_value
    Public Property Get Value
        Value = m_value
    End Property
    Public Property Let Value(v)
        m_value = v
        lets = lets + 1
    End Property
    Public Function Twice
        Twice = 2 * Count
    End Function
    Public Sub Bump(v)
        v = v + 10
    End Sub
    Public Sub BumpCount
        Inc Count
    End Sub
End Class
Dim m(2, 3), lets
ReDim x(3)
x(1) = 1
m(1, 2) = 5
Set o = New Box
o.Count = 1
o.Value = 1
lets = 0
)vbs";

std::u16string byRef(const char16_t* code)
{
    return std::u16string(kByRef) + code;
}

TEST(HostileScripts, ArrayElementsPassByReferencePropertiesAndClassVariablesByValue)
{
    // "String 10" is Value 1 and lets 0, so nothing was written back; "String 52" is UBound 5 and
    // x(1) = 2. In Call Inc((x(1))) the outer parentheses belong to Call and the inner ones make
    // the copy. Error 10 means that the array is locked while one of its elements is passed; the
    // last row shows that the lock goes with the call.
    runCases({
        {"an element", byRef(u"Inc x(1)"), u"x(1)", "Integer 2"},
        {"an element of a two-dimensional array", byRef(u"Inc m(1, 2)"), u"m(1, 2)", "Integer 6"},
        {"an element with Call", byRef(u"Call Inc(x(1))"), u"x(1)", "Integer 2"},
        {"an element in its own parentheses", byRef(u"Inc (x(1))\nCall Inc((x(1)))"), u"x(1)", "Integer 1"},
        {"an element to a ByVal parameter", byRef(u"IncVal x(1)"), u"x(1)", "Integer 1"},
        {"an element to a method of an object", byRef(u"o.Bump x(1)"), u"x(1)", "Integer 11"},
        {"an element through a GetRef reference", byRef(u"Set f = GetRef(\"Inc\")\nf x(1)"), u"x(1)", "Integer 2"},
        {"a field, a copy", byRef(u"Inc o.Count"), u"o.Count", "Integer 1"},
        {"a property, a copy not written back", byRef(u"Inc o.Value"), u"o.Value & lets", "String 10"},
        {"a class's variable inside its method, a copy", byRef(u"o.BumpCount"), u"o.Count", "Integer 1"},
        {"a function's result changes nothing", byRef(u"Inc o.Twice"), u"o.Count", "Integer 1"},
        {"the array of a passed element cannot be resized under it", byRef(u"Grow x(1)"), nullptr, "error 10"},
        {"nor erased", byRef(u"Drop m(1, 2)"), nullptr, "error 10"},
        {"after the call it can", byRef(u"Inc x(1)\nReDim Preserve x(5)"), u"UBound(x) & x(1)", "String 52"},
    });
}

TEST(HostileScripts, AGetRefReferenceRunsWhenCalledAsAStatement)
{
    // hits counts the forms f, f(), Call f() and x = f(), so 4 means that each ran the Sub once.
    // got keeps the later call's 3 and 4.
    runCases({
        {"every way of calling it",
         u"Dim hits\nSub Hit\n hits = hits + 1\nEnd Sub\nSet f = GetRef(\"Hit\")\nf\nf()\nCall f()\nx = f()",
         u"hits", "Integer 4"},
        {"with arguments", u"Dim got\nSub Take(a, b)\n got = a & b\nEnd Sub\nSet f = GetRef(\"Take\")\nf 1, 2\nCall f(3, 4)",
         u"got", "String 34"},
        {"an object without a default member", u"Class C\nEnd Class\nSet c = New C\nc", nullptr, "error 438"},
    });
}

} // namespace
} // namespace vbs
