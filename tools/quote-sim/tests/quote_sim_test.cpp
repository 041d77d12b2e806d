#include "accounts.h"
#include "historydata.h"
#include "logintext.h"
#include "serverframe.h"
#include "simprocess.h"
#include "twister.h"

#include "wardex/wardex.h"

#include <QCoreApplication>
#include <QDate>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>

using namespace quotesim;

namespace {

QCoreApplication& app()
{
    static int argc = 1;
    static char name[] = "quote_sim_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* instance = new QCoreApplication(argc, argv);
    return *instance;
}

QByteArray loginFrame(const char* user, const char* password)
{
    _LOGININFO login{};
    std::strcpy(login.Username, user);
    std::strcpy(login.Password, password);
    std::strcpy(login.Software, "TSL");
    std::strcpy(login.Ver, "1.0");
    std::strcpy(login.Company, "0001");
    char out[260];
    EXPECT_EQ(MakeLoginCommand(&login, "dupfut=1,otc4=Y,", sizeof out, out), 0);
    return QByteArray(out);
}

// Reads whole server frames (by their length byte) from a socket.
QList<QByteArray> readFrames(QTcpSocket& socket, int count)
{
    QByteArray buffer;
    QList<QByteArray> frames;
    SimProcess::waitUntil([&] {
        buffer.append(socket.readAll());
        while (buffer.size() >= 2 && buffer.size() >= static_cast<uint8_t>(buffer[1])) {
            const int n = static_cast<uint8_t>(buffer[1]);
            frames.append(buffer.left(n));
            buffer.remove(0, n);
        }
        return frames.size() >= count;
    });
    return frames;
}

TEST(QuoteSimFrames, ServerAndClientFrameShapes)
{
    const QByteArray f = serverFrame(14, 25, "OK");
    EXPECT_EQ(f, QByteArray("\xFF\x08\x00\x0E\x19OK\xFE", 8));
    EXPECT_EQ(serverFrame(16, 1, "", "abc").mid(3, 4), QByteArray("abc\x10"));
    EXPECT_TRUE(serverFrame(1, 1, QByteArray(250, 'x')).isEmpty());

    QByteArray stream = QByteArray("junk\xFF\x01\x05" "a=1,\xEF\xFE\xFF\x09", 15);
    auto first = takeClientFrame(stream);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->mainType, 1);
    EXPECT_EQ(first->third, 5);
    EXPECT_EQ(first->rest, "a=1,");
    EXPECT_FALSE(takeClientFrame(stream)); // the second is not whole yet
    EXPECT_EQ(stream, QByteArray("\xFF\x09", 2));
}

TEST(QuoteSimLogin, RestoresTheTextAndChecksAccounts)
{
    const QByteArray frame = loginFrame("alice", "pw");
    auto login = readLogin(frame.mid(3, frame.size() - 5));
    ASSERT_TRUE(login);
    EXPECT_EQ(login->user, "alice");
    EXPECT_EQ(login->password, "pw");
    EXPECT_EQ(login->software, "TSL");
    EXPECT_EQ(login->branch, "");
    EXPECT_EQ(login->extras.value("otc4"), "Y");
    EXPECT_FALSE(readLogin("12"));

    const Accounts accounts = Accounts::parse("demo:demo, alice:pw,broken,:nouser");
    EXPECT_EQ(accounts.size(), 2);
    EXPECT_TRUE(accounts.accepts("alice", "pw"));
    EXPECT_FALSE(accounts.accepts("alice", "PW"));
    EXPECT_FALSE(accounts.accepts("bob", ""));
}

