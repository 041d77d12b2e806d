// The two interface windows in the real frame, opened from their menu items: a trading script
// (in VBScript and in JavaScript) run on the demo quote server's quotes, sending an order to the demo order
// server; the JSON service console merging the data centre's answers into the request file's
// answer file.
#include "child_windows.h"
#include "brokel/tests/demo_order_server.h"
#include "main_frame_fixture.h"

#include "basic/ktregistry.h"
#include "ordaxis/core/login_dlg.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/ordaxis_register.h"
#include "platform/classtable.h"
#include "platform/filedialog.h"
#include "platform/registry.h"
#include "quonda/windows/ovshowlog.h"
#include "sim_server.h"
#include "tessel/jsonconsole/json_quote_dlg.h"
#include "tessel/scripts/dlg_run_script.h"
#include "tessel/scripts/interface_windows.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTcpServer>
#include <QElapsedTimer>
#include <QTimer>
#include <QTextEdit>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace tessel;

namespace {

QString scratch(const QString& name)
{
    return QString::fromLocal8Bit(std::getenv("TESSEL_TEST_SCRATCH")) + "/" + name;
}

void saveShot(QWidget& window, const char* name)
{
    EXPECT_TRUE(window.grab().save(scratch(name), "PNG"));
}

class InterfaceWindowsTest : public MainFrameTest {
protected:
    QStringList simArguments() const override { return {"--stocks", "40"}; }
    void SetUp() override
    {
        static const bool registered = [] {
            ordaxis::OrdaxisRegisterClasses(platform::ClassTable::process());
            return true;
        }();
        (void)registered;
        MainFrameTest::SetUp();
        features = {WatchLists::make, classTreeBars(), InterfaceWindows::make};
        orderSim = startDemoOrderServer();
        pointTradingAt(std::to_string(orderSim->port()));
    }
    void TearDown() override
    {
        MainFrameTest::TearDown();
        orderSim.reset();
    }
    // Started, logged in, and the account's level allows the interface windows.
    bool startAllowed()
    {
        // ... and the data centre knows the demo symbols the tests use.
        return startFrame() && login() && pump([this] {
                   return !app->purview().IsBlocked(ID_PROGRAM_ORDER) && !app->purview().IsBlocked(ID_QUOTE_INTERFACE) &&
                          frame->quote()->GetHInfo(1, 65535, u"1102", nullptr) != 0;
               });
    }
    bool tradingLogin()
    {
        auto* control = dynamic_cast<ordaxis::COrdaxisCtrl*>(frame->order()->control());
        if (!control)
            return false;
        frame->OnCommand(ID_TRADE_LOGIN);
        ordaxis::DlgLogIn* dialog = control->loginDialog();
        if (!dialog || !pump([dialog] { return dialog->isVisible(); }))
            return false;
        dialog->passwordEdit()->setText(QStringLiteral("demo1234"));
        dialog->OnLogin();
        return pump([this] { return frame->tradeLoginReady() == 0; });
    }
    quonda::OVShowLog* logWindow() const
    {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* log = dynamic_cast<quonda::OVShowLog*>(w))
                return log;
        return nullptr;
    }
    QStringList logLines() const
    {
        QStringList lines;
        if (quonda::OVShowLog* log = logWindow())
            for (int row = log->lineCount() - 1; row >= 0; --row)   // newest on top
                lines << log->lineText(row);
        return lines;
    }

    std::unique_ptr<ordersim::OrderSimServer> orderSim;
};

// The same trading script in each of the window's languages.
struct TradingScript {
    const char* name;
    int mode;
    const char16_t* code;
    const char* shot;   // the running window's screenshot
};

