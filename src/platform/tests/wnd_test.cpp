/*
 * Exercises Wnd's messages, handles and timers through a window whose procedure notes each message
 * it gets. Sends and ManualClock ticks arrive synchronously, while posted messages and
 * system-clock timers need the Qt event loop, which the tests run themselves. Each test calls
 * app() first, because that loop needs an application object. A manual clock is declared before
 * the windows that use it, so the windows are destroyed first.
 */
#include "platform/timerclock.h"
#include "platform/wnd.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <thread>
#include <tuple>
#include <vector>

using namespace platform;

namespace {

// Qt allows one application object per process, so an existing one is taken over. QCoreApplication
// keeps referring to argc and argv, which is why they are static.
QCoreApplication& app()
{
    static int argc = 1;
    static char name[] = "platform_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* instance =
        QCoreApplication::instance() != nullptr ? QCoreApplication::instance() : new QCoreApplication(argc, argv);
    return *instance;
}

// Records every message; WM_USER + 1 kills timer wParam, WM_USER + 2 returns lParam * 2.
class RecordingWnd : public Wnd {
public:
    std::vector<std::tuple<UINT, WPARAM, LPARAM>> seen;
    std::vector<int64_t> timerTimes;
    TimerClock* timeSource = nullptr;

protected:
    LRESULT windowProc(UINT msg, WPARAM w, LPARAM l) override
    {
        seen.emplace_back(msg, w, l);
        // Times are noted only when a test supplies the clock; reading it inside the handler shows
        // what time a tick sees.
        if (msg == WM_TIMER && timeSource != nullptr) timerTimes.push_back(timeSource->nowMs());
        if (msg == WM_USER + 1) killTimer(w);
        return msg == WM_USER + 2 ? l * 2 : 0;
    }
};

TEST(Wnd, SendIsSynchronousAndPostGoesThroughTheEventLoop)
{
    app();
    RecordingWnd w;
    EXPECT_EQ(w.sendMessage(WM_USER + 2, 0, 21), 42);
    EXPECT_EQ(sendMessage(w.handle(), WM_USER + 2, 0, -4), -8);
    ASSERT_EQ(w.seen.size(), 2u);

    // 64-bit values survive both roads.
    const WPARAM bigW = 0xFEDCBA9876543210ull;
    // Negative and wider than 32 bits, so a cut or a lost sign on the way would show.
    const LPARAM bigL = -0x123456789ABCLL;
    std::thread poster([&] { EXPECT_TRUE(postMessage(w.handle(), WM_USER + 7, bigW, bigL)); });
    // The post has finished by the time join returns, so the unchanged count below means queued,
    // not merely late.
    poster.join();
    EXPECT_EQ(w.seen.size(), 2u); // not delivered before the loop runs
    QCoreApplication::processEvents();
    ASSERT_EQ(w.seen.size(), 3u);
    EXPECT_EQ(w.seen[2], std::make_tuple(WM_USER + 7, bigW, bigL));
}

TEST(Wnd, HandlesAreOpaqueAndDieWithTheirWindow)
{
    app();
    HWND gone;
    {
        RecordingWnd w;
        gone = w.handle();
        EXPECT_NE(gone, nullptr);
        EXPECT_EQ(Wnd::fromHandle(gone), &w);
        EXPECT_TRUE(isWindow(gone));
        EXPECT_EQ(sizeof(gone), sizeof(void*));
        EXPECT_EQ(intToHandle(handleToInt(gone)), gone);
    }
    EXPECT_FALSE(isWindow(gone));
    // A live RecordingWnd would answer 2 here (1 * 2), so 0 shows that no procedure ran.
    EXPECT_EQ(sendMessage(gone, WM_USER + 2, 0, 1), 0);
    EXPECT_FALSE(postMessage(gone, WM_USER, 0, 0));
    RecordingWnd later;
    EXPECT_NE(later.handle(), gone); // handles are not reused
    EXPECT_EQ(sendMessage(nullptr, WM_USER), 0);
}

// What a posted message carries is freed by its discard function when the window goes first,
// and only then: a delivered message belongs to the window procedure.
TEST(Wnd, AMessageStillQueuedWhenItsWindowGoesIsDiscarded)
{
    app();
    // Static, so the lambda below can use it without a capture; cleared because it outlives the
    // test body.
    static std::vector<LPARAM> discarded;
    discarded.clear();
    const auto discard = [](UINT, WPARAM, LPARAM l) { discarded.push_back(l); };
    {
        RecordingWnd w;
        EXPECT_TRUE(w.postMessage(WM_USER + 3, 0, 11, discard));
        QCoreApplication::processEvents();
        ASSERT_EQ(w.seen.size(), 1u);
        EXPECT_TRUE(w.postMessage(WM_USER + 3, 0, 12, discard));
        EXPECT_TRUE(w.postMessage(WM_USER + 3, 0, 13));
    }
    // 11 was delivered, 12 was still queued with a discard function, and 13 was queued without
    // one, so just 12 is listed.
    EXPECT_EQ(discarded, std::vector<LPARAM>{12});
    QCoreApplication::processEvents();
    EXPECT_EQ(discarded, std::vector<LPARAM>{12});
}

TEST(Wnd, ManualClockDeliversTimersInTimeOrder)
{
    app();
    ManualClock clock;
    RecordingWnd w;
    w.timeSource = &clock;
    w.setClock(&clock);
    w.setTimer(1, 100);
    w.setTimer(2, 250);
    EXPECT_EQ(w.timerInterval(2), 250u);
    EXPECT_EQ(clock.advance(99), 0);
    // At 500 both timers are due, and the one armed first goes first.
    EXPECT_EQ(clock.advance(401), 7); // timer 1 at 100..500, timer 2 at 250 and 500
    EXPECT_EQ(w.timerTimes, (std::vector<int64_t>{100, 200, 250, 300, 400, 500, 500}));
    // The third tick, at 250, carries timer 2's id as its wParam.
    EXPECT_EQ(std::get<1>(w.seen[2]), 2u);

    // Re-arming restarts the period from now; killing stops it.
    w.setTimer(1, 1000);
    // Time stands at 500, so timer 1 is now due at 1500, one millisecond past the end of this
    // advance.
    EXPECT_EQ(clock.advance(999), 3); // only timer 2, at 750, 1000 and 1250
    w.killTimer(2);
    EXPECT_FALSE(w.hasTimer(2));
    EXPECT_EQ(clock.advance(1), 1);   // timer 1 at 1500
    EXPECT_FALSE(w.killTimer(2));
}

TEST(Wnd, TimerHandlersMayKillTimersAndWindowsMayDieWithTimersRunning)
{
    app();
    ManualClock clock;
    RecordingWnd w;
    w.setClock(&clock);
    w.setTimer(5, 10);
    w.postMessage(WM_USER + 1, 5, 0); // kills timer 5 when delivered
    QCoreApplication::processEvents();
    // The procedure killed timer 5 by the id in wParam, so ten periods pass without a tick.
    EXPECT_EQ(clock.advance(100), 0);
    {
        RecordingWnd shortLived;
        shortLived.setClock(&clock);
        shortLived.setTimer(1, 10);
    }
    EXPECT_EQ(clock.advance(100), 0); // nothing fires into the destroyed window
}

TEST(Wnd, SystemClockTimersFireFromTheEventLoop)
{
    app();
    RecordingWnd w;
    w.setTimer(9, 5);
    QEventLoop loop;
    // An upper limit: without timer messages the loop still ends, and the size check below fails
    // instead of hanging.
    QTimer::singleShot(200, &loop, &QEventLoop::quit);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Two ticks are needed to show that the timer repeats rather than firing once.
        if (w.seen.size() >= 2) loop.quit();
    });
    poll.start(1);
    loop.exec();
    ASSERT_GE(w.seen.size(), 2u);
    EXPECT_EQ(w.seen[0], std::make_tuple(WM_TIMER, WPARAM{9}, LPARAM{0}));
    EXPECT_TRUE(w.killTimer(9));
}

} // namespace