TEST(QuoteSimServer, AnswersLoginsAndObeysControls)
{
    app();
    SimProcess sim;
    ASSERT_TRUE(sim.start({"--accounts", "alice:pw"}));

    QTcpSocket good;
    good.connectToHost("127.0.0.1", sim.port());
    ASSERT_TRUE(good.waitForConnected(3000));
    good.write(loginFrame("alice", "pw"));
    QList<QByteArray> frames = readFrames(good, 3);
    ASSERT_EQ(frames.size(), 3);
    EXPECT_EQ(frames[0].mid(3, 2), QByteArray("\x0E\x19", 2)); // login accepted
    EXPECT_EQ(static_cast<uint8_t>(frames[1][3]), 16);       // then the server time
    EXPECT_EQ(frames[1].size(), 3 + 1 + 6 + 1 + 8 + 1 + 1);
    EXPECT_EQ(frames[2].mid(3, 2), QByteArray("\x11\x02", 2)); // and the account's level
    EXPECT_TRUE(frames[2].contains("upgrd=2,bact=N,"));
    EXPECT_FALSE(sim.waitForLine("login ok user=alice").isEmpty());

    QTcpSocket bad;
    bad.connectToHost("127.0.0.1", sim.port());
    ASSERT_TRUE(bad.waitForConnected(3000));
    bad.write(loginFrame("alice", "wrong"));
    frames = readFrames(bad, 1);
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames[0].mid(3, 2), QByteArray("\x0E\x01", 2));
    EXPECT_TRUE(frames[0].contains("Login failed"));
    const QByteArray refused = sim.waitForLine("login refused");
    EXPECT_FALSE(refused.contains("wrong")); // no password in the server's report

    // Requests are reported; raw bytes go out as given; drop closes every link.
    good.write(QByteArray("\xFF\x09\x01\x0F" "xtime=0,\xEF\xFE", 14));
    EXPECT_TRUE(sim.waitForLine("request main=9 exc=1").contains(QByteArray("xtime=0,").toHex()));
    sim.command("raw ff0500" "0cfe");
    frames = readFrames(good, 1);
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames[0], QByteArray("\xFF\x05\x00\x0C\xFE", 5));
    sim.command("drop");
    EXPECT_TRUE(SimProcess::waitUntil([&] { return good.state() == QAbstractSocket::UnconnectedState; }));
}

// The quote fields of one client: the last value of every field by "<code> <kind>", and the
// ids of each registration's first frame.
struct QuoteState {
    std::map<QByteArray, std::map<int, uint32_t>> last;
    std::map<QByteArray, QList<int>> firstIds;
    int frames = 0;
    int marketOrders = 0;       // frames after which a best bid or ask is a market-price order
    int mismatchedMarket = 0;   // ... whose order size is not the flagged side's best size

    void take(const QByteArray& f)
    {
        int type = 3;
        while (type < f.size() - 1 && static_cast<uint8_t>(f[type]) > 0x1F && static_cast<uint8_t>(f[type]) < 0x7F)
            ++type;
        const int mainType = static_cast<uint8_t>(f[type]);
        if (mainType != 1 && mainType != 5)
            return;
        ++frames;
        const QByteArray key = f.mid(3, type - 3) + (mainType == 1 ? " 0" : " 1");
        const bool first = !last.contains(key);
        for (int at = type + 2; at < f.size() - 2;) {
            const int id = static_cast<uint8_t>(f[at]) >> 2;
            const int n = (static_cast<uint8_t>(f[at]) & 3) + 1;
            uint32_t value = 0;
            for (int k = 1; k <= n; ++k)
                value = value << 8 | static_cast<uint8_t>(f[at + k]);
            last[key][id] = value;
            if (first)
                firstIds[key].append(id);
            at += 1 + n;
        }
        // Field 36 is a price (two decimals), the sizes are integers.
        std::map<int, uint32_t>& v = last[key];
        if (mainType == 1 && (v[38] & 0x30) != 0) {
            ++marketOrders;
            const uint32_t size = (v[38] & 0x10) != 0 ? v[11] : v[12];
            mismatchedMarket += v[36] == 0 || v[36] != size * 100 ? 1 : 0;
        }
    }
};

