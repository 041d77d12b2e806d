#pragma once
// The order server's time of day. Beside the demo quote server it is that server's market clock
// (quote_tap.h), so that reports, fills and heartbeats carry the time of day of the quotes and
// trades the terminal shows; alone it is the computer's clock. The quote server is asked again
// at most once a wall second; in between its clock is carried on at its own pace.

#include "quote_tap.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

namespace ordersim {

class MarketTime {
public:
    static constexpr std::chrono::milliseconds kReadEvery{1000};

    // From now on the time is the quote server's.
    void follow(std::unique_ptr<QuoteTap> quotes);

    // Milliseconds since 1970 of the market's local date and time. Safe from any thread.
    int64_t nowMs();
    // The date (yyyymmdd) and time of day (hhmmss) now.
    void dateTime(int& date, int& time);
    // The same of a time in milliseconds since 1970, in the local time zone.
    static void dateTimeOf(int64_t ms, int& date, int& time);

private:
    std::mutex mutex_;
    std::unique_ptr<QuoteTap> quotes_;
    std::optional<QuoteTap::ClockReading> reading_;   // the last answer of the quote server
    std::chrono::steady_clock::time_point readAt_{}, askedAt_{};
};

} // namespace ordersim
