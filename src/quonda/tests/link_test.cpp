// The control against the demo quote server over loopback.
#include "quondafixture.h"

#include "platform/tests/wait.h"
#include "simprocess.h"
#include "serverframe.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QThread>

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

using namespace quonda;
using namespace quondatest;
using platform::Variant;
using quotesim::SimProcess;

namespace {

class LinkTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        ASSERT_TRUE(sim.start({"--accounts", "demo:demo,ann:pw"}));
    }

    void connect() { ctrl->ConnectServer(u"127.0.0.1", sim.port()); }
    void login(const char16_t* user = u"demo", const char16_t* password = u"demo")
    {
        ctrl->LogServer(std::u16string(user), std::u16string(password), u"TSL", u"1.0", u"0001", std::nullopt);
    }
    // Connects and logs in; true once the login was accepted.
    bool loggedIn()
    {
        connect();
        login();
        return pump([&] { return sawNotice({kNoticeLogin, 25, 0, -1}); }, Clock::FollowsWall);
    }

    SimProcess sim;
};

// A loopback port on which nothing listens.
quint16 refusedPort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

TEST_F(LinkTest, LogsInThroughTheDispatchInterfaceAndSendsTheFollowUpRequests)
{
    // LogServer while disconnected: connect and login run in the same command tick.
    ASSERT_EQ(ctrl->put(ctrl->idOfName(u"HostAddress"), Variant(u"127.0.0.1")), platform::S_OK);
    ASSERT_EQ(ctrl->put(quondactrl::kHostPort, Variant(static_cast<uint32_t>(sim.port()))), platform::S_OK);
    // The update time the xtime request carries comes from the keyed store.
    const std::string xtime("\xFF\x1B\x00\x09\x0Dxtime=20261201093000,\xFE", 27);
    ctrl->ResolveSerCmdUser(reinterpret_cast<const uint8_t*>(xtime.data()), static_cast<int16_t>(xtime.size()));
    ASSERT_TRUE(sawNotice({9, 13, 0, 0}));
    notices.clear();
    ctrl->call(quondactrl::kOpenServerCmd); // OpenServerCmd: echo frames to the host
    ctrl->call(quondactrl::kLogServer, {Variant(u"demo"), Variant(u"demo"), Variant(u"TSL"), Variant(u"1.0"), Variant(u"0001"), Variant()});
    advance(100);
    ASSERT_GE(notices.size(), 2u);
    EXPECT_EQ(notices[0], (Notice{kNoticeLink, 1, 0, 0}));
    EXPECT_EQ(notices[1], (Notice{kNoticeLink, 2, 0, 0}));
    ASSERT_EQ(sentFrames.size(), 1u); // the login went out in the same tick

    // The login frame is echoed without its text: it carries the password.
    const std::string& echoed = sentFrames[0];
    ASSERT_GT(echoed.size(), 13u);
    EXPECT_EQ(echoed.substr(0, 3), std::string("\xFF\x06\x07", 3));
    EXPECT_EQ(echoed.substr(3, echoed.size() - 5), std::string(echoed.size() - 5, '*'));

    ASSERT_TRUE(pump([&] { return sawNotice({kNoticeLogin, 25, 0, -1}); }));
    EXPECT_TRUE(ctrl->loggedIn());
    EXPECT_EQ(ctrl->sendQueueCount(), 2);
    advance(100);
    EXPECT_FALSE(sim.waitForLine("request main=9 exc=0 rest=" + QByteArray("\x0Fxtime=0,").toHex()).isEmpty());
    EXPECT_FALSE(sim.waitForLine("request main=9 exc=1 rest=" + QByteArray("\x0Dxtime=20261201093000,").toHex()).isEmpty());
    EXPECT_GT(ctrl->call(quondactrl::kGetNetworkFlow).toUInt64(), 0u); // GetNetworkFlow
    EXPECT_FALSE(serverFrames.empty());
}

