// The trading-script window over recording stand-ins of its three objects: the editor read back
// by Scintilla messages (completion, folding, the error marker, the caret line), the status line,
// the runner's entry functions and stops, opening and saving in the system code page, and the
// plain editor.
#include "quonda/drivers/quote_event.h"
#include "tessel/scripts/dlg_run_script.h"

#include "basic/ktregistry.h"
#include "platform/classtable.h"
#include "platform/codepage.h"
#include "platform/filedialog.h"
#include "platform/messagebox.h"
#include "platform/tests/gui_test_app.h"
#include "platform/web_browser.h"
#include "ordaxis/drivers/trade_script_ids.h"
#include "quonda/drivers/dispids.h"
#include "quonda/drivers/ovquote_fields.h"
#include "quonda/drivers/ovquote_ids.h"
#include "tessel/frame/bus_records.h"
#include "tessel/scripts/script_texts.h"
#include "tessel/scripts/script_trade_gate.h"
#include "tessel/shell/tessel_app.h"

#include <Qsci/qsciscintillabase.h>

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace tessel;
using platform::Variant;
using S = QsciScintillaBase;

namespace {

std::vector<std::u16string> g_log;   // what the script wrote through OVDebug.ShowLog
std::function<void()> g_logged;      // told of each line
int g_orders = 0;

class DebugRecorder : public platform::Dispatch {
public:
    DebugRecorder()
    {
        addMethod(quonda::ovdebug::kShowLog, 2, [](platform::Args a) {
            g_log.push_back(a[0].toBstr());
            if (g_logged)
                g_logged();
            return Variant();
        });
        addMethod(quonda::ovdebug::kSaveLog, 3, [](platform::Args) { return Variant(); });
        addMethod(quonda::ovdebug::kClearLog, 0, [](platform::Args) { return Variant(); });
    }
};

class ScriptTradeRecorder : public platform::Dispatch {
public:
    ScriptTradeRecorder()
    {
        addMethod(ordaxis::trade_script::kSendStockOrder, 12, [](platform::Args) {
            ++g_orders;
            return Variant(true);
        });
    }
};

// The quote object: registration 77 has field 4 (a price, a Double) and field 8 (a volume, a
// Long); GetData answers as the data centre's does, and counts the calls that reach it.
int g_quoteReads = 0;
class QuoteRecorder : public platform::Dispatch, public quonda::OVQuoteFields {
public:
    QuoteRecorder()
    {
        addMethod(quonda::ovquote::kRegSymbol, 3, [](platform::Args) { return Variant(std::int32_t{77}); });
        addMethod(quonda::ovquote::kCloseSymbol, 1, [](platform::Args) { return Variant(true); });
        addMethod(quonda::ovquote::kGetData, 2, [](platform::Args a) {
            ++g_quoteReads;
            if (a[0].toInt64() != 77)
                return Variant::null();
            return a[1].toInt64() == 8 ? Variant(std::int32_t{1200}) : Variant(502.5);
        });
    }
    std::optional<Number> FieldNumber(std::int64_t, std::int64_t) override { return std::nullopt; }
    bool FieldValues(std::int64_t hSym, std::span<double> values, std::span<std::uint8_t> longs) override
    {
        if (hSym != 77)
            return false;
        values[4] = 502.5;
        values[8] = 1200;
        if (!longs.empty()) {
            longs[4] = 0;
            longs[8] = 1;
        }
        return true;
    }
};

const bool g_registered = [] {
    platform::ClassTable& t = platform::ClassTable::process();
    t.add({quonda::ovquote::kClsid, u"Test.OVQuote", [] { return std::make_unique<QuoteRecorder>(); }});
    t.add({quonda::ovdebug::kClsid, u"Test.OVDebug", [] { return std::make_unique<DebugRecorder>(); }});
    t.add({ordaxis::trade_script::kClsid, u"Test.OVTrade", [] { return std::make_unique<ScriptTradeRecorder>(); }});
    return true;
}();

QString scratch(const char* name)
{
    return QString::fromLocal8Bit(std::getenv("TESSEL_TEST_SCRATCH")) + "/" + name;
}

// The script runs on its own thread: these wait until it has answered all the window gave it,
// and until a stopped script's thread has ended.
void settle(Dlg_RunScript& w)
{
    QSignalSpy settled(&w.runner(), &ScriptRunner::settled);
    while (w.runner().busy())
        ASSERT_TRUE(settled.wait(20000));
}

void waitEnded(Dlg_RunScript& w)
{
    QSignalSpy ended(&w.runner(), &ScriptRunner::ended);
    if (w.runner().hasThread()) {
        ASSERT_TRUE(ended.wait(20000));
    }
}

class RunScriptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::testing::ensureGuiApp();
        g_log.clear();
        g_orders = 0;
        QDir().mkpath(scratch(""));
        window = std::make_unique<Dlg_RunScript>(app, nullptr);
        window->show();
    }
    long sci(unsigned msg, unsigned long w = 0, long l = 0) { return window->editor().Send(msg, w, l); }
    // Runs a script text; the status line and the log say what happened.
    void run(const std::u16string& code)
    {
        window->setScriptText(code);
        window->OnCommand(Dlg_RunScript::ID_RUN);
        settle(*window);
    }
    // One quote, answered.
    void quote(std::int64_t h = 77, std::int32_t type = 1)
    {
        quonda::QuoteEvent r{type, 0, h};
        platform::BusEvent e{platform::BUS_QUOTE, sizeof r, &r};
        app.sendBusEvent(&e, 0, nullptr);
        settle(*window);
    }
    void stopAndWait()
    {
        window->OnCommand(Dlg_RunScript::ID_STOP);
        waitEnded(*window);
    }
    std::u16string status() const { return window->statusLine()->text().toStdU16String(); }

    TesselApp app;
    platform::MessageBoxRecorder boxes{platform::IDNO};
    std::unique_ptr<Dlg_RunScript> window;
};

