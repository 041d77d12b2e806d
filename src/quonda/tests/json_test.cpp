// The local JSON service end to end: the control logged in to the demo quote server, a client
// written with Python's standard library subscribing over loopback.
#include "quondafixture.h"

#include <filesystem>

#include "simprocess.h"

#include "basic/ktregistry.h"
#include "platform/tests/wait.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QThread>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpSocket>

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace quonda;
using namespace quondatest;
using platform::Variant;
using quotesim::SimProcess;

namespace {

class JsonService : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        basics::BasicsTables& t = ctrl->basicsTables();
        _SINFO* s = t.sinfo.Add();
        t.sinfo.SetPart(-1, 0, 0, "2330");
        t.sinfo.SetPart(-1, 1, 0, "TSMC");
        s->Exch = 1;
        s->sExch = 0xFFFF;
        ASSERT_TRUE(sim.start());
        sim.command("quotes rate 20");
        ctrl->ConnectServer(u"127.0.0.1", sim.port());
        ctrl->LogServer(std::u16string(u"demo"), std::u16string(u"demo"), u"TSL", u"1.0", u"0001", std::nullopt);
        ASSERT_TRUE(pump([&] { return sawNotice({kNoticeLogin, 25, 0, -1}); }, Clock::FollowsWall));
    }

    // The control writes its basics cache (with these registrations) when it goes: later tests
    // of this program start without it.
    void TearDown() override
    {
        const std::string basics = ctrl->paths().dataRoot + "Quote/Basics";
        ControlTest::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(basics, ec);
    }

    // Runs the Python client until it says "ready", closes the service, and returns its summary.
    QJsonObject runClient(const QStringList& args)
    {
        QProcess client;
        const QString script = QString::fromLocal8Bit(std::getenv("TESSEL_SOURCE_DIR")) + "/src/quonda/tests/json_client.py";
        client.start("python3", QStringList{script, QString::number(ctrl->jsonService().Port())} + args);
        if (!client.waitForStarted(5000)) return {};
        QByteArray out;
        auto until = [&](const QByteArray& what) {
            return pumpRealTime(
                [&] {
                    out += client.readAllStandardOutput();
                    return out.contains(what) || client.state() == QProcess::NotRunning;
                },
                150000); // longer than the client's own 60 s wait for its quotes, logins included
        };
        until("ready\n");
        EXPECT_TRUE(out.contains("ready\n")) << client.readAllStandardError().toStdString();
        EXPECT_TRUE(ctrl->call(quondactrl::kCloseJsonService).toBool()); // CloseJsonService
        until("}\n");
        client.waitForFinished(5000);
        const QByteArray last = out.trimmed().split('\n').last();
        EXPECT_EQ(client.exitCode(), 0) << client.readAllStandardError().toStdString();
        return QJsonDocument::fromJson(last).object();
    }

    // Runs the event loop with the control's clock following real time (the quote stream is
    // real-time too), until cond holds or timeoutMs passed.
    bool pumpRealTime(const std::function<bool()>& cond, int timeoutMs)
    {
        return platform::testing::pumpUntil(cond, timeoutMs, [this](int ms) { clock.advance(ms); });
    }

    SimProcess sim;
};

TEST_F(JsonService, ClientSubscribesReceivesFieldsAndIsToldGoodbye)
{
    ASSERT_TRUE(ctrl->call(quondactrl::kOpenJsonService, {Variant(int32_t{0})}).toBool()); // OpenJsonService on a free port
    EXPECT_FALSE(ctrl->OpenJsonService(0));                       // already open
    const QJsonObject s = runClient({"session"});
    EXPECT_EQ(s["greeting"].toObject()["Login"].toString(), "Ok");
    EXPECT_EQ(s["first_lengths"].toArray(), QJsonArray({10}));
    EXPECT_FALSE(s["unreg_after_bad"].toBool());
    EXPECT_EQ(s["last_length"].toInt(), 1);
    const QJsonArray answers = s["answers"].toArray();
    ASSERT_EQ(answers.size(), 3);
    EXPECT_EQ(answers[0].toObject()["1-65535-NOPE"].toString(), "Reg Failed");
    EXPECT_EQ(answers[1].toObject()["1-65535-2330"].toString(), "Stop it");
    EXPECT_EQ(answers[2].toObject()["1-65535-2330"].toString(), "UnReg Failed");
    EXPECT_TRUE(s["farewell"].toBool());
    EXPECT_GT(ctrl->jsonService().BadRequests(), 0u);
    // The client's release closed the registration's holders of both kinds.
    const auto* reg = quotes::FromHandle<_REGQUOTE>(ctrl->RegSymbol(1, 0xFFFF, u"2330", 0));
    EXPECT_EQ(reg->Holders0, 1);
    EXPECT_EQ(reg->Holders1, 0);
}

