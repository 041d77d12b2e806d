#pragma once
// Waiting in tests: run the event loop until a condition holds, never for a fixed time. The
// deadline is generous, so a machine busy with other builds and test programs (as a CI machine
// can be) still passes; a test that holds costs only the time its condition takes.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <functional>

namespace platform::testing {

// How long a test waits for a server, a clock or a window before it gives up.
inline constexpr int kPatienceMs = 30000;

// Runs the event loop until done() holds or timeoutMs of wall time passed, and says whether
// it holds. After each round `step` learns the wall milliseconds since its last call (0 at
// times), so a test's manual clocks can follow the wall clock.
inline bool pumpUntil(const std::function<bool()>& done, int timeoutMs = kPatienceMs,
                      const std::function<void(int)>& step = {})
{
    QElapsedTimer timer;
    timer.start();
    qint64 stepped = 0;
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (step) {
            const qint64 now = timer.elapsed();
            step(int(now - stepped));
            stepped = now;
        }
        QThread::msleep(1);
    }
    return true;
}

// Runs the event loop for ms of wall time, for a test that watches a window live for a while
// (timers and servers moving it on) rather than waiting for one condition.
inline void pumpFor(int ms)
{
    pumpUntil([] { return false; }, ms);
}

} // namespace platform::testing