TEST_F(RunScriptTest, CompletionOpensTheListOfTheExactKeyOfTheLanguage)
{
    ASSERT_TRUE(window->scintillaMode());
    const struct {
        int language;
        const char* typed;
        const char* list;   // "" for none
    } cases[] = {
        {1, "OVTrade.", "SendOrder SendStockOrder SendFutureOrder"},
        {1, "ovtrade.", ""},
        {1, "Math.", "abs acos asin atan atan2 ceil cos exp floor log max min pow random round sin sqrt tan toSource valueOf"},
        {0, "ovtrade.", "SendOrder SendStockOrder SendFutureOrder"},
        {0, "Math.", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        window->OnCommand(c.language == 0 ? Dlg_RunScript::ID_VBSCRIPT : Dlg_RunScript::ID_JAVASCRIPT);
        window->setScriptText(u"");
        sci(S::SCI_AUTOCCANCEL);
        QTest::keyClicks(window->editor().window(), QString::fromLatin1(c.typed));
        const bool open = sci(S::SCI_AUTOCACTIVE) != 0;
        EXPECT_EQ(open, c.list[0] != 0);
        if (open) {
            EXPECT_EQ(window->editor().lastCompletion(), c.list);
            char first[64] = {};
            window->editor().window()->SendScintilla(S::SCI_AUTOCGETCURRENTTEXT, 0ul, static_cast<void*>(first));
            EXPECT_EQ(std::string(first), std::string(c.list).substr(0, std::string(c.list).find(' ')));
        }
    }
}

TEST_F(RunScriptTest, TheEditorTakesTheKeysOfALineBreakAndATab)
{
    window->setScriptText(u"");
    QWidget* editor = window->editor().window();
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("a"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClick(editor, Qt::Key_Tab);
    QTest::keyClicks(editor, QStringLiteral("b"));
    EXPECT_EQ(sci(S::SCI_GETLINECOUNT), 2);
    EXPECT_NE(window->scriptText().find(u"\tb"), std::u16string::npos);
    EXPECT_TRUE(window->isVisible()) << "Return does not close the window";
}

TEST_F(RunScriptTest, AMarginClickTogglesTheFoldOfItsLine)
{
    window->OnCommand(Dlg_RunScript::ID_JAVASCRIPT);
    window->setScriptText(u"function ALGO_Init()\n{\n  var a = 1;\n}\n");
    sci(S::SCI_COLOURISE, 0, -1);
    ASSERT_NE(sci(S::SCI_GETFOLDLEVEL, 1) & S::SC_FOLDLEVELHEADERFLAG, 0) << "the brace opens a fold";
    QWidget* viewport = window->editor().window()->viewport();
    const int y = static_cast<int>(sci(S::SCI_POINTYFROMPOSITION, 0, sci(S::SCI_POSITIONFROMLINE, 1))) +
                  static_cast<int>(sci(S::SCI_TEXTHEIGHT, 1)) / 2;
    // The fold margin (after the 40-pixel line numbers), then the line-number margin.
    for (int x : {46, 20}) {
        const bool before = sci(S::SCI_GETFOLDEXPANDED, 1) != 0;
        QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(x, y));
        EXPECT_NE(sci(S::SCI_GETFOLDEXPANDED, 1) != 0, before) << "x " << x;
    }
}

TEST_F(RunScriptTest, AnErrorMarksItsLineAndTheNextRunClearsTheMark)
{
    const struct {
        int command;
        const char* shot;
        std::u16string broken, mended, shown;   // shown: the end of the status line
    } cases[] = {
        {Dlg_RunScript::ID_JAVASCRIPT, "69-script-window-error.png",
         u"function ALGO_Init()\n{\n  var a = 1;\n\n  nothing.here = 1;\n}\nfunction ALGO_Stop() {}\n",
         u"function ALGO_Init()\n{\n  var a = 1;\n\n  var here = 1;\n}\nfunction ALGO_Stop() {}\n",
         u"nothing.here = 1;; in line 5"},
        {Dlg_RunScript::ID_VBSCRIPT, "107-script-window-vbscript-error.png",
         u"function ALGO_Init\n  a = 1\n  Set here = Nothing\n  ' the object is not set\n  here.Value = 1\nend function\nsub ALGO_Stop\nend sub\n",
         u"function ALGO_Init\n  a = 1\n  Set here = Nothing\n  ' the object is not set\n  here = 1\nend function\nsub ALGO_Stop\nend sub\n",
         u"Error: Object variable not set,   here.Value = 1; in line 5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shot);
        window->OnCommand(c.command);
        run(c.broken);
        EXPECT_FALSE(window->running());
        EXPECT_EQ(window->statusColour(), Dlg_RunScript::kErrorColour);
        EXPECT_NE(status().find(c.shown), std::u16string::npos) << QString::fromStdU16String(status()).toStdString();
        EXPECT_NE(sci(S::SCI_MARKERGET, 4) & (1 << ScriptEditor::kErrorMarker), 0);
        EXPECT_EQ(sci(S::SCI_MARKERGET, 3) & (1 << ScriptEditor::kErrorMarker), 0);
        EXPECT_EQ(sci(S::SCI_GETCURRENTPOS), sci(S::SCI_POSITIONFROMLINE, 4));
        EXPECT_EQ(static_cast<unsigned>(sci(S::SCI_GETCARETLINEBACK)), 0xAAAAFFu);
        QDir().mkpath(scratch(""));
        EXPECT_TRUE(window->grab().save(scratch(c.shot), "PNG"));

        // The mended script runs: the mark is gone.
        run(c.mended);
        EXPECT_TRUE(window->running());
        EXPECT_EQ(static_cast<unsigned>(sci(S::SCI_GETCARETLINEBACK)), 0xEEFFEEu);
        EXPECT_EQ(sci(S::SCI_MARKERGET, 4) & (1 << ScriptEditor::kErrorMarker), 0);
        window->OnCommand(Dlg_RunScript::ID_STOP);
    }
}

TEST_F(RunScriptTest, TheWindowStartsInVBScriptWithItsTemplateAndTheStatusLineShowsModeAndState)
{
    // New (at the start) puts the VBScript template in the editor, unmodified.
    EXPECT_TRUE(window->action(Dlg_RunScript::ID_VBSCRIPT)->isEnabled());
    EXPECT_TRUE(window->action(Dlg_RunScript::ID_VBSCRIPT)->isChecked());
    EXPECT_EQ(window->language(), 0);
    EXPECT_EQ(window->scriptText(), u"function ALGO_Init\r\n\r\nend function\r\n\r\nfunction ALGO_OnQuote(hSym,Tag)\r\n"
                                    u"\r\nend function\r\n\r\nfunction ALGO_Stop\r\n\r\nend function");
    EXPECT_FALSE(window->modified());
    EXPECT_EQ(sci(S::SCI_GETLEXER), S::SCLEX_VBSCRIPT);
    EXPECT_TRUE(window->grab().save(scratch("107-script-window-vbscript.png"), "PNG"));

    const struct {
        const char* language;
        int command;
        const char16_t* stopped;
        const char16_t* running;
        platform::COLORREF colour;
        QColor drawn;
        const char16_t* code;
        const char16_t* title;   // the name of the item that opens the window
    } cases[] = {
        {"1033", Dlg_RunScript::ID_VBSCRIPT, u"VBScript Mode:Stop", u"VBScript Mode:Run", 0x808000u, QColor(0, 128, 128),
         u"function ALGO_Init\nend function", u"OVE-ALGO/TRADE"},
        {"2052", Dlg_RunScript::ID_VBSCRIPT, u"VBScript 模式:停止", u"VBScript 模式:运行", 0x808000u, QColor(0, 128, 128),
         u"function ALGO_Init\nend function\nfunction ALGO_OnQuote(h, t)\nend function\nsub ALGO_Stop\nend sub", u"程序交易"},
        {"1028", Dlg_RunScript::ID_VBSCRIPT, u"VBScript 方式:停止", u"VBScript 方式:運行", 0x808000u, QColor(0, 128, 128),
         u"function ALGO_Init\nend function", u"程式下單"},
        {"2052", Dlg_RunScript::ID_JAVASCRIPT, u"JavaScript 模式:停止", u"JavaScript 模式:运行", 0x0080FFu,
         QColor(255, 128, 0), u"function ALGO_Init() {}\nfunction ALGO_OnQuote(h, t) {}\nfunction ALGO_Stop() {}", u"程序交易"},
        {"1028", Dlg_RunScript::ID_JAVASCRIPT, u"JavaScript 方式:停止", u"JavaScript 方式:運行", 0x0080FFu,
         QColor(255, 128, 0), u"function ALGO_Init() {}", u"程式下單"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        ::setenv("TESSEL_UI_LANGUAGE", c.language, 1);
        Dlg_RunScript w(app, nullptr);
        ::unsetenv("TESSEL_UI_LANGUAGE");
        EXPECT_EQ(w.windowTitle().toStdU16String(), c.title);
        w.OnCommand(c.command);
        EXPECT_EQ(w.statusLine()->text().toStdU16String(), c.stopped);
        EXPECT_EQ(w.statusColour(), c.colour);
        EXPECT_EQ(w.statusLine()->palette().color(QPalette::WindowText), c.drawn);
        w.setScriptText(c.code);
        w.OnCommand(Dlg_RunScript::ID_RUN);
        settle(w);
        EXPECT_EQ(w.statusLine()->text().toStdU16String(), c.running);
        EXPECT_FALSE(w.action(Dlg_RunScript::ID_RUN)->isEnabled());
        EXPECT_TRUE(w.action(Dlg_RunScript::ID_STOP)->isEnabled());
        if (c.command == Dlg_RunScript::ID_VBSCRIPT) {
            w.show();
            EXPECT_TRUE(w.grab().save(scratch((std::string("107-script-window-vbscript-running_") + c.language + ".png").c_str()), "PNG"));
        }
        w.OnCommand(Dlg_RunScript::ID_STOP);
    }
    window->OnCommand(Dlg_RunScript::ID_JAVASCRIPT);
    EXPECT_TRUE(window->grab().save(scratch("69-script-window.png"), "PNG"));
}

TEST_F(RunScriptTest, EntryFunctionsRunAndMissingOnesStopTheScript)
{
    const std::u16string init = u"function ALGO_Init() { ShowLog('init', 0); }\n";
    const std::u16string onQuote = u"function ALGO_OnQuote(h, t) { ShowLog('quote ' + h + ' ' + t, 0); }\n";
    const std::u16string stop = u"function ALGO_Stop() { ShowLog('stop', 0); }\n";
    const std::u16string vbInit = u"Sub ALGO_Init\n  ShowLog \"init\", 0\nEnd Sub\n";
    const std::u16string vbOnQuote =
        u"Function ALGO_OnQuote(h, t)\n  OVDebug.ShowLog \"quote \" & h & \" \" & t & \" \" & TypeName(t), 0\nEnd Function\n";
    const std::u16string vbStop = u"Sub ALGO_Stop\n  ShowLog \"stop\", 0\nEnd Sub\n";
    constexpr int js = Dlg_RunScript::ID_JAVASCRIPT, vb = Dlg_RunScript::ID_VBSCRIPT;
    const struct {
        const char* name;
        int mode;
        std::u16string code;
        bool runningAfterRun;
        std::vector<std::u16string> log;      // after Run, one quote and Stop
        std::u16string missing;               // the function the box names, or ""
        bool errorStatus;
    } cases[] = {
        {"all three", js, init + onQuote + stop, true, {u"init", u"quote 77 1", u"stop"}, u"", false},
        {"no ALGO_OnQuote", js, init + stop, true, {u"init", u"stop"}, u"ALGO_OnQuote", false},
        {"no ALGO_Init", js, onQuote + stop, false, {u"stop"}, u"ALGO_Init", false},
        {"lower-case algo_init", js, u"function algo_init() { ShowLog('init', 0); }\n" + stop, false, {u"stop"}, u"ALGO_Init", false},
        {"error in ALGO_OnQuote", js, init + u"function ALGO_OnQuote(h, t) { no.such = 1; }\n" + stop, true, {u"init"}, u"", true},
        {"error in ALGO_Init", js, u"function ALGO_Init() { no.such = 1; }\n" + onQuote + stop, false, {}, u"", true},
        // Anything thrown stops the script, an Error or not.
        {"a text thrown in ALGO_OnQuote", js, init + u"function ALGO_OnQuote(h, t) { throw 'text'; }\n" + stop, true,
         {u"init"}, u"", true},
        {"an object thrown in ALGO_OnQuote", js, init + u"function ALGO_OnQuote(h, t) { throw {}; }\n" + stop, true,
         {u"init"}, u"", true},
        {"VBScript: all three", vb, vbInit + vbOnQuote + vbStop, true, {u"init", u"quote 77 1 Integer", u"stop"}, u"", false},
        {"VBScript: no ALGO_OnQuote", vb, vbInit + vbStop, true, {u"init", u"stop"}, u"ALGO_OnQuote", false},
        // The entry names are matched exactly, although the language ignores case elsewhere.
        {"VBScript: lower-case algo_init", vb, u"sub algo_init\nend sub\n" + vbStop, false, {u"stop"}, u"ALGO_Init", false},
        {"VBScript: error in ALGO_OnQuote", vb, vbInit + u"Function ALGO_OnQuote(h, t)\n  x = h / 0\nEnd Function\n" + vbStop,
         true, {u"init"}, u"", true},
        {"VBScript: syntax error", vb, vbInit + u"Function ALGO_OnQuote(h, t)\n  x = \nEnd Function\n", false, {}, u"", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_log.clear();
        window->OnCommand(c.mode);
        const std::size_t boxesBefore = boxes.calls().size();
        run(c.code);
        EXPECT_EQ(window->running(), c.runningAfterRun);
        quote();
        stopAndWait();
        EXPECT_FALSE(window->running());
        EXPECT_EQ(g_log, c.log);
        const auto calls = boxes.calls();
        if (c.missing.empty()) {
            EXPECT_EQ(calls.size(), boxesBefore);
        } else {
            ASSERT_EQ(calls.size(), boxesBefore + 1);
            EXPECT_EQ(calls.back().caption, u"Function Error");
            EXPECT_NE(calls.back().text.find(u"\"" + c.missing + u"\""), std::u16string::npos);
        }
        EXPECT_EQ(window->statusColour() == Dlg_RunScript::kErrorColour, c.errorStatus);
        EXPECT_TRUE(window->action(Dlg_RunScript::ID_RUN)->isEnabled());
    }
}

// A JavaScript promise job runs in the call that made it, under its limit: one that never ends
// stops the script there, and the window answers at once.
TEST_F(RunScriptTest, APromiseJobRunsInTheCallThatMadeIt)
{
    window->OnCommand(Dlg_RunScript::ID_JAVASCRIPT);
    run(u"function ALGO_Init() {\n  Promise.resolve().then(function () { ShowLog('job', 0); });\n  ShowLog('init', 0);\n}\n"
        u"function ALGO_OnQuote(h, t) {\n  Promise.resolve().then(function () { ShowLog('quote job', 0); for (;;) {} });\n}\n"
        u"function ALGO_Stop() { ShowLog('stop', 0); }\n");
    EXPECT_EQ(g_log, (std::vector<std::u16string>{u"init", u"job"}));
    EXPECT_TRUE(window->running());
    quote();
    EXPECT_FALSE(window->running());
    EXPECT_EQ(g_log, (std::vector<std::u16string>{u"init", u"job", u"quote job"}));
    EXPECT_NE(status().find(u"the script ran longer than 2 s and was stopped"), std::u16string::npos)
        << QString::fromStdU16String(status()).toStdString();
    EXPECT_EQ(window->statusColour(), Dlg_RunScript::kErrorColour);
    EXPECT_TRUE(window->grab().save(scratch("69-script-window-stopped-job.png"), "PNG"));
}

TEST_F(RunScriptTest, AScriptsOrdersAreLimitedPerMinute)
{
    KtRegistry(ScriptTradeGate::kSettingsKey).WriteInt(u"MaxOrdersPerMinute", 3);
    Dlg_RunScript limited(app, nullptr);
    KtRegistry(ScriptTradeGate::kSettingsKey).WriteInt(u"MaxOrdersPerMinute", 10);
    limited.OnCommand(Dlg_RunScript::ID_JAVASCRIPT);
    limited.setScriptText(u"function ALGO_Init() {}\nfunction ALGO_OnQuote(h, t) {\n"
                          u"  var ok = OVTrade.SendStockOrder('S','','',1,0,'2330','0','0','B','100',1,'');\n"
                          u"  if (!ok) ShowLog('refused', 0);\n}\n");
    limited.OnCommand(Dlg_RunScript::ID_RUN);
    settle(limited);
    for (int k = 0; k < 5; ++k) {
        quonda::QuoteEvent r{1, 0, 77};
        platform::BusEvent e{platform::BUS_QUOTE, sizeof r, &r};
        app.sendBusEvent(&e, 0, nullptr);
        settle(limited);
    }
    EXPECT_EQ(g_orders, 3);
    // Each refusal is written to the log window by the gate, then by the script.
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), u"refused"), 2);
    EXPECT_EQ(g_log.size(), 4u);
    limited.OnCommand(Dlg_RunScript::ID_STOP);
}

TEST_F(RunScriptTest, SaveProposesTheNameAndWritesTheSystemCodePage)
{
    std::vector<platform::FileDialogCall> dialogs;
    QString answer = scratch("saved.js");
    platform::setFileDialogHook([&](const platform::FileDialogCall& c) -> std::optional<std::string> {
        dialogs.push_back(c);
        if (answer.isEmpty())
            return std::nullopt;
        return answer.toStdString();
    });
    QFile::remove(answer);
    window->OnCommand(Dlg_RunScript::ID_JAVASCRIPT);
    window->setScriptText(u"// 台北 café\nfunction ALGO_Init() {}\n");
    ASSERT_TRUE(window->modified());
    window->OnCommand(Dlg_RunScript::ID_SAVE);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(dialogs[0].save);
    EXPECT_EQ(dialogs[0].defaultName, u"OVE_Script");
    EXPECT_EQ(dialogs[0].defaultExt, u"js");
    EXPECT_EQ(dialogs[0].filter, u"JavaScript File(*.js)|*.js||");
    QFile saved(answer);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    EXPECT_EQ(bytes, QByteArray::fromStdString(platform::toNarrow(u"// 台北 caf?\nfunction ALGO_Init() {}\n", 950)));
    EXPECT_FALSE(window->modified());
    EXPECT_EQ(window->filePath(), answer.toStdU16String());

    // A file that cannot be written: the old file and the modified flag stay.
    window->setScriptText(u"changed");
    answer = scratch("no-such-folder/x.js");
    window->OnCommand(Dlg_RunScript::ID_SAVE_AS);
    EXPECT_TRUE(window->modified());
    EXPECT_EQ(window->filePath(), answer.toStdU16String());
    saved.seek(0);
    EXPECT_EQ(saved.readAll(), bytes);

    // Yes to the save question, then Cancel in the save dialog: New keeps the script.
    Dlg_RunScript fresh(app, nullptr);
    fresh.setScriptText(u"unsaved");
    answer.clear();
    boxes.setAnswer(platform::IDYES);
    fresh.OnCommand(Dlg_RunScript::ID_NEW);
    EXPECT_EQ(fresh.scriptText(), u"unsaved");
    EXPECT_TRUE(fresh.modified());
    EXPECT_EQ(boxes.calls().back().text, fresh.texts().GetText(kRsSaveAsk));

    // In VBScript mode the dialog proposes a .vbs file.
    Dlg_RunScript vbWindow(app, nullptr);
    answer = scratch("saved.vbs");
    vbWindow.setScriptText(u"' 台北\r\nfunction ALGO_Init\r\nend function");
    vbWindow.OnCommand(Dlg_RunScript::ID_SAVE);
    EXPECT_EQ(dialogs.back().defaultExt, u"vbs");
    EXPECT_EQ(dialogs.back().filter, u"VBScript File (*.vbs)|*.vbs||");
    QFile vbs(answer);
    ASSERT_TRUE(vbs.open(QIODevice::ReadOnly));
    EXPECT_EQ(vbs.readAll(), QByteArray::fromStdString(platform::toNarrow(u"' 台北\r\nfunction ALGO_Init\r\nend function", 950)));
    platform::setFileDialogHook(nullptr);
}

TEST_F(RunScriptTest, OpenFollowsTheExtensionAndAVBScriptFileRuns)
{
    // A file in the system code page, or in UTF-8 with its byte-order mark.
    const struct {
        const char* file;
        int language;
        bool utf8;
    } cases[] = {{"a.vbs", 0, false}, {"b.JS", 1, false}, {"c.txt", 1, false}, {"d.VBS", 0, false},
                 {"e.vbs", 0, true}, {"f.js", 1, true}};
    std::string chosen;
    platform::setFileDialogHook([&](const platform::FileDialogCall&) -> std::optional<std::string> { return chosen; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        chosen = scratch(c.file).toStdString();
        QFile f(QString::fromStdString(chosen));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const std::u16string text = c.utf8 ? u"' 台北 café ✓\r\nfunction ALGO_Init\r\nend function"
                                           : u"' 台北\r\nfunction ALGO_Init\r\nend function";
        f.write(c.utf8 ? "\xEF\xBB\xBF" + QString::fromStdU16String(text).toUtf8()
                       : QByteArray::fromStdString(platform::toNarrow(text, 950)));
        f.close();
        window->OnCommand(Dlg_RunScript::ID_OPEN);
        EXPECT_EQ(window->language(), c.language);
        EXPECT_EQ(window->scriptText(), text);
        EXPECT_FALSE(window->modified());
    }
    window->OnCommand(Dlg_RunScript::ID_JAVASCRIPT);
    chosen = scratch("a.vbs").toStdString();
    window->OnCommand(Dlg_RunScript::ID_OPEN);
    EXPECT_EQ(window->language(), 0);
    EXPECT_EQ(sci(S::SCI_GETLEXER), S::SCLEX_VBSCRIPT);
    window->OnCommand(Dlg_RunScript::ID_RUN);
    settle(*window);
    EXPECT_TRUE(window->running()) << QString::fromStdU16String(status()).toStdString();
    EXPECT_EQ(window->statusColour(), Dlg_RunScript::kVBScriptColour);
    window->OnCommand(Dlg_RunScript::ID_STOP);
    platform::setFileDialogHook(nullptr);
}

TEST_F(RunScriptTest, CloseEmptiesTheScriptAndTheForumOpensInTheBrowser)
{
    window->setScriptText(u"x");
    boxes.setAnswer(platform::IDNO);
    window->OnCommand(Dlg_RunScript::ID_CLOSE);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->scriptText(), u"");
    EXPECT_TRUE(window->filePath().empty());

    std::vector<QUrl> opened;
    platform::setWebAddressHook([&](const QUrl& u) {
        opened.push_back(u);
        return true;
    });
    window->OnCommand(Dlg_RunScript::ID_FORUM);
    platform::setWebAddressHook(nullptr);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].path(), QStringLiteral("/forum/upload.php"));
    EXPECT_EQ(opened[0].query(), QStringLiteral("gid=47"));
}