TEST_F(LinkTest, LoginsLessThanFourSecondsApartSendOnlyTheFirst)
{
    connect();
    advance(100);
    ctrl->OpenServerCmd();
    login();
    login();
    auto logins = [&] {
        return std::count_if(sentFrames.begin(), sentFrames.end(), [](const std::string& f) { return f.compare(0, 2, "\xFF\x06") == 0; });
    };
    advance(100);
    EXPECT_EQ(logins(), 1);
    // The answer clears the last sent frame, so an equal login frame would go out again.
    ASSERT_TRUE(pump([&] { return sawNotice({kNoticeLogin, 25, 0, -1}); }));
    advance(3800); // 3.9 s after the first: still too soon
    login();
    advance(100);
    EXPECT_EQ(logins(), 1);
    advance(100);
    login();
    advance(100);
    EXPECT_EQ(logins(), 2);
}

TEST_F(LinkTest, ALoginOnALinkMadeWithinFourSecondsOfTheLastIsHeldNotLost)
{
    ASSERT_TRUE(loggedIn());
    // The link-off of the drop, not the one of the first link the login's own connect replaced:
    // a reconnect before the server dropped the link would be dropped in its place.
    notices.clear();
    sim.command("drop");
    ASSERT_TRUE(pump([&] { return sawNotice({kNoticeLink, 4, 0, 0}); }, Clock::FollowsWall));
    notices.clear();
    // The host reconnects and logs in at once, well inside the 4 s since the first login.
    connect();
    login();
    advance(100);
    EXPECT_FALSE(sawNotice({kNoticeLogin, 25, 0, -1}));
    advance(4000);
    ASSERT_TRUE(pump([&] { return sawNotice({kNoticeLogin, 25, 0, -1}); }, Clock::FollowsWall));
    EXPECT_TRUE(ctrl->loggedIn());
}

TEST_F(LinkTest, AWrongPasswordGivesTheLoginFailedNoticeAndText)
{
    connect();
    login(u"demo", u"wrong");
    ASSERT_TRUE(pump([&] { return !noticesOf(kNoticeLogin).empty(); }, Clock::FollowsWall));
    const Notice n = noticesOf(kNoticeLogin)[0];
    EXPECT_NE(n.sub, 25);
    EXPECT_EQ(n.flag, -1);
    EXPECT_NE(n.text.find("Login failed"), std::string::npos);
    // The control closes a refused link.
    EXPECT_TRUE(pump([&] { return sawNotice({kNoticeLink, 4, 0, 0}); }, Clock::FollowsWall));
    EXPECT_FALSE(sim.waitForLine("login refused user=demo").isEmpty());
}

TEST_F(LinkTest, TheSameHostAgainUsesTheStoredPortWhileTheFailoverTableHoldsIt)
{
    // The last login reached the server through the failover table.
    ctrl->setFailoverPorts({sim.port()});
    ctrl->ConnectServer(u"127.0.0.1", refusedPort());
    login();
    ASSERT_TRUE(pump([&] { return sawNotice({kNoticeLogin, 25, 0, -1}); }, Clock::FollowsWall));
    ctrl->Disconnect();
    ASSERT_TRUE(pump([&] { return sawNotice({kNoticeLink, 4, 0, 0}); }, Clock::FollowsWall));
    notices.clear();
    ctrl->ConnectServer(u"127.0.0.1", refusedPort()); // the stored port is tried first
    advance(100);
    EXPECT_TRUE(sawNotice({kNoticeLink, 2, 0, 0}));
    EXPECT_EQ(ctrl->HostPort(), sim.port());
}

TEST_F(LinkTest, SettingsChangedBetweenTwoStartsReachTheServerTheyName)
{
    ASSERT_TRUE(loggedIn());   // the registry now keeps this server's port as the last link

    // The program ends, the server moves to another port and the settings follow it.
    ctrl.reset();
    SimProcess moved;
    ASSERT_TRUE(moved.start({"--accounts", "demo:demo"}));
    sim.command("quit");
    notices.clear();
    ctrl = std::make_unique<CQuondaCtrl>(&clock);
    ctrl->advise(&sink);
    ctrl->setFailoverPorts({});

    ctrl->ConnectServer(u"127.0.0.1", moved.port());
    login();
    ASSERT_TRUE(pump([&] { return sawNotice({kNoticeLogin, 25, 0, -1}); }, Clock::FollowsWall));
    EXPECT_EQ(ctrl->HostPort(), moved.port());
    EXPECT_FALSE(moved.waitForLine("login ok user=demo").isEmpty());
}

