/*
 * Times calls from a second thread that shares its flags with the caller under one mutex. arm()
 * stamps the start, run() compares it with the limit at each tick and records its verdict in
 * fired_, and disarm() reads that verdict and lifts the interrupt. A fired call must be disarmed
 * before the next arm(), which clears fired_ without lifting anything.
 */
#include "tessel/scripts/script_watchdog.h"

#include <algorithm>

namespace tessel {

ScriptWatchdog::ScriptWatchdog(std::function<void(bool)> interrupt, std::chrono::milliseconds limit,
                               std::chrono::milliseconds tick, std::function<bool(bool)> overMemory)
    : interrupt_(std::move(interrupt)), overMemory_(std::move(overMemory)), limit_(limit), tick_(tick),
      thread_([this] { run(); })
{
}

ScriptWatchdog::~ScriptWatchdog()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stop_.notify_one();
    thread_.join();
}

void ScriptWatchdog::arm()
{
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        armed_ = true;
        active_ = true;
        fired_ = false;
        forMemory_ = false;
        looked_ = false;
        started_ = Clock::now();
        wake = sleeping_;
    }
    if (wake)
        stop_.notify_one();
}

bool ScriptWatchdog::sleeping()
{
    std::lock_guard lock(mutex_);
    return sleeping_;
}

bool ScriptWatchdog::disarm()
{
    std::lock_guard lock(mutex_);
    armed_ = false;
    // Under the lock: the thread cannot interrupt the next call with this call's verdict.
    if (fired_)
        interrupt_(false);
    return fired_;
}

void ScriptWatchdog::run()
{
    // A 50 ms tick gives 20 idle ticks; a tick longer than a second still gives 1.
    const auto idleTicks = std::max<long long>(1, std::chrono::milliseconds(1000) / tick_);
    long long idle = 0;
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (idle >= idleTicks) {
            sleeping_ = true;
            stop_.wait(lock, [this] { return stopping_ || armed_; });
            sleeping_ = false;
            idle = 0;
            continue;
        }
        stop_.wait_for(lock, tick_);
        // active_ catches a call armed and disarmed between two ticks, which armed_ alone would
        // miss.
        const bool calls = armed_ || active_;
        idle = calls ? 0 : idle + 1;
        active_ = false;
        if (calls && overMemory_)
            measure_.store(true, std::memory_order_relaxed);
        if (armed_ && !fired_ && Clock::now() - started_ >= limit_) {
            fired_ = true;
            // Runs with mutex_ held, so the function must not call arm() or disarm().
            interrupt_(true);
        } else if (armed_ && !fired_ && overMemory_) {
            const bool first = !looked_;
            looked_ = true;
            if (overMemory_(first)) {
                fired_ = forMemory_ = true;
                interrupt_(true);
            }
        }
    }
}

} // namespace tessel
