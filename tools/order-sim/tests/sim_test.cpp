// The demo order server over loopback, spoken to by a bare client of the wire format.
#include "brokel/wire/frame.h"
#include "brokel/wire/tag_table.h"
#include "order_wire.h"
#include "price_lines.h"
#include "reference_feed.h"
#include "sim_server.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <map>
#include <mutex>

using namespace ordersim;

namespace {

// A bare client: sends plain bodies as frames and collects the bodies it receives.
class WireClient {
public:
    explicit WireClient(uint16_t port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(port);
        connected = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~WireClient() { ::close(fd_); }

    void send(std::string body) {
        std::string frame;
        brokel::wire::buildFrame(body, 0, nullptr, frame);
        ASSERT_EQ(::send(fd_, frame.data(), frame.size(), 0), static_cast<ssize_t>(frame.size()));
    }

    // Waits for the next received body that starts with prefix; "" on time-out.
    std::string next(const std::string& prefix, int timeoutMs = 3000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            for (std::size_t i = 0; i < bodies_.size(); ++i)
                if (bodies_[i].rfind(prefix, 0) == 0) {
                    std::string found = bodies_[i];
                    bodies_.erase(bodies_.begin() + static_cast<std::ptrdiff_t>(i));
                    return found;
                }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0) return {};
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return {};
            char buffer[4096];
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) return {};
            cutter_.feed(buffer, static_cast<std::size_t>(n), [&](const char* f, std::size_t len) {
                brokel::wire::ReceivedFrame r;
                EXPECT_EQ(brokel::wire::readFrame(f, len, r), "");
                bodies_.push_back(r.body);
            }, [](const char* why) { ADD_FAILURE() << why; });
        }
    }

    bool connected = false;

private:
    int fd_ = -1;
    brokel::wire::FrameCutter cutter_;
    std::vector<std::string> bodies_;
};

std::map<std::string, std::string> fields(std::string body) {
    brokel::wire::TagTable t;
    std::map<std::string, std::string> out;
    if (!t.parse(body.data(), body.size())) return out;
    for (std::size_t i = 0; i < t.orderCount(); ++i) out[std::to_string(t.order()[i])] = t.text(t.order()[i]);
    return out;
}

class SimTest : public ::testing::Test {
protected:
    void SetUp() override {
        port = sim.start();
        ASSERT_NE(port, 0);
        client = std::make_unique<WireClient>(port);
        ASSERT_TRUE(client->connected);
    }
    void loginStock() {
        client->send("1=9;2=1;48=T;4=9A95;5=0012345;47=demo1234;97=v;123=GZ;96=x;190=0:0:0:0;");
        ASSERT_NE(client->next("1=9;2=1;4=9A95;5=0012345;48=T;"), "");
        ASSERT_NE(client->next("1=9;2=1;59=1;"), "");
    }

    static SimOptions options() {
        SimOptions o;
        o.password = "demo1234";
        o.heartbeatMs = 0;
        o.matchMs = 0; // fills only when a test asks
        return o;
    }

    OrderSimServer sim{options()};
    uint16_t port = 0;
    std::unique_ptr<WireClient> client;
};

} // namespace

TEST_F(SimTest, LoginByIdAnswersEveryAccountAndAWrongPasswordIsRefused) {
    client->send("1=9;2=1;48= ;28=A123456789;47=demo1234;");
    for (const char* account : {"0012345", "9801234", "9805678"})
        EXPECT_NE(client->next(std::string("1=9;2=1;4=")), "") << account;
    EXPECT_EQ(fields(client->next("1=9;2=1;59=")).at("59"), "3");

    WireClient other(port);
    other.send("1=9;2=1;48=F;4=F000000;5=9801234;47=nope;");
    auto refused = fields(other.next("1=9;2=2;"));
    EXPECT_EQ(refused["26"], "Login failed: unknown account or wrong password.");
}