// The editor takes every key; Escape there closes the window as in any dialog, unless it closes
// the editor's word list first.
TEST_F(RunScriptTest, EscapeInTheEditorClosesTheWordListAndThenTheWindow)
{
    ASSERT_TRUE(window->scintillaMode());
    window->OnCommand(Dlg_RunScript::ID_JAVASCRIPT);
    window->setScriptText(u"");
    QWidget* editor = window->editor().window();
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("OVTrade."));
    ASSERT_NE(sci(S::SCI_AUTOCACTIVE), 0);
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(sci(S::SCI_AUTOCACTIVE), 0);
    EXPECT_TRUE(window->isVisible());
    QTest::keyClick(editor, Qt::Key_Escape);   // the changed script is not kept (No)
    EXPECT_FALSE(window->isVisible());
}

TEST(RunScriptPlain, ThePlainEditorRunsScriptsAndSelectsTheErrorLine)
{
    platform::testing::ensureGuiApp();
    KtRegistry(ScriptTradeGate::kSettingsKey).WriteInt(u"PlainEditor", 1);
    TesselApp app;
    Dlg_RunScript window(app, nullptr);
    KtRegistry(ScriptTradeGate::kSettingsKey).WriteInt(u"PlainEditor", 0);
    ASSERT_FALSE(window.scintillaMode());
    ASSERT_NE(window.plainEdit(), nullptr);
    EXPECT_TRUE(window.plainEdit()->toPlainText().startsWith("function ALGO_Init\n\nend function\n"));
    EXPECT_FALSE(window.modified());
    window.plainEdit()->setPlainText("function ALGO_Init\n  bad.call\nend function\n");
    EXPECT_TRUE(window.modified());
    platform::MessageBoxRecorder boxes(platform::IDNO);
    window.OnCommand(Dlg_RunScript::ID_RUN);
    settle(window);
    EXPECT_FALSE(window.running());
    EXPECT_EQ(window.plainEdit()->textCursor().selectedText(), QString("  bad.call") + QChar(0x2029));
}