const TradingScript kTradingScripts[] = {
    {"JavaScript", Dlg_RunScript::ID_JAVASCRIPT,
     u"var h = 0, quotes = 0, tags = {};\n"
     u"function ALGO_Init() {\n"
     u"  h = OVQuote.RegSymbol(1, 65535, '1101');\n"
     u"  OVDebug.ShowLog('init ' + (h != 0), 0);\n"
     u"}\n"
     u"function ALGO_OnQuote(hSym, Tag) {\n"
     u"  if (hSym != h) return;\n"
     u"  tags[Tag] = true;\n"
     u"  if (++quotes == 3) {\n"
     u"    OVDebug.ShowLog('name ' + OVQuote.GetData(hSym, 331), 0);\n"
     u"    var ok = OVTrade.SendStockOrder('T','9A95','0012345',1,0,'1101','C','0','B','50',1,'AA');\n"
     u"    OVDebug.ShowLog('sent ' + ok, 0);\n"
     u"  }\n"
     u"}\n"
     u"function ALGO_Stop() { OVDebug.ShowLog('stop ' + Object.keys(tags).sort().join(','), 0); }\n",
     "69-script-window-running.png"},
    {"VBScript", Dlg_RunScript::ID_VBSCRIPT,
     u"Dim h, quotes, seen1, seen5\n"
     u"Function ALGO_Init\n"
     u"  h = OVQuote.RegSymbol(1, 65535, \"1101\")\n"
     u"  OVDebug.ShowLog \"init \" & LCase(h <> 0), 0\n"
     u"End Function\n"
     u"Function ALGO_OnQuote(hSym, Tag)\n"
     u"  If hSym <> h Then Exit Function\n"
     u"  If Tag = 1 Then seen1 = True Else If Tag = 5 Then seen5 = True\n"
     u"  quotes = quotes + 1\n"
     u"  If quotes = 3 Then\n"
     u"    OVDebug.ShowLog \"name \" & OVQuote.GetData(hSym, 331), 0\n"
     u"    ok = OVTrade.SendStockOrder(\"T\", \"9A95\", \"0012345\", 1, 0, \"1101\", \"C\", \"0\", \"B\", \"50\", 1, \"AA\")\n"
     u"    OVDebug.ShowLog \"sent \" & LCase(ok), 0\n"
     u"  End If\n"
     u"End Function\n"
     u"Sub ALGO_Stop\n"
     u"  Dim s\n"
     u"  If seen1 Then s = \"1\"\n"
     u"  If seen5 Then\n"
     u"    If s <> \"\" Then s = s & \",\"\n"
     u"    s = s & \"5\"\n"
     u"  End If\n"
     u"  OVDebug.ShowLog \"stop \" & s, 0\n"
     u"End Sub\n",
     "107-script-window-vbscript-trading.png"},
};

TEST_F(InterfaceWindowsTest, AScriptGetsEveryQuoteOfItsSymbolAndSendsAnOrderToTheOrderServer)
{
    ASSERT_TRUE(startAllowed());
    ASSERT_TRUE(tradingLogin());
    ASSERT_NE(frame->action(ID_PROGRAM_ORDER), nullptr);
    ASSERT_TRUE(frame->action(ID_PROGRAM_ORDER)->isEnabled());
    frame->action(ID_PROGRAM_ORDER)->trigger();
    auto* window = childWindow<Dlg_RunScript>(*frame);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());

    const auto ordersAtServer = [this] {
        int n = 0;
        for (const std::string& body : orderSim->receivedBodies())
            n += body.find("1101") != std::string::npos && body.find("0012345") != std::string::npos;
        return n;
    };
    for (const TradingScript& script : kTradingScripts) {
        SCOPED_TRACE(script.name);
        const int logBefore = static_cast<int>(logLines().size());
        const int ordersBefore = ordersAtServer();
        // The log of this run, oldest line first.
        const auto runLog = [&] { return logLines().mid(logBefore); };
        window->OnCommand(script.mode);
        window->setScriptText(script.code);
        window->OnCommand(Dlg_RunScript::ID_RUN);
        ASSERT_TRUE(window->running()) << window->statusLine()->text().toStdString();
        ASSERT_TRUE(pump([&] { return runLog().contains("sent true"); })) << runLog().join('|').toStdString();
        EXPECT_EQ(runLog().value(0), "init true");
        EXPECT_EQ(runLog().value(1), "name 1101");
        ASSERT_TRUE(pump([&] { return ordersAtServer() > ordersBefore; })) << "the order reached the order server";

        saveShot(*window, script.shot);
        if (quonda::OVShowLog* log = logWindow(); log && script.mode == Dlg_RunScript::ID_JAVASCRIPT)
            saveShot(*log, "69-script-log-window.png");
        window->OnCommand(Dlg_RunScript::ID_STOP);
        EXPECT_FALSE(window->running());
        // ALGO_Stop runs on the script's thread: its line is there once the thread has ended.
        ASSERT_TRUE(pump([&] { return !window->runner().hasThread(); }));
        const QStringList lines = runLog();
        ASSERT_EQ(lines.filter(QRegularExpression("^stop")).size(), 1);
        // Tags of the quote kinds seen: 1 and or 5, nothing else.
        const QString tags = lines.filter(QRegularExpression("^stop")).front().mid(5);
        EXPECT_TRUE(tags == "1" || tags == "5" || tags == "1,5") << tags.toStdString();
    }
}