TEST_F(SimTest, OrdersAreAcceptedChangedFilledAndCancelled) {
    loginStock();
    sim.setPrice("2330", 600);
    client->send("1=1;2=1;4=9A95;5=0012345;48=T;6=I;11=0;12=C;13=2330;14=10;16=S590;17=B;51=1;52=0;181=LMT;195=s1;");
    auto accepted = fields(client->next("1=1;2=1;"));
    EXPECT_EQ(accepted["24"], "Y");
    EXPECT_EQ(accepted["6"], "I");
    EXPECT_EQ(accepted["16"], "590");
    EXPECT_EQ(accepted["195"], "s1");
    EXPECT_EQ(accepted["122"], "Y");
    const std::string key = accepted["9"];
    ASSERT_FALSE(key.empty());

    // The changes as the order library sends them: tag 14 the quantity asked for, tag 15 the
    // part taken away, tag 192 whether the price (Y) or the quantity (N) changes.
    struct Change {
        const char* request;
        const char* taken;    // tag 15 of the report
        const char* price;    // tag 16 of the report
        const char* priced;   // tag 192 of the report
    };
    const Change changes[] = {
        {"14=10;15=0;16=S595;181=LMT;192=Y;", "0", "595", "Y"},    // a new price for all ten
        {"14=6;15=4;16=S595;181=LMT;192=N;", "4", "595", "N"},     // ten lowered to six
        {"14=6;15=0;16=S600;181=LMT;192=Y;", "0", "600", "Y"},     // six at 600
    };
    for (const Change& c : changes) {
        client->send("1=1;2=1;4=9A95;5=0012345;48=T;6=C;9=" + key + ";" + c.request);
        auto changed = fields(client->next("1=1;2=1;"));
        EXPECT_EQ(changed["6"], "C") << c.request;
        EXPECT_EQ(changed["24"], "Y") << c.request;
        EXPECT_EQ(changed["122"], "Y") << c.request << ": still working";
        EXPECT_EQ(changed["15"], c.taken) << c.request;
        EXPECT_EQ(changed["16"], c.price) << c.request;
        EXPECT_EQ(changed["192"], c.priced) << c.request;
    }
    // A change without the flag and without a price only lowers the quantity; the order stays a
    // limit order at its price.
    client->send("1=1;2=1;4=9A95;5=0012345;48=T;6=C;9=" + key + ";14=5;15=1;16=;181=LMT;");
    auto unflagged = fields(client->next("1=1;2=1;"));
    EXPECT_EQ(unflagged["24"], "Y");
    EXPECT_EQ(unflagged["15"], "1");
    EXPECT_EQ(unflagged["16"], "600");
    EXPECT_EQ(unflagged["192"], "N");
    // Not lowering the quantity is refused, and the order keeps working as it was.
    client->send("1=1;2=1;4=9A95;5=0012345;48=T;6=C;9=" + key + ";14=6;15=0;16=S600;181=LMT;192=N;");
    auto refused = fields(client->next("1=1;2=1;"));
    EXPECT_EQ(refused["24"], "E");
    EXPECT_EQ(refused["122"], "Y");

    sim.matchNow(2); // now marketable: a partial fill of 2 of the 5 left
    auto deal = fields(client->next("1=1;2=2;"));
    EXPECT_EQ(deal["9"], key);
    EXPECT_EQ(deal["38"], "2");
    EXPECT_EQ(deal["16"], "600");
    EXPECT_FALSE(deal["36"].empty());

    client->send("1=1;2=1;4=9A95;5=0012345;48=T;6=D;9=" + key + ";");
    auto cancelled = fields(client->next("1=1;2=1;"));
    EXPECT_EQ(cancelled["6"], "D");
    EXPECT_EQ(cancelled["15"], "3");
    EXPECT_EQ(cancelled.count("38"), 0u) << "the deals carry the matched quantity";
    EXPECT_EQ(cancelled["122"], "N");

    client->send("1=1;2=1;4=9A95;5=0012345;48=T;6=D;9=" + key + ";");
    auto again = fields(client->next("1=1;2=1;"));
    EXPECT_EQ(again["24"], "E");
    EXPECT_FALSE(again["26"].empty());
}

