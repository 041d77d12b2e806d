// The order library end to end against the demo order server on loopback, through its exports.
#include "brokel/brokel.h"
#include "brokel/clock.h"
#include "brokel/order_client.h"
#include "demo_accounts.h"
#include "recorder.h"
#include "sim_server.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>
#include <utility>

using brokeltest::pumpUntil;
using brokeltest::Recorder;

namespace {

std::atomic<uint32_t> g_tick{0};

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

class Loopback : public ::testing::Test {
protected:
    static void SetUpTestSuite() { brokeltest::ensureCoreApplication(); }

    void SetUp() override {
        Recorder::instance().clear();
        g_tick = 100000;
        brokel::clock().tick = [] { return g_tick.load(); };
        const char* scratch = std::getenv("TESSEL_TEST_SCRATCH");
        const std::string folder = std::string(scratch ? scratch : "/tmp/brokel-loopback") + "/work";
        // Every test starts without the reference tables an earlier one downloaded.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        MV_SetOrderPath(folder.c_str());
        MV_DebugOpen(1);
        Recorder::registerAll();
        ASSERT_EQ(MV_OrderInit(), 0);
        ordersim::SimOptions options;
        // Heartbeats only when a test sends one: they are what these tests watch, and the link
        // counts its silence on the test's clock (g_tick), so no wall time ends it.
        options.heartbeatMs = 0;
        options.matchMs = 0;
        sim = std::make_unique<ordersim::OrderSimServer>(options);
        port = sim->start();
        ASSERT_NE(port, 0);
        hostThread = std::this_thread::get_id();
    }

    void TearDown() override {
        MV_OrderClose();
        sim.reset();
        MV_DebugOpen(0);
        brokel::resetClock();
    }

    bool loggedIn() {
        return pumpUntil([] {
            for (const auto& e : Recorder::instance().of("main"))
                if (e.a == 2) return true;
            return false;
        });
    }

    void loginAll() {
        ASSERT_EQ(MV_OrderLogin(0, "", std::string(ordersim::kDemoLoginId).c_str(), "demo1234", "127.0.0.1", port), 0);
        ASSERT_TRUE(loggedIn());
    }

    // Waits, running the host's event loop, until the server has received a body with the prefix.
    bool waitBody(const std::string& prefix, int count = 1) {
        return pumpUntil([&] { return bodiesStartingWith(prefix) >= count; });
    }

    // Logs in and waits until the host has read the answers to the initial queries (frames
    // too): the last is the second branch notice. The link's silence starts after it.
    void loginAndReadTheInitialAnswers() {
        loginAll();
        ASSERT_TRUE(waitBody("1=2;2=10;"));
        ASSERT_TRUE(pumpUntil([] {
            for (const auto& e : Recorder::instance().of("debug"))
                if (e.code == brokel::kDebugReceived && startsWith(e.text, "1=2;2=10;4=F000000;")) return true;
            return false;
        }));
    }

    // Moves the library's clock on by the watchdog's 5 s step; true once the link has counted
    // the expected silence, or closed.
    bool silenceReaches(int seconds) {
        brokel::OrderLink& link = brokel::client()->link();
        g_tick += 5000;
        return pumpUntil([&] { return link.silence() == seconds || !link.connected(); });
    }

    int bodiesStartingWith(const std::string& prefix) {
        int n = 0;
        for (const auto& b : sim->receivedBodies()) n += startsWith(b, prefix);
        return n;
    }

    std::unique_ptr<ordersim::OrderSimServer> sim;
    uint16_t port = 0;
    std::thread::id hostThread;
};

} // namespace

