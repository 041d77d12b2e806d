#pragma once
// OrderThrottle: at most N orders in any minute. A running script sends orders unattended, so a
// fault in its quote procedure could send one on every quote; past the limit an order is
// refused until the oldest of the last N is a minute old. Only orders that went out count: one
// refused on its way uses none of the N. The clock is injected for tests.

#include <chrono>
#include <deque>
#include <functional>

namespace tessel {

class OrderThrottle {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kDefaultPerMinute = 10;

    explicit OrderThrottle(int perMinute = kDefaultPerMinute, std::function<Clock::time_point()> now = Clock::now);

    // True when one more order may go now.
    bool allows();
    // Counts an order that went out now.
    void count();
    int perMinute() const { return perMinute_; }

private:
    int perMinute_;
    std::function<Clock::time_point()> now_;
    std::deque<Clock::time_point> sent_;
};

} // namespace tessel