TEST_F(LinkTest, APortThatRefusesFailsOverToTheNextPortOfTheTable)
{
    const quint16 first = refusedPort();
    ctrl->setFailoverPorts({refusedPort(), sim.port(), 443});
    ctrl->ConnectServer(u"127.0.0.1", first);
    advance(100);
    EXPECT_TRUE(sawNotice({kNoticeLink, 2, 0, 0}));
    EXPECT_EQ(ctrl->get(quondactrl::kHostPort).toInt64(), sim.port());

    // Every port refused: connect failed.
    notices.clear();
    ctrl->setFailoverPorts({refusedPort(), refusedPort()});
    ctrl->ConnectServer(u"127.0.0.1", refusedPort());
    advance(100);
    EXPECT_TRUE(sawNotice({kNoticeLink, 3, 0, 0}));
    EXPECT_FALSE(ctrl->connected());
}

TEST_F(LinkTest, WatchdogClosesASilentLink)
{
    ASSERT_TRUE(loggedIn());
    sim.command("stall");
    ASSERT_FALSE(sim.waitForLine("stalled").isEmpty());
    notices.clear();
    // The first tick still counts the server time frame that followed the login answer.
    advance(10000);
    EXPECT_TRUE(noticesOf(kNoticeLink).empty());
    advance(10000);
    ASSERT_TRUE(pump([&] { return !noticesOf(kNoticeLink).empty(); }, Clock::FollowsWall));
    EXPECT_EQ(noticesOf(kNoticeLink)[0], (Notice{kNoticeLink, 4, 1, 0})); // closed by the watchdog

    // The host reconnects; the server answers again.
    sim.command("resume");
    notices.clear();
    connect();
    login();
    EXPECT_TRUE(pump([&] { return sawNotice({kNoticeLogin, 25, 0, -1}); }, Clock::FollowsWall));
}

// The window thread of a busy machine gets its turn late: a frame the receive thread queued
// just before the tick has not been pumped when the tick comes. It is the server's answer all
// the same, and the link stays; the next silent interval still closes it.
TEST_F(LinkTest, WatchdogKeepsALinkWhoseFrameWaitsForTheBusyWindowThread)
{
    ASSERT_TRUE(loggedIn());
    sim.command("stall");
    ASSERT_FALSE(sim.waitForLine("stalled").isEmpty());
    notices.clear();
    // The watchdog's interval starts again here, as at a login, so the test knows its ticks.
    ctrl->window().sendMessage(KT_MSG_TIMER, kTimerWatchdog, 0);
    advance(10000); // this tick still counts the login's answers
    advance(9900);
    ASSERT_TRUE(noticesOf(kNoticeLink).empty());
    ASSERT_TRUE(ctrl->receiveQueue().empty());

    sim.command("resume");
    sim.command("time");
    // The receive thread queues the server time; the window thread stays busy meanwhile (no
    // event loop runs here), so the pump it asked for waits.
    QElapsedTimer waited;
    waited.start();
    while (ctrl->receiveQueue().empty() && waited.elapsed() < platform::testing::kPatienceMs)
        QThread::msleep(1);
    ASSERT_FALSE(ctrl->receiveQueue().empty()) << "the server time never reached the receive queue";
    clock.advance(100); // the tick, before the pump
    EXPECT_TRUE(ctrl->connected()) << "the watchdog closed a link whose frame was waiting to be pumped";
    EXPECT_TRUE(ctrl->receiveQueue().empty()) << "the waiting frame was handed on before the link was judged";
    advance(200);
    EXPECT_TRUE(noticesOf(kNoticeLink).empty());

    // Nothing more comes: the next tick closes the link.
    sim.command("stall");
    ASSERT_FALSE(sim.waitForLine("stalled").isEmpty());
    advance(10000);
    ASSERT_TRUE(pump([&] { return !noticesOf(kNoticeLink).empty(); }, Clock::FollowsWall));
    EXPECT_EQ(noticesOf(kNoticeLink)[0], (Notice{kNoticeLink, 4, 1, 0}));
}

