/*
 * Tests the short-lived windows shown around waiting: the send-queue dialog, the fading cover, the
 * loading splash and the logo. A manual clock replaces the process timer clock, so fades advance
 * only when a test moves it. Queue notices are sent through the application's bus and reach the
 * dialog by the bus window it registers. The clock has to be installed before the application is
 * created and removed after it is gone. Pictures are written to the program folder by the test
 * that needs them, and the logo tests work without a video file.
 */
#include "frame_fixture.h"

#include "platform/message_bus.h"
#include "platform/taskbar_list.h"
#include "platform/timerclock.h"
#include "tessel/frame/bus_records.h"
#include "tessel/frame/fade_window.h"
#include "tessel/frame/loading_window.h"
#include "tessel/frame/logo_dialog.h"
#include "tessel/frame/wait_dialog.h"
#include "tessel/shell/tessel_app.h"

#include <QCoreApplication>
#include <QImage>
#include <QPointer>
#include <QProgressBar>

#include <memory>

using namespace tessel;

namespace {

class WaitWindowsTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        platform::TimerClock::setProcessDefault(&clock);
        app = std::make_unique<TesselApp>();
    }
    void TearDown() override
    {
        // The application goes first, while the clock is still installed; the process default is
        // then cleared before the clock member itself is destroyed.
        app.reset();
        platform::TimerClock::setProcessDefault(nullptr);
    }

    void sendQueue(std::int32_t sub, std::int64_t count)
    {
        // The event only points at this local record, so it must be consumed before sendBusEvent
        // returns. The tests rely on that too, reading the bar straight after the call.
        QuoteNoticeRecord r{4098, sub, count, 0};
        platform::BusEvent e{platform::BUS_QUOTENOTICE, sizeof r, &r};
        app->sendBusEvent(&e, 0, nullptr);
    }

    platform::ManualClock clock;
    std::unique_ptr<TesselApp> app;
};

TEST_F(WaitWindowsTest, SendQueueProgressNeverGoesBelowZeroAndEndsOnNormal)
{
    DLG_WAIT wait(*app);
    EXPECT_NE(std::find(app->windows().windows().begin(), app->windows().windows().end(), wait.busWindow()),
              app->windows().windows().end());
    sendQueue(2, 10);               // no total yet: the bar stays at 0
    EXPECT_EQ(wait.progress()->value(), 0);
    sendQueue(1, 200);
    sendQueue(2, 150);
    // 150 of 200 are left, so 50 are done: 50 / 200 = 25 %. Later 100 left of 400 gives 300 / 400
    // = 75 %.
    EXPECT_EQ(wait.progress()->value(), 25);
    sendQueue(2, 400);              // the queue grew: a new total, 0 %
    EXPECT_EQ(wait.total, 400);
    EXPECT_EQ(wait.progress()->value(), 0);
    sendQueue(2, 100);
    EXPECT_EQ(wait.progress()->value(), 75);
    wait.open();
    sendQueue(3, 0);
    EXPECT_EQ(wait.result(), QDialog::Accepted);
}

TEST_F(WaitWindowsTest, WaitDialogLeavesTheBusWhenDestroyed)
{
    platform::HWND hwnd = nullptr;
    {
        DLG_WAIT wait(*app);
        hwnd = wait.busWindow();
    }
    for (platform::HWND h : app->windows().windows())
        EXPECT_NE(h, hwnd);
}

TEST_F(WaitWindowsTest, FadeTakesAsManyTicksAsTheStepAllows)
{
    // The tick count is 255 divided by the step, rounded up: 255 / 20 = 12.75 gives 13, 255 / 50 =
    // 5.1 gives 6. A step of 255 or more finishes in one tick.
    const struct {
        std::int16_t step;
        int ticks;
    } cases[] = {{20, 13}, {50, 6}, {255, 1}, {300, 1}};
    QWidget frame;
    frame.resize(200, 100);
    for (const auto& c : cases) {
        QPointer<DlgPlvWait> fade = new DlgPlvWait(&frame);
        fade->fadeStep = c.step;
        fade->show();
        fade->startFade();
        int ticks = 0;
        // The window may vanish during a tick, so the guarded pointer is tested first. The limit
        // of 50 stops a fade that does not end.
        while (fade && fade->isVisible() && ticks < 50) {
            clock.advance(100);
            ++ticks;
        }
        EXPECT_EQ(ticks, c.ticks) << c.step;
        // The window is deleted by a deferred delete, which waits for an event loop. None runs
        // here, so the event is delivered by hand before the pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(fade.isNull()) << c.step;
    }
}

TEST_F(WaitWindowsTest, FadeWindowCoversTheFrameWithItsPicture)
{
    QWidget frame;
    frame.setGeometry(40, 50, 300, 200);
    frame.setStyleSheet(QStringLiteral("background: rgb(10, 200, 30)"));
    frame.show();
    DlgPlvWait fade(&frame);
    EXPECT_EQ(fade.geometry(), frame.frameGeometry());
    fade.show();
    const QImage shot = fade.grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(150, 100)), QColor(10, 200, 30));
}

TEST_F(WaitWindowsTest, LoadingSplashTakesThePictureSizeOrNone)
{
    Dlg_Loading missing(QString::fromStdString((programFolder_ / "Loading.qud").string()));
    EXPECT_EQ(missing.size(), QSize(0, 0));

    QImage picture(120, 60, QImage::Format_ARGB32);
    picture.fill(QColor(255, 0, 0, 128));
    const QString path = QString::fromStdString((programFolder_ / "Loading.qud").string());
    // The format is named because QImage would otherwise take it from the file suffix, and .qud is
    // not one it knows.
    ASSERT_TRUE(picture.save(path, "PNG"));
    Dlg_Loading splash(path);
    EXPECT_EQ(splash.size(), QSize(120, 60));
    EXPECT_EQ(splash.picture().pixelColor(5, 5).alpha(), 128);
}

TEST_F(WaitWindowsTest, LogoWithoutItsVideoEndsAtOnce)
{
    Dlg_MdaLogo logo(QString::fromStdString((programFolder_ / "logo.wmv").string()));
    EXPECT_EQ(logo.exec(), QDialog::Accepted);
    EXPECT_FALSE(logo.messageWindow().hasTimer(Dlg_MdaLogo::kPollTimer));
}

TEST_F(WaitWindowsTest, LogoShowsAnIndeterminateTaskbarProgressUntilItCloses)
{
    // Declared outside the block so that it outlives the logo that reports to it and can be reused
    // for the second one.
    platform::TaskbarList taskbar;
    {
        Dlg_MdaLogo logo(QString::fromStdString((programFolder_ / "logo.wmv").string()), nullptr, &taskbar);
        EXPECT_EQ(taskbar.button(&logo).state, platform::TaskbarState::NoProgress) << "nothing before it shows";
        logo.show();   // as once its video has opened
        EXPECT_EQ(taskbar.button(&logo).state, platform::TaskbarState::Indeterminate);
        logo.accept(); // the video has stopped
        EXPECT_EQ(taskbar.button(&logo).state, platform::TaskbarState::NoProgress);
    }
    // Without its video the logo never shows and leaves the taskbar alone.
    Dlg_MdaLogo missing(QString::fromStdString((programFolder_ / "logo.wmv").string()), nullptr, &taskbar);
    missing.exec();
    EXPECT_EQ(taskbar.button(&missing).state, platform::TaskbarState::NoProgress);
}

} // namespace
