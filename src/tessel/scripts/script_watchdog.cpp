#include "tessel/scripts/script_watchdog.h"

namespace tessel {

ScriptWatchdog::ScriptWatchdog(std::function<void(bool)> interrupt, std::chrono::milliseconds limit,
                               std::chrono::milliseconds tick)
    : interrupt_(std::move(interrupt)), limit_(limit), tick_(tick), thread_([this] { run(); })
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
    std::lock_guard lock(mutex_);
    armed_ = true;
    fired_ = false;
    started_ = Clock::now();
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
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        stop_.wait_for(lock, tick_);
        if (armed_ && !fired_ && Clock::now() - started_ >= limit_) {
            fired_ = true;
            interrupt_(true);
        }
    }
}

} // namespace tessel
