// The JSON service on its own, with a quote source of fixed values: hostile requests leave the
// service and every client running, and integer fields are written exactly when they fit.
#include "quonda/json/jsonioservice.h"

#include "platform/tests/wait.h"

#include <gtest/gtest.h>
#include <json/reader.h>

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

using jsonsvc::JsonIOService;

namespace {

using platform::testing::kPatienceMs;

// A loopback client reading whole lines.
class LineClient {
public:
    explicit LineClient(uint16_t port)
    {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(socket_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~LineClient() { ::close(socket_); }
    bool connected() const { return connected_; }
    void send(const std::string& text) { ASSERT_EQ(::send(socket_, text.data(), text.size(), MSG_NOSIGNAL), ssize_t(text.size())); }

    // The next piece of text ending in '}' or '\n' (the greeting and the answers end in '}'
    // without a line feed), "" when nothing came within the time; meanwhile runs idle().
    std::string next(const std::function<void()>& idle, int timeoutMs = kPatienceMs)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            for (size_t i = 0; i < buffered_.size(); ++i) {
                const bool end = buffered_[i] == '\n' || (buffered_[i] == '}' && depthAt(i) == 0);
                if (!end) continue;
                std::string piece = buffered_.substr(0, i + 1);
                buffered_.erase(0, i + 1);
                if (!piece.empty() && piece.back() == '\n') piece.pop_back();
                if (!piece.empty()) return piece;
                i = static_cast<size_t>(-1);
            }
            if (std::chrono::steady_clock::now() > until) return {};
            idle();
            pollfd p{socket_, POLLIN, 0};
            if (::poll(&p, 1, 5) == 1) {
                char buf[4096];
                const ssize_t n = ::recv(socket_, buf, sizeof buf, 0);
                if (n <= 0) return {};
                buffered_.append(buf, static_cast<size_t>(n));
            }
        }
    }

private:
    int depthAt(size_t end) const
    {
        int depth = 0;
        for (size_t i = 0; i <= end; ++i) depth += buffered_[i] == '{' ? 1 : buffered_[i] == '}' ? -1 : 0;
        return depth;
    }
    int socket_ = -1;
    bool connected_ = false;
    std::string buffered_;
};

class Service : public ::testing::Test {
protected:
    void SetUp() override
    {
        jsonsvc::QuoteSource source;
        source.Register = [](int, int, const std::string& symbol, int type) -> int64_t {
            return type != 0 && symbol == "2330" ? 7 : 0;
        };
        source.FieldValue = [this](int64_t, int id, bool* isInteger) {
            *isInteger = integerFields.count(id) != 0;
            const auto it = values.find(id);
            return it == values.end() ? 0.0 : it->second;
        };
        source.QuoteName = [](int64_t) { return std::string("1-65535-2330"); };
        service = std::make_unique<JsonIOService>(source);
        service->SetMaxClients(5);
        ASSERT_TRUE(service->Open(0));
    }
    void TearDown() override { service->Close(); }

    // The owner's thread: runs what the client threads queued.
    void runOwner() { service->RunPending(); }
    std::string next(LineClient& c) { return c.next([this] { runOwner(); }); }
    // Sets the client's field list, then subscribes: the answer is the first quote line.
    std::string subscribe(LineClient& c, const std::string& fields = "[4,6]")
    {
        c.send(R"({"FID":)" + fields + "}");
        c.send(R"({"Cmd[1]":{"Exc":1,"sExc":65535,"Type":1,"Symbol":"2330"}})");
        return next(c);
    }

    std::map<int, double> values{{4, 502.5}, {6, 12}};
    std::set<int> integerFields{6};
    std::unique_ptr<JsonIOService> service;
};

TEST_F(Service, RequestsThatThrowInTheReaderAreDroppedAndEveryClientGoesOn)
{
    LineClient attacker(service->Port()), bystander(service->Port());
    ASSERT_TRUE(attacker.connected() && bystander.connected());
    EXPECT_EQ(next(attacker), R"({"Login":"Ok"})");
    EXPECT_EQ(next(bystander), R"({"Login":"Ok"})");
    EXPECT_EQ(subscribe(bystander), R"({"1-65535-2330":[502.5,12]})");

    // Nesting past the reader's depth limit makes it throw, not answer false.
    attacker.send("{\"a\":" + std::string(1001, '[') + std::string(1001, ']') + "}");
    EXPECT_EQ(subscribe(attacker), R"({"1-65535-2330":[502.5,12]})"); // the same client is still served
    EXPECT_EQ(service->BadRequests(), 1u);

    service->PushQuote(7);
    EXPECT_EQ(next(bystander), R"({"1-65535-2330":[502.5,12]})");
    EXPECT_EQ(next(attacker), R"({"1-65535-2330":[502.5,12]})");
    EXPECT_EQ(service->ClientCount(), 2);
}

TEST_F(Service, IntegerFieldsAreWrittenAsIntegersOnlyWithinTheirRange)
{
    struct Case {
        double value;
        bool integer; // written as an integer; else as a real number (null for NaN)
    };
    const Case cases[] = {
        {12, true},
        {-9007199254740993.0, true},
        {9.2233720368547738e18, true}, // the largest double below 2^63
        {-9223372036854775808.0, true},
        {9223372036854775808.0, false}, // 2^63 does not fit
        {1e300, false},
        {-1e300, false},
        {NAN, false},
    };
    LineClient client(service->Port());
    EXPECT_EQ(next(client), R"({"Login":"Ok"})");
    values[6] = 0;
    EXPECT_EQ(subscribe(client, "[6]"), R"({"1-65535-2330":[0]})");
    for (const Case& c : cases) {
        values[6] = c.value;
        service->PushQuote(7);
        const std::string line = next(client);
        Json::Value quote;
        std::istringstream in(line);
        ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &quote, nullptr)) << line;
        const Json::Value& v = quote["1-65535-2330"][0];
        if (c.integer) {
            ASSERT_EQ(v.type(), Json::intValue) << line;
            EXPECT_EQ(v.asInt64(), static_cast<int64_t>(c.value)) << line;
        } else if (std::isnan(c.value)) {
            EXPECT_TRUE(v.isNull()) << line;
        } else {
            ASSERT_EQ(v.type(), Json::realValue) << line;
            EXPECT_EQ(v.asDouble(), c.value) << line;
        }
    }
}