TEST_F(LinkTest, AnUnansweredLoginIsRetriedByTheReconnectTimer)
{
    sim.command("logins off");
    ASSERT_FALSE(sim.waitForLine("logins off").isEmpty());
    connect();
    login();
    advance(100);
    ASSERT_FALSE(sim.waitForLine("login ignored user=demo").isEmpty());
    sim.command("logins on");
    ASSERT_FALSE(sim.waitForLine("logins on").isEmpty());
    notices.clear();
    advance(5000); // the reconnect timer: close, reconnect, log in again
    ASSERT_TRUE(pump([&] { return sawNotice({kNoticeLogin, 25, 0, -1}); }, Clock::FollowsWall));
    EXPECT_TRUE(sawNotice({kNoticeLink, 1, 0, 0}));
    EXPECT_TRUE(sawNotice({kNoticeLink, 2, 0, 0}));
    EXPECT_FALSE(sim.waitForLine("login ok user=demo").isEmpty());
}

TEST_F(LinkTest, ALongSendQueueSlowsDownAndTellsTheHost)
{
    ASSERT_TRUE(loggedIn());
    advance(200); // the follow-up requests go out
    notices.clear();
    for (int i = 0; i < 2501; ++i) {
        const std::string frame = "\xFF\x11\x01\x01n=" + std::to_string(i) + ",\xEF\xFE";
        ctrl->SendCmd(reinterpret_cast<const uint8_t*>(frame.data()), static_cast<int16_t>(frame.size()));
    }
    // The queue moves while the server is heard from: let it send something.
    uint64_t before = ctrl->GetNetworkFlow();
    sim.command("time");
    ASSERT_TRUE(pump([&] { return ctrl->GetNetworkFlow() > before; }));
    advance(100);
    std::vector<Notice> sends = noticesOf(kNoticeSend);
    ASSERT_EQ(sends.size(), 2u);
    EXPECT_EQ(sends[0], (Notice{kNoticeSend, 1, 2501, 0}));
    EXPECT_EQ(sends[1], (Notice{kNoticeSend, 2, 2299, 0}));
    EXPECT_EQ(ctrl->window().timerInterval(kTimerSend), 100u);

    // 202 frames every 100 ms until the server has been silent for a second; then the queue
    // waits, and after 1.5 s of silence the ticks space out.
    advance(1000);
    EXPECT_EQ(ctrl->sendQueueCount(), 2299 - 9 * 202);
    advance(500);
    EXPECT_EQ(ctrl->sendQueueCount(), 481);
    EXPECT_EQ(ctrl->window().timerInterval(kTimerSend), 1500u);

    // Heard from again: the next tick sends, and the pace is back to 100 ms.
    before = ctrl->GetNetworkFlow();
    sim.command("time");
    ASSERT_TRUE(pump([&] { return ctrl->GetNetworkFlow() > before; }));
    advance(1500);
    EXPECT_EQ(noticesOf(kNoticeSend).back(), (Notice{kNoticeSend, 2, 279, 0}));
    EXPECT_EQ(ctrl->window().timerInterval(kTimerSend), 100u);
    advance(300);
    sends = noticesOf(kNoticeSend);
    EXPECT_EQ(sends.back(), (Notice{kNoticeSend, 3, 0, 0}));
    EXPECT_FALSE(sim.waitForLine("request main=17 exc=1 rest=" + QByteArray("\x01n=2500,").toHex()).isEmpty());
}