TEST_F(Loopback, LoginAnnouncesAccountsOnTheHostThreadAndSendsTheInitialQueries) {
    loginAll();
    const auto events = Recorder::instance().events();
    std::vector<std::string> mains;
    for (const auto& e : events) {
        if (e.kind == "main") mains.push_back(std::to_string(e.b) + ":" + e.text);
        // Only ConnectEvent may come from the library's own threads.
        if (e.kind != "connect" && e.kind != "debug") {
            EXPECT_EQ(e.thread, hostThread) << e.kind;
        }
    }
    EXPECT_EQ(mains, (std::vector<std::string>{"1:T/9A95/0012345", "2:F/F000000/9801234", "3:S/F000000/9805678", "-1:"}));
    EXPECT_TRUE(Recorder::instance().has("connect", 0, "Login Success."));
    for (const auto& e : Recorder::instance().of("connect")) {
        if (e.code == 0) {
            EXPECT_EQ(e.thread, hostThread);
        }
    }
    for (const auto& e : Recorder::instance().of("debug")) {
        if (e.code == brokel::kDebugReceived) {
            EXPECT_EQ(e.thread, hostThread);
        }
    }

    const std::vector<std::string> expected = {
        "1=9;2=1;48= ;28=A123456789;47=demo1234;97=5.20160519;123=GZ;96=qqqqq;190=",
        "1=2;2=25;62=20080101000000;94=AMVR;",
        "1=2;2=26;62=20080101000000;94=AMVR;",
        "1=2;2=4;51=2;58=0;123=GZ;94=AMVR;",
        "1=2;2=4;51=2;52=5;58=0;123=GZ;94=AMVR;",
        "1=2;2=4;51=2;52=6;58=0;123=GZ;94=AMVR;",
        "1=2;2=4;51=2;52=7;58=0;123=GZ;94=AMVR;",
        "1=2;2=14;62=0;94=AMVR;",
        "1=2;2=10;62=20030101010101;94=AMVR;",
    };
    ASSERT_TRUE(waitBody(expected.back()));
    const auto bodies = sim->receivedBodies();
    ASSERT_EQ(bodies.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_TRUE(startsWith(bodies[i], expected[i])) << bodies[i];
    EXPECT_NE(bodies[0].find(";94=AMVR;"), std::string::npos);
}

TEST_F(Loopback, HeartbeatIsEchoedAndNamesTheServer) {
    loginAll();
    sim->sendHeartbeat();
    ASSERT_TRUE(waitBody("1=8;2=8;19="));
    std::string echo;
    for (const auto& b : sim->receivedBodies())
        if (startsWith(b, "1=8;2=8;")) echo = b;
    int date = 0, time = 0;
    MV_GetDateTime(&date, &time);
    EXPECT_EQ(echo, "1=8;2=8;19=" + std::to_string(date) + ";20=" + std::to_string(time) + ";94=AMVR;");
    ASSERT_TRUE(pumpUntil([] { return MV_GetData(1) && std::string(MV_GetData(1)) == "order-sim"; }));
    EXPECT_EQ(MV_GetData(2), nullptr);
}

TEST_F(Loopback, SilenceClosesTheLinkAfterThirtySecondsAndAFrameKeepsIt) {
    loginAndReadTheInitialAnswers();
    brokel::OrderLink& link = brokel::client()->link();
    for (int s = 5; s <= 20; s += 5) ASSERT_TRUE(silenceReaches(s));
    sim->sendHeartbeat(); // a frame after 20 s of silence keeps the link
    ASSERT_TRUE(pumpUntil([&] { return link.silence() == 0; }));
    for (int s = 5; s <= 25; s += 5) ASSERT_TRUE(silenceReaches(s));
    EXPECT_TRUE(link.connected());
    EXPECT_FALSE(Recorder::instance().has("connect", -1));
    g_tick += 5000;
    ASSERT_TRUE(pumpUntil([] { return Recorder::instance().has("connect", -1, "Socket Disconnect."); }));
    EXPECT_FALSE(link.connected());
    EXPECT_EQ(link.closeReason(), brokel::OrderLink::kCloseWatchdog);
    ASSERT_TRUE(pumpUntil([] { return brokel::client()->accounts().empty(); }));
}

// On a busy machine the host thread takes received bytes late: a heartbeat that reached the
// receive queue before the 30th second of silence keeps the link though the host has not read it.
TEST_F(Loopback, AFrameWaitingForTheBusyHostThreadEndsTheSilence) {
    loginAndReadTheInitialAnswers();
    brokel::OrderLink& link = brokel::client()->link();
    for (int s = 5; s <= 25; s += 5) ASSERT_TRUE(silenceReaches(s));
    ASSERT_TRUE(link.connected());

    // From here the host thread runs no event loop: it is busy elsewhere.
    const auto waitWithoutHost = [](const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return done();
    };
    sim->sendHeartbeat();
    ASSERT_TRUE(waitWithoutHost([&] { return link.receivedWaiting(); })) << "the heartbeat never reached the receive queue";
    g_tick += 5000;
    ASSERT_TRUE(waitWithoutHost([&] { return link.silence() == 0; })) << "the watchdog did not run";
    EXPECT_TRUE(link.connected()) << "the watchdog closed a link whose heartbeat waited for the host thread";

    // The host reads the heartbeat at last (too late to learn the server's time from it);
    // silence from then on still closes the link.
    ASSERT_TRUE(pumpUntil([&] { return !link.receivedWaiting(); }));
    ASSERT_TRUE(link.connected());
    for (int s = 5; s <= 25; s += 5) ASSERT_TRUE(silenceReaches(s));
    g_tick += 5000;
    ASSERT_TRUE(pumpUntil([] { return Recorder::instance().has("connect", -1, "Socket Disconnect."); }));
    EXPECT_EQ(link.closeReason(), brokel::OrderLink::kCloseWatchdog);
}

TEST_F(Loopback, DamagedFramesAreRefusedAndTheStreamGoesOn) {
    loginAll();
    Recorder::instance().clear();
    const auto kinds = ordersim::damageNames();
    for (auto name : kinds) {
        sim->sendDamaged(*ordersim::damageFromName(name));
        sim->sendBody("1=9;2=1;4=B;5=" + std::string(name) + ";48=T;");
    }
    sim->sendBody("1=9;2=1;59=1;");
    ASSERT_TRUE(pumpUntil([] { return Recorder::instance().has("main", 1); }));
    EXPECT_EQ(Recorder::instance().of("main").size(), kinds.size() + 1) << "every good frame after a damaged one";
    int refused = 0;
    for (const auto& e : Recorder::instance().of("debug")) refused += e.code == brokel::kDebugParse;
    EXPECT_GE(refused, static_cast<int>(kinds.size()));
    EXPECT_TRUE(brokel::client()->link().connected());
    EXPECT_EQ(bodiesStartingWith("1=8;2=8;"), 0) << "no damaged heartbeat was answered";
}

TEST_F(Loopback, WrongPasswordIsAnsweredAndClosesTheLink) {
    ASSERT_EQ(MV_OrderLogin(1, "9A95", "0012345", "wrong", "127.0.0.1", port), 0);
    ASSERT_TRUE(pumpUntil([] { return Recorder::instance().has("connect", -1, "Socket Disconnect."); }));
    EXPECT_TRUE(Recorder::instance().has("active", 512));
    EXPECT_TRUE(Recorder::instance().has("active", 1, "Login failed: unknown account or wrong password."));
    EXPECT_FALSE(Recorder::instance().has("connect", 0));
}

TEST_F(Loopback, FailedConnectReportsAndTheNextLoginStartsClean) {
    ASSERT_EQ(MV_OrderLogin(1, "9A95", "0012345", "demo1234", "no-such-host.invalid", port), 0);
    ASSERT_TRUE(pumpUntil([] { return Recorder::instance().has("connect", -4, "Connecting Login Error."); }));
    EXPECT_FALSE(brokel::client()->link().connected());
    ASSERT_EQ(MV_OrderLogin(2, "F000000", "9801234", "demo1234", "127.0.0.1", port), 0);
    ASSERT_TRUE(loggedIn());
    EXPECT_EQ(bodiesStartingWith("1=9;2=1;"), 1) << "the stale request was dropped";
}

TEST_F(Loopback, LoginsMadeWhileConnectingAreSentInOrderOverOneLink) {
    ASSERT_EQ(MV_OrderLogin(1, "9A95", "0012345", "demo1234", "127.0.0.1", port), 0);
    ASSERT_EQ(MV_OrderLogin(2, "F000000", "9801234", "demo1234", "127.0.0.1", port), 0);
    ASSERT_TRUE(waitBody("1=9;2=1;48=F;"));
    const auto bodies = sim->receivedBodies();
    ASSERT_GE(bodies.size(), 2u);
    EXPECT_TRUE(startsWith(bodies[0], "1=9;2=1;48=T;4=9A95;5=0012345;47=demo1234;"));
    EXPECT_TRUE(startsWith(bodies[1], "1=9;2=1;48=F;4=F000000;5=9801234;"));
    EXPECT_EQ(sim->acceptedCount(), 1);
    ASSERT_TRUE(pumpUntil([] { return brokel::client()->accounts().size() == 2; }));

    // A login on the open link goes out at once; a bad one is refused on the calling thread.
    Recorder::instance().clear();
    EXPECT_EQ(MV_OrderLogin(5, "x", "y", "z", "127.0.0.1", port), -2);
    const auto refused = Recorder::instance().of("connect");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].thread, hostThread);
}

