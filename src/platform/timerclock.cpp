/*
 * Holds the two sources of window timers and the choice between them. The system clock maps each
 * Qt timer id to a window timer id in the window's own table, while a ManualClock keeps the
 * entries of all its windows in one list and sends the ticks from advance(). In both, arming an id
 * first disarms it, so a window has at most one running timer per id.
 */
#include "platform/timerclock.h"

#include <QElapsedTimer>
#include <QTimerEvent>

#include <algorithm>
#include <atomic>

namespace platform {

// Runs window timers on Qt timers of the window's thread.
class SystemTimerClock : public TimerClock {
public:
    SystemTimerClock() { elapsed_.start(); }

    int64_t nowMs() const override { return elapsed_.elapsed(); }

    void arm(Wnd& wnd, UINT_PTR id, unsigned ms) override
    {
        disarm(wnd, id);
        const int qtId = wnd.startTimer(static_cast<int>(ms), Qt::PreciseTimer);
        if (qtId != 0) {
            wnd.qtTimers_[qtId] = id;
        }
    }

    void disarm(Wnd& wnd, UINT_PTR id) override
    {
        for (auto it = wnd.qtTimers_.begin(); it != wnd.qtTimers_.end(); ++it) {
            if (it->second == id) {
                // Qualified because Wnd has a killTimer of its own that takes window timer ids,
                // not Qt's.
                wnd.QObject::killTimer(it->first);
                wnd.qtTimers_.erase(it);
                return;
            }
        }
    }

    void disarmAll(Wnd& wnd) override
    {
        for (const auto& entry : wnd.qtTimers_) {
            wnd.QObject::killTimer(entry.first);
        }
        wnd.qtTimers_.clear();
    }

private:
    QElapsedTimer elapsed_;
};

namespace {
std::atomic<TimerClock*> g_default{nullptr};
std::atomic<uint64_t> g_nextSerial{1};
} // namespace

TimerClock::TimerClock() : serial_(g_nextSerial++) {}

TimerClock& TimerClock::system()
{
    static SystemTimerClock clock;
    return clock;
}

TimerClock& TimerClock::processDefault()
{
    TimerClock* c = g_default.load();
    return c != nullptr ? *c : system();
}

void TimerClock::setProcessDefault(TimerClock* clock)
{
    g_default.store(clock);
}

ManualClock::~ManualClock()
{
    // Only the clock that is still the default withdraws itself, so that no dangling pointer stays
    // behind and another clock's setting is left alone.
    if (g_default.load() == this) {
        g_default.store(nullptr);
    }
}

void ManualClock::arm(Wnd& wnd, UINT_PTR id, unsigned ms)
{
    disarm(wnd, id);
    entries_.push_back({&wnd, id, ms, now_ + ms, nextOrder_++});
}

void ManualClock::disarm(Wnd& wnd, UINT_PTR id)
{
    std::erase_if(entries_, [&](const Entry& e) { return e.wnd == &wnd && e.id == id; });
}

void ManualClock::disarmAll(Wnd& wnd)
{
    std::erase_if(entries_, [&](const Entry& e) { return e.wnd == &wnd; });
}

int ManualClock::advance(int64_t ms)
{
    const int64_t target = now_ + ms;
    int delivered = 0;
    for (;;) {
        // O(timers) per tick: a test holds a handful of timers.
        auto next = std::min_element(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (next == entries_.end() || next->due > target) {
            break;
        }
        // Time stands at the tick's own due time while its handler runs, not at the target.
        now_ = next->due;
        // The next period is set, and window and id are copied, before sending: the handler may
        // change entries_, which invalidates `next`. If it re-arms or kills this timer, its change
        // stands.
        next->due += next->interval;
        Wnd* wnd = next->wnd;
        const UINT_PTR id = next->id;
        ++delivered;
        wnd->sendMessage(WM_TIMER, id, 0); // may change entries_
    }
    now_ = target;
    return delivered;
}

} // namespace platform