// A close and a registration of the same quotes that both wait in the send queue cancel out:
// the server keeps what it had. Everything else goes out as it was queued, in its order.
TEST_F(LinkTest, ACloseAndARegistrationOfTheSameQuotesInOneTurnSendNothing)
{
    basics::BasicsTables& t = ctrl->basicsTables();
    for (const char* code : {"2330", "2317", "1101", "2454"}) {
        _SINFO* s = t.sinfo.Add();
        t.sinfo.SetPart(-1, 0, 0, code);
        s->Exch = 1, s->sExch = 0xFFFF;
    }
    t.sinfo.SortByCode();
    const auto reg = [&](const char16_t* code, uint16_t kind) { return ctrl->RegSymbol(1, 0xFFFF, code, kind); };
    const auto close = [&](int64_t h, uint16_t kind) { ctrl->call(quondactrl::kCloseSymbol, {Variant(h), Variant(kind)}); };
    // The frame of exchange 1 as the server receives it.
    const auto frame = [](const char* code, const char* marker, int kind) {
        return std::string("\xFF\x01\x01") + code + "," + marker + ",ba5=" + std::to_string(kind) + ",\xEF\xFE";
    };
    ASSERT_TRUE(loggedIn());
    advance(200); // the follow-up requests go out
    ctrl->call(quondactrl::kOpenServerCmd); // OpenServerCmd: echo frames to the host
    const int64_t a = reg(u"2330", 0);
    const int64_t b = reg(u"2317", quotes::kBothKinds);
    advance(100);
    EXPECT_EQ(sentFrames, (std::vector<std::string>{frame("2330", "0", 0), frame("2317", "0", 0), frame("2317", "0", 1)}));

    sentFrames.clear();
    close(a, 0); // a window rebuilt: closes and registers again
    EXPECT_EQ(reg(u"2330", 0), a);
    close(b, 0); // kind 0 of B closes for good, kind 1 stays
    const int64_t c = reg(u"1101", 0); // registered and closed before it went out
    close(c, 0);
    reg(u"2454", 1);
    advance(100);
    EXPECT_EQ(sentFrames, (std::vector<std::string>{frame("2317", "-1", 0), frame("2454", "0", 1)}));
    EXPECT_EQ(ctrl->sendQueueCount(), 0);

    // The holders still count as before: A, held once, closes and registers again without a
    // frame; C, closed, registers anew.
    sentFrames.clear();
    close(a, 0);
    reg(u"1101", 0);
    reg(u"2330", 0);
    advance(100);
    EXPECT_EQ(sentFrames, (std::vector<std::string>{frame("1101", "0", 0)}));
    EXPECT_EQ(quotes::FromHandle<_REGQUOTE>(a)->Holders0, 1);
}

// A panel's batch of registrations waits behind every other frame: what a window shows is
// registered first. A batch member that a window registers too goes ahead of the rest of the
// batch; one closed before its frame went out sends nothing. Every frame goes out once.
TEST_F(LinkTest, ABatchOfRegistrationsWaitsBehindTheSymbolsAWindowShows)
{
    basics::BasicsTables& t = ctrl->basicsTables();
    std::vector<std::string> batchCodes;
    for (int i = 0; i < 300; ++i)
        batchCodes.push_back(std::to_string(3000 + i));
    for (const std::string& code : batchCodes) {
        _SINFO* s = t.sinfo.Add();
        t.sinfo.SetPart(-1, 0, 0, code.c_str());
        s->Exch = 1, s->sExch = 0xFFFF;
    }
    for (const char* code : {"2330", "2317"}) {
        _SINFO* s = t.sinfo.Add();
        t.sinfo.SetPart(-1, 0, 0, code);
        s->Exch = 1, s->sExch = 0xFFFF;
    }
    t.sinfo.SortByCode();
    const auto frame = [](const std::string& code, const char* marker) {
        return std::string("\xFF\x01\x01") + code + "," + marker + ",ba5=0,\xEF\xFE";
    };
    ASSERT_TRUE(loggedIn());
    advance(200); // the follow-up requests go out
    ctrl->call(quondactrl::kOpenServerCmd); // OpenServerCmd: echo frames to the host

    std::vector<_SINFO*> infos;
    for (const std::string& code : batchCodes)
        infos.push_back(t.FindSymbolInfo(code.c_str(), 1, 0xFFFF));
    std::vector<_REGQUOTE*> regs(infos.size());
    ASSERT_EQ(ctrl->RegSymbolS(quotes::ToHandle(infos.data()), static_cast<int32_t>(infos.size()), 0,
                               quotes::ToHandle(regs.data())),
              300);
    ctrl->RegSymbol(1, 0xFFFF, u"2330", 0);                       // a window's own symbol
    const int64_t shown = ctrl->RegSymbol(1, 0xFFFF, u"3150", 0);  // a batch member a window shows
    ctrl->call(quondactrl::kCloseSymbol, {Variant(quotes::ToHandle(regs[100])), Variant(uint16_t{0})}); // 3100 closed at once
    EXPECT_EQ(ctrl->sendQueueCount(), 300); // 298 of the batch, 2330 and 3150
    advance(100);
    ASSERT_GE(sentFrames.size(), 3u);
    EXPECT_EQ(sentFrames[0], frame("2330", "0"));
    EXPECT_EQ(sentFrames[1], frame("3150", "0"));
    EXPECT_EQ(sentFrames[2], frame("3000", "0"));

    // A frame queued while the batch is going out still goes ahead of its rest.
    const size_t before = sentFrames.size();
    ctrl->RegSymbol(1, 0xFFFF, u"2317", 0);
    advance(100);
    ASSERT_GT(sentFrames.size(), before);
    EXPECT_EQ(sentFrames[before], frame("2317", "0"));
    advance(300);
    EXPECT_EQ(ctrl->sendQueueCount(), 0);

    std::vector<std::string> expected{frame("2330", "0"), frame("3150", "0")};
    for (const std::string& code : batchCodes)
        if (code != "3100" && code != "3150")
            expected.push_back(frame(code, "0"));
    expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(before), frame("2317", "0"));
    EXPECT_EQ(sentFrames, expected);
    EXPECT_EQ(quotes::FromHandle<_REGQUOTE>(shown)->Holders0, 2);
    EXPECT_EQ(regs[100]->Holders0, 0);
}

