#pragma once
// Where window timers get their time. The system clock runs them on Qt timers of the window's
// thread; a ManualClock holds them until a test advances it, then delivers every due tick in
// time order, synchronously. Components that need "now" for pacing ask their window's clock.

#include "platform/wnd.h"

#include <cstdint>
#include <vector>

namespace platform {

class TimerClock {
public:
    TimerClock();
    virtual ~TimerClock() = default;

    // A number no other clock of the process has had: times of different clocks do not
    // compare, and an address may be reused by a later clock.
    uint64_t serial() const { return serial_; }

    // Monotonic milliseconds; only differences mean anything.
    virtual int64_t nowMs() const = 0;

    // Called by Wnd: start or restart timer `id` of `wnd`, stop it, stop all of the window's.
    virtual void arm(Wnd& wnd, UINT_PTR id, unsigned ms) = 0;
    virtual void disarm(Wnd& wnd, UINT_PTR id) = 0;
    virtual void disarmAll(Wnd& wnd) = 0;

    static TimerClock& system();
    // The clock of windows that were given none; null restores the system clock.
    static TimerClock& processDefault();
    static void setProcessDefault(TimerClock* clock);

private:
    uint64_t serial_;
};

class ManualClock : public TimerClock {
public:
    ManualClock() = default;
    ~ManualClock() override;
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    int64_t nowMs() const override { return now_; }
    void arm(Wnd& wnd, UINT_PTR id, unsigned ms) override;
    void disarm(Wnd& wnd, UINT_PTR id) override;
    void disarmAll(Wnd& wnd) override;

    // Moves time forward by ms, firing each due tick (WM_TIMER through sendMessage) at its own
    // time; a tick may arm, kill or destroy windows. Returns the number of ticks delivered.
    int advance(int64_t ms);

private:
    struct Entry {
        Wnd* wnd;
        UINT_PTR id;
        unsigned interval;
        int64_t due;
        uint64_t order; // arming order breaks ties
    };
    int64_t now_ = 0;
    uint64_t nextOrder_ = 0;
    std::vector<Entry> entries_;
};

} // namespace platform
