#include "tessel/scripts/order_throttle.h"

#include <algorithm>

namespace tessel {

OrderThrottle::OrderThrottle(int perMinute, std::function<Clock::time_point()> now)
    : perMinute_(std::max(0, perMinute)), now_(std::move(now))
{
}

bool OrderThrottle::take()
{
    const Clock::time_point now = now_();
    while (!sent_.empty() && now - sent_.front() >= std::chrono::minutes(1))
        sent_.pop_front();
    if (static_cast<int>(sent_.size()) >= perMinute_)
        return false;
    sent_.push_back(now);
    return true;
}

} // namespace tessel