TEST_F(Loopback, ServerDropAndLogoutResetTheSession) {
    loginAll();
    ASSERT_TRUE(waitBody("1=2;2=25;"));
    sim->dropLinks();
    ASSERT_TRUE(pumpUntil([] { return Recorder::instance().has("connect", -1, "Socket Error: Receive Error."); }));
    ASSERT_TRUE(pumpUntil([] { return brokel::client()->accounts().empty(); }));
    EXPECT_FALSE(brokel::client()->buildFrame("1=2;2=8;", true)) << "nothing is queued on a closed link";

    Recorder::instance().clear();
    loginAll();
    EXPECT_EQ(Recorder::instance().of("main").front().b, 1) << "announcing starts again";
    EXPECT_TRUE(waitBody("1=2;2=25;", 2)) << "the initial queries go out again on the new link";

    EXPECT_EQ(MV_OrderLogoutWithAccount('F', "F000000", "9801234"), 0);
    ASSERT_TRUE(waitBody("1=9;2=11;4=F000000;5=9801234;48=F;"));
    EXPECT_EQ(MV_OrderLogoutWithAccount('F', "F000000", "9801234"), -2);

    Recorder::instance().clear();
    EXPECT_EQ(MV_OrderLogout(), 0);
    const auto events = Recorder::instance().of("connect");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].text, "Socket Disconnect.");
    EXPECT_EQ(events[0].thread, hostThread);
    EXPECT_EQ(events[0].a, 0) << "the session was reset before the logout was reported";
    EXPECT_TRUE(brokel::client()->accounts().empty());
    EXPECT_EQ(brokel::client()->link().closeReason(), brokel::OrderLink::kCloseLogout);
}

