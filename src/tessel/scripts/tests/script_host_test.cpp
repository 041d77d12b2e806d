// The script host: what a script sees (its objects, with and without their names, and nothing
// of the machine), how values cross to the objects and back, its procedures, its error line and
// the watchdog that ends a call that never returns.
#include "tessel/scripts/script_host.h"
#include "tessel/scripts/script_watchdog.h"

#include "quonda/drivers/ovquote_fields.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "platform/tests/gui_test_app.h"
#include "platform/tests/wait.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <span>

#include <string>
#include <vector>

using namespace tessel;
using platform::Variant;

namespace {

// The peak of the process's resident memory since the last reset: a step that allocates a block
// and touches it raises the peak by the block, whatever is freed after.
void resetPeakResident()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

std::size_t peakResident()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return static_cast<std::size_t>(std::stoull(line.substr(6))) << 10;
    return 0;
}

// A stand-in object that records what the script hands it and gives values back.
class Recorder : public platform::Dispatch {
public:
    Recorder()
    {
        addMethod(1, u"ShowLog", 2, [this](platform::Args a) {
            lines.push_back(a[0].type() == platform::VT_BSTR ? a[0].toBstr() : u"<not text>");
            return Variant();
        });
        addMethod(2, u"Echo", 1, [this](platform::Args a) {
            seen.push_back(a[0]);
            return a[0];
        });
        addMethod(3, u"Secret", 0, [](platform::Args) { return Variant(true); });
        bindMethod(4, u"Lots", &Recorder::lots);
        addMethod(5, u"Five", 5, [](platform::Args a) { return Variant(a[0].toInt64() + a[4].toInt64()); });
    }
    int64_t lots(int64_t n) { return n; }
    std::vector<std::u16string> lines;
    std::vector<Variant> seen;
};

class ScriptHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::testing::ensureGuiApp();   // the engine needs the application object
        hostStorage.emplace(std::chrono::milliseconds(300));
        host().SetLanguage(u"JavaScript");
        host().AddObject(u"OVDebug", &recorder, {u"ShowLog", u"Echo"});
    }
    std::u16string run(const std::u16string& code)
    {
        EXPECT_TRUE(host().AddCode(code)) << QString::fromStdU16String(host().ErrorText()).toStdString();
        return recorder.lines.empty() ? std::u16string() : recorder.lines.back();
    }

    Recorder recorder;
    std::optional<ScriptHost> hostStorage;
    ScriptHost& host() { return *hostStorage; }
};

TEST_F(ScriptHostTest, ObjectsAreReachedWithAndWithoutTheirNameAndOnlyThroughListedMembers)
{
    EXPECT_EQ(run(u"OVDebug.ShowLog('with name', 1);"), u"with name");
    EXPECT_EQ(run(u"ShowLog('without', 0);"), u"without");
    // Unlisted members and the machinery behind the objects are not there.
    EXPECT_EQ(run(u"ShowLog(typeof OVDebug.Secret + ' ' + Object.keys(OVDebug).join(','), 0);"),
              u"undefined ShowLog,Echo");
}

TEST_F(ScriptHostTest, AScriptHasNoFileNetworkOrProcessAccess)
{
    for (const char16_t* name : {u"XMLHttpRequest", u"require", u"Qt", u"print", u"console",
                                 u"setTimeout", u"process", u"fetch"}) {
        const std::u16string code = u"var t; try { t = typeof " + std::u16string(name) + u"; } catch (e) { t = 'error'; }"
                                    u" ShowLog(t, 0);";
        const std::u16string seen = run(code);
        EXPECT_TRUE(seen == u"undefined" || seen == u"error") << QString::fromStdU16String(name).toStdString();
    }
}

TEST_F(ScriptHostTest, ValuesCrossToTheObjectsAndBackWithTheirTypes)
{
    ASSERT_TRUE(host().AddCode(u"ShowLog(String(Echo(7)) + '|' + Echo('text') + '|' + Echo(2.5) + '|' + Echo(true) + "
                             u"'|' + Echo(4294967296), 0);"));
    ASSERT_EQ(recorder.seen.size(), 5u);
    EXPECT_EQ(recorder.seen[0].type(), platform::VT_I4);
    EXPECT_EQ(recorder.seen[1].type(), platform::VT_BSTR);
    EXPECT_EQ(recorder.seen[2].type(), platform::VT_R8);
    EXPECT_EQ(recorder.seen[3].type(), platform::VT_BOOL);
    EXPECT_EQ(recorder.seen[4].toInt64(), 4294967296LL);
    EXPECT_EQ(recorder.lines.back(), u"7|text|2.5|true|4294967296");
}

TEST_F(ScriptHostTest, AMemberTakesExactlyItsNumberOfArgumentsWhateverItsArity)
{
    host().AddObject(u"OVTrade", &recorder, {u"Five"});
    const struct {
        const char16_t* call;
        const char16_t* seen;
    } cases[] = {
        {u"Echo(null) === null", u"true"},
        {u"Echo(undefined, 1)", u"Error: Wrong number of arguments: OVDebug.Echo"},
        {u"Echo()", u"Error: Wrong number of arguments: OVDebug.Echo"},
        {u"Echo(1, 2)", u"Error: Wrong number of arguments: OVDebug.Echo"},
        {u"Echo(1, 2, 3)", u"Error: Wrong number of arguments: OVDebug.Echo"},
        {u"Five(1, 2, 3, 4, 5)", u"6"},
        {u"Five(1, 2, 3, 4)", u"Error: Wrong number of arguments: OVTrade.Five"},
    };
    for (const auto& c : cases) {
        run(u"var r; try { r = String(" + std::u16string(c.call) + u"); } catch (e) { r = String(e); } ShowLog(r, 0);");
        EXPECT_EQ(recorder.lines.back(), c.seen) << QString::fromStdU16String(c.call).toStdString();
    }
    // Uncaught, it ends the script.
    EXPECT_FALSE(host().AddCode(u"ShowLog('one');"));
    EXPECT_NE(host().ErrorText().find(u"Wrong number of arguments: OVDebug.ShowLog"), std::u16string::npos);
}