// What reached the server can be read from its log: one line per order, change and cancellation,
// each with its fields and its outcome, a refused one with its reason.
TEST(SimLog, EveryOrderChangeAndCancellationIsOneLineWithItsFields) {
    SimOptions o;
    o.password = "demo1234";
    o.heartbeatMs = 2000;   // as a live server
    o.matchMs = 0;
    std::mutex mutex;
    std::vector<std::string> lines;
    o.onRequest = [&](const std::string& line) {
        std::lock_guard<std::mutex> lock(mutex);
        lines.push_back(line);
    };
    OrderSimServer sim(o);
    const uint16_t port = sim.start();
    ASSERT_NE(port, 0);
    WireClient client(port);
    ASSERT_TRUE(client.connected);
    client.send("1=9;2=1;48=T;4=9A95;5=0012345;47=demo1234;97=v;123=GZ;96=x;190=0:0:0:0;");
    ASSERT_NE(client.next("1=9;2=1;59=1;"), "");
    sim.setPrice("1101", 70);
    client.send("1=1;2=1;4=9A95;5=0012345;48=T;6=I;11=0;12=C;13=1101;14=1000;16=S60.00;17=B;51=1;52=0;181=LMT;195=s1;");
    const std::string key = fields(client.next("1=1;2=1;"))["9"];
    ASSERT_FALSE(key.empty());
    client.send("1=1;2=1;4=9A95;5=0012345;48=T;6=C;9=" + key + ";14=1000;15=0;16=S61;181=LMT;192=Y;");
    ASSERT_NE(client.next("1=1;2=1;"), "");
    client.send("1=1;2=1;4=9A95;5=0012345;48=T;6=D;9=" + key + ";");
    ASSERT_NE(client.next("1=1;2=1;"), "");
    client.send("1=1;2=1;4=9A95;5=0012345;48=T;6=D;9=" + key + ";");
    ASSERT_NE(client.next("1=1;2=1;"), "");
    client.send("1=1;2=1;4=F000000;5=9801234;48=F;6=I;11=0;12=T;13=TXF;14=1;16=D0;17=B;51=2;52=0;181=LMT;195=s2;");
    ASSERT_NE(client.next("1=1;2=1;"), "");
    std::lock_guard<std::mutex> lock(mutex);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "order 9A95-0012345 " + key + " B 1101 1000 S60.00 LMT ok");
    EXPECT_EQ(lines[1], "change 9A95-0012345 " + key + " 1000 S61 LMT ok");
    EXPECT_EQ(lines[2], "cancel 9A95-0012345 " + key + " ok");
    const std::string again = "cancel 9A95-0012345 " + key + " refused: ";
    EXPECT_EQ(lines[3].rfind(again, 0), 0u) << lines[3];
    EXPECT_GT(lines[3].size(), again.size()) << "a refusal says why";
    EXPECT_EQ(lines[4], "order F000000-9801234 - B TXF 1 D0 LMT refused: Order refused: the account is not logged in.");
}