// A server of the test's own that reads only when told to, with a tiny receive window.
class SlowPeer {
public:
    SlowPeer() {
        listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        const int small = 2048;
        ::setsockopt(listenFd_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        ::bind(listenFd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listenFd_, 1);
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&a), &size);
        port = ntohs(a.sin_port);
    }
    ~SlowPeer() {
        if (fd_ >= 0) ::close(fd_);
        ::close(listenFd_);
    }
    void accept() { fd_ = ::accept(listenFd_, nullptr, nullptr); }
    std::string readAll(std::size_t want) {
        std::string out;
        char buffer[4096];
        while (out.size() < want) {
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            out.append(buffer, static_cast<std::size_t>(n));
        }
        return out;
    }
    void reset() {
        linger l{1, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &l, sizeof l);
        ::close(fd_);
        fd_ = -1;
    }
    uint16_t port = 0;

private:
    int listenFd_ = -1;
    int fd_ = -1;
};

TEST_F(Loopback, PartialSendsContinueUntilTheWholeFrameIsOut) {
    SlowPeer peer;
    ASSERT_EQ(MV_OrderLogin(1, "B", "A", "pw", "127.0.0.1", peer.port), 0);
    peer.accept();
    brokel::OrderClient& c = *brokel::client();
    ASSERT_TRUE(pumpUntil([&] { return c.link().connected(); }));
    const std::string login = peer.readAll(1); // the login frame (at least its start)
    // Shrink the link's send buffer (found among this process's sockets by its peer's port), so
    // that the kernel cannot absorb what the peer does not read.
    bool shrunk = false;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        const int fd = std::stoi(entry.path().filename().string());
        sockaddr_in peerAddress{};
        socklen_t size = sizeof peerAddress;
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peerAddress), &size) != 0) continue;
        if (peerAddress.sin_family != AF_INET || ntohs(peerAddress.sin_port) != peer.port) continue;
        const int small = 4096;
        shrunk = ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &small, sizeof small) == 0;
    }
    ASSERT_TRUE(shrunk);
    // Eight frames of nearly the largest size, far more than the socket buffers hold while the
    // peer reads nothing: the sender meets would-block and partial sends.
    std::vector<std::string> sent;
    for (int i = 0; i < 8; ++i) {
        sent.push_back("1=2;2=8;101=" + std::to_string(i) + std::string(30000, 'x') + ";94=AMVR;");
        ASSERT_TRUE(c.buildFrame(sent.back(), true));
    }
    // The sender fills the socket buffers and meets would-block: the queue stops shrinking.
    std::size_t stuck = c.link().sendQueueSize();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (std::size_t was = stuck + 1; stuck != was && std::chrono::steady_clock::now() < deadline;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        was = std::exchange(stuck, c.link().sendQueueSize());
    }
    EXPECT_GT(stuck, 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(c.link().sendQueueSize(), stuck) << "a frame that would block stays queued";

    brokel::wire::FrameCutter cutter;
    std::vector<std::string> bodies;
    const auto take = [&](const std::string& bytes) {
        cutter.feed(bytes.data(), bytes.size(), [&](const char* f, std::size_t n) {
            brokel::wire::ReceivedFrame r;
            EXPECT_EQ(brokel::wire::readFrame(f, n, r), "");
            bodies.push_back(r.body);
        }, [](const char* why) { ADD_FAILURE() << why; });
    };
    take(login);
    while (bodies.size() < sent.size() + 1) {
        const std::string more = peer.readAll(1);
        ASSERT_FALSE(more.empty());
        take(more);
    }
    EXPECT_TRUE(startsWith(bodies[0], "1=9;2=1;48=T;"));
    for (std::size_t i = 0; i < sent.size(); ++i) EXPECT_EQ(bodies[i + 1], sent[i]) << "frame " << i;
    std::string second = "1=2;2=8;101=second;";

    // The peer goes away hard with a frame queued: the link is reported lost once and reset.
    Recorder::instance().clear();
    peer.reset();
    ASSERT_TRUE(c.buildFrame(second, true) || !c.link().connected());
    ASSERT_TRUE(pumpUntil([] { return Recorder::instance().has("connect", -1); }));
    EXPECT_FALSE(c.link().connected());
    EXPECT_EQ(c.link().sendQueueSize(), 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(Recorder::instance().of("connect").size(), 1u);
}

namespace {

// The order of the stock account in the library's book, or null.
const brokel::OrderEntry* onlyOrder() {
    const auto& entries = brokel::client()->orderBook().entries();
    return entries.size() == 1 ? entries.front().get() : nullptr;
}

bool textHas(const std::string& kind, const std::string& part) {
    for (const auto& e : Recorder::instance().of(kind))
        if (e.text.find(part) != std::string::npos) return true;
    return false;
}

} // namespace

TEST_F(Loopback, AnOrderIsAcceptedChangedFilledAndCancelledAndSurvivesARelogin) {
    ASSERT_EQ(MV_OrderLogin(1, "9A95", "0012345", "demo1234", "127.0.0.1", port), 0);
    ASSERT_TRUE(loggedIn());
    sim->setPrice("2330", 600);
    EXPECT_EQ(MV_SendStockOrder('T', "9A95", "0012345", 1, 0, "2330", 'C', '0', 'B', "590", 10, "", "LMT", "s1", 1, ""), 0);
    ASSERT_TRUE(pumpUntil([] { return onlyOrder() && onlyOrder()->Main.Status == 'Y'; }));
    const brokel::OrderRecord accepted = onlyOrder()->Main;
    EXPECT_TRUE(textHas("report", "statusstr@"));
    for (const auto& e : Recorder::instance().of("report")) EXPECT_EQ(e.thread, hostThread);

    // Take 4 away and move the price to the market: 2 of the 6 left fill, the rest is cancelled.
    EXPECT_EQ(MV_ChangeOrder('T', "9A95", "0012345", accepted.KeyNo, accepted.OrderSheet, accepted.OrderNo,
                             accepted.bdate, "", "", "600", "", "", 4, 'Y'),
              0);
    ASSERT_TRUE(pumpUntil([] { return onlyOrder()->Actions.size() == 2; }));
    sim->matchNow(2);
    ASSERT_TRUE(pumpUntil([] { return onlyOrder()->Main.mqty == 2; }));
    EXPECT_TRUE(textHas("deal", "mqty@2;"));
    EXPECT_EQ(MV_CancelOrder('T', "9A95", "0012345", accepted.KeyNo, accepted.OrderSheet, accepted.OrderNo, accepted.bdate), 0);
    ASSERT_TRUE(pumpUntil([] { return onlyOrder()->Main.Cdi == 'D'; }));
    const auto finalState = [] {
        const brokel::OrderEntry& e = *onlyOrder();
        return std::to_string(e.Main.tqty) + "/" + std::to_string(e.Main.mqty) + "/" +
               std::to_string(brokel::OrderBook::remainingQty(e)) + "/" + std::to_string(brokel::OrderBook::cancelledQty(e));
    };
    EXPECT_EQ(finalState(), "10/2/0/8");

    // Positions agree with the fill.
    EXPECT_EQ(MV_GetOpenInterest('T', "9A95", "0012345"), 0);
    ASSERT_TRUE(pumpUntil([] { return textHas("position", "StockBalanceToday@2;"); }));

    // The link drops; after the next login the reports query rebuilds the same order, once.
    sim->dropLinks();
    ASSERT_TRUE(pumpUntil([] { return brokel::client()->orderBook().entries().empty(); }));
    Recorder::instance().clear();
    ASSERT_EQ(MV_OrderLogin(1, "9A95", "0012345", "demo1234", "127.0.0.1", port), 0);
    ASSERT_TRUE(loggedIn());
    EXPECT_EQ(MV_GetReport('T', "9A95", "0012345"), 1);
    ASSERT_TRUE(pumpUntil([&] { return onlyOrder() && onlyOrder()->Main.Cdi == 'D' && onlyOrder()->Main.mqty == 2; }));
    EXPECT_EQ(finalState(), "10/2/0/8");
    // A heartbeat after the history: once the library has answered it, it has read the history.
    const int echoes = bodiesStartingWith("1=8;2=8;");
    sim->sendHeartbeat();
    ASSERT_TRUE(waitBody("1=8;2=8;", echoes + 1));
    EXPECT_EQ(brokel::client()->orderBook().entries().size(), 1u) << "no duplicate";
}