// A 50 ms timer on the window's thread: it ticks while the window's event loop turns, and the
// longest gap between two ticks is the longest the loop was held (reported: on a loaded machine
// the load alone makes gaps of a few hundred milliseconds, so the tests count ticks during the
// script's calls instead, which a script on the window's thread would leave at none).
class StallWatch {
public:
    StallWatch()
    {
        timer_.setInterval(50);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            longest_ = std::max(longest_, since_.restart());
            ++ticks_;
            if (onTick)
                onTick(ticks_);
        });
        since_.start();
        timer_.start();
    }
    qint64 longest() const { return longest_; }
    int ticks() const { return ticks_; }
    // What the test itself does next (a screenshot) is not the script's: the gap starts after it.
    void skip() { since_.restart(); }
    std::function<void(int)> onTick;

private:
    QTimer timer_;
    QElapsedTimer since_;
    qint64 longest_ = 0;
    int ticks_ = 0;
};

// Turns the window's event loop until `done` holds, checked at each of the watch's ticks and each
// log line.
void turnUntil(StallWatch& watch, const std::function<bool()>& done)
{
    QEventLoop loop;
    const auto check = [&] {
        if (done())
            loop.quit();
    };
    watch.onTick = [&](int) { check(); };
    g_logged = check;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, [&] { ADD_FAILURE() << "not done in 60 s"; loop.quit(); });
    limit.start(60000);
    if (!done())
        loop.exec();
    watch.onTick = nullptr;
    g_logged = nullptr;
}