TEST(QuoteSimStream, EveryClientOfASymbolGetsEveryChangeAndTheFirstFrameCarriesAll)
{
    app();
    SimProcess sim;
    ASSERT_TRUE(sim.start({"--quote-rate", "0"}));
    sim.command("quotes stop");
    ASSERT_FALSE(sim.waitForLine("quotes stop").isEmpty());
    QTcpSocket clients[2];
    QByteArray buffers[2];
    QuoteState states[2];
    auto readAll = [&] {
        for (int c = 0; c < 2; ++c) {
            buffers[c].append(clients[c].readAll());
            while (buffers[c].size() >= 2 && buffers[c].size() >= static_cast<uint8_t>(buffers[c][1])) {
                const int n = static_cast<uint8_t>(buffers[c][1]);
                states[c].take(buffers[c].left(n));
                buffers[c].remove(0, n);
            }
        }
    };
    for (QTcpSocket& c : clients) {
        c.connectToHost("127.0.0.1", sim.port());
        ASSERT_TRUE(c.waitForConnected(3000));
        c.write(loginFrame("demo", "demo"));
        c.write(QByteArray("\xFF\x01\x01" "2330,0,ba5=0,\xEF\xFE" "\xFF\x01\x01" "1101,0,ba5=0,\xEF\xFE"
                           "\xFF\x01\x02" "TXF,0,ba5=0,\xEF\xFE" "\xFF\x01\x01" "2330,0,ba5=1,\xEF\xFE"
                           "\xFF\x01\x03" "ZXA,0,ba5=0,\xEF\xFE" "\xFF\x01\x01" "2339,0,ba5=0,\xEF\xFE"
                           "\xFF\x01\x01" "999999,0,ba5=0,\xEF\xFE" "\xFF\x01\x02" "TXF,0,ba5=1,\xEF\xFE"
                           "\xFF\x01\x01" "899999,0,ba5=0,\xEF\xFE" "\xFF\x01\x01" "89999t,0,ba5=0,\xEF\xFE"
                           "\xFF\x01\x01" "8999o3,0,ba5=0,\xEF\xFE"));
    }
    ASSERT_TRUE(SimProcess::waitUntil([&] {
        int n = 0;
        for (const QByteArray& line : sim.currentLines())
            n += line.startsWith("quotes registered") ? 1 : 0;
        return n == 22;
    }));
    // A burst as fast as the links take it, then everything sent is read.
    sim.command("quotes start");
    SimProcess::waitUntil([&] { readAll(); return states[0].frames > 3000 && states[1].frames > 3000; }, 5000);
    sim.command("quotes stop");
    const uint64_t sent = sim.waitForLine("quotes stop").split(' ').value(2).toULongLong();
    ASSERT_TRUE(SimProcess::waitUntil([&] {
        readAll();
        return static_cast<uint64_t>(states[0].frames + states[1].frames) == sent;
    })) << states[0].frames << " + " << states[1].frames << " of " << sent;

    // Both clients end with the same fields, those the server reports as sent last.
    EXPECT_EQ(states[0].last, states[1].last);
    sim.command("quotes last");
    ASSERT_FALSE(sim.waitForLine("last end").isEmpty());
    int reported = 0;
    for (const QByteArray& line : sim.lines()) {
        const QList<QByteArray> words = line.split(' ');
        if (words.value(0) != "last" || words.value(1) == "end")
            continue;
        const QByteArray key = words[2] + " " + words[3];
        for (qsizetype k = 4; k < words.size(); ++k) {
            const QList<QByteArray> pair = words[k].split('=');
            EXPECT_EQ(states[0].last[key][pair[0].toInt()], pair[1].toUInt()) << key.constData() << " " << pair[0].constData();
        }
        ++reported;
    }
    EXPECT_EQ(reported, 11);
    const QList<int> all0{20, 4, 6, 7, 11, 12, 38, 36, 8, 10, 15, 2, 3, 1, 5, 43, 44, 52, 35, 46, 47, 48, 9, 27, 53};
    for (const char* key : {"2330 0", "1101 0", "TXF 0", "ZXA 0", "2339 0"})
        EXPECT_EQ(states[1].firstIds[key], all0) << key;
    // Market-price orders come now and then, always at the flagged side's best size; the
    // overseas symbol is delayed, the exchange's code ending in 9 matched at intervals.
    EXPECT_GT(states[0].marketOrders, 0);
    EXPECT_EQ(states[0].mismatchedMarket, 0);
    EXPECT_EQ(states[0].last["ZXA 0"][52], 0x10u);
    // An interval-matched symbol also tells whether it trades above its reference price.
    const uint32_t trend = states[0].last["2339 0"][4] > states[0].last["2339 0"][5] ? 0x02u : 0u;
    EXPECT_EQ(states[0].last["2339 0"][52], 0x04u | trend);
    EXPECT_EQ(states[0].last["2330 0"][52], 0u);
    // The whole-market index carries the day's estimated volume: its volume so far carried
    // on to the whole session, so at least the volume traded.
    EXPECT_GE(states[0].last["999999 0"][35], states[0].last["999999 0"][8]);
    EXPECT_EQ(states[0].last["2330 0"][35], 0u);
    // The previous day's high, low and volume are its last day bar's (seed 1, exchange 1).
    const QDate today = QDate::currentDate();
    const std::vector<quotesim::SimBar> days = quotesim::DayBars(
        1, 1, "2330", today.addDays(-10).toString("yyyyMMdd").toInt(), today.toString("yyyyMMdd").toInt());
    ASSERT_FALSE(days.empty());
    EXPECT_EQ(states[0].last["2330 0"][46], days.back().high);
    EXPECT_EQ(states[0].last["2330 0"][47], days.back().low);
    EXPECT_EQ(states[0].last["2330 0"][48], days.back().volume);
    // The book: five bid prices and sizes, five ask prices and sizes.
    QList<int> all1;
    for (int id = 1; id <= 20; ++id)
        all1.push_back(id);
    EXPECT_EQ(states[1].firstIds["2330 1"], all1);
    // Futures add two derived levels: at the best bid and ask, then a tick outside them.
    for (int id = 51; id <= 58; ++id)
        all1.push_back(id);
    EXPECT_EQ(states[1].firstIds["TXF 1"], all1);
    std::map<int, uint32_t>& book = states[0].last["TXF 1"];
    EXPECT_EQ(book[51], book[1]);
    EXPECT_EQ(book[53], book[11]);
    EXPECT_EQ(book[55], book[2]);
    EXPECT_EQ(book[57], book[12]);
    EXPECT_GT(book[52], 0u);
    // A future moves by whole points: its last price and every price of its book lie on them.
    EXPECT_EQ(states[0].last["TXF 0"][4] % 100, 0u);
    for (int id : {1, 2, 3, 4, 5, 11, 12, 13, 14, 15})
        EXPECT_EQ(book[id] % 100, 0u) << id;
    EXPECT_EQ(book[2], book[1] - 100);

    // The average price of the day's trades lies within the day's range; the price to value
    // at is the last; the value traded (thousands) follows the average and volume.
    for (const char* key : {"2330 0", "TXF 0"}) {
        std::map<int, uint32_t>& v = states[0].last[key];
        EXPECT_GE(v[27], v[3]) << key;
        EXPECT_LE(v[27], v[2]) << key;
        EXPECT_EQ(v[53], v[4]) << key;
        EXPECT_NEAR(double(v[9]), double(v[27]) * v[8] / 100000.0, v[8] / 1000.0 + 1) << key;
    }

    // The market statistics: order totals that only grow, and counts of the board's 900 (a
    // group's 140) stocks that add up whatever moved, limit counts within rising and falling.
    std::map<int, uint32_t>& totals = states[0].last["899999 0"];
    EXPECT_GT(totals[11], 0u);
    EXPECT_GT(totals[12], 0u);
    EXPECT_GT(totals[10], 0u);
    EXPECT_GE(totals[8], 2 * totals[10]);
    for (const auto& [key, stocks] : {std::pair{"89999t 0", 900u}, std::pair{"8999o3 0", 140u}}) {
        std::map<int, uint32_t>& v = states[0].last[key];
        EXPECT_EQ(v[2] + v[3] + v[8] + v[10], stocks) << key;
        EXPECT_LT(v[10], stocks) << key << ": some stocks have traded";
        EXPECT_LE(v[1], v[2]) << key;
        EXPECT_LE(v[4], v[3]) << key;
    }
    std::map<int, uint32_t>& group = states[0].last["8999o3 0"];
    EXPECT_GE(group[31], 2 * group[55]);
    EXPECT_GE(group[32], 2 * group[56]);
    EXPECT_GE(group[22], 2 * group[30]);
    EXPECT_GT(group[30], 0u);
    EXPECT_EQ(states[1].firstIds["8999o3 0"], (QList<int>{1, 2, 3, 4, 8, 10, 11, 12, 15, 22, 30, 31, 32, 55, 56}));
}

