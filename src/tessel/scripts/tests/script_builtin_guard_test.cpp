// The JavaScript built-ins behind their size checks, through the script host: a call past a size
// is refused before the built-in runs, whatever the script built up to it; below the sizes every
// built-in answers as the language says; and what a script compiles from text counts against its
// memory bound.
#include "tessel/scripts/script_host.h"

#include "platform/tests/gui_test_app.h"

#include <gtest/gtest.h>

#include <QString>

#include <optional>
#include <string>
#include <vector>

using namespace tessel;
using platform::Variant;

namespace {

class LogRecorder : public platform::Dispatch {
public:
    LogRecorder()
    {
        addMethod(1, u"ShowLog", 2, [this](platform::Args a) {
            lines.push_back(a[0].toBstr());
            return Variant();
        });
    }
    std::vector<std::u16string> lines;
};

std::string narrow(const std::u16string& s)
{
    return QString::fromStdU16String(s).toStdString();
}

class BuiltinGuardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::testing::ensureGuiApp();   // the engine needs the application object
        // The window's bound, and a call limit no busy machine reaches: these tests check what
        // the built-ins answer, and a loaded machine took more than the window's 2 s to build
        // the megabytes of text some refusals are asked with.
        made.emplace(std::chrono::minutes(1));
        host.SetLanguage(u"JavaScript");
        host.AddObject(u"OVDebug", &log, {u"ShowLog"});
    }
    LogRecorder log;
    std::optional<ScriptHost> made;
    ScriptHost& host = *made;
};