TEST_F(JsonService, BidAndAskRowsReachTheSymbolsJsonClients)
{
    ASSERT_TRUE(ctrl->call(quondactrl::kOpenJsonService, {Variant(int32_t{0})}).toBool()); // OpenJsonService on a free port
    int rowEvents = 0;
    sink.on(quondactrl::kOnQuote, [&](platform::Args a) {
        if (a[1].toInt64() == 11 && a[2].toInt64() == 0) ++rowEvents;
    });

    QTcpSocket client;
    client.connectToHost(QStringLiteral("127.0.0.1"), ctrl->jsonService().Port());
    ASSERT_TRUE(client.waitForConnected(5000));
    QByteArray in;
    auto pushes = [&] {
        in += client.readAll();
        return in.count("\"1-65535-2330\":[");
    };
    ASSERT_TRUE(pumpRealTime([&] { return (in += client.readAll()).contains("\"Login\""); }, 10000));
    client.write(R"({"Cmd[1]":{"Exc":1,"sExc":65535,"Type":1,"Symbol":"2330"}})");
    ASSERT_TRUE(pumpRealTime([&] { return pushes() >= 1; }, 10000)) << in.toStdString();
    // The server falls quiet: from now on only the rows frame can push the symbol.
    sim.command("quotes stop");
    ASSERT_FALSE(sim.waitForLine("quotes stop").isEmpty());
    pumpRealTime([] { return false; }, 300);
    const int before = pushes();
    EXPECT_EQ(rowEvents, 0);

    const QByteArray items = "bs=ask,prc=10.5,vol=3,tt=093000,sid=A1,";
    QByteArray rows("\xFF");
    rows += static_cast<char>(11 + items.size());
    rows += '\x01';                       // exchange
    rows += "2330";                        // code
    rows += QByteArray("\x13\x0B\x05", 3); // bid and ask rows
    rows += items;
    rows += '\xFE';
    sim.command("raw " + rows.toHex());
    ASSERT_TRUE(pumpRealTime([&] { return pushes() == before + 1; }, 10000)) << in.toStdString();
    EXPECT_EQ(rowEvents, 1);
    pumpRealTime([] { return false; }, 200);
    EXPECT_EQ(pushes(), before + 1);
}

TEST_F(JsonService, FiftyClientsKeepGettingUpdatesEachWithItsOwnFieldList)
{
    KtRegistry reg;
    ASSERT_TRUE(reg.Open(u"QuondaOCX\\JsonService"));
    reg.WriteInt(u"MaxClients", 50);
    ASSERT_TRUE(ctrl->OpenJsonService(0));
    EXPECT_EQ(ctrl->jsonService().MaxClients(), 50);
    const QJsonObject s = runClient({"many", "50", "5"});
    const QJsonArray counts = s["counts"].toArray();
    const QJsonArray lengths = s["last_lengths"].toArray();
    ASSERT_EQ(counts.size(), 50);
    for (int i = 0; i < 50; ++i) {
        EXPECT_GE(counts[i].toInt(), 5) << "client " << i;
        EXPECT_EQ(lengths[i].toInt(), i == 0 ? 1 : 10) << "client " << i;
    }
    EXPECT_TRUE(s["farewell"].toBool());
}

// A connection beyond the limit is closed at once; the service listens on loopback only.
TEST_F(JsonService, ClientsBeyondTheLimitAreRefusedAndOnlyLoopbackListens)
{
    ASSERT_TRUE(ctrl->OpenJsonService(0));
    const uint16_t port = ctrl->jsonService().Port();
    auto connectTo = [&](uint16_t p) {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(p);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        return s;
    };
    auto greeting = [](int s) {
        char buf[64] = {};
        const ssize_t n = ::recv(s, buf, sizeof buf - 1, 0);
        return std::string(buf, n > 0 ? static_cast<size_t>(n) : 0);
    };
    int socks[4];
    for (int i = 0; i < 3; ++i) {
        socks[i] = connectTo(port);
        EXPECT_EQ(greeting(socks[i]), "{\"Login\":\"Ok\"}");
    }
    socks[3] = connectTo(port);
    EXPECT_EQ(greeting(socks[3]), ""); // closed without a word
    EXPECT_TRUE(pump([&] { return ctrl->jsonService().ClientCount() == 3; }));
    for (int s : socks) ::close(s);
    EXPECT_TRUE(pump([&] { return ctrl->jsonService().ClientCount() == 0; }));

    // Bound to 127.0.0.1: the listening socket's address says so.
    sockaddr_in bound{};
    socklen_t size = sizeof bound;
    ASSERT_EQ(::getsockname(ctrl->jsonService().Socket(), reinterpret_cast<sockaddr*>(&bound), &size), 0);
    EXPECT_EQ(ntohl(bound.sin_addr.s_addr), INADDR_LOOPBACK);
}

} // namespace