// A panel rebuilt over and over registers and closes its batch in one turn each time: the
// frames cancel out, and what they leave behind neither counts as waiting nor holds back the
// frames of the next batch.
TEST_F(LinkTest, BatchesClosedBeforeTheyWentOutDoNotHoldBackTheNextBatch)
{
    basics::BasicsTables& t = ctrl->basicsTables();
    std::vector<std::string> codes;
    for (int i = 0; i < 300; ++i) {
        codes.push_back(std::to_string(5000 + i));
        _SINFO* s = t.sinfo.Add();
        t.sinfo.SetPart(-1, 0, 0, codes.back().c_str());
        s->Exch = 1, s->sExch = 0xFFFF;
    }
    t.sinfo.SortByCode();
    std::vector<_SINFO*> infos;
    for (const std::string& code : codes)
        infos.push_back(t.FindSymbolInfo(code.c_str(), 1, 0xFFFF));
    std::vector<_REGQUOTE*> regs(infos.size());
    const auto registerBatch = [&] {
        return ctrl->RegSymbolS(quotes::ToHandle(infos.data()), static_cast<int32_t>(infos.size()), 0,
                                quotes::ToHandle(regs.data()));
    };
    ASSERT_TRUE(loggedIn());
    advance(200); // the follow-up requests go out
    ctrl->call(quondactrl::kOpenServerCmd); // OpenServerCmd: echo frames to the host
    notices.clear();

    for (int round = 0; round < 5; ++round) {
        ASSERT_EQ(registerBatch(), 300);
        for (_REGQUOTE* reg : regs)
            ctrl->call(quondactrl::kCloseSymbol, {Variant(quotes::ToHandle(reg)), Variant(uint16_t{0})});
        EXPECT_EQ(ctrl->sendQueueCount(), 0) << "round " << round;
    }
    ASSERT_EQ(registerBatch(), 300);
    EXPECT_EQ(ctrl->sendQueueCount(), 300);
    advance(100);
    ASSERT_EQ(sentFrames.size(), 202u); // a whole tick's worth of the batch
    EXPECT_EQ(sentFrames.front(), std::string("\xFF\x01\x01") + codes.front() + ",0,ba5=0,\xEF\xFE");
    EXPECT_EQ(ctrl->sendQueueCount(), 98);
    advance(100);
    EXPECT_EQ(sentFrames.size(), 300u);
    EXPECT_EQ(ctrl->sendQueueCount(), 0);
    EXPECT_TRUE(noticesOf(kNoticeSend).empty()); // never a long queue
}