// Each of these once held the window for seconds or minutes, or took gigabytes, in one step.
TEST_F(BuiltinGuardTest, ACallPastItsSizeIsRefusedBeforeTheBuiltInRuns)
{
    const struct {
        const char16_t* shape;
        const char16_t* refused;
    } cases[] = {
        {u"new Array(100000000).fill(1.5)", u"Out of memory: Array.prototype.fill of 100000000 elements"},
        {u"new Array(300000000).fill(0.5)", u"Out of memory: Array.prototype.fill of 300000000 elements"},
        {u"'x'.repeat(1 << 26).split('')", u"Out of memory: String.prototype.repeat of 67108864 characters"},
        {u"'x'.repeat(1 << 22).split('')", u"Out of memory: String.prototype.split into more than 262144 parts"},
        {u"var a = []; a.length = 4294967295; a.indexOf(1)", u"Out of memory: Array.prototype.indexOf of 4294967295 elements"},
        {u"Array.prototype.fill.call({ get length() { return 1e9; } }, 0)",
         u"Out of memory: Array.prototype.fill of a length given by code"},
        {u"[].concat(new Array(600000), new Array(600000))", u"Out of memory: Array.prototype.concat of 1200000 elements"},
        {u"Array.from({ length: 1e9 })", u"Out of memory: Array.from of 1000000000 elements"},
        {u"new Array(2000000).join('x')", u"Out of memory: Array.prototype.join of 2000000 elements"},
        {u"new Array(1000).fill('y'.repeat(1 << 20)).join()", u"Out of memory: Array.prototype.join of 16778215 characters"},
        {u"'x'.padStart(1e9)", u"Out of memory: String.prototype.padStart of 1000000000 characters"},
        {u"'x'.repeat(1 << 10).replace(/x/g, function () { return 'y'.repeat(1 << 16); })",
         u"Out of memory: String.prototype.replace of 16778240 characters"},
        {u"/x/g[Symbol.replace]('x'.repeat(1 << 20), 'y'.repeat(1 << 10))",
         u"Out of memory: RegExp.prototype[Symbol.replace] of 1074791424 characters"},
        {u"'a'.repeat(1 << 22).indexOf('b' + 'a'.repeat(1 << 21))", u"Too long a search: 2097153 characters in 4194304"},
        {u"Object.keys('x'.repeat(1 << 21))", u"Out of memory: Object.keys of 2097152 values"},
        {u"JSON.stringify(new Array(1000).fill('y'.repeat(1 << 20)))", u"Out of memory: JSON.stringify of 18874395 characters"},
        // The engine's parser ended the process on a million values.
        {u"JSON.parse('[' + '0,'.repeat(1 << 19) + '0]')", u"Out of memory: JSON.parse of a text of 1048579 characters"},
        {u"Function('return 1;' + ' '.repeat(1 << 20))", u"Out of memory: Function of 1048585 characters of code"},
        {u"eval(' '.repeat(1 << 20))", u"Out of memory: eval of 1048576 characters of code"},
        {u"new RegExp('a'.repeat(1 << 17))", u"Out of memory: a pattern of 131072 characters"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(narrow(c.shape));
        ASSERT_TRUE(host.AddCode(u"function ALGO_Init() {\n  " + std::u16string(c.shape) + u";\n}\n"));
        EXPECT_FALSE(host.ExecuteStatement(u"ALGO_Init();"));
        // The error names the script's line, not the check's.
        EXPECT_EQ(host.ErrorText(), (u"Error: RangeError: " + std::u16string(c.refused) + u",   " + c.shape + u";; in line 2")
                                        .substr(0, ScriptHost::kErrorTextLimit));
        // Refused before it ran, the script runs on.
        EXPECT_TRUE(host.ExecuteStatement(u"ShowLog('on', 0);"));
    }
}

// A default sort of a million numbers ran for up to a minute in one step; it now runs in script
// steps, which the watchdog stops, and an interrupted sort leaves the array as it was.
TEST_F(BuiltinGuardTest, ALongSortIsStoppedAtTheLimitAndLeavesItsArrayAsItWas)
{
    ScriptHost quick(std::chrono::milliseconds(300));
    quick.SetLanguage(u"JavaScript");
    quick.AddObject(u"OVDebug", &log, {u"ShowLog"});
    ASSERT_TRUE(quick.AddCode(u"var a = [], n = 0;\n"
                              u"function more() { for (var i = 0; i < 2000 && n < 1000000; i++, n++) a[n] = (n * 7919) % 1000003; }\n"
                              u"function ALGO_Init() { a.sort(); }"));
    // Built in short calls of a few milliseconds, and read between them. A loaded machine may
    // still take any call of this host past its 0.3 s (the engine collecting the growing array
    // within it, the process left waiting: a read of n took 0.1-0.25 s beside a loaded suite),
    // and stops it as it stops any call: each element depends only on its index, so the next
    // more() goes on from where a stopped one was, and a stopped read reads nothing.
    const auto read = [&](const std::u16string& expression) -> std::optional<std::u16string> {
        if (quick.ExecuteStatement(u"ShowLog(" + expression + u", 0);"))
            return log.lines.back();
        EXPECT_EQ(quick.ErrorText(), u"Error: the script ran longer than 0.3 s and was stopped, ShowLog(" + expression +
                                         u", 0);; line unknown")
            << "only the limit stops a read";
        return std::nullopt;
    };
    std::optional<std::u16string> count;
    for (int calls = 0; calls < 5000 && count != u"1000000"; ++calls) {
        quick.ExecuteStatement(u"more();");
        count = read(u"String(n)");
    }
    ASSERT_EQ(count, u"1000000") << "the array's million numbers";
    EXPECT_FALSE(quick.ExecuteStatement(u"ALGO_Init();"));
    EXPECT_EQ(quick.ErrorText(), u"Error: the script ran longer than 0.3 s and was stopped, ALGO_Init();; line unknown");
    std::optional<std::u16string> kept;
    for (int reads = 0; reads < 100 && !kept; ++reads)
        kept = read(u"a[0] + ',' + a[1] + ',' + a[999999]");
    EXPECT_EQ(kept, u"0,7919,968327") << "the array as it was";
}

// Below their sizes the built-ins answer as the language says, where their work is now done in
// script steps (sort, join, a global match, a long search) as where it is not.
TEST_F(BuiltinGuardTest, BelowTheSizesEveryBuiltInAnswersAsBefore)
{
    // The answers are checked here, not the time: the searches of a 4 M-character text run in
    // script steps that a loaded machine under the sanitizers takes past the window's 2 s over,
    // so this host has a call limit no busy machine reaches.
    ScriptHost patient(std::chrono::minutes(1));
    patient.SetLanguage(u"JavaScript");
    patient.AddObject(u"OVDebug", &log, {u"ShowLog"});
    ASSERT_TRUE(patient.AddCode(u"var s = 'a'.repeat(1 << 22) + 'b' + 'a'.repeat(63), k = 'b' + 'a'.repeat(63);"));
    const struct {
        const char16_t* expression;
        const char16_t* answer;
    } cases[] = {
        {u"[3, 1, 10, 2].sort().join()", u"1,10,2,3"},
        {u"[3, 1, 10, 2].sort(function (a, b) { return a - b; }).join()", u"1,2,3,10"},
        {u"[, 'b', undefined, 'a'].sort().join('|') + ':' + (3 in [, 'b', undefined, 'a'].sort())", u"a|b||:false"},
        {u"[{k: 1, v: 'a'}, {k: 0, v: 'b'}, {k: 1, v: 'c'}].sort(function (x, y) { return x.k - y.k; })"
         u".map(function (o) { return o.v; }).join('')",
         u"bac"},
        {u"[3, 2, 1].sort(function () { return NaN; }).join()", u"3,2,1"},
        {u"(function () { var r = [1]; r.push(r); return r.join(); })()", u"1,"},
        {u"[1, [2, [3]]] + ''", u"1,2,3"},
        {u"[null, undefined, 1].join('-') + [1.5, 2].toLocaleString()", u"--11.5,2"},
        {u"'abcabc'.indexOf('c', 3) + ' ' + 'abcabc'.lastIndexOf('b') + ' ' + 'abc'.includes('bc') + ' ' + 'abc'.indexOf('')",
         u"5 4 true 0"},
        {u"s.indexOf(k) + ' ' + s.lastIndexOf(k) + ' ' + s.includes(k) + ' ' + s.indexOf(k, 4194305) + ' ' + s.lastIndexOf(k, 4194303)",
         u"4194304 4194304 true -1 -1"},
        {u"s.split(k).length + ' ' + s.split(k)[1].length + ' ' + (s.replace(k, '[$&]').length - s.length)", u"2 0 2"},
        {u"'a-b-c'.split('-', 2).join() + ' ' + 'a1b2'.split(/\\d/).join('|')", u"a,b a|b|"},
        {u"'aXbX'.replace('X', '$&$&') + ' ' + 'abc'.replace(/b/g, '[$`]') + ' ' + 'abc'.replace('b', function (m, at) { return at; })",
         u"aXXbX a[a]c a1c"},
        {u"'a1b22'.replace(/(\\d)(\\d)?/g, function (m, x, y, at) { return '[' + m + x + y + at + ']'; }) + ' ' +"
         u"'aaa'.replace(/(?:)/g, function () { return '-'; }) + ' ' + /a/[Symbol.replace]('bab', function (m) { return m + m; })",
         u"a[11undefined1]b[22223] -a-a-a- baab"},
        {u"'x1y22'.match(/\\d+/g).join() + ' ' + 'abc'.match(/(?:)/g).length + ' ' + 'aaa'.match('a+')[0] + ' ' + 'xyz'.search('y')",
         u"1,22 4 aaa 1"},
        {u"new RegExp('a+', 'g').global + ' ' + (/x/ instanceof RegExp) + ' ' + (/x/.constructor === RegExp) + ' ' + RegExp(/q/i).flags",
         u"true true true i"},
        {u"Function('a', 'b', 'return a + b')(2, 3) + ' ' + ((function () {}).constructor === Function) + ' ' + eval('1 + 2')",
         u"5 true 3"},
        {u"JSON.stringify({b: 1, a: [1, 'x'], c: {d: 2}}, ['c', 'b', 'd'])", u"{\"c\":{\"d\":2},\"b\":1}"},
        {u"JSON.stringify({a: 1}, null, 2) + JSON.stringify({a: 1, b: 2}, function (k, v) { return k === 'b' ? undefined : v; })",
         u"{\n  \"a\": 1\n}{\"a\":1}"},
        {u"'ab'.padStart(5, 'xy') + ' ' + 'ab'.padEnd(3) + '|' + 'ab'.repeat(3) + ' ' + 'a'.concat(1, 'b')", u"xyxab ab |ababab a1b"},
        {u"Object.keys([4, 5]).join() + ' ' + Array.from('ab').join() + ' ' + [1, 2].concat([3], 4).join()", u"0,1 a,b 1,2,3,4"},
        {u"typeof Proxy + ' ' + [].fill.name + [].sort.length + ''.split.length", u"undefined fill12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(narrow(c.expression));
        ASSERT_TRUE(patient.ExecuteStatement(u"ShowLog(String(" + std::u16string(c.expression) + u"), 0);"))
            << narrow(patient.ErrorText());
        EXPECT_EQ(log.lines.back(), c.answer);
    }
}

// Patterns and functions compiled from text keep their code outside the engine's heap: they
// count against the bound all the same, and so do the patterns written in such a function.
TEST(BuiltinGuardMemory, CodeAndPatternsCompiledFromTextCountAgainstTheBound)
{
    platform::testing::ensureGuiApp();
    const struct {
        const char* name;
        const char16_t* made;   // 100 a quote, all kept
        std::size_t bound;      // high enough that the heap alone does not reach it first
    } cases[] = {
        {"patterns", u"kept.push(new RegExp('a' + n + 'b{2,9}(c|d)+'.repeat(20)));", std::size_t{32} << 20},
        {"functions", u"kept.push(Function('var x' + n + ' = [' + '1,'.repeat(1000) + '];'));", std::size_t{64} << 20},
        {"pattern literals in functions", u"kept.push(Function('return /a' + n + 'b{2,9}(c|d)+'.repeat(20) + '/;'));",
         std::size_t{64} << 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A call limit no busy machine reaches over a few hundred quotes.
        ScriptHost host(std::chrono::minutes(1), c.bound);
        host.SetLanguage(u"JavaScript");
        ASSERT_TRUE(host.AddCode(u"var kept = [], n = 0;\nfunction ALGO_OnQuote(h, t) {\n  for (var i = 0; i < 100; i++, n++) " +
                                 std::u16string(c.made) + u"\n}"));
        int quotes = 0;
        while (quotes < 200 && host.RunOnQuote(1, 1))
            ++quotes;
        EXPECT_LT(quotes, 200) << "200 quotes make 20,000 of them, 200 MB or more";
        EXPECT_EQ(host.ErrorText().substr(0, 32), u"Error: RangeError: Out of memory");
    }
}

} // namespace