// The bytes on the wire for a fixed run of quotes, pushed back to back as a busy market does:
// every line whole, in its order, once, for clients with the same and with different field
// lists.
TEST_F(Service, ARunOfQuotesReachesEveryClientAsTheExactLinesInTheirOrder)
{
    struct Quote {
        double f4, f6, f7;
        const char* lineFor467; // the line for the field list [4,6,7]
        const char* lineFor64;  // and for [6,4]
    };
    const Quote quotes[] = {
        {502.5, 12, 0.05, R"({"1-65535-2330":[502.5,12,0.05]})", R"({"1-65535-2330":[12,502.5]})"},
        {-1.25, -3, 1e-7, R"({"1-65535-2330":[-1.25,-3,1e-07]})", R"({"1-65535-2330":[-3,-1.25]})"},
        {100, 0, NAN, R"({"1-65535-2330":[100.0,0,null]})", R"({"1-65535-2330":[0,100.0]})"},
        {123456.789, 9007199254740993.0, 1e20, R"({"1-65535-2330":[123456.789,9007199254740992,1e+20]})",
         R"({"1-65535-2330":[9007199254740992,123456.789]})"},
        {0.0001, 1e300, -0.0, R"({"1-65535-2330":[1e-04,1e+300,-0.0]})", R"({"1-65535-2330":[1e+300,1e-04]})"},
    };
    LineClient same1(service->Port()), same2(service->Port()), other(service->Port());
    for (LineClient* c : {&same1, &same2, &other}) EXPECT_EQ(next(*c), R"({"Login":"Ok"})");
    values = {{4, 1}, {6, 2}, {7, 3}};
    EXPECT_EQ(subscribe(same1, "[4,6,7]"), R"({"1-65535-2330":[1.0,2,3.0]})");
    EXPECT_EQ(subscribe(same2, "[4,6,7]"), R"({"1-65535-2330":[1.0,2,3.0]})");
    EXPECT_EQ(subscribe(other, "[6,4]"), R"({"1-65535-2330":[2,1.0]})");

    constexpr int kPushes = 3000;
    for (int i = 0; i < kPushes; ++i) {
        const Quote& q = quotes[i % std::size(quotes)];
        values = {{4, q.f4}, {6, q.f6}, {7, q.f7}};
        service->PushQuote(7);
    }
    for (LineClient* c : {&same1, &same2, &other}) {
        for (int i = 0; i < kPushes; ++i) {
            const Quote& q = quotes[i % std::size(quotes)];
            const std::string line = c->next([] {});
            ASSERT_EQ(line, c == &other ? q.lineFor64 : q.lineFor467) << "line " << i;
        }
    }
}

} // namespace

// Pushes only queue: a client that stops reading neither holds up the owner's thread nor the
// other clients, and is ended once its queue has not moved for the send time-out.
TEST_F(Service, AClientThatStopsReadingIsEndedWithoutHoldingUpTheOthers)
{
    service->SetSendTimeoutMs(300);
    LineClient reader(service->Port());
    EXPECT_EQ(next(reader), R"({"Login":"Ok"})");
    EXPECT_EQ(subscribe(reader), R"({"1-65535-2330":[502.5,12]})");

    const int stalled = ::socket(AF_INET, SOCK_STREAM, 0);
    const int small = 4096;
    ::setsockopt(stalled, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(service->Port());
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(stalled, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    const std::string request = R"({"Cmd[1]":{"Exc":1,"sExc":65535,"Type":1,"Symbol":"2330"}})";
    ASSERT_EQ(::send(stalled, request.data(), request.size(), 0), ssize_t(request.size()));
    // Until the subscription ran: its answer waits, unread, in the stalled client's socket.
    const auto subscribed = [&] {
        char seen[512];
        const ssize_t n = ::recv(stalled, seen, sizeof seen, MSG_PEEK | MSG_DONTWAIT);
        return n > 0 && std::string_view(seen, size_t(n)).find("1-65535-2330") != std::string_view::npos;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!subscribed() && std::chrono::steady_clock::now() < deadline) {
        runOwner();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(subscribed());
    ASSERT_EQ(service->ClientCount(), 2);

    std::atomic<uint64_t> lines{0};
    constexpr int kPushes = 200000; // megabytes: far more than the stalled link holds
    std::thread drain([&] {
        // Every push reaches the reader; a loaded machine may keep the sender from running for
        // a while, so only a long silence ends the count early.
        while (lines.load() < uint64_t{kPushes}) {
            if (reader.next([] {}, kPatienceMs).empty()) return;
            lines.fetch_add(1);
        }
    });
    for (int i = 0; i < kPushes; ++i) service->PushQuote(7);
    drain.join();
    EXPECT_EQ(lines.load(), uint64_t{kPushes});
    for (int i = 0; i < 3000 && service->ClientCount() != 1; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(service->ClientCount(), 1) << "the stalled client is ended";
    ::close(stalled);
}