// In the real frame, with the demo server's quotes: a script busy 1.5 s on every quote leaves the
// frame's event loop turning (a 50 ms timer on the window's thread ticks during the callbacks),
// and Stop is answered at once. The longest gap between ticks is reported: the frame's own work
// in this build on a loaded machine makes gaps of a few hundred milliseconds with no script.
TEST_F(InterfaceWindowsTest, AScriptBusyOnEveryQuoteLeavesTheFrameFree)
{
    ASSERT_TRUE(startAllowed());
    frame->action(ID_PROGRAM_ORDER)->trigger();
    auto* window = childWindow<Dlg_RunScript>(*frame);
    ASSERT_NE(window, nullptr);
    const int logBefore = static_cast<int>(logLines().size());
    const auto quotesLogged = [&] { return logLines().mid(logBefore).filter(QRegularExpression("^quote")).size(); };
    window->OnCommand(Dlg_RunScript::ID_JAVASCRIPT);
    window->setScriptText(u"function ALGO_Init() { OVQuote.RegSymbol(1, 65535, '1101'); }\n"
                          u"function ALGO_OnQuote(hSym, Tag) {\n  var end = Date.now() + 1500;\n  while (Date.now() < end) {}\n"
                          u"  OVDebug.ShowLog('quote', 0);\n}\n"
                          u"function ALGO_Stop() {}\n");
    QTimer ticks;
    QElapsedTimer since;
    qint64 longest = 0;
    int ticked = 0, first = -1, between = 0;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        longest = std::max(longest, since.restart());
        ++ticked;
    });
    since.start();
    ticks.start(50);
    window->OnCommand(Dlg_RunScript::ID_RUN);
    // Ticks between the end of one callback and the end of the next.
    ASSERT_TRUE(pump(
        [&] {
            const int n = quotesLogged();
            if (n >= 1 && first < 0)
                first = ticked;
            if (n >= 2 && between == 0)
                between = ticked - first;
            return n >= 2;
        },
        20000))
        << logLines().mid(logBefore).join('|').toStdString();
    EXPECT_GE(between, 5) << "the frame's loop was held during a callback";
    QElapsedTimer answer;
    answer.start();
    window->OnCommand(Dlg_RunScript::ID_STOP);
    const qint64 answered = answer.elapsed();
    EXPECT_FALSE(window->running());
    ASSERT_TRUE(pump([&] { return !window->runner().hasThread(); }));
    const qint64 ended = answer.elapsed();
    EXPECT_LT(answered, 500);
    std::printf("busy script in the frame: longest stall %lld ms, Stop answered in %lld ms, the thread ended %lld ms after\n",
                static_cast<long long>(longest), static_cast<long long>(answered), static_cast<long long>(ended));
}

TEST_F(InterfaceWindowsTest, TheConsoleMergesTheServicesAnswersAndSendsOnlyAChangedRequestFile)
{
    ASSERT_TRUE(startAllowed());
    // The readme the build puts beside the program, in this installation's program folder.
    QFile::copy(QString::fromLocal8Bit(std::getenv("TESSEL_BIN_DIR")) + "/" + JsonQuoteDlg::kReadmeFile,
                QString::fromStdString(app->paths().programFolder) + JsonQuoteDlg::kReadmeFile);
    ASSERT_TRUE(frame->action(ID_QUOTE_INTERFACE)->isEnabled());
    frame->action(ID_QUOTE_INTERFACE)->trigger();
    auto* console = childWindow<JsonQuoteDlg>(*frame);
    ASSERT_NE(console, nullptr);
    EXPECT_TRUE(console->isVisible());
    EXPECT_NE(app->windowMenu().commandOf(console), 0u) << "listed in the window menu";
    EXPECT_EQ(console->portList()->count(), 3);
    EXPECT_EQ(console->portList()->itemText(0), "18080");
    // The readme beside the program, as text.
    EXPECT_TRUE(console->readme()->toPlainText().startsWith("Quote API\n"));
    EXPECT_FALSE(console->readme()->toPlainText().contains('\\'));

    // A free port of this machine as the service's port.
    quint16 port = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    console->portList()->addItem(QString::number(port), port);
    console->portList()->setCurrentIndex(3);

    const QString request = scratch("req.txt");
    const QString answers = request + ".json";
    QFile::remove(answers);
    const auto writeRequest = [&](const char* symbol) {
        QFile f(request);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("{\"Cmd[1]\":{\"Exc\":1,\"sExc\":65535,\"Type\":1,\"Symbol\":\"") + symbol + "\"},\"FID\":[4,6]}");
    };
    writeRequest("1101");
    platform::setFileDialogHook([&](const platform::FileDialogCall&) -> std::optional<std::string> { return request.toStdString(); });
    console->chooseButton()->click();
    platform::setFileDialogHook(nullptr);
    EXPECT_EQ(console->pathLabel()->text(), request);

    console->startBox()->click();
    ASSERT_TRUE(console->started());
    EXPECT_FALSE(console->portList()->isEnabled());
    const auto answerHas = [&](const char* member) {
        return pump([&] {
            QFile f(answers);
            return f.open(QIODevice::ReadOnly) && f.readAll().contains(member);
        });
    };
    ASSERT_TRUE(answerHas("\"Login\""));
    ASSERT_TRUE(answerHas("\"1-65535-1101\"")) << "the quotes of the registered symbol follow";
    EXPECT_EQ(console->requestsSent(), 1);
    saveShot(*console, "69-json-console.png");

    // Python reads the answer file as JSON.
    QProcess python;
    python.start("python3", {"-c", "import json,sys; d=json.load(open(sys.argv[1])); print(d['Login'], '1-65535-1101' in d)",
                             answers});
    ASSERT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.readAllStandardOutput().trimmed(), "Ok True") << python.readAllStandardError().toStdString();

    // Unchanged, the file is not sent again, not even after a restart.
    writeRequest("1101");
    advance(2500);
    EXPECT_EQ(console->requestsSent(), 1);
    console->startBox()->click();
    EXPECT_FALSE(console->started());
    EXPECT_TRUE(console->portList()->isEnabled());
    EXPECT_EQ(console->merged().size(), 0u) << "the merged object is emptied on stop";
    console->startBox()->click();
    ASSERT_TRUE(console->started());
    advance(2500);
    EXPECT_EQ(console->requestsSent(), 1);

    // One changed byte sends the whole file: the new symbol's quotes come.
    writeRequest("1102");
    ASSERT_TRUE(answerHas("\"1-65535-1102\""));
    EXPECT_EQ(console->requestsSent(), 2);
    console->startBox()->click();

    // A port in use: the box says so and the check box is cleared.
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
    console->portList()->setItemText(3, QString::number(taken.serverPort()));
    console->portList()->setItemData(3, taken.serverPort());
    const std::size_t before = boxes.calls().size();
    console->startBox()->click();
    EXPECT_FALSE(console->started());
    EXPECT_FALSE(console->startBox()->isChecked());
    ASSERT_EQ(boxes.calls().size(), before + 1);
    EXPECT_EQ(boxes.calls().back().text, u"Open Service Error!");
}

