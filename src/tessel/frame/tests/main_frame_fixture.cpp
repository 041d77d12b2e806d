#include "main_frame_fixture.h"

#include "basic/ktregistry.h"
#include "platform/registry.h"
#include "tessel/frame/login_dialog.h"

#include "platform/tests/wait.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QThread>

using namespace tessel;

void MainFrameTest::SetUp()
{
    FrameTest::SetUp();
    platform::TimerClock::setProcessDefault(&clock);
    ASSERT_TRUE(sim.start(simArguments()));
    sim.writeTerminalSettings();
}

void MainFrameTest::TearDown()
{
    if (frame) {
        closeFrame();
        delete frame.data();
    }
    app.reset();
    platform::TimerClock::setProcessDefault(nullptr);
}

bool MainFrameTest::startFrame()
{
    TesselApp::Stages stages;
    stages.createMainFrame = [this](TesselApp& a) -> QWidget* {
        auto* f = new CMainFrame(a, features);
        if (f->OnCreate() != 0) {
            delete f;
            return nullptr;
        }
        frame = f;
        return f;
    };
    app = std::make_unique<TesselApp>(stages);
    return app->initInstance({}) && frame;
}

void MainFrameTest::pointTradingAt(const std::string& port)
{
    KtRegistry config(u"Tessel\\Config");
    platform::registry::deleteValue(config.KeyPath(), u"OrderOff");
    KtRegistry link(u"Order\\Link");
    link.WriteString(u"Host0", u"127.0.0.1");
    link.WriteString(u"Port0", std::u16string(port.begin(), port.end()));
    link.WriteString(u"Bran0", u"");
    link.WriteString(u"Type0", u"0");
    link.WriteInt(u"CAType0", 0);
    link.WriteInt(u"CA0", 0);
    char16_t id[20] = {};
    std::u16string(u"A123456789").copy(id, 19);
    KtRegistry login(u"Order\\Login");
    login.WriteBinary(u"ID", id, sizeof id);
    login.WriteInt(u"IsSaveID", 1);
}

bool MainFrameTest::pump(const std::function<bool()>& cond, int timeoutMs)
{
    // The window clock follows the wall clock, as the demo server's does: a clock that ran ahead
    // of the server would let the data centre's link timers (the 10 s watchdog, the 5 s login
    // retry) fire on a server that was silent for a fraction of that, and drop the link.
    // A test that waits for a timer moves the clock on itself (advance).
    return platform::testing::pumpUntil(cond, timeoutMs, [this](int ms) { clock.advance(ms); });
}

void MainFrameTest::advance(int ms)
{
    for (int done = 0; done < ms; done += 20) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        clock.advance(20);
    }
}

void MainFrameTest::typeLogin(const char* user, const char* password)
{
    Dlg_Login* dlg = frame->session().dialog();
    ASSERT_TRUE(pump([dlg] { return dlg->isVisible(); }));
    dlg->accountEdit()->setText(QString::fromUtf8(user));
    dlg->passwordEdit()->setText(QString::fromUtf8(password));
    dlg->onLogin();
}

bool MainFrameTest::optionMonthsShown()
{
    constexpr int kMsgWaitingMonths = 39; // the months box's text until they come
    auto* months = bars ? bars->optBar()->findChild<QComboBox*>(QStringLiteral("1100")) : nullptr;
    if (!months || !frame)
        return false;
    const QString waiting = QString::fromStdU16String(frame->msgText().GetText(kMsgWaitingMonths));
    return pump([&] { return months->count() > 0 && months->itemText(0) != waiting; });
}

bool MainFrameTest::login(const char* user, const char* password)
{
    typeLogin(user, password);
    return pump([this] { return frame->quoteLoggedIn(); });
}

void MainFrameTest::closeFrame()
{
    frame->setConfirmOnClose(false);
    frame->close();
}