// A field of the last quote the server sent of 2330 ("quotes last"; 0 before one was sent).
uint32_t lastField(SimProcess& sim, int id)
{
    const qsizetype from = sim.currentLines().size();
    sim.command("quotes last");
    sim.waitForLine("last end");
    const QList<QByteArray> all = sim.lines();
    const QByteArray key = QByteArray::number(id) + '=';
    for (qsizetype i = from; i < all.size(); ++i)
        if (all[i].startsWith("last ") && all[i].contains(" 2330 "))
            for (const QByteArray& w : all[i].split(' '))
                if (w.startsWith(key))
                    return w.mid(key.size()).toUInt();
    return 0;
}

// The time of its last trade.
uint32_t lastTradeTime(SimProcess& sim)
{
    return lastField(sim, 15);
}

TEST(MarketClock, TradesAndTheServerTimeFollowTheOptionAndTheCommand)
{
    app();
    SimProcess sim;
    ASSERT_TRUE(sim.start({"--clock", "10:30:00", "--clock-speed", "0", "--quote-rate", "20"}));
    QTcpSocket client;
    client.connectToHost("127.0.0.1", sim.port());
    ASSERT_TRUE(client.waitForConnected(3000));
    client.write(loginFrame("demo", "demo"));
    client.write(QByteArray("\xFF\x01\x01" "2330,0,ba5=0,\xEF\xFE"));
    ASSERT_FALSE(sim.waitForLine("quotes registered").isEmpty());
    ASSERT_TRUE(SimProcess::waitUntil([&] { return lastTradeTime(sim) != 0; }));
    EXPECT_EQ(lastTradeTime(sim), 103000u) << "the stream stands at the start while the speed is 0";

    sim.command("clock 13:29:50 60");
    EXPECT_EQ(sim.waitForLine("clock ").trimmed(), "clock 132950 speed 60");
    // The server time frame (main type 16) carries the market's time.
    QByteArray received;
    ASSERT_TRUE(SimProcess::waitUntil([&] {
        received.append(client.readAll());
        return received.contains("32950\x01");
    }));
    ASSERT_TRUE(SimProcess::waitUntil([&] { return lastTradeTime(sim) >= 133000; }))
        << "a minute a second: the trades reach the next minute";
    sim.command("clock 25:00:00");
    EXPECT_FALSE(sim.waitForLine("bad clock").isEmpty());
}