// The console's readme in the interface's language: the Chinese interfaces read their own
// copies beside the program, the requests' JSON as it stands.
TEST_F(InterfaceWindowsTest, TheConsoleShowsItsReadmeInTheInterfaceLanguage)
{
    ASSERT_TRUE(startFrame());
    const QByteArray language = qgetenv("TESSEL_UI_LANGUAGE");
    const QString scratch = QString::fromLocal8Bit(std::getenv("TESSEL_TEST_SCRATCH"));
    const QString folder = QString::fromStdString(app->paths().programFolder);
    const QString shipped = QString::fromLocal8Bit(std::getenv("TESSEL_SOURCE_DIR")) + "/src/tessel/jsonconsole/resources/";
    for (const char* sub : {"", "CH/", "TW/"}) {
        QDir().mkpath(folder + sub);
        QFile::remove(folder + sub + JsonQuoteDlg::kReadmeFile);
        ASSERT_TRUE(QFile::copy(shipped + sub + JsonQuoteDlg::kReadmeFile, folder + sub + JsonQuoteDlg::kReadmeFile));
    }
    const struct {
        const char* language;
        const char16_t *title, *start;
    } cases[] = {{"1033", u"Quote API", u"Start"}, {"2052", u"报价接口", u"启动"}, {"1028", u"報價接口", u"啟動"}};
    for (const auto& c : cases) {
        ::setenv("TESSEL_UI_LANGUAGE", c.language, 1);
        JsonQuoteDlg console(*app, nullptr);
        const QString text = console.readme()->toPlainText();
        EXPECT_TRUE(text.startsWith(QString::fromUtf16(c.title) + "\n")) << c.language;
        EXPECT_TRUE(text.contains(QString::fromUtf16(c.start))) << c.language << ": the window's own button";
        EXPECT_TRUE(text.contains(QLatin1String(R"({"Cmd[1]":{"Exc":1,"sExc":65535,"Type":1,"Symbol":"1101"},"FID":[4,6]})")))
            << c.language;
        EXPECT_FALSE(text.contains('\\')) << c.language;
        if (std::string(c.language) != "1033") {
            // Every line that is not a request's JSON is Chinese: no English sentence is left.
            for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
                if (!line.trimmed().startsWith('{')) {
                    EXPECT_FALSE(line.contains(QRegularExpression("[a-z]{3,} [a-z]{2,}"))) << line.toStdString();
                }
            }
        }
        console.show();
        EXPECT_TRUE(console.grab().save(scratch + QStringLiteral("/quote_console_%1.png").arg(c.language)));
    }
    if (language.isEmpty())
        qunsetenv("TESSEL_UI_LANGUAGE");
    else
        qputenv("TESSEL_UI_LANGUAGE", language);
}

} // namespace
