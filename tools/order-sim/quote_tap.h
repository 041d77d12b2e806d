#pragma once
// The demo quote server's last prices and its market clock, asked over loopback from its price
// service (tools/quote-sim/priceservice.h): the demo order server fills at the prices the
// terminal shows and stamps its reports with the time of day the terminal's quotes carry.
// Every call is one round: all the requests, then their answers, within a time-out; the link
// is made on first use and again after it failed.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ordersim {

class QuoteTap {
public:
    struct Ask {
        int exchange = 0;
        std::string code;
    };

    explicit QuoteTap(uint16_t port, int timeoutMs = 500) : port_(port), timeoutMs_(timeoutMs) {}
    ~QuoteTap();
    QuoteTap(const QuoteTap&) = delete;
    QuoteTap& operator=(const QuoteTap&) = delete;

    // A symbol's last price and the day's limit-up and limit-down prices (0 where the quote
    // server does not tell them).
    struct Quote {
        double last = 0;
        double upper = 0, lower = 0;
    };
    // The quote of each symbol asked, in the same order; none where no answer came.
    std::vector<std::optional<Quote>> last(const std::vector<Ask>& asks);

    // The market clock as read: milliseconds since 1970 of the market's local date and time,
    // and its pace in market seconds per wall second.
    struct ClockReading {
        int64_t ms = 0;
        double speed = 1;
    };
    // None when no answer came (or a quote server too old to tell its clock).
    std::optional<ClockReading> clock();

private:
    // Sends the request lines and hands each answer line, in order, to `take`; false when the
    // link failed or the answers did not all come within the time-out.
    bool round(const std::string& request, std::size_t lines, const std::function<void(std::size_t, const std::string&)>& take);
    bool connect();
    void close();

    uint16_t port_;
    int timeoutMs_;
    int fd_ = -1;
};

} // namespace ordersim