TEST(MarketClock, AnEveningSessionRunStartsInsideTheSessionWithTheDaysTradesFromTheOpen)
{
    app();
    SimProcess sim;
    ASSERT_TRUE(sim.start({"--session", "--clock", "20:15:00", "--clock-speed", "0", "--quote-rate", "20"}));
    sim.command("quotes stop");
    ASSERT_FALSE(sim.waitForLine("quotes stop").isEmpty());
    QTcpSocket client;
    client.connectToHost("127.0.0.1", sim.port());
    ASSERT_TRUE(client.waitForConnected(3000));
    client.write(loginFrame("demo", "demo"));
    client.write(QByteArray("\xFF\x01\x01" "2330,0,ba5=0,\xEF\xFE"));
    ASSERT_FALSE(sim.waitForLine("quotes registered").isEmpty());

    // With the stream stopped, the day's ticks are those from the open to the clock: some
    // thousand trades.
    const QByteArray today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toLatin1();
    client.write("\xFF\x02\x01" "2330,10,1," + today + ",000000," + today + ",240000,65535,rdkarg=2,tckflag=1,\xEF\xFE");
    QByteArray received;
    ASSERT_TRUE(SimProcess::waitUntil([&] {
        received.append(client.readAll());
        return received.count(QByteArray("\x07\xF2", 2)) >= 2; // the two end frames
    }));
    EXPECT_GT(received.count(QByteArray("\xEF\xFE", 2)), 4) << "more than one frame of trades";
    EXPECT_GT(received.size(), 15000) << "some thousand trades";

    // The clock stands two thirds into the session.
    sim.command("quotes start");
    ASSERT_TRUE(SimProcess::waitUntil([&] { return lastTradeTime(sim) != 0; }));
    EXPECT_EQ(lastTradeTime(sim), 120000u);
    // The day's trades carry the live stream's volume for their time (20 updates a second of 1 to
    // 50 each: about 30,600 a minute), so the live minutes do not tower over the day's.
    const double perMinute = lastField(sim, 8) / 180.0;
    EXPECT_GT(perMinute, 0.5 * 20 * 60 * 25.5);
    EXPECT_LT(perMinute, 2.0 * 20 * 60 * 25.5);
}

