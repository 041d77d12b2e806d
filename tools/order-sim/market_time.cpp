/*
 * Tells the time from the last clock reading of the quote server, carried on with the steady
 * clock, or from the system clock while there is no reading. The mutex guards the source and its
 * reading, and is held while the server is asked, so other callers wait for that answer.
 */
#include "market_time.h"

#include <cmath>
#include <ctime>

namespace ordersim {

void MarketTime::follow(std::unique_ptr<QuoteTap> quotes) {
    std::lock_guard lock(mutex_);
    quotes_ = std::move(quotes);
    reading_.reset();
    askedAt_ = {};
}

int64_t MarketTime::nowMs() {
    using namespace std::chrono;
    std::lock_guard lock(mutex_);
    const auto now = steady_clock::now();
    // A quote server that does not answer is asked again a second later, not on every report.
    if (quotes_ && (askedAt_ == steady_clock::time_point{} || now - askedAt_ >= kReadEvery)) {
        askedAt_ = now;
        // When no answer comes, the earlier reading is kept and carried on.
        if (const auto r = quotes_->clock()) {
            reading_ = r;
            readAt_ = steady_clock::now();
        }
    }
    if (!reading_) return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    // At speed 10, 250 ms after the reading adds 2500 ms of market time.
    const double wallMs = double(duration_cast<microseconds>(steady_clock::now() - readAt_).count()) / 1000.0;
    return reading_->ms + static_cast<int64_t>(std::floor(wallMs * reading_->speed));
}

void MarketTime::dateTime(int& date, int& time) { dateTimeOf(nowMs(), date, time); }

void MarketTime::dateTimeOf(int64_t ms, int& date, int& time) {
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    date = (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
    time = local.tm_hour * 10000 + local.tm_min * 100 + local.tm_sec;
}

} // namespace ordersim