TEST_F(SimTest, MarketOrdersFillAtOnceLimitPricesRestAndStrangersAreRefused) {
    loginStock();
    sim.setPrice("2317", 105.5);
    client->send("1=1;2=1;4=9A95;5=0012345;48=T;6=I;11=0;12=C;13=2317;14=3;16=S0;17=S;181=MKT;");
    EXPECT_EQ(fields(client->next("1=1;2=1;")).at("16"), "S0");
    auto deal = fields(client->next("1=1;2=2;"));
    EXPECT_EQ(deal["38"], "3");
    EXPECT_EQ(deal["16"], "105.5");

    // The prices the exchange sets, as their reports name them: the market codes, a limit-up buy
    // and a limit-down sell meet the market at once; a limit-down buy and a limit-up sell rest at
    // the day's limits (95 and 116 around 105.5, ticks of 0.5) until the market gets there.
    struct Code {
        const char* price;
        const char* kind;
        char side;
        double restsAt;   // 0: filled at once at 105.5
    };
    const auto send = [this](const Code& c) {
        client->send(std::string("1=1;2=1;4=9A95;5=0012345;48=T;6=I;11=0;12=C;13=2317;14=1;16=") + c.price + ";17=" +
                     c.side + ";181=" + c.kind + ";");
        auto report = fields(client->next("1=1;2=1;"));
        EXPECT_EQ(report["16"], c.price) << c.side << ": the code it came with, never the other limit";
        EXPECT_EQ(report["24"], "Y");
        EXPECT_EQ(report["122"], "Y") << "working";
        return report["9"];
    };
    for (const Code& c : {Code{"M0", "LMT", 'B', 0}, Code{"D0", "LMT", 'S', 0}, Code{"T0", "MTL", 'S', 0},
                          Code{"S0", "LMT", 'B', 0}}) {
        const std::string key = send(c);
        auto deal = fields(client->next("1=1;2=2;"));
        EXPECT_EQ(deal["9"], key) << c.price << ' ' << c.side << ": filled at once";
        EXPECT_EQ(deal["16"], "105.5");
    }
    const Code resting[] = {{"D0", "LMT", 'B', 95}, {"M0", "LMT", 'S', 116}};
    std::string keys[2];
    for (int i = 0; i < 2; ++i) keys[i] = send(resting[i]);
    // A market order placed after them is matched after them: its fill is the first to come.
    const std::string market = send({"S0", "MKT", 'B', 0});
    EXPECT_EQ(fields(client->next("1=1;2=2;"))["9"], market) << "nothing filled the resting orders at 105.5";
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(resting[i].price);
        sim.setPrice("2317", resting[i].restsAt + (resting[i].side == 'B' ? 0.5 : -0.5));   // a tick away
        sim.setPrice("2317", resting[i].restsAt);
        auto deal = fields(client->next("1=1;2=2;"));
        EXPECT_EQ(deal["9"], keys[i]) << "filled once the market reached its limit, not a tick before";
        EXPECT_EQ(deal["16"], priceText(resting[i].restsAt));
        EXPECT_EQ(deal["122"], "N");
    }

    client->send("1=1;2=1;4=F000000;5=9801234;48=F;6=I;11=R;12=T;13=TXF;14=1;16=S17000;17=B;");
    auto refused = fields(client->next("1=1;2=1;"));
    EXPECT_EQ(refused["24"], "E");
    EXPECT_EQ(refused["26"], "Order refused: the account is not logged in.");
}