TEST(MarketClock, TheDaysVolumeSoFarStandsAmongTheDayBars)
{
    app();
    SimProcess sim;
    // At the demo's pace (the default rate, the wall clock's speed), late in the session.
    ASSERT_TRUE(sim.start({"--session", "--clock", "12:50:00", "--clock-speed", "0"}));
    sim.command("quotes stop");
    ASSERT_FALSE(sim.waitForLine("quotes stop").isEmpty());
    QTcpSocket client;
    client.connectToHost("127.0.0.1", sim.port());
    ASSERT_TRUE(client.waitForConnected(3000));
    client.write(loginFrame("demo", "demo"));
    client.write(QByteArray("\xFF\x01\x01" "2330,0,ba5=0,\xEF\xFE"));
    ASSERT_FALSE(sim.waitForLine("quotes registered").isEmpty());
    sim.command("quotes start");
    ASSERT_TRUE(SimProcess::waitUntil([&] { return lastTradeTime(sim) != 0; }));

    const int today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toInt();
    const int from = QDate::currentDate().addDays(-120).toString(QStringLiteral("yyyyMMdd")).toInt();
    const std::vector<SimBar> days = DayBars(1, 1, "2330", from, today);
    ASSERT_GT(days.size(), 60u);
    uint32_t least = UINT32_MAX, most = 0;
    for (const SimBar& d : days)
        least = std::min(least, d.volume), most = std::max(most, d.volume);
    // 230 of the session's 270 minutes traded: within the days' range, not a multiple of it.
    const uint32_t soFar = lastField(sim, 8);
    EXPECT_GT(soFar, least / 2) << least << " to " << most;
    EXPECT_LT(soFar, most) << least << " to " << most;
}

// The stream's frames must not change with the engine: the same numbers as the standard engine
// from every seed, through many regenerations of the state (624 words each), including the
// seeds at the ends of the range.
TEST(Twister, GivesTheStandardEnginesNumbers)
{
    for (const uint32_t seed : {0u, 1u, 5489u, 0x7FFFFFFFu, 0xFFFFFFFFu, 2654435761u}) {
        std::mt19937 expected(seed);
        Twister twister(seed);
        for (int k = 0; k < 624 * 5 + 7; ++k)
            ASSERT_EQ(twister(), expected()) << "seed " << seed << ", number " << k;
    }
    // The standard's own check: the 10,000th number from the default seed.
    Twister byDefault;
    uint32_t last = 0;
    for (int k = 0; k < 10000; ++k)
        last = byDefault();
    EXPECT_EQ(last, 4123659995u);
}

} // namespace
