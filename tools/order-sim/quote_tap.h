#pragma once
// The demo quote server's last prices, asked over loopback from its price service
// (tools/quote-sim/priceservice.h): the demo order server fills at the prices the terminal shows.
// Every call is one round: all the requests, then their answers, within a time-out; the link
// is made on first use and again after it failed.

#include <cstdint>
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

    // The last price of each symbol asked, in the same order; none where no answer came.
    std::vector<std::optional<double>> last(const std::vector<Ask>& asks);

private:
    bool connect();
    void close();

    uint16_t port_;
    int timeoutMs_;
    int fd_ = -1;
};

} // namespace ordersim
