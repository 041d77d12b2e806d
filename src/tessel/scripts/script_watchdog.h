#pragma once
// ScriptWatchdog: ends a script call that runs too long. The host arms it before each call into
// the script and disarms it after; a thread of its own wakes every tick and, when the armed call
// has run past the limit, calls the interrupt function (the engine's setInterrupted) from that
// thread. Arming and disarming take one uncontended lock each (about 20 ns), cheap beside a
// script call, and no system call: the thread polls instead of being woken per call. After a
// second without calls it sleeps until the next arming wakes it, so an idle script window costs
// no wake-ups.
//
// An engine whose heap the host measures gives a memory check too: at each tick of an armed call
// the thread asks it whether the call took the script past its memory bound (firstLook: the
// call's first tick), and when it did interrupts the call as it would at the limit; each tick
// while calls come also marks a measure due, which the host takes between calls (measureDue).

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace tessel {

class ScriptWatchdog {
public:
    using Clock = std::chrono::steady_clock;

    // interrupt(true) stops the engine; interrupt(false), called on the caller's thread by
    // disarm(), lets it run again.
    ScriptWatchdog(std::function<void(bool)> interrupt, std::chrono::milliseconds limit,
                   std::chrono::milliseconds tick = std::chrono::milliseconds(50),
                   std::function<bool(bool firstLook)> overMemory = {});
    ~ScriptWatchdog();
    ScriptWatchdog(const ScriptWatchdog&) = delete;
    ScriptWatchdog& operator=(const ScriptWatchdog&) = delete;

    void arm();
    // True when this call was interrupted.
    bool disarm();
    // Whether the last call disarmed was interrupted by the memory check.
    bool firedForMemory() const { return forMemory_; }
    // True once after each tick that saw calls: time for the host to measure its engine's heap.
    bool measureDue() { return measure_.load(std::memory_order_relaxed) && measure_.exchange(false); }
    std::chrono::milliseconds limit() const { return limit_; }
    // For tests: the thread waits for the next arming.
    bool sleeping();

private:
    void run();

    std::function<void(bool)> interrupt_;
    std::function<bool(bool)> overMemory_;
    const std::chrono::milliseconds limit_, tick_;
    std::mutex mutex_;
    std::condition_variable stop_;
    bool stopping_ = false;
    bool armed_ = false;
    bool fired_ = false;
    bool forMemory_ = false;     // fired_ by the memory check
    bool looked_ = false;        // the memory check has seen the armed call
    std::atomic<bool> measure_{false};
    bool active_ = false;    // armed since the thread last looked
    bool sleeping_ = false;  // waits for the next arming
    Clock::time_point started_;
    std::thread thread_;
};

} // namespace tessel