TEST_F(LinkTest, ARepeatedFrameIsSentOnceButAShorterOneIsNew)
{
    ASSERT_TRUE(loggedIn());
    advance(200);
    const std::string full = "\xFF\x01\x01\x01" "abc=1,\xEF\xFE";
    const std::string prefix = full.substr(0, 6);
    for (const std::string* f : {&full, &full, &prefix}) {
        ctrl->SendCmd(reinterpret_cast<const uint8_t*>(f->data()), static_cast<int16_t>(f->size()));
    }
    advance(100);
    ASSERT_FALSE(sim.waitForLine("request main=1 exc=1 rest=" + QByteArray("\x01" "abc=1,").toHex()).isEmpty());
    // The server frames its own requests by 0xEF 0xFE: the prefix arrives glued to nothing
    // else, and the duplicate never arrives.
    const std::string another = "\xFF\x02\x01\x01z=1,\xEF\xFE";
    ctrl->SendCmd(reinterpret_cast<const uint8_t*>(another.data()), static_cast<int16_t>(another.size()));
    advance(100);
    const QByteArray next = sim.waitForLine("request main=");
    EXPECT_TRUE(next.startsWith("request main=1 exc=1 rest=" + QByteArray("\x01" "ab").toHex())) << next.constData();
}

TEST_F(LinkTest, DamagedFramesAreDroppedAndCountedAndTheLinkCarriesOn)
{
    ASSERT_TRUE(loggedIn());
    sim.command("damaged");
    ASSERT_FALSE(sim.waitForLine("sent damaged").isEmpty());
    ASSERT_TRUE(pump([&] { return ctrl->damagedFrames() > 0; }));
    sim.command("frame 17 2 a=1,");
    EXPECT_TRUE(pump([&] { return sawNotice({17, 2, 0, 0}); }));
    EXPECT_TRUE(ctrl->connected());
}

TEST_F(LinkTest, AFileTransferDeliversTheFramesInsideIt)
{
    ASSERT_TRUE(loggedIn());
    // 40 stored frames, 2,000 bytes or so: they cross the 1,024-byte blocks of the replay.
    QByteArray content;
    for (int i = 0; i < 40; ++i) {
        content += quotesim::serverFrame(20, i, "k=" + QByteArray(40, 'v') + QByteArray::number(i) + ",");
    }
    sim.command("file " + content.toHex());
    ASSERT_TRUE(pump([&] { return noticesOf(20).size() == 40; }));
    const std::vector<Notice> transfer = noticesOf(kNoticeTransfer);
    ASSERT_GE(transfer.size(), 3u);
    EXPECT_EQ(transfer.front().sub, 7);
    EXPECT_EQ(transfer.back().sub, 9);
    EXPECT_EQ(transfer.back().handle, transfer.front().handle);
    EXPECT_STREQ(ctrl->store().GetField("020-039", "k"), (std::string(40, 'v') + "39").c_str());
    // The download file is gone once replayed.
    EXPECT_TRUE(std::filesystem::is_empty(ctrl->paths().dataRoot + "Quote/DownLoad/"));
}

TEST_F(LinkTest, TheServerFrameLogIsGzipOnClose)
{
    const std::filesystem::path dir = std::getenv("TESSEL_TEST_SCRATCH");
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "frames.log").string();
    ASSERT_TRUE(ctrl->OpenServerCmdToFile(std::u16string(path.begin(), path.end()), false, 0));
    ASSERT_TRUE(loggedIn());
    advance(200);
    EXPECT_TRUE(ctrl->CloseServerCmdToFile());

    gzFile gz = gzopen(path.c_str(), "rb");
    ASSERT_NE(gz, nullptr);
    EXPECT_EQ(gzdirect(gz), 0); // compressed, not plain
    std::string log;
    char buffer[4096];
    int n;
    while ((n = gzread(gz, buffer, sizeof buffer)) > 0) log.append(buffer, static_cast<size_t>(n));
    gzclose(gz);
    // The first record is the login, sent (direction 1), its text masked.
    ASSERT_GT(log.size(), 30u);
    EXPECT_EQ(log[0], 1);
    EXPECT_EQ(log.substr(11, 3), std::string("\xFF\x06\x07", 3));
    EXPECT_NE(log.find(std::string(10, '*')), std::string::npos);
    EXPECT_NE(log.find(std::string("\x0E\x19\x01OK", 5)), std::string::npos); // the received login answer

    // zcat reads it as well, when the machine has it.
    if (std::system("command -v zcat >/dev/null 2>&1") == 0) {
        EXPECT_EQ(std::system(("zcat '" + path + "' >/dev/null").c_str()), 0);
    }
}

} // namespace
