#include "accounts.h"
#include "logintext.h"
#include "serverframe.h"
#include "simprocess.h"

#include "wardex/wardex.h"

#include <QCoreApplication>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <cstring>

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
    }, 5000);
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
    QList<QByteArray> frames = readFrames(good, 2);
    ASSERT_EQ(frames.size(), 2);
    EXPECT_EQ(frames[0].mid(3, 2), QByteArray("\x0E\x19", 2)); // login accepted
    EXPECT_EQ(static_cast<uint8_t>(frames[1][3]), 16);       // then the server time
    EXPECT_EQ(frames[1].size(), 3 + 1 + 6 + 1 + 8 + 1 + 1);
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
    EXPECT_TRUE(SimProcess::waitUntil([&] { return good.state() == QAbstractSocket::UnconnectedState; }, 5000));
}

} // namespace