// Lets the watch tick `ticks` times more.
void turnTicks(StallWatch& watch, int ticks)
{
    int seen = 0;
    QEventLoop loop;
    watch.onTick = [&](int) {
        if (++seen >= ticks)
            loop.quit();
    };
    loop.exec();
    watch.onTick = nullptr;
}

// Stop as the user gives it: the window answers at once, whatever the script is doing.
qint64 pressStop(Dlg_RunScript& w)
{
    QElapsedTimer answer;
    answer.start();
    w.OnCommand(Dlg_RunScript::ID_STOP);
    const qint64 ms = answer.elapsed();
    EXPECT_FALSE(w.running());
    EXPECT_TRUE(w.action(Dlg_RunScript::ID_RUN)->isEnabled());
    return ms;
}

const std::u16string kQuietScript = u"function ALGO_Init() { ShowLog('init', 0); }\nfunction ALGO_OnQuote(h, t) {}\n"
                                    u"function ALGO_Stop() { ShowLog('stop', 0); }\n";

// A script busy 1.5 s on every quote, under a stream of quotes: the callbacks follow each other
// without a gap, the window's loop still turns, and Stop is answered at once.
TEST_F(RunScriptTest, AScriptBusyOnEveryQuoteLeavesTheWindowFree)
{
    window->OnCommand(Dlg_RunScript::ID_JAVASCRIPT);
    run(u"function ALGO_Init() {}\n"
        u"function ALGO_OnQuote(h, t) {\n  var end = Date.now() + 1500;\n  while (Date.now() < end) {}\n"
        u"  ShowLog('quote ' + h, 0);\n}\n"
        u"function ALGO_Stop() { ShowLog('stop', 0); }\n");
    ASSERT_TRUE(window->running());
    StallWatch watch;
    // A quote every millisecond, of two registrations.
    QTimer stream;
    std::int64_t next = 0;
    QObject::connect(&stream, &QTimer::timeout, [&] {
        quonda::QuoteEvent r{1, 0, 77 + (next++ % 2)};
        platform::BusEvent e{platform::BUS_QUOTE, sizeof r, &r};
        app.sendBusEvent(&e, 0, nullptr);
    });
    stream.start(1);
    // The loop turns during each 1.5 s callback: between the end of one and the end of the next.
    int first = -1, between = 0;
    turnUntil(watch, [&] {
        if (g_log.size() == 1 && first < 0)
            first = watch.ticks();
        if (g_log.size() >= 2 && first >= 0 && between == 0)
            between = watch.ticks() - first;
        return g_log.size() >= 2;
    });
    EXPECT_GE(between, 5) << "the window's loop was held during a callback";
    // The third callback is under way, in its busy loop.
    turnTicks(watch, 4);
    stream.stop();
    // Both registrations were called back; the quotes of each between were merged.
    EXPECT_EQ(g_log, (std::vector<std::u16string>{u"quote 77", u"quote 78"}));
    EXPECT_GT(next, 100);
    QElapsedTimer ending;
    ending.start();
    EXPECT_LT(pressStop(*window), 500);
    EXPECT_TRUE(window->runner().hasThread()) << "the callback under way is interrupted after the grace";
    waitEnded(*window);
    const qint64 ended = ending.elapsed();
    EXPECT_LT(ended, 1500) << "the busy loop was interrupted";
    EXPECT_EQ(g_log.size(), 2u) << "ALGO_Stop does not run after an interrupted callback";
    std::printf("busy script: longest stall %lld ms, %lld quotes, thread ended %lld ms after Stop\n",
                static_cast<long long>(watch.longest()), static_cast<long long>(next), static_cast<long long>(ended));

    // A quick script under the same stream keeps up, and its ALGO_Stop runs at Stop.
    g_log.clear();
    run(kQuietScript);
    stream.start(1);
    turnTicks(watch, 2);
    stream.stop();
    settle(*window);
    stopAndWait();
    EXPECT_EQ(g_log, (std::vector<std::u16string>{u"init", u"stop"}));

    // ALGO_Stop has the call limit of any call: one busy past the grace still ends its work.
    g_log.clear();
    run(u"function ALGO_Init() {}\n"
        u"function ALGO_Stop() {\n  var end = Date.now() + 600;\n  while (Date.now() < end) {}\n  ShowLog('stop', 0);\n}\n");
    stopAndWait();
    EXPECT_EQ(g_log, (std::vector<std::u16string>{u"stop"}));
}