TEST_F(ScriptHostTest, NumbersNoIntegerHoldsAreRefusedWithJavaScriptsRangeError)
{
    host().AddObject(u"OVTrade", &recorder, {u"Lots"});
    ASSERT_TRUE(host().AddCode(u"[NaN, Infinity, -Infinity, 1e300].forEach(function (n) {"
                               u"  try { Lots(n); ShowLog('taken', 0); } catch (e) { ShowLog(e.name + ': ' + e.message, 0); }"
                               u"});"
                               u"ShowLog(String(Lots(3.9)), 0);"));
    ASSERT_EQ(recorder.lines.size(), 5u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(recorder.lines[static_cast<std::size_t>(i)], u"RangeError: Overflow: OVTrade.Lots") << i;
    EXPECT_EQ(recorder.lines[4], u"3");
    // Uncaught, it ends the script with its line.
    EXPECT_FALSE(host().AddCode(u"Lots(NaN);"));
    EXPECT_NE(host().ErrorText().find(u"RangeError"), std::u16string::npos);
}

TEST_F(ScriptHostTest, TheQuoteProcedureGetsTheWholeRegistrationHandleAndItsTag)
{
    ASSERT_TRUE(host().AddCode(u"function ALGO_OnQuote(hSym, Tag) { Echo(hSym); Echo(Tag); }"));
    const std::int64_t handle = 0x00007F12345678A8LL;   // an address above 32 bits
    ASSERT_TRUE(host().RunOnQuote(handle, 5));
    ASSERT_EQ(recorder.seen.size(), 2u);
    EXPECT_EQ(recorder.seen[0].toInt64(), handle);
    EXPECT_EQ(recorder.seen[1].toInt64(), 5);
}

// A stand-in quote object: GetData answers from its table (texts for 0 and 331, null for a code
// it has no value of) and records the codes asked; Close changes a value, as any other member
// may; fill() is the host's source of the callback fields: the numbers of `numbered` codes, and
// its fields face gives the same numbers.
class QuoteStandIn : public platform::Dispatch, public quonda::OVQuoteFields {
public:
    static constexpr std::int64_t kHandle = 0x00007F12345678A8LL;
    QuoteStandIn()
    {
        bindMethod(1, u"GetData", &QuoteStandIn::getData);
        addMethod(2, u"Close", 1, [this](platform::Args) {
            values[4] = Variant(std::int32_t{7});
            return Variant(true);
        });
    }
    Variant getData(std::int64_t hSym, std::int64_t code)
    {
        asked.push_back(code);
        const auto v = values.find(code);
        return hSym == kHandle && v != values.end() ? v->second : Variant::null();
    }
    bool fill(std::int64_t hSym, std::span<double> byCode) const
    {
        if (hSym != kHandle)
            return false;
        for (std::int64_t code : numbered)
            byCode[static_cast<std::size_t>(code)] = values.at(code).toDouble();
        return true;
    }
    bool FieldValues(std::int64_t hSym, std::span<double> byCode, std::span<std::uint8_t>) override { return fill(hSym, byCode); }
    // GetData's number of a `numbered` code.
    std::optional<Number> FieldNumber(std::int64_t hSym, std::int64_t code) override
    {
        if (hSym != kHandle || std::find(numbered.begin(), numbered.end(), code) == numbered.end())
            return std::nullopt;
        const Variant& v = values.at(code);
        return Number{v.toDouble(), v.type() == platform::VT_I4};
    }
    std::map<std::int64_t, Variant> values{{0, Variant(u"TSMC")},       {331, Variant(u"2330")},
                                           {4, Variant(std::int32_t{1300})}, {6, Variant(101.5)},
                                           {9, Variant(std::nan(""))},   {12, Variant(ScriptCallbackFields::kNone)},
                                           {509, Variant(3.25)}};
    std::vector<std::int64_t> numbered{4, 6, 9, 12, 509};
    std::vector<std::int64_t> asked;
};

class QuoteCallbackTest : public ScriptHostTest {
protected:
    void SetUp() override
    {
        ScriptHostTest::SetUp();
        host().AddObject(u"OVQuote", &quote, {u"GetData", u"Close"},
                         {u"GetData", [this](std::int64_t h, std::span<double> v) { return quote.fill(h, v); }, {}});
    }
    QuoteStandIn quote;
    const std::u16string handle = QString::number(QuoteStandIn::kHandle).toStdU16String();
};

// Inside a callback the script reads the callback's registration from what the host handed it;
// every read gives what the object gives for the same call outside a callback, errors included,
// and only what the host did not hand over reaches the object.
TEST_F(QuoteCallbackTest, ACallbackReadsItsRegistrationsFieldsAsTheObjectAnswersThem)
{
    ASSERT_TRUE(host().AddCode(
        u"var calls = ['h, 4', 'h, 6', 'h, 9', 'h, 12', 'h, 509', 'h, 0', 'h, 331', 'h, 255', 'h, 510', 'h, 511',"
        u"  'h, 512', 'h, 2001', 'h, -1', 'h, 1.5', 'h, \"4\"', 'h, NaN', 'h, true', 'h + 8, 4', 'h', 'h, 4, 5',"
        u"  'h, 4, undefined', '\"\" + h, 4'];"
        u"function read(h) {"
        u"  return calls.map(function (c) {"
        u"    try { return String(Function('h', 'return OVQuote.GetData(' + c + ')')(h)); } catch (e) { return String(e); }"
        u"  }).join('|');"
        u"}"
        u"var inside;"
        u"function ALGO_OnQuote(h, t) {"
        u"  if (t == 1) inside = read(h); else [4, 6, 9, 12, 509].forEach(function (c) { GetData(h, c); });"
        u"}"));
    ASSERT_TRUE(host().RunOnQuote(QuoteStandIn::kHandle, 1));
    quote.asked.clear();
    ASSERT_TRUE(host().RunOnQuote(QuoteStandIn::kHandle, 5));
    // The numbers handed over were read in the script; 12 equals the host's mark for "none"
    // and was asked of the object.
    EXPECT_EQ(quote.asked, std::vector<std::int64_t>{12});
    ASSERT_TRUE(host().ExecuteStatement(u"ShowLog(inside, 0); ShowLog(read(" + handle + u"), 0);"));
    ASSERT_EQ(recorder.lines.size(), 2u);
    EXPECT_EQ(recorder.lines[0], recorder.lines[1]);
    EXPECT_NE(recorder.lines[0].find(u"1300|101.5|NaN|"), std::u16string::npos);
    EXPECT_NE(recorder.lines[0].find(u"|3.25|TSMC|2330|null|"), std::u16string::npos);
    EXPECT_NE(recorder.lines[0].find(u"RangeError: Overflow: OVQuote.GetData"), std::u16string::npos);
    EXPECT_NE(recorder.lines[0].find(u"Wrong number of arguments: OVQuote.GetData"), std::u16string::npos);
}

// What the host handed over holds only while nothing else can change it: after another member's
// call, after the callback and after a callback that failed, reads reach the object again.
TEST_F(QuoteCallbackTest, ReadsReachTheObjectAgainOnceTheHandedFieldsMayBeOld)
{
    ASSERT_TRUE(host().AddCode(u"var seen = [];"
                               u"function ALGO_OnQuote(h, t) {"
                               u"  seen.push(GetData(h, 4));"
                               u"  if (t == 1) { Close(h); seen.push(GetData(h, 4)); }"
                               u"  if (t == 2) throw new Error('failed');"
                               u"}"));
    const std::u16string readAfter = u"seen.push(GetData(" + handle + u", 4));";
    ASSERT_TRUE(host().RunOnQuote(QuoteStandIn::kHandle, 1));   // 1300, then 7 after Close
    ASSERT_TRUE(host().RunOnQuote(QuoteStandIn::kHandle, 3));   // 7
    quote.values[4] = Variant(std::int32_t{8});
    ASSERT_TRUE(host().ExecuteStatement(readAfter));             // 8
    EXPECT_FALSE(host().RunOnQuote(QuoteStandIn::kHandle, 2));  // 8, then the error
    quote.values[4] = Variant(std::int32_t{9});
    ASSERT_TRUE(host().ExecuteStatement(readAfter + u"ShowLog(seen.join(','), 0);"));
    EXPECT_EQ(recorder.lines.back(), u"1300,7,7,8,8,9");
}

TEST_F(ScriptHostTest, ProceduresAreTheScriptsOwnFunctionsWithTheirExactNames)
{
    ASSERT_TRUE(host().AddCode(u"function algo_init() {}\nfunction ALGO_Stop() {}\nvar x = 1;\nvar f = function () {};"));
    std::vector<std::u16string> names;
    for (int k = 0; k < host().ProcedureCount(); ++k)
        names.push_back(host().ProcedureName(k));
    std::sort(names.begin(), names.end());   // the window sorts them; the engine's order is its own
    EXPECT_EQ(names, (std::vector<std::u16string>{u"ALGO_Stop", u"algo_init", u"f"}));
    EXPECT_EQ(host().ProcedureName(3), u"");
    EXPECT_FALSE(host().RunOnQuote(1, 1)) << "no ALGO_OnQuote";
    host().Reset();
    EXPECT_EQ(host().ProcedureCount(), 0);
    EXPECT_FALSE(host().ExecuteStatement(u"ALGO_Stop();")) << "the reset engine has no code";
}

TEST_F(ScriptHostTest, AnErrorNamesItsDescriptionSourceLineAndLineNumber)
{
    const struct {
        const char16_t* code;
        const char16_t* statement;
        const char16_t* source;
        int line;
    } cases[] = {
        {u"function ALGO_Init()\n{\n  var a = 1;\n  nothing.here = 2;\n}\n", u"ALGO_Init();", u"  nothing.here = 2;", 4},
        {u"var a = 1;\n\n\nvar b = ;\n", nullptr, u"var b = ;", 4},
        {u"function f() {}\n", u"ALGO_Init();", u"ALGO_Init();", 1},
        // A thrown text names the line of its throw; too deep a recursion the call that went too
        // deep, not the first line of the function it entered.
        {u"function ALGO_Init()\n{\n  throw 'text';\n}\n", u"ALGO_Init();", u"  throw 'text';", 3},
        {u"// deeper and deeper\nfunction r(n) {\n  // once more\n  return r(n + 1);\n}\nfunction ALGO_Init() { r(0); }\n",
         u"ALGO_Init();", u"  return r(n + 1);", 4},
    };
    for (const auto& c : cases) {
        host().SetLanguage(u"JavaScript");
        const bool added = host().AddCode(c.code);
        const bool ran = added && c.statement && host().ExecuteStatement(c.statement);
        EXPECT_FALSE(ran);
        const std::u16string text = host().ErrorText();
        SCOPED_TRACE(QString::fromStdU16String(text).toStdString());
        EXPECT_EQ(text.rfind(u"Error: ", 0), 0u);
        EXPECT_NE(text.find(u", " + std::u16string(c.source) + u"; in line " + QString::number(c.line).toStdU16String()),
                  std::u16string::npos);
        EXPECT_EQ(host().ErrorLine(), c.line);
        EXPECT_EQ(host().ErrorText(), u"") << "reading the error clears it";
    }
}

TEST_F(ScriptHostTest, ErrorTextsAreCutAt256Characters)
{
    ASSERT_TRUE(host().AddCode(u"function ALGO_Init() { throw new Error('" + std::u16string(300, u'x') + u"'); }"));
    EXPECT_FALSE(host().ExecuteStatement(u"ALGO_Init();"));
    const std::u16string text = host().ErrorText();
    EXPECT_EQ(text.size(), 256u);
    EXPECT_EQ(text.substr(0, 14), u"Error: Error: ");
}

TEST_F(ScriptHostTest, ACallThatNeverReturnsIsInterruptedAndTheNextCallRuns)
{
    ASSERT_TRUE(host().AddCode(u"var n = 0; function ALGO_OnQuote(h, t) { if (t == 1) for (;;) {} ShowLog('ran', 0); }"));
    EXPECT_FALSE(host().RunOnQuote(1, 1));
    EXPECT_NE(host().ErrorText().find(u"ran longer than 0.3 s"), std::u16string::npos);
    EXPECT_TRUE(host().RunOnQuote(1, 5)) << "the engine runs again after an interrupted call";
    EXPECT_EQ(recorder.lines.back(), u"ran");
    // Top-level code and statements are watched too.
    host().SetLanguage(u"JavaScript");
    EXPECT_FALSE(host().AddCode(u"while (true) {}"));
    EXPECT_FALSE(host().ErrorText().empty());
}

// Script code runs only inside a watched call: a promise job in the call that made it, and what
// the host reads of the script's values (its functions, what it threw) without calling its
// getters, or within the call's limit. A script's loop that outlasts the limit three times over
// shows where its code ran: stopped, or run to its end unwatched.
TEST_F(ScriptHostTest, NoScriptCodeRunsOutsideAWatchedCall)
{
    const std::u16string slow = u"var t = Date.now(); while (Date.now() - t < 900) {}";
    const struct {
        const char* name;
        std::u16string code;       // added, then ALGO_Init run and one quote
        bool added, initRan, quoteRan;   // quoteRan: ALGO_OnQuote was there and ran
        std::u16string error;      // a part of the error text, "" for none
        std::vector<std::u16string> log;
    } cases[] = {
        {"a job runs at the end of the call that made it",
         u"function ALGO_Init() { Promise.resolve(1).then(function (v) { ShowLog('job ' + v, 0); }); ShowLog('init', 0); }",
         true, true, false, u"", {u"init", u"job 1"}},
        {"a job's own jobs run in the same call",
         u"var n = 0; function more() { if (++n < 4) Promise.resolve().then(more); else ShowLog('jobs ' + n, 0); }\n"
         u"more(); function ALGO_Init() {}",
         true, true, false, u"", {u"jobs 4"}},
        {"a job in ALGO_Init that never ends",
         u"function ALGO_Init() { Promise.resolve().then(function () { for (;;) {} }); }", true, false, false,
         u"ran longer than 0.3 s", {}},
        {"a job in top-level code that never ends", u"Promise.resolve().then(function () { for (;;) {} });", false, false,
         false, u"ran longer than 0.3 s", {}},
        {"a job in ALGO_OnQuote that outlasts the limit",
         u"function ALGO_Init() {}\nfunction ALGO_OnQuote(h, t) { Promise.resolve().then(function () { " + slow +
             u" ShowLog('job ended', 0); }); }",
         true, true, false, u"ran longer than 0.3 s", {}},
        {"a getter on the global object is not read to list the functions",
         u"Object.defineProperty(this, 'g', { get: function () { ShowLog('getter', 0); return function () {}; } });\n"
         u"function ALGO_Init() {}",
         true, true, false, u"", {}},
        {"a thrown object's slow toString",
         u"function ALGO_Init() { throw { toString: function () { " + slow + u" ShowLog('text', 0); return 'x'; } }; }",
         true, false, false, u"ran longer than 0.3 s", {}},
        {"a thrown Error's slow line getter",
         u"function ALGO_OnQuote(h, t) { var e = new Error('x');\n"
         u"  Object.defineProperty(e, 'lineNumber', { get: function () { " + slow + u" ShowLog('line', 0); return 1; } });\n"
         u"  throw e; }\nfunction ALGO_Init() {}",
         true, true, false, u"ran longer than 0.3 s", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host().SetLanguage(u"JavaScript");
        host().AddObject(u"OVDebug", &recorder, {u"ShowLog", u"Echo"});
        recorder.lines.clear();
        EXPECT_EQ(host().AddCode(c.code), c.added);
        const bool initRan = c.added && host().ExecuteStatement(u"ALGO_Init();");
        EXPECT_EQ(initRan, c.initRan);
        EXPECT_EQ(c.added && host().RunOnQuote(1, 1), c.quoteRan);
        const std::u16string error = host().ErrorText();
        if (c.error.empty())
            EXPECT_EQ(error, u"");
        else
            EXPECT_NE(error.find(c.error), std::u16string::npos) << QString::fromStdU16String(error).toStdString();
        // A job left by a stopped call never runs, not even from the event loop.
        QCoreApplication::processEvents();
        EXPECT_EQ(recorder.lines, c.log);
    }
}

// Whatever ALGO_OnQuote throws, an Error or any other value, fails the call with the value's text
// and the line it was thrown in.
TEST_F(ScriptHostTest, AnythingThrownOutOfTheQuoteProcedureFailsItWithItsLine)
{
    const struct {
        const char16_t* thrown;
        const char16_t* text;
    } cases[] = {
        {u"'text'", u"Error: text,   throw 'text';; in line 3"},
        {u"{}", u"Error: [object Object],   throw {};; in line 3"},
        {u"42", u"Error: 42,   throw 42;; in line 3"},
        {u"null", u"Error: null,   throw null;; in line 3"},
        {u"new RangeError('r')", u"Error: RangeError: r,   throw new RangeError('r');; in line 3"},
        // A line getter that throws leaves the line to the engine's record of the throw.
        {u"Object.defineProperty(new Error('e'), 'lineNumber', { get: function () { throw 1; } })",
         u"Error: Error: e,   throw Object.defineProperty(new Error('e'), 'lineNumber', { get: function () { throw 1; } });; in line 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromStdU16String(c.thrown).toStdString());
        host().SetLanguage(u"JavaScript");
        ASSERT_TRUE(host().AddCode(u"function ALGO_OnQuote(h, t) {\n if (t == 2)\n  throw " + std::u16string(c.thrown) +
                                   u";\n}"));
        EXPECT_TRUE(host().RunOnQuote(1, 1));
        EXPECT_FALSE(host().RunOnQuote(1, 2));
        EXPECT_EQ(host().ErrorText(), c.text);
        EXPECT_EQ(host().ErrorLine(), 3);
    }
}

// A spread of a long array into a call's arguments ended the process: the engine filled its own
// stack past its end.
TEST(ScriptHostStack, ASpreadOfALongArrayIntoACallRuns)
{
    platform::testing::ensureGuiApp();
    Recorder recorder;
    ScriptHost host(std::chrono::minutes(1));   // a limit no loaded machine reaches over the spread
    host.SetLanguage(u"JavaScript");
    host.AddObject(u"OVDebug", &recorder, {u"ShowLog"});
    ASSERT_TRUE(host.AddCode(u"var prices = [];\nfor (var i = 0; i < 600000; i++) prices.push(i);"));
    ASSERT_TRUE(host.ExecuteStatement(u"ShowLog(String(Math.max(...prices)), 0);"))
        << QString::fromStdU16String(host.ErrorText()).toStdString();
    EXPECT_EQ(recorder.lines.back(), u"599999");
}

TEST(ScriptHostMemory, AJavaScriptPastItsMemoryBoundStopsWithItsOwnOutOfMemoryError)
{
    platform::testing::ensureGuiApp();
    // A bound of 96 MB, which the script's texts pass in a few steps, and a call limit that no
    // busy machine reaches first: a loaded one takes seconds over those steps.
    ScriptHost host(std::chrono::minutes(1), std::size_t{96} << 20);
    // Texts of 16 MB each, all kept: in one call, and one a quote.
    const std::u16string made = u"var s = 'x'.repeat(8388608), kept = [], ended = false;\n"
                                u"function more() { kept.push((kept.length + s).toLowerCase()); }\n";
    host.SetLanguage(u"JavaScript");
    ASSERT_TRUE(host.AddCode(made + u"function ALGO_Init() { for (var i = 0; i < 100; i++) more(); ended = true; }"));
    EXPECT_FALSE(host.ExecuteStatement(u"ALGO_Init();"));
    EXPECT_EQ(host.ErrorText().substr(0, 32), u"Error: RangeError: Out of memory");
    EXPECT_TRUE(host.ExecuteStatement(u"kept = []; if (ended) throw new Error('ALGO_Init ran to its end');"))
        << "stopped during the call, not found after it: "
        << QString::fromStdU16String(host.ErrorText()).toStdString();
    host.SetLanguage(u"JavaScript");
    ASSERT_TRUE(host.AddCode(made + u"function ALGO_OnQuote(h, t) { more(); }"));
    int quotes = 0;
    while (quotes < 100 && host.RunOnQuote(1, 1))
        ++quotes;
    EXPECT_LT(quotes, 10) << "5 of them and the text they are made of fill 96 MB";
    EXPECT_EQ(host.ErrorText().substr(0, 32), u"Error: RangeError: Out of memory");
    // Array buffers keep their bytes outside the engine's heap: a script has none.
    for (const char16_t* making : {u"new ArrayBuffer(8)", u"new Float64Array(8)", u"new Uint8Array(8)", u"new DataView(null)"}) {
        host.SetLanguage(u"JavaScript");
        EXPECT_FALSE(host.AddCode(u"var a = " + std::u16string(making) + u";"));
        EXPECT_NE(host.ErrorText().find(u"ReferenceError"), std::u16string::npos);
    }
    // A script within the bound runs on, quote after quote.
    host.SetLanguage(u"JavaScript");
    ASSERT_TRUE(host.AddCode(u"var s = 'x'.repeat(8388608), kept = [];\n"
                             u"function ALGO_OnQuote(h, t) { kept[0] = (kept.length + s).toLowerCase(); }"));
    for (int k = 0; k < 30; ++k)
        ASSERT_TRUE(host.RunOnQuote(1, 1)) << QString::fromStdU16String(host.ErrorText()).toStdString();
}

// Patterns and functions compiled from text keep their code outside the engine's heap: they
// count against the bound all the same, and so do the patterns written in such a function once
// they are compiled.
TEST(ScriptHostMemory, CodeAndPatternsCompiledFromTextCountAgainstTheBound)
{
    platform::testing::ensureGuiApp();
    const struct {
        const char* name;
        const char16_t* made;   // 100 a quote, all kept
        std::size_t bound;      // high enough that the heap alone does not reach it first
    } cases[] = {
        {"patterns", u"kept.push(new RegExp('a' + n + 'b{2,9}(c|d)+'.repeat(20)));", std::size_t{32} << 20},
        {"functions", u"kept.push(Function('var x' + n + ' = [' + '1,'.repeat(1000) + '];'));", std::size_t{64} << 20},
        {"pattern literals in functions", u"kept.push(Function('return /a' + n + 'b{2,9}(c|d)+'.repeat(20) + '/;')());",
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

TEST(ScriptHostLanguage, VBScriptAndJavaScriptHaveEnginesOtherLanguagesNone)
{
    platform::testing::ensureGuiApp();
    ScriptHost host;
    for (const char16_t* name : {u"JavaScript", u"jscript", u"JScript", u"vbScript", u"VBScript", u"VBSCRIPT"}) {
        host.SetLanguage(name);
        EXPECT_TRUE(host.hasEngine()) << QString::fromStdU16String(name).toStdString();
    }
    host.SetLanguage(u"Perl");
    EXPECT_FALSE(host.hasEngine());
    EXPECT_FALSE(host.AddCode(u"function ALGO_Init\nend function"));
    EXPECT_EQ(host.ErrorText(), u"");
}

// The same host operations in VBScript.
class VBScriptHostTest : public ScriptHostTest {
protected:
    void SetUp() override
    {
        platform::testing::ensureGuiApp();
        hostStorage.emplace(std::chrono::milliseconds(300));
        host().SetLanguage(u"vbScript");
        host().AddObject(u"OVDebug", &recorder, {u"ShowLog", u"Echo"});
    }
};

TEST_F(VBScriptHostTest, ObjectsAreReachedWithAndWithoutTheirNameAndValuesKeepTheirTypes)
{
    EXPECT_EQ(run(u"OVDebug.ShowLog \"with name\", 1"), u"with name");
    EXPECT_EQ(run(u"ShowLog \"without\", 0"), u"without");
    EXPECT_EQ(run(u"ovdebug.showlog \"any case\", 0"), u"any case");
    EXPECT_EQ(run(u"ShowLog Echo(7) & \"|\" & Echo(\"text\") & \"|\" & Echo(2.5) & \"|\" & Echo(True) & \"|\" & "
                  u"TypeName(Echo(100000)), 0"),
              u"7|text|2.5|True|Long");
    ASSERT_EQ(recorder.seen.size(), 5u);
    EXPECT_EQ(recorder.seen[0].type(), platform::VT_I2);
    EXPECT_EQ(recorder.seen[1].type(), platform::VT_BSTR);
    EXPECT_EQ(recorder.seen[2].type(), platform::VT_R8);
    EXPECT_EQ(recorder.seen[3].type(), platform::VT_BOOL);
    EXPECT_EQ(recorder.seen[4].type(), platform::VT_I4);
    // A member the host did not list is not there.
    EXPECT_FALSE(host().AddCode(u"x = OVDebug.Secret"));
    EXPECT_EQ(host().ErrorText(), u"Error: Object doesn't support this property or method, x = OVDebug.Secret; in line 1");
}

TEST_F(VBScriptHostTest, ProceduresInSourceOrderAndTheQuoteProcedureGetsTheHandleAndTag)
{
    ASSERT_TRUE(host().AddCode(u"Dim n\nSub ALGO_Stop\nEnd Sub\nClass Book\nEnd Class\nfunction ALGO_OnQuote(hSym, Tag)\n"
                               u" Echo hSym\n Echo Tag\nend function\nFunction algo_init\nEnd Function"));
    std::vector<std::u16string> names;
    for (int k = 0; k < host().ProcedureCount(); ++k)
        names.push_back(host().ProcedureName(k));
    EXPECT_EQ(names, (std::vector<std::u16string>{u"ALGO_Stop", u"ALGO_OnQuote", u"algo_init"}));
    const std::int64_t handle = 0x00007F12345678A8LL;   // an address above 32 bits
    ASSERT_TRUE(host().RunOnQuote(handle, 5));
    ASSERT_EQ(recorder.seen.size(), 2u);
    EXPECT_EQ(recorder.seen[0].toInt64(), handle);
    EXPECT_EQ(recorder.seen[1].type(), platform::VT_I2);
    EXPECT_EQ(recorder.seen[1].toInt64(), 5);
    host().Reset();
    EXPECT_EQ(host().ProcedureCount(), 0);
    EXPECT_FALSE(host().RunOnQuote(1, 1));
    EXPECT_FALSE(host().ExecuteStatement(u"ALGO_Stop")) << "the reset engine has no code";
}

TEST_F(VBScriptHostTest, AnErrorNamesItsDescriptionSourceLineAndLineNumber)
{
    const struct {
        const char16_t* code;
        const char16_t* statement;
        const char16_t* text;
        int line;
    } cases[] = {
        {u"function ALGO_Init\n  a = 1\n  Set x = Nothing\n  x.here = 2\nend function\n", u"ALGO_Init",
         u"Error: Object variable not set,   x.here = 2; in line 4", 4},
        {u"a = 1\n\n\nb = \n", nullptr, u"Error: Expected expression, b = ; in line 4", 4},
        {u"Sub s\nEnd Sub\n", u"ALGO_Init", u"Error: Sub or Function not defined, ALGO_Init; in line 1", 1},
        {u"Sub ALGO_Init\n  Dim a(3)\n  a(4) = 1\nEnd Sub", u"ALGO_Init", u"Error: Subscript out of range,   a(4) = 1; in line 3", 3},
    };
    for (const auto& c : cases) {
        host().SetLanguage(u"VBScript");
        const bool added = host().AddCode(c.code);
        const bool ran = added && c.statement && host().ExecuteStatement(c.statement);
        EXPECT_FALSE(ran);
        EXPECT_EQ(host().ErrorText(), c.text);
        EXPECT_EQ(host().ErrorLine(), c.line);
        EXPECT_EQ(host().ErrorText(), u"") << "reading the error clears it";
    }
}

// VBScript reads the quote object's numbers through its number face: every call, whatever its
// arguments, gives the subtype and value, or the error, that the object gives through dispatch,
// and what the face answers never reaches the object.
TEST_F(VBScriptHostTest, GetDataAnswersAsTheObjectDoesWithOrWithoutItsNumberFace)
{
    QuoteStandIn quote;
    const std::u16string handle = QString::number(QuoteStandIn::kHandle).toStdU16String();
    const std::u16string code =
        u"Function R(h, c)\n On Error Resume Next\n Dim v\n v = OVQuote.GetData(h, c)\n"
        u" If Err.Number <> 0 Then R = \"err\" & Err.Number Else R = TypeName(v) & \":\" & v\nEnd Function\n"
        u"Function ReadAll(h)\n"
        u" s = R(h, 4) & \"|\" & R(h, 6) & \"|\" & R(h, 9) & \"|\" & R(h, 509) & \"|\" & R(h, 0) & \"|\" & R(h, 331)\n"
        u" s = s & \"|\" & R(h, 255) & \"|\" & R(h, 510) & \"|\" & R(h, 2001) & \"|\" & R(h, -1) & \"|\" & R(h, 65536)\n"
        u" s = s & \"|\" & R(h, 4.5) & \"|\" & R(h, \"4\") & \"|\" & R(h, Null) & \"|\" & R(h + 8, 4) & \"|\" & R(CStr(h), 4)\n"
        u" s = s & \"|\" & R(h, CDbl(6)) & \"|\" & R(CDbl(h), 4) & \"|\" & R(h, True)\n"
        u" On Error Resume Next\n x = OVQuote.GetData(h)\n s = s & \"|err\" & Err.Number\n Err.Clear\n"
        u" x = GetData(h, 4, 5)\n s = s & \"|err\" & Err.Number\n ReadAll = s\nEnd Function\n"
        u"Function ALGO_OnQuote(h, t)\n ShowLog TypeName(GetData(h, 4)) & GetData(h, 6), 0\nEnd Function\n"
        u"ShowLog ReadAll(" + handle + u"), 0\n";
    std::u16string answers[2];
    std::vector<std::int64_t> asked[2];
    for (const bool face : {false, true}) {
        host().SetLanguage(u"VBScript");
        host().AddObject(u"OVDebug", &recorder, {u"ShowLog", u"Echo"});
        host().AddObject(u"OVQuote", &quote, {u"GetData"}, {u"GetData", {}, face ? &quote : nullptr});
        quote.asked.clear();
        answers[face] = run(code);
        ASSERT_TRUE(host().RunOnQuote(QuoteStandIn::kHandle, 1));
        EXPECT_EQ(recorder.lines.back(), u"Long101.5");
        asked[face] = quote.asked;
    }
    EXPECT_EQ(answers[1], answers[0]);
    EXPECT_EQ(answers[0].substr(0, 36), u"Long:1300|Double:101.5|Double:NaN|Do");
    // Texts, codes the face has none of, a fraction (4.5), another handle and True.
    EXPECT_EQ(asked[1], (std::vector<std::int64_t>{0, 331, 255, 510, 2001, -1, 65536, 4, 4, -1}));
}

TEST_F(VBScriptHostTest, ACallThatNeverReturnsIsInterruptedAndTheScriptRunsNothingMore)
{
    const std::u16string code = u"Function ALGO_OnQuote(h, t)\n If t = 1 Then\n  Do\n  Loop\n End If\n"
                                u" ShowLog \"ran\", 0\nEnd Function";
    ASSERT_TRUE(host().AddCode(code));
    EXPECT_FALSE(host().RunOnQuote(1, 1));
    EXPECT_EQ(host().ErrorText(), u"Error: the script ran longer than 0.3 s and was stopped,   Do; in line 3");
    EXPECT_FALSE(host().RunOnQuote(1, 5)) << "a stopped script runs nothing more";
    EXPECT_TRUE(recorder.lines.empty());
    host().Reset();
    host().AddObject(u"OVDebug", &recorder, {u"ShowLog", u"Echo"});
    ASSERT_TRUE(host().AddCode(code));
    EXPECT_TRUE(host().RunOnQuote(1, 5)) << "reset, it runs again";
    EXPECT_EQ(recorder.lines.back(), u"ran");
    // MsgBox is refused: the script shows no dialogs of its own.
    EXPECT_FALSE(host().AddCode(u"MsgBox \"hi\""));
    EXPECT_EQ(host().ErrorText(), u"Error: Permission denied, MsgBox \"hi\"; in line 1");
}

TEST(ScriptHostMemory, AVBScriptPastItsMemoryBoundStopsWithOutOfMemory)
{
    platform::testing::ensureGuiApp();
    // The engine's bound, and a call limit that no busy machine reaches first: a loaded one takes
    // seconds over a call's 32 MB texts.
    ScriptHost host(std::chrono::minutes(1));
    host.SetLanguage(u"VBScript");
    ASSERT_TRUE(host.AddCode(u"Dim g(999), n\nFunction ALGO_OnQuote(h, t)\n  g(n) = Space(16000000) & n\n  n = n + 1\nEnd Function"));
    int quotes = 0;
    while (quotes < 100 && host.RunOnQuote(1, 1))
        ++quotes;
    EXPECT_EQ(quotes, 7) << "the eighth would hold 8 of them and the one it makes: "
                         << QString::fromStdU16String(host.ErrorText()).toStdString();
    EXPECT_EQ(host.ErrorText(), u"Error: Out of memory,   g(n) = Space(16000000) & n; in line 3");
}

// A VBScript step that makes a text from texts the script holds asks its meter before it
// allocates the text: past the bound it stops with "Out of memory" and the text is never made.
// The in-place addition's new block is made while its old one is still held, and is asked for so.
TEST(ScriptHostMemory, AVBScriptTextPastTheBoundIsRefusedBeforeItIsMade)
{
    platform::testing::ensureGuiApp();
    const struct {
        const char* what;
        const char16_t* step;   // s holds 6,000,000 characters (12 MB)
    } cases[] = {
        {"a text joined to itself", u"t = s & s"},
        {"a join of an array", u"t = Join(Array(s, s), \"\")"},
        {"a replacement", u"t = Replace(s, \"  \", s, 1, 1)"},
        {"a text added to in place", u"t = \"!\" : t = t & s & s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A text of 24 MB beside s passes 32 MB; a call limit no busy machine reaches. What the
        // step made before it asked for that text (a first part, at most 12 MB) may stay, the
        // 24 MB never come.
        ScriptHost host(std::chrono::minutes(1), std::size_t{32} << 20);
        host.SetLanguage(u"VBScript");
        ASSERT_TRUE(host.AddCode(u"Dim s, t\ns = Space(6000000)"));
        resetPeakResident();
        const std::size_t before = peakResident();
        EXPECT_FALSE(host.ExecuteStatement(c.step));
        const std::size_t grown = peakResident() - before;
        EXPECT_EQ(host.ErrorText().substr(0, 22), u"Error: Out of memory, ")
            << QString::fromStdU16String(host.ErrorText()).toStdString();
        EXPECT_LT(grown, std::size_t{18} << 20) << "the text was made before the stop";
    }
}

// What a VBScript keeps beside its strings and arrays, quote after quote, as the shapes a script
// author met: each passes a bound of 32 MB in a few quotes and stops with "Out of memory".
TEST(ScriptHostMemory, WhatAVBScriptKeepsBesideItsValuesStopsItAtItsBound)
{
    platform::testing::ensureGuiApp();
    const struct {
        const char* what;
        std::u16string code;
        const char16_t* line;   // the error's source line
    } cases[] = {
        {"objects of a class in a list",
         u"Class Node\n Public v, nxt\nEnd Class\nSet head = Nothing\nFunction ALGO_OnQuote(h, t)\n For i = 1 To 20000\n"
         u"  Set n = New Node\n  n.v = i\n  Set n.nxt = head\n  Set head = n\n Next\nEnd Function",
         u"  Set n = New Node"},
        {"procedures defined by ExecuteGlobal on every quote",
         u"Dim q, body\nFor i = 1 To 1000\n body = body & \"x = x + \" & i & vbLf\nNext\n"
         u"Function ALGO_OnQuote(h, t)\n q = q + 1\n ExecuteGlobal \"Sub P\" & q & vbLf & body & \"End Sub\"\nEnd Function",
         u" ExecuteGlobal \"Sub P\" & q & vbLf & body & \"End Sub\""},
        {"globals declared through ExecuteGlobal on every quote",
         u"Dim q\nFunction ALGO_OnQuote(h, t)\n q = q + 1\n s = \"Dim g\" & q & \"_0\"\n For i = 1 To 9999\n"
         u"  s = s & \", g\" & q & \"_\" & i\n Next\n ExecuteGlobal s\nEnd Function",
         u" ExecuteGlobal s;"},
        {"procedure references on every quote",
         u"Dim kept(999), q\nFunction ALGO_OnQuote(h, t)\n ReDim part(9999)\n For i = 0 To 9999\n"
         u"  Set part(i) = GetRef(\"ALGO_OnQuote\")\n Next\n kept(q) = part\n q = q + 1\nEnd Function",
         u"  Set part(i) = GetRef(\"ALGO_OnQuote\")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptHost host(std::chrono::minutes(1), std::size_t{32} << 20);
        host.SetLanguage(u"VBScript");
        ASSERT_TRUE(host.AddCode(c.code)) << QString::fromStdU16String(host.ErrorText()).toStdString();
        int quotes = 0;
        while (quotes < 60 && host.RunOnQuote(1, 1))
            ++quotes;
        EXPECT_LT(quotes, 60) << "unbounded, it would run on";
        const std::u16string text = host.ErrorText();
        EXPECT_EQ(text.substr(0, 22), u"Error: Out of memory, ") << QString::fromStdU16String(text).toStdString();
        EXPECT_NE(text.find(c.line), std::u16string::npos) << QString::fromStdU16String(text).toStdString();
    }
}

// A Class_Terminate runs when its object's last reference goes, also inside another one: an
// endless inner one is stopped before the outer one's order goes out.
TEST_F(VBScriptHostTest, AClassTerminateReleasedInsideAnotherRunsBeforeTheOuterGoesOn)
{
    ASSERT_TRUE(host().AddCode(u"Class Inner\n Private Sub Class_Terminate\n  Do\n  Loop\n End Sub\nEnd Class\n"
                               u"Class Outer\n Public child\n Private Sub Class_Initialize\n  Set child = New Inner\n End Sub\n"
                               u" Private Sub Class_Terminate\n  Set child = Nothing\n  Echo \"order\"\n End Sub\nEnd Class\n"
                               u"Function ALGO_OnQuote(h, t)\n Set o = New Outer\n Set o = Nothing\nEnd Function"));
    EXPECT_FALSE(host().RunOnQuote(1, 1));
    EXPECT_EQ(host().ErrorText(), u"Error: the script ran longer than 0.3 s and was stopped,   Do; in line 3");
    EXPECT_TRUE(recorder.seen.empty()) << "the outer terminate's order never went out";
}

// An error on a line longer than the error text keeps its line number: the line is cut.
TEST_F(VBScriptHostTest, AnErrorOnALongLineKeepsItsLineNumber)
{
    const std::u16string padding(300, u'x');
    ASSERT_TRUE(host().AddCode(u"Sub ALGO_Init\n a = 1\n s = \"" + padding + u"\" & (1 / 0)\nEnd Sub"));
    EXPECT_FALSE(host().ExecuteStatement(u"ALGO_Init"));
    const std::u16string text = host().ErrorText();
    const std::u16string start = u"Error: Division by zero,  s = \"";
    EXPECT_EQ(text, start + std::u16string(256 - start.size() - 14, u'x') + u"...; in line 3");
    EXPECT_EQ(host().ErrorLine(), 3);
}

} // namespace

namespace {

TEST(ScriptWatchdog, SleepsWhenIdleAndStillInterruptsTheNextLongCall)
{
    std::atomic<int> interrupts{0}, resumes{0};
    tessel::ScriptWatchdog dog([&](bool on) { ++(on ? interrupts : resumes); }, std::chrono::milliseconds(100),
                               std::chrono::milliseconds(10));
    // A short call is not interrupted.
    dog.arm();
    EXPECT_FALSE(dog.disarm());
    EXPECT_TRUE(platform::testing::pumpUntil([&] { return dog.sleeping(); })) << "idle for a second, it sleeps";
    dog.arm();
    EXPECT_TRUE(platform::testing::pumpUntil([&] { return interrupts.load() == 1; }));
    EXPECT_TRUE(dog.disarm());
    EXPECT_EQ(resumes.load(), 1) << "the engine runs again after the call";
}

} // namespace
