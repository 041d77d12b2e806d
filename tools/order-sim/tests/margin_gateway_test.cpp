// The demo margin gateway: its answers by order kind, the check text it insists on, and one
// request over loopback.
#include "margin_gateway.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

using namespace ordersim;

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The pairs with the check text of their values appended, as the terminal signs them.
Pairs signedPairs(Pairs pairs, std::int32_t weight = kDemoChecksumWeight) {
    // Only the values are summed, not the keys, and each byte as unsigned char, so a byte above
    // 127 adds its full value instead of a negative one.
    std::uint32_t sum = 0;
    for (const auto& [key, value] : pairs)
        for (unsigned char c : value) sum += c;
    // The product is taken in unsigned arithmetic, where it wraps modulo 2^32 instead of
    // overflowing a signed integer, and is then printed as signed, so a large sum can give a
    // negative text.
    pairs.emplace_back("chksum", std::to_string(static_cast<std::int32_t>(sum * static_cast<std::uint32_t>(weight))));
    return pairs;
}

} // namespace

// Calls marginAnswer directly, without a socket. An empty answer stands for a refusal, whether the
// check text is wrong or absent or the kind is one it does not answer.
TEST(DemoMarginGateway, AnswersMarginsAndPremiumsOfSignedQueries) {
    struct Case {
        Pairs pairs;
        std::string answer;
    };
    const Pairs futures = {{"ftype", "1"}, {"comn", "TX"}, {"gdtype", "0"}, {"price", "950"}, {"qty", "2"}, {"bs1", "B"}};
    // Bought options are answered with a premium: 12.5 times 3 lots times 50 is 1875. The later
    // cases edit this list by position, so bs1 has to stay last and gdtype at index 7.
    const Pairs optionBuy = {{"ftype", "2"}, {"comn", "TXO202401"}, {"price", "12.5"}, {"qty", "3"}, {"poc1", "C"},
                             {"eprc1", "17800"}, {"setm1", "202401"}, {"gdtype", "0"}, {"bs1", "B"}};
    Pairs optionSale = optionBuy;
    optionSale.back().second = "S";
    // Turns the sale into a two-leg query by setting gdtype to 3 and adding the second leg. The
    // expected margin equals that of the single sale, 108000 for three lots.
    Pairs straddleSale = optionSale;
    straddleSale[7].second = "3";
    for (auto extra : Pairs{{"bs2", "S"}, {"poc2", "P"}, {"eprc2", "17800"}, {"setm2", "202401"}})
        straddleSale.push_back(extra);
    Pairs unknownKind = futures;
    unknownKind[0].second = "7";
    // The quantity is changed after signing, so the byte sum is one higher than the one the check
    // text was made from.
    Pairs tampered = signedPairs(futures);
    tampered[4].second = "3";
    for (const Case& c : {Case{signedPairs(futures), "cogtamt=368000;"}, Case{signedPairs(optionBuy), "optpremium=1875;"},
                          Case{signedPairs(optionSale), "cogtamt=108000;"}, Case{signedPairs(straddleSale), "cogtamt=108000;"},
                          Case{signedPairs(futures, 7), ""}, Case{tampered, ""}, Case{futures, ""},
                          Case{signedPairs(unknownKind), ""}})
        EXPECT_EQ(marginAnswer(c.pairs), c.answer) << c.pairs.front().second << " " << c.pairs.back().second;
}

TEST(DemoMarginGateway, AnswersOverLoopbackAndTellsEachRequest) {
    std::vector<std::string> told;
    MarginGateway gateway([&told](const std::string& line) { told.push_back(line); });
    const uint16_t port = gateway.start();
    ASSERT_NE(port, 0);
    // Sends one request on a fresh connection and returns the raw reply, headers included. It
    // blocks this thread, so the gateway has to answer from its own.
    auto ask = [port](const std::string& target) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(port);
        std::string reply;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
            const std::string request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
            ::send(fd, request.data(), request.size(), 0);
            char buffer[512];
            // Reads until the gateway closes the connection or recv fails; there is no timeout, so
            // a connection left open would hang the test.
            for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) reply.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(fd);
        return reply;
    };
    // "1" "TX" "0" "950" "2" "B": 49 + 84 + 88 + 48 + 57 + 53 + 48 + 50 + 66 = 543, times 7919.
    const std::string reply = ask("/gateway/index.phtml?GetMargin&ftype=1&comn=TX&gdtype=0&price=950&qty=2&bs1=B&chksum=4300017");
    EXPECT_NE(reply.find("200 OK"), std::string::npos) << reply;
    EXPECT_EQ(reply.substr(reply.find("\r\n\r\n") + 4), "cogtamt=368000;");
    // The two values sum to 49 + 50 = 99, which does not give a check text of 1, so the request is
    // refused.
    EXPECT_NE(ask("/gateway/index.phtml?GetMargin&ftype=1&qty=2&chksum=1").find("403"), std::string::npos);
    gateway.stop();
    // The vector has no lock, so it is read only after stop(). The count of two shows that the
    // refused request is reported as well.
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0], "margin GetMargin&ftype=1&comn=TX&gdtype=0&price=950&qty=2&bs1=B&chksum=4300017 -> cogtamt=368000;");
}