// A quote's callback reads its own registration's fields from what the window took when it handed
// the quote over, with their kinds, without a request to the window; a read outside the callback
// reaches the object.
TEST_F(RunScriptTest, ACallbackReadsItsQuotesFieldsAsHandedOver)
{
    const struct {
        int mode;
        std::u16string code;
        std::vector<std::u16string> log;
    } cases[] = {
        {Dlg_RunScript::ID_VBSCRIPT,
         u"Sub ALGO_Init\nEnd Sub\n"
         u"Sub ALGO_OnQuote(h, t)\n  ShowLog TypeName(GetData(h, 4)) & \" \" & GetData(h, 4) & \" \" & TypeName(GetData(h, 8)) & \" \" & GetData(h, 8), 0\nEnd Sub\n"
         u"Sub ALGO_Stop\n  ShowLog TypeName(GetData(77, 8)), 0\nEnd Sub\n",
         {u"Double 502.5 Long 1200", u"Long"}},
        {Dlg_RunScript::ID_JAVASCRIPT,
         u"function ALGO_Init() {}\n"
         u"function ALGO_OnQuote(h, t) { ShowLog(GetData(h, 4) + ' ' + GetData(h, 8), 0); }\n"
         u"function ALGO_Stop() { ShowLog(String(GetData(77, 8)), 0); }\n",
         {u"502.5 1200", u"1200"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        g_log.clear();
        window->OnCommand(c.mode);
        run(c.code);
        g_quoteReads = 0;
        quote(77);
        EXPECT_EQ(g_quoteReads, 0) << "the callback's reads crossed to the window";
        stopAndWait();
        EXPECT_EQ(g_log, c.log);
        EXPECT_EQ(g_quoteReads, 1);
    }
}

// Stop during a call that loops for good, in either language: the call is interrupted well before
// the call limit, the run ends without an error shown, and the window never waited.
TEST_F(RunScriptTest, StopInterruptsALoopingCallInEitherLanguage)
{
    const struct {
        int mode;
        const char16_t* code;
        const char16_t* stopped;
    } cases[] = {
        {Dlg_RunScript::ID_JAVASCRIPT, u"function ALGO_Init() {\n  ShowLog('init', 0);\n  for (;;) {}\n}\n", u"JavaScript Mode:Stop"},
        {Dlg_RunScript::ID_VBSCRIPT, u"Sub ALGO_Init\n  ShowLog \"init\", 0\n  Do While True\n  Loop\nEnd Sub\n", u"VBScript Mode:Stop"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromStdU16String(c.stopped).toStdString());
        g_log.clear();
        window->OnCommand(c.mode);
        window->setScriptText(c.code);
        StallWatch watch;
        window->OnCommand(Dlg_RunScript::ID_RUN);
        turnUntil(watch, [] { return !g_log.empty(); });
        QElapsedTimer ending;
        ending.start();
        const qint64 answer = pressStop(*window);
        EXPECT_LT(answer, 500);
        waitEnded(*window);
        EXPECT_LT(ending.elapsed(), 1500) << "ended by the stop, not by the call limit";
        EXPECT_EQ(status(), c.stopped);
        EXPECT_EQ(g_log, (std::vector<std::u16string>{u"init"}));
            std::printf("%s: Stop answered in %lld ms, the thread ended %lld ms after it\n",
                    QString::fromStdU16String(c.stopped).toUtf8().constData(), static_cast<long long>(answer),
                    static_cast<long long>(ending.elapsed()));
    }
}

// Index setters on Array.prototype: the host's list of the script's functions holds endless
// getters, which it reads in the watched call, on the script's thread.
TEST_F(RunScriptTest, ArrayPrototypeSettersNeitherHoldTheWindowNorOutliveStop)
{
    window->OnCommand(Dlg_RunScript::ID_JAVASCRIPT);
    window->setScriptText(u"var hole = {\n"
                          u"  get: function () { for (;;) {} },\n"
                          u"  set: function (v) { this.length++; },\n"
                          u"  configurable: true\n"
                          u"};\n"
                          u"for (var i = 0; i < 64; i++)\n"
                          u"  Object.defineProperty(Array.prototype, i, hole);\n"
                          u"function ALGO_Init() {}\n"
                          u"function ALGO_OnQuote(h, t) {}\n"
                          u"function ALGO_Stop() {}\n");
    StallWatch watch;
    window->OnCommand(Dlg_RunScript::ID_RUN);
    turnTicks(watch, 5);
    EXPECT_TRUE(window->runner().busy()) << "still in Run";
    EXPECT_LT(pressStop(*window), 500);
    waitEnded(*window);

    // Left to run, the same script ends at the call limit with its error.
    window->OnCommand(Dlg_RunScript::ID_RUN);
    settle(*window);
    EXPECT_FALSE(window->running());
    EXPECT_NE(status().find(u"the script ran longer than 2 s and was stopped"), std::u16string::npos)
        << QString::fromStdU16String(status()).toStdString();

    g_log.clear();
    run(kQuietScript);
    EXPECT_TRUE(window->running());
    EXPECT_EQ(g_log, (std::vector<std::u16string>{u"init"}));
    stopAndWait();
}

// A script's orders are refused once it was stopped: from Stop on (its ALGO_Stop too), and from
// the moment it threw, before what it threw is turned into text on the script's thread (which
// may run its code).
TEST_F(RunScriptTest, OrdersAreRefusedOnceTheScriptIsStoppedOrHasThrown)
{
    window->OnCommand(Dlg_RunScript::ID_JAVASCRIPT);
    const std::u16string send = u"ShowLog('sent ' + OVTrade.SendStockOrder('S','','',1,0,'2330','0','0','B','100',1,''), 0);";
    const std::u16string entries = u"function ALGO_Init() {}\nfunction ALGO_OnQuote(h, t) {}\nfunction ALGO_Stop() {}\n";
    const struct {
        const char* name;
        std::u16string code;   // after the entries, which it replaces
        bool thrown;
    } cases[] = {
        {"thrown in ALGO_Init", u"function ALGO_Init() {\n  throw { toString: function () { " + send + u" return 'thrown'; } };\n}\n", true},
        {"thrown in ALGO_OnQuote", u"function ALGO_OnQuote(h, t) {\n  throw { toString: function () { " + send + u" return 'thrown'; } };\n}\n", true},
        {"sent by ALGO_Stop", u"function ALGO_Stop() {\n  " + send + u"\n}\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_log.clear();
        run(entries + c.code);
        quote();
        if (c.thrown) {
            EXPECT_FALSE(window->running());
            EXPECT_NE(status().find(u"Error: thrown"), std::u16string::npos) << QString::fromStdU16String(status()).toStdString();
        } else {
            stopAndWait();
        }
        ASSERT_EQ(g_log.size(), 2u);
        EXPECT_NE(g_log[0].find(u"not sent (the script was stopped)"), std::u16string::npos);
        EXPECT_EQ(g_log[1], u"sent false");
    }
    EXPECT_EQ(g_orders, 0);
}

// One step of the engine that does not look at its interrupt: Stop is answered, the window says
// the script is still stopping, and a new Run starts beside it.
TEST_F(RunScriptTest, ALongBuiltInLeavesTheWindowFreeAndANewRunWorks)
{
    window->OnCommand(Dlg_RunScript::ID_JAVASCRIPT);
    // One step of a few seconds (it grows with the square of the length).
    window->setScriptText(u"function ALGO_Init() {\n  ShowLog('long', 0);\n  '\\u00df'.repeat(1e5).toUpperCase();\n}\n"
                          u"function ALGO_Stop() {}\n");
    StallWatch watch;
    window->OnCommand(Dlg_RunScript::ID_RUN);
    turnUntil(watch, [] { return !g_log.empty(); });
    turnTicks(watch, 5);
    ASSERT_TRUE(window->runner().busy());
    EXPECT_LT(pressStop(*window), 500);
    QSignalSpy stalled(&window->runner(), &ScriptRunner::stalledChanged);
    ASSERT_TRUE(stalled.wait(5000));
    EXPECT_TRUE(window->runner().stalled());
    EXPECT_NE(status().find(u"Still stopping"), std::u16string::npos) << QString::fromStdU16String(status()).toStdString();
    EXPECT_TRUE(window->grab().save(scratch("69-script-window-still-stopping.png"), "PNG"));
    watch.skip();
    // The stalled thread is let go by the next Run; it ends once its step does.
    QEventLoop oldEnded;
    QObject::connect(window->runner().scriptThread(), &QThread::finished, &oldEnded, &QEventLoop::quit, Qt::QueuedConnection);
    QElapsedTimer stalledFor;
    stalledFor.start();

    g_log.clear();
    run(kQuietScript);
    EXPECT_TRUE(window->running());
    EXPECT_EQ(g_log, (std::vector<std::u16string>{u"init"}));
    stopAndWait();
    EXPECT_EQ(g_log, (std::vector<std::u16string>{u"init", u"stop"}));
    EXPECT_NE(status().find(u"JavaScript Mode:Stop"), std::u16string::npos) << QString::fromStdU16String(status()).toStdString();
    oldEnded.exec();
    std::printf("long built-in: longest stall %lld ms, the stalled thread ended %lld ms after the new Run\n",
                static_cast<long long>(watch.longest()), static_cast<long long>(stalledFor.elapsed()));
}

// The terminal ends while a stopped script is still held in one step of the engine (minutes of
// it): it exits cleanly without waiting for the step. The exit is a process of its own (this
// program again, told by the environment to be that terminal); the engine of the step it leaves
// is never ended, so that process does not look for leaks.
TEST(RunScriptExit, TheProgramExitsAtOnceWhileAStoppedScriptIsHeldInAStep)
{
    platform::testing::ensureGuiApp();
    if (qEnvironmentVariableIsSet("TESSEL_SCRIPT_EXIT_CHILD")) {
        TesselApp app;
        auto window = std::make_unique<Dlg_RunScript>(app, nullptr);
        window->OnCommand(Dlg_RunScript::ID_JAVASCRIPT);
        // Minutes of one step.
        window->setScriptText(u"function ALGO_Init() {\n  ShowLog('long', 0);\n  '\\u00df'.repeat(2e6).toUpperCase();\n}\n");
        QEventLoop logged;
        g_logged = [&] { logged.quit(); };
        window->OnCommand(Dlg_RunScript::ID_RUN);
        logged.exec();
        g_logged = nullptr;
        window->OnCommand(Dlg_RunScript::ID_STOP);
        QSignalSpy stalled(&window->runner(), &ScriptRunner::stalledChanged);
        ASSERT_TRUE(stalled.wait(5000));
        window.reset();
        return;
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TESSEL_SCRIPT_EXIT_CHILD", "1");
    env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":detect_leaks=0");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer took;
    took.start();
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=RunScriptExit.*"});
    ASSERT_TRUE(child.waitForFinished(60000)) << "the exit waited for the script's step";
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    std::printf("exit with a script held in a step: %lld ms\n", static_cast<long long>(took.elapsed()));
}

} // namespace
