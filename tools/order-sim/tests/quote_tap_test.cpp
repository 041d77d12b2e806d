// The order server's prices beside the demo quote server: a price service of a few lines stands
// in for the quote server, answering by a table of its own.
#include "price_feed.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>

using namespace ordersim;

namespace {

// Answers "last <exchange> <code>" lines from its table ("error <line>" for others) on one
// link at a time, until it is stopped.
class PriceLines {
public:
    explicit PriceLines(std::map<std::string, std::string> answers) : answers_(std::move(answers)) {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listen_, 4);
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &size);
        port = ntohs(a.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~PriceLines() { stop(); }
    void stop() {
        if (!thread_.joinable()) return;
        ::shutdown(listen_, SHUT_RDWR);
        if (const int link = link_.load(); link >= 0) ::shutdown(link, SHUT_RDWR);
        thread_.join();
        ::close(listen_);
    }
    uint16_t port = 0;

private:
    void serve() {
        for (;;) {
            const int link = ::accept(listen_, nullptr, nullptr);
            if (link < 0) return;
            link_ = link;
            std::string input;
            char buffer[256];
            ssize_t n;
            while ((n = ::recv(link, buffer, sizeof buffer, 0)) > 0) {
                input.append(buffer, static_cast<std::size_t>(n));
                for (std::size_t nl; (nl = input.find('\n')) != std::string::npos;) {
                    const std::string line = input.substr(0, nl);
                    input.erase(0, nl + 1);
                    const auto it = answers_.find(line);
                    const std::string answer = (it == answers_.end() ? "error " + line : it->second) + "\n";
                    ::send(link, answer.data(), answer.size(), MSG_NOSIGNAL);
                }
            }
            link_ = -1;
            ::close(link);
        }
    }
    std::map<std::string, std::string> answers_;
    int listen_ = -1;
    std::atomic<int> link_{-1};
    std::thread thread_;
};

} // namespace

TEST(QuoteTap, TheFeedTakesTheQuotedPricesAndKeepsTheLastWhereNoneComes) {
    PriceLines service({{"last 1 2330", "1 2330 59350 2"},
                        {"last 30 OTN2612", "30 OTN2612 11205 2"},
                        {"last 1 1101", "1 9999 4530 2"}});   // another symbol's answer is no answer
    PriceFeed feed;
    feed.follow(std::make_unique<QuoteTap>(service.port));
    feed.watch("2330", 1);
    EXPECT_DOUBLE_EQ(feed.last("2330"), 593.5);
    feed.watch("OTN2612", 30, 32);
    EXPECT_DOUBLE_EQ(feed.last("OTN2612"), 112 + 5.0 / 32) << "the numerator in the decimal digits";
    feed.set("1101", 45.3);
    feed.watch("1101", 1);
    feed.watch("2454", 1);   // refused by the service
    EXPECT_DOUBLE_EQ(feed.last("1101"), 45.3);
    const double own = feed.last("2454");
    EXPECT_GT(own, 0) << "a price of its own";

    // The service goes away: every price stays where it was.
    service.stop();
    feed.step();
    EXPECT_DOUBLE_EQ(feed.last("2330"), 593.5);
    EXPECT_DOUBLE_EQ(feed.last("2454"), own);
}
