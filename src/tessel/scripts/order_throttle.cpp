/*
 * Limits orders over a sliding minute: allows() drops expired send times and compares the count
 * with the limit, but records nothing, so the caller must call count() after each order that went
 * out.
 */
#include "tessel/scripts/order_throttle.h"

#include <algorithm>

namespace tessel {

OrderThrottle::OrderThrottle(int perMinute, std::function<Clock::time_point()> now)
    : perMinute_(std::max(0, perMinute)), now_(std::move(now))
{
}

bool OrderThrottle::allows()
{
    const Clock::time_point now = now_();
    // The front is the oldest, since count() appends; a time exactly one minute old no longer
    // counts.
    while (!sent_.empty() && now - sent_.front() >= std::chrono::minutes(1))
        sent_.pop_front();
    return static_cast<int>(sent_.size()) < perMinute_;
}

void OrderThrottle::count()
{
    sent_.push_back(now_());
}

} // namespace tessel