// The fill time in the protocol's form: tag 39 in hundredths of a second, never before the
// order's send; the fill's input time (tag 20, "HHMMSS.mmm") and order time (tag 22, "HHMMSS")
// are the order's; a foreign fill also in milliseconds in tag 391, the same instant as tag 39.
// The exchange states carry today's date; the positions the average fill price of each side (64=5).
TEST_F(SimTest, DealTimesDatesAndCostsAreInTheProtocolsForm) {
    client->send("1=9;2=1;48= ;28=A123456789;47=demo1234;");
    const std::string today = std::to_string(TradingDate());
    auto state = fields(client->next("1=21;2=1;"));
    EXPECT_EQ(state["21"], today);
    EXPECT_EQ(state["194"], today + "090000");

    const struct {
        const char* symbol;
        const char* order;
        bool foreign;
        const char* positions;
        const char* costs;
    } cases[] = {
        {"2317", "1=1;2=1;4=9A95;5=0012345;48=T;6=I;11=0;12=C;13=2317;14=3;16=S0;17=B;51=1;52=0;181=MKT;", false,
         "1=2;2=6;4=9A95;5=0012345;48=T;", "60=2;64=4;17=B;65=3;64=5;17=B;65=105.5;"},
        {"TXFA4", "1=1;2=1;4=F000000;5=9801234;48=F;6=I;11=0;12=T;13=TXFA4;14=2;16=S0;17=S;51=2;52=2;181=MKT;", false,
         "1=2;2=6;4=F000000;5=9801234;48=F;", "60=4;64=4;17=B;65=0;64=4;17=S;65=2;64=5;17=B;65=0;64=5;17=S;65=105.5;"},
        {"OEI2612", "1=1;2=1;4=F000000;5=9805678;48=S;6=I;11=0;12=S;13=OEI2612;14=1;16=S0;17=B;51=30;52=2;181=MKT;",
         true, "1=2;2=6;4=F000000;5=9805678;48=S;", "64=5;17=B;65=105.5;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbol);
        sim.setPrice(c.symbol, 105.5);
        client->send(c.order);
        auto sent = fields(client->next("1=1;2=1;"));
        auto deal = fields(client->next("1=1;2=2;"));
        const std::string time = sent["20"];
        ASSERT_EQ(time.size(), 10u) << time;
        EXPECT_EQ(sent["22"], time.substr(0, 6));
        EXPECT_EQ(deal["20"], time);
        EXPECT_EQ(deal["22"], time.substr(0, 6));
        ASSERT_EQ(deal["39"].size(), 8u);
        EXPECT_GE(std::stoll(deal["39"]) * 10, std::stoll(time.substr(0, 6) + time.substr(7, 3))) << "filled before sent";
        if (c.foreign) {
            ASSERT_EQ(deal["391"].size(), 9u) << deal["391"];
            EXPECT_EQ(deal["391"].substr(0, 8), deal["39"]);
        } else {
            EXPECT_EQ(deal.count("391"), 0u);
        }
        EXPECT_EQ(deal["21"], today);

        client->send(c.positions);
        ASSERT_NE(client->next(c.positions), "");
        const std::string position = client->next(c.positions);
        EXPECT_NE(position.find(c.costs), std::string::npos) << position;
    }
}

TEST_F(SimTest, DamagedFramesAreWhatTheirNameSays) {
    for (auto name : damageNames()) {
        const std::string frame = damagedFrame(*damageFromName(name), 20240102, 93000);
        brokel::wire::FrameCutter cutter;
        int frames = 0, refusals = 0;
        cutter.feed(frame.data(), frame.size(), [&](const char* f, std::size_t n) {
            ++frames;
            brokel::wire::ReceivedFrame r;
            if (!brokel::wire::readFrame(f, n, r).empty()) { ++refusals; return; }
            brokel::wire::TagTable t;
            refusals += !t.parse(r.body.data(), r.body.size());
        }, [&](const char*) { ++refusals; });
        EXPECT_EQ(refusals, 1) << name;
    }
}

TEST_F(SimTest, RiskQueriesAreAnsweredWithTheValuesSet) {
    loginStock();
    // By default: grade 2, no unit type (the terminal says shares), a thousand shares a unit; for
    // the sub market asked about, none (-1) written as the exchange list writes it.
    client->send("1=2;2=2;51=1;52=-1;13=2330;");
    auto answer = fields(client->next("1=2;2=2;"));
    EXPECT_EQ(answer["52"], "65535");
    EXPECT_EQ(answer["262"], "2");
    EXPECT_EQ(answer["191"], "");
    EXPECT_EQ(answer["189"], "1000");
    client->send("1=2;2=2;51=1;52=4;13=7402;");
    EXPECT_EQ(fields(client->next("1=2;2=2;51=1;52=4;13=7402;"))["52"], "4");

    sim.setRiskAnswer({std::nullopt, "S", "1000"});
    client->send("1=2;2=2;51=1;52=0;13=2317;");
    answer = fields(client->next("1=2;2=2;51=1;52=0;13=2317;"));
    EXPECT_EQ(answer.count("262"), 0u);   // a notice without a grade
    EXPECT_EQ(answer["191"], "S");
    EXPECT_EQ(answer["189"], "1000");
    EXPECT_EQ(riskNoticeBody(2, "TXF", {"3", "P", "1"}), "1=2;2=2;51=2;52=0;13=TXF;262=3;191=P;189=1;");
}

TEST_F(SimTest, ForeignFillsGiveHistoryAnswersAndPositionsWithCostsInTheirCurrency) {
    client->send("1=9;2=1;48=S;4=F000000;5=9805678;47=demo1234;97=v;123=GZ;96=x;190=0:0:0:0;");
    ASSERT_NE(client->next("1=9;2=1;4=F000000;5=9805678;48=S;"), "");
    sim.setPrice("OEI2612", 4500);
    // Two buys filled at 4500 and 4501 (market), one sell resting.
    for (const char* price : {"4500", "4501"}) {
        sim.setPrice("OEI2612", std::stod(price));
        client->send("1=1;2=1;4=F000000;5=9805678;48=S;6=I;11=0;12=S;13=OEI2612;14=1;16=S0;17=B;51=30;52=2;181=MKT;101=ROD;");
        ASSERT_NE(client->next("1=1;2=1;"), "");
        ASSERT_NE(client->next("1=1;2=2;"), "");
    }
    client->send("1=1;2=1;4=F000000;5=9805678;48=S;6=I;11=0;12=S;13=OEI2612;14=2;16=S4600;17=S;51=30;52=2;181=LMT;101=ROD;");
    auto resting = fields(client->next("1=1;2=1;"));
    const std::string key = resting["9"];
    ASSERT_FALSE(key.empty());
    EXPECT_EQ(resting["101"], "ROD") << "its report carries the trade condition";

    // The resting sell's history: its acceptance; it has no fills.
    client->send("1=2;2=19;4=F000000;5=9805678;48=S;12=S;19=20261211;9=" + key + ";104=" + key + ";");
    auto step = fields(client->next("1=2;2=19;"));
    EXPECT_EQ(step["9"], key);
    EXPECT_EQ(step["6"], "I");
    client->send("1=2;2=21;4=F000000;5=9805678;48=S;12=S;19=20261211;9=" + key + ";104=" + key + ";");
    EXPECT_EQ(client->next("1=2;2=21;", 500), "");

    // A fractional price comes back as it went, its numerator in the decimal digits.
    client->send("1=1;2=1;4=F000000;5=9805678;48=S;6=I;11=0;12=S;13=OTN2612;14=1;16=S130.01;54=32;17=S;51=30;52=2;181=LMT;101=ROD;");
    EXPECT_EQ(fields(client->next("1=1;2=1;"))["16"], "130.01");

    // A foreign account's change carries no tag 192: its quantity (the order's two lots) and price
    // say what changes. A new price leaves both lots working; a lower quantity leaves the price.
    client->send("1=1;2=1;4=F000000;5=9805678;48=S;6=C;9=" + key + ";14=2;15=0;16=S4650;181=LMT;");
    auto changed = fields(client->next("1=1;2=1;"));
    EXPECT_EQ(changed["24"], "Y");
    EXPECT_EQ(changed["16"], "4650");
    EXPECT_EQ(changed["15"], "0");
    EXPECT_EQ(changed["192"], "Y");
    client->send("1=1;2=1;4=F000000;5=9805678;48=S;6=C;9=" + key + ";14=1;15=1;16=S4650;181=LMT;");
    changed = fields(client->next("1=1;2=1;"));
    EXPECT_EQ(changed["24"], "Y");
    EXPECT_EQ(changed["16"], "4650");
    EXPECT_EQ(changed["15"], "1");
    EXPECT_EQ(changed["192"], "N");
    EXPECT_EQ(changed["122"], "Y");
    client->send("1=1;2=1;4=F000000;5=9805678;48=S;6=D;9=" + key + ";");
    auto cancelled = fields(client->next("1=1;2=1;"));
    EXPECT_EQ(cancelled["6"], "D");
    EXPECT_EQ(cancelled["122"], "N");

    client->send("1=2;2=6;4=F000000;5=9805678;48=S;");
    ASSERT_NE(client->next("1=2;2=6;4=F000000;5=9805678;48=S;"), "");
    const std::string position = client->next("1=2;2=6;4=F000000;");
    EXPECT_NE(position.find(";32=16;11=0;13=OEI2612;79=USD;60=6;"), std::string::npos) << position;
    EXPECT_NE(position.find("64=2;17=B;65=2;"), std::string::npos) << position;
    EXPECT_NE(position.find("64=5;17=B;65=4500.5;"), std::string::npos) << position;
}

TEST_F(SimTest, ATwoLegOrderIsReportedAndFilledWithItsSecondLeg) {
    client->send("1=9;2=1;48=F;4=F000000;5=9801234;47=demo1234;97=v;123=GZ;96=x;190=0:0:0:0;");
    ASSERT_NE(client->next("1=9;2=1;4=F000000;5=9801234;48=F;"), "");
    sim.setPrice("TXO17800A4", 120);
    sim.setPrice("TXO17900A4", 78);
    // A price spread: buy the 17800 call, sell the 17900 call, 2 lots at a net 40.
    client->send("1=1;2=1;4=F000000;5=9801234;48=F;6=I;11=0;12=O;13=TXO17800A4;14=2;16=S40;17=B;51=2;52=3;181=LMT;"
                 "101=ROD;102=INPSS01011;103=O_TXO17900A4_S_2;");
    auto accepted = fields(client->next("1=1;2=1;"));
    EXPECT_EQ(accepted["24"], "Y");
    EXPECT_EQ(accepted["102"], "INPSS01011");
    EXPECT_EQ(accepted["103"], "O_TXO17900A4_S_2");
    sim.setPrice("TXO17900A4", 80);   // the legs now 40 apart: the spread fills
    auto deal = fields(client->next("1=1;2=2;"));
    EXPECT_EQ(deal["38"], "2");
    EXPECT_EQ(deal["103"], "O_TXO17900A4_S_2");

    // A single order's reports carry neither.
    client->send("1=1;2=1;4=F000000;5=9801234;48=F;6=I;11=0;12=T;13=TXFA4;14=1;16=S17000;17=B;51=2;52=2;181=LMT;"
                 "101=ROD;102=INPSS0 001;");
    auto single = fields(client->next("1=1;2=1;"));
    EXPECT_EQ(single["24"], "Y");
    EXPECT_EQ(single.count("102") + single.count("103"), 0u);
}

// Beside the demo quote server the order server keeps the quote server's market clock, not the
// computer's: the reports, the fills and the heartbeats carry the quotes' date and time of day.
TEST(SimClock, ReportsFillsAndHeartbeatsCarryTheQuoteServersMarketClock) {
    // 12:34:56.789 on 16 December 2026, a clock standing still.
    std::tm market{};
    market.tm_year = 2026 - 1900;
    market.tm_mon = 11;
    market.tm_mday = 16;
    market.tm_hour = 12;
    market.tm_min = 34;
    market.tm_sec = 56;
    market.tm_isdst = -1;
    const long long ms = static_cast<long long>(std::mktime(&market)) * 1000 + 789;
    PriceLines quotes({{"clock", "clock " + std::to_string(ms) + " 0"}, {"last 1 2330", "1 2330 59000 2"}});
    SimOptions o;
    o.password = "demo1234";
    o.heartbeatMs = 0;
    o.matchMs = 0;
    o.quotePort = quotes.port;
    OrderSimServer sim(o);
    WireClient client(sim.start());
    ASSERT_TRUE(client.connected);
    client.send("1=9;2=1;48=T;4=9A95;5=0012345;47=demo1234;97=v;123=GZ;96=x;190=0:0:0:0;");
    ASSERT_NE(client.next("1=9;2=1;59=1;"), "");

    client.send("1=1;2=1;4=9A95;5=0012345;48=T;6=I;11=0;12=C;13=2330;14=1;16=S0;17=B;51=1;52=0;181=MKT;");
    auto sent = fields(client.next("1=1;2=1;"));
    auto deal = fields(client.next("1=1;2=2;"));
    EXPECT_EQ(sent["19"], "20261216");
    EXPECT_EQ(sent["20"].substr(0, 6), "123456");
    EXPECT_EQ(sent["22"], "123456");
    EXPECT_EQ(deal["19"], "20261216");
    EXPECT_EQ(deal["20"], sent["20"]);
    EXPECT_EQ(deal["39"].substr(0, 6), "123456");
    EXPECT_GE(std::stoll(deal["39"]) * 10, std::stoll(sent["20"].substr(0, 6) + sent["20"].substr(7, 3)));

    sim.sendHeartbeat();
    auto beat = fields(client.next("1=8;2=8;"));
    EXPECT_EQ(beat["19"], "20261216");
    EXPECT_EQ(beat["20"], "123456");
}

// A clock a test set is what every heartbeat says from then on, those the server sends of its
// own as well as those asked for; the reports keep the market's time.
TEST(SimClock, AHeldClockIsWhatEveryHeartbeatSaysAndReportsKeepTheMarkets) {
    SimOptions o;
    o.password = "demo1234";
    o.heartbeatMs = 20;
    o.matchMs = 0;
    OrderSimServer sim(o);
    const uint16_t port = sim.start();
    ASSERT_NE(port, 0);
    sim.holdClock(20240115, 93005);   // taken by the server before it takes the client below
    WireClient client(port);
    ASSERT_TRUE(client.connected);
    for (int beats = 0; beats < 3; ++beats) {
        auto beat = fields(client.next("1=8;2=8;"));
        EXPECT_EQ(beat["19"], "20240115") << beats;
        EXPECT_EQ(beat["20"], "93005") << beats;
    }
    client.send("1=9;2=1;48=T;4=9A95;5=0012345;47=demo1234;97=v;123=GZ;96=x;190=0:0:0:0;");
    ASSERT_NE(client.next("1=9;2=1;59=1;"), "");
    client.send("1=1;2=1;4=9A95;5=0012345;48=T;6=I;11=0;12=C;13=2330;14=1;16=S0;17=B;51=1;52=0;181=MKT;");
    auto sent = fields(client.next("1=1;2=1;"));
    MarketTime computer;
    int today = 0, now = 0;
    computer.dateTime(today, now);
    EXPECT_EQ(sent["19"], std::to_string(today));
}

// Positions of two fills of the largest quantity an order carries are summed whole.
TEST_F(SimTest, PositionsOfTheLargestFillsSumWhole) {
    client->send("1=9;2=1;48=F;4=F000000;5=9801234;47=demo1234;97=v;123=GZ;96=x;190=0:0:0:0;");
    ASSERT_NE(client->next("1=9;2=1;4=F000000;5=9801234;48=F;"), "");
    sim.setPrice("TXFA7", 17000);
    for (int i = 0; i < 2; ++i) {
        client->send("1=1;2=1;4=F000000;5=9801234;48=F;6=I;11=0;12=T;13=TXFA7;14=2147483647;16=S0;17=B;51=2;52=2;"
                     "181=MKT;101=IOC;");
        EXPECT_EQ(fields(client->next("1=1;2=1;"))["24"], "Y");
        ASSERT_NE(client->next("1=1;2=2;"), "") << "filled";
    }
    client->send("1=2;2=6;4=F000000;5=9801234;48=F;");
    ASSERT_NE(client->next("1=2;2=6;4=F000000;5=9801234;48=F;"), "");
    const std::string position = client->next("1=2;2=6;4=F000000;");
    EXPECT_NE(position.find("64=4;17=B;65=4294967294;"), std::string::npos) << position;
}
