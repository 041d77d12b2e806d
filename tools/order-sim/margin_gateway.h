#pragma once
// The demo margin gateway: a small HTTP server on loopback that answers the terminal's margin and
// premium trials ("GET /gateway/index.phtml?GetMargin&ftype=..&...&chksum=N"). It checks the
// check text (the sum of the values' UTF-16 code units times the demo weight) and answers
//   futures (ftype 1) and option sales:  "cogtamt=<margin per lot x qty>;"
//   option buys (ftype 2, bs1 B):         "optpremium=<price x point value x qty>;"
// with the demo's margins and option point value below. A request it cannot take (wrong check,
// unknown kind) gets 403 and no body. It also serves the demo broker's quota page (quota_page.h),
// told as "quota <target>". One thread; every margin request is told to `onRequest` as
// "margin <query> -> <answer>".

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace ordersim {

constexpr std::int32_t kDemoChecksumWeight = 7919;
constexpr long long kDemoFuturesMargin = 184000;   // per lot
constexpr long long kDemoOptionMargin = 36000;     // per lot sold
constexpr double kDemoOptionPointValue = 50;

// The answer to a query's pairs (keys without '&', values percent-decoded, in order); empty when
// the query is refused.
std::string marginAnswer(const std::vector<std::pair<std::string, std::string>>& pairs,
                         std::int32_t weight = kDemoChecksumWeight);

class MarginGateway {
public:
    explicit MarginGateway(std::function<void(const std::string&)> onRequest = {});
    ~MarginGateway();
    MarginGateway(const MarginGateway&) = delete;
    MarginGateway& operator=(const MarginGateway&) = delete;

    // Listens on 127.0.0.1 (port 0: a free one) and starts the thread; the port, 0 on failure.
    std::uint16_t start(std::uint16_t port = 0);
    void stop();

private:
    void run();
    void serve(int fd);

    std::function<void(const std::string&)> onRequest_;
    int listenFd_ = -1;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

} // namespace ordersim
