#include "logrell/logrell.h"
#include "logrell/logrellserver.h"

#include "testsupport.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace logrelltest;

namespace {

// Each server thread announces itself with one of these. Their order depends on scheduling, so
// they are compared as a set.
const std::set<std::string> kStartLines = {"AcceptThread Run", "SendThread Run", "RadioThread Run"};

// A log server on a loopback port with a record collector, and a logger writing to files in the
// scratch folder until it connects.
class LogServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = ScratchFolder();
        logger.SetLogPath(folder.c_str());
        // A short interval, so that tests depending on a keep-alive pass need not wait the default
        // 3 seconds.
        server.SetKeepAliveInterval(std::chrono::milliseconds(50));
        // Set before the start, or the first status lines could be sent without a receiver.
        server.SetRecordCallback(RecordCollector::Callback, 5);
        // Port 0 lets the system choose a free port, which is read back for the clients to use.
        ASSERT_TRUE(server.Start(0));
        port = server.LocalPort();
        ASSERT_NE(port, 0);
    }
    void TearDown() override
    {
        logger.Disconnect();
        // Some tests have already stopped the server by now, so stopping must also work on one
        // that is not running.
        server.Stop();
    }

    // A raw TCP connection to the server.
    KtSocketHandle RawClient()
    {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::connect(s, reinterpret_cast<sockaddr*>(&to), sizeof(to)), 0);
        return s;
    }
    // Whether the server closes a raw connection: reads (skipping keep-alives) until the end.
    static bool ServerCloses(KtSocketHandle s)
    {
        // Bounds each read, so a server that keeps the connection open and silent makes the test
        // fail after 5 seconds instead of hanging.
        const timeval timeout{5, 0};
        setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
        char buffer[64];
        ssize_t n;
        while ((n = ::recv(s, buffer, sizeof(buffer), 0)) > 0) {
        }
        // recv gives 0 only when the peer has ended the stream. A timeout or an error gives -1 and
        // does not count as a close.
        return n == 0;
    }
    // Covers only lines written by the calling thread today, because both are part of the file
    // name.
    std::string LogFile() const
    {
        return ReadFile(logger.LogFilePath(std::time(nullptr), Logrell::CurrentThreadId()));
    }

    RecordCollector collector; // outlives the server's send thread
    std::string folder;
    Logrell logger;
    LogrellServer server;
    uint16_t port = 0;
};

TEST_F(LogServerTest, LoggerLinesReachTheCallbackInOrderAfterTheStatusLines)
{
    ASSERT_EQ(logger.ConnectServer("127.0.0.1", port), 0);
    EXPECT_TRUE(logger.IsServerMode());
    for (int i = 1; i <= 50; ++i)
        logger.WriteLine(("line " + std::to_string(i)).c_str());
    ASSERT_TRUE(collector.WaitForText("line 50"));

    const std::vector<SeenRecord> records = collector.Records();
    // Three thread start lines, two lines for the new client and the 50 lines of the logger.
    ASSERT_EQ(records.size(), 3u + 2u + 50u);
    std::set<std::string> starts;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(records[i].type, kLogRecordStatus);
        starts.insert(records[i].text);
    }
    EXPECT_EQ(starts, kStartLines);
    EXPECT_EQ(records[3].text, "1 User Check In UserCount:1");
    EXPECT_EQ(records[4].text, "One ClientThread Run");
    for (int i = 1; i <= 50; ++i) {
        const SeenRecord& r = records[4 + i];
        EXPECT_EQ(r.type, kLogRecordLine);
        EXPECT_EQ(r.text, "line " + std::to_string(i));
        EXPECT_EQ(r.processId, static_cast<uint32_t>(getpid()));
        EXPECT_EQ(r.threadId, Logrell::CurrentThreadId());
    }
    EXPECT_EQ(LogFile(), ""); // nothing went to the file
}

TEST_F(LogServerTest, LinesFromManyThreadsArriveWhole)
{
    ASSERT_EQ(logger.ConnectServer("localhost", port), 0);
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        writers.emplace_back([this, t] {
            // Each thread repeats one letter of its own: thread 2 writes 302 times "c". Bytes of
            // two threads mixed into one record would show up as different letters.
            const std::string text(300 + t, static_cast<char>('a' + t));
            for (int i = 0; i < 200; ++i)
                logger.WriteLine(text.c_str());
        });
    }
    for (auto& w : writers)
        w.join();
    // Five status lines and 4 times 200 lines. Waiting for the full count also shows that no line
    // was lost.
    ASSERT_TRUE(WaitUntil([&] { return collector.Records().size() == 5u + 800u; }));
    for (const SeenRecord& r : collector.Records()) {
        if (r.type == kLogRecordLine) {
            // Compares the text with its own first letter repeated to the same length, which holds
            // only if it came from a single thread.
            EXPECT_EQ(r.text, std::string(r.text.size(), r.text[0]));
        }
    }
}

TEST_F(LogServerTest, WhenTheServerGoesAwayLinesLandInTheFile)
{
    ASSERT_EQ(logger.ConnectServer("127.0.0.1", port), 0);
    logger.WriteLine("to the server");
    // The line must have arrived before the server is stopped, so that stopping cannot overtake it
    // on the way.
    ASSERT_TRUE(collector.WaitForText("to the server"));
    server.Stop();
    // The logger's reader sees the link end.
    ASSERT_TRUE(WaitUntil([&] { return logger.Socket() == kNoSocket; }));
    logger.WriteLine("after the server");
    logger.WriteLine("and later");
    EXPECT_FALSE(logger.IsServerMode());
    const std::string file = LogFile();
    // The bracket after the line end is the start of the next stamp, so this also shows that the
    // second line follows in the same file.
    EXPECT_NE(file.find("]after the server\r\n["), std::string::npos) << file;
    EXPECT_NE(file.find("]and later\r\n"), std::string::npos) << file;
    EXPECT_FALSE(collector.HasText("after the server"));
}

TEST_F(LogServerTest, ConnectFailureLeavesTheLoggerOnFiles)
{
    server.Stop();
    // The server has stopped listening on this port, so the connection is refused and the call
    // returns a nonzero code.
    EXPECT_EQ(logger.ConnectServer("127.0.0.1", port), 10061);
    EXPECT_FALSE(logger.IsServerMode());
    // A name that does not resolve connects nothing; the first line falls back to the file.
    EXPECT_EQ(logger.ConnectServer("no-such-host.invalid", port), 0);
    logger.WriteLine("unresolved");
    EXPECT_FALSE(logger.IsServerMode());
    EXPECT_NE(LogFile().find("]unresolved\r\n"), std::string::npos);
}

TEST_F(LogServerTest, KeepAlivesAreSentAndADepartedLoggerIsCheckedOut)
{
    ASSERT_EQ(logger.ConnectServer("127.0.0.1", port), 0);
    ASSERT_TRUE(collector.WaitForText("One ClientThread Run"));
    // Several keep-alive passes: the link stays.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // The pause of 200 ms covers several passes at the 50 ms interval, and the client is still
    // listed.
    EXPECT_EQ(server.ClientCount(), 1);
    logger.WriteLine("alive");
    ASSERT_TRUE(collector.WaitForText("alive"));

    logger.Disconnect();
    // The client is taken off the list by the keep-alive thread, not at the moment its link ends,
    // so this text can take until the next pass.
    ASSERT_TRUE(collector.WaitForText("1 User Out UserCount:0"));
    EXPECT_EQ(server.ClientCount(), 0);
}

TEST_F(LogServerTest, StopDisconnectsEveryClientAndDeliversEveryRecord)
{
    Logrell second;
    second.SetLogPath(folder.c_str());
    ASSERT_EQ(logger.ConnectServer("127.0.0.1", port), 0);
    // Waiting here before the second logger connects fixes the user counts that the status lines
    // report.
    ASSERT_TRUE(collector.WaitForText("1 User Check In UserCount:1"));
    ASSERT_EQ(second.ConnectServer("127.0.0.1", port), 0);
    ASSERT_TRUE(collector.WaitForText("1 User Check In UserCount:2"));
    logger.WriteLine("one");
    second.WriteLine("two");
    // The two lines travel over separate connections, so neither is sure to arrive first and both
    // are waited for.
    ASSERT_TRUE(WaitUntil([&] { return collector.HasText("one") && collector.HasText("two"); }));

    server.Stop();
    EXPECT_FALSE(server.IsRunning());
    const std::vector<std::string> texts = collector.Texts();
    // Clients removed by a stop are reported as "Close", unlike the "Out" of a client that left by
    // itself. The count goes down from 1 to 0, one line for each client.
    const auto close1 = std::find(texts.begin(), texts.end(), "1 User Close UserCount:1");
    const auto close0 = std::find(texts.begin(), texts.end(), "1 User Close UserCount:0");
    ASSERT_NE(close1, texts.end());
    ASSERT_NE(close0, texts.end());
    EXPECT_LT(close1, close0);
    second.Disconnect();

    // Started again on the same port.
    EXPECT_TRUE(server.Start(port));
    EXPECT_FALSE(server.Start(port));
}

TEST_F(LogServerTest, ServerMessagesKeepOrEndTheLoggersLink)
{
    // A stand-in server that sends the logger one message.
    KtSocketServer fake;
    ASSERT_EQ(fake.Create(AF_INET, SOCK_STREAM, 0), 0);
    ASSERT_TRUE(fake.BindListen(0, INADDR_LOOPBACK));
    ASSERT_EQ(logger.ConnectServer("127.0.0.1", fake.LocalPort()), 0);
    const KtSocketHandle link = fake.Accept(nullptr);
    // A handle of 0 or below means the logger's connection was not accepted, and the rest of the
    // test needs it.
    ASSERT_GT(link, 0);

    const unsigned char keepAlive[4] = {0, 0, 0, 0};
    ASSERT_EQ(fake.SendTo(keepAlive, 4, link, 0), 4);
    logger.WriteLine("kept");
    char record[64];
    KtSocketServer reader;
    // The record is 12 bytes of head and ids, the 4 letters of "kept" and a NUL, 17 in all. Its
    // arrival shows that the four zero bytes did not end the link.
    ASSERT_EQ(reader.ReceiveAllFrom(record, 13 + 4, link, 0), 17);
    EXPECT_EQ(std::string(record + 12), "kept");

    // A message whose first byte is 1 instead of 0 makes the logger drop its link.
    const unsigned char drop[4] = {1, 0, 0, 0};
    ASSERT_EQ(fake.SendTo(drop, 4, link, 0), 4);
    // The logger handles the message on its own reader thread, so the next line may be written
    // only once the socket is gone.
    ASSERT_TRUE(WaitUntil([&] { return logger.Socket() == kNoSocket; }));
    logger.WriteLine("dropped");
    EXPECT_NE(LogFile().find("]dropped\r\n"), std::string::npos);
    ::close(link);
}

TEST_F(LogServerTest, BadRecordsAreRefusedAndTheirClientClosed)
{
    // Builds a line record with the type at offset 0, the length at offset 2 and zeroed ids up to
    // offset 12. The length is passed in separately from the body, so a case can state one that
    // does not match.
    auto line = [](uint16_t length, const std::string& body) {
        std::string r(12, '\0');
        const uint16_t type = kLogRecordLine;
        std::memcpy(r.data(), &type, 2);
        std::memcpy(r.data() + 2, &length, 2);
        return r + body;
    };
    // Each case breaks one rule. The strings are built with explicit sizes because they contain
    // NUL bytes. In the fourth, 12 + 28 bytes match the stated 40, but the NUL comes early, so the
    // text does not end where the record does.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"length below the head", std::string("\x01\x00\x02\x00", 4)},
        {"line shorter than its ids", line(12, "")},
        {"text without its NUL", line(16, "abcd")},
        {"length past the text", line(40, std::string("ab\0", 3) + std::string(25, 'x'))},
        {"length past the data sent", line(65535, std::string("short", 6))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const KtSocketHandle s = RawClient();
        ASSERT_EQ(::send(s, c.bytes.data(), c.bytes.size(), 0), static_cast<ssize_t>(c.bytes.size()));
        // Only 18 of the 65535 stated bytes are sent. Ending the sending side tells the server
        // that no more will come; otherwise it would go on waiting for the rest.
        if (std::string(c.what) == "length past the data sent")
            ::shutdown(s, SHUT_WR); // the sender gives up halfway
        EXPECT_TRUE(ServerCloses(s));
        ::close(s);
    }
    // A keep-alive from a client is skipped; the server still serves.
    const KtSocketHandle s = RawClient();
    // A record of type 0 with length 4, then a line of 12 + 4 letters + NUL = 17 bytes. Both go
    // out in one send, so the server has to find the border between them by the length.
    const std::string good = std::string("\x00\x00\x04\x00", 4) + line(17, std::string("fine", 5));
    ASSERT_EQ(::send(s, good.data(), good.size(), 0), static_cast<ssize_t>(good.size()));
    ASSERT_TRUE(collector.WaitForText("fine"));
    ::close(s);

    int lines = 0;
    for (const SeenRecord& r : collector.Records())
        lines += r.type == kLogRecordLine;
    // Only "fine" reached the callback, so none of the refused records was passed on.
    EXPECT_EQ(lines, 1);
}

TEST(LogServerAddress, LoopbackUnlessTheSettingNamesAnother)
{
    uint32_t address = 0;
    // Removes any value inherited from the environment, so the default is what gets tested.
    unsetenv("TESSEL_LOG_SERVER_ADDRESS");
    ASSERT_TRUE(LogrellServer::ListenAddress(&address));
    EXPECT_EQ(address, INADDR_LOOPBACK);

    LogrellServer server;
    ASSERT_TRUE(server.Start(0));
    // The socket address is in network byte order, while ListenAddress gives host order, hence the
    // conversion.
    EXPECT_EQ(server.Address().sin_addr.s_addr, htonl(INADDR_LOOPBACK));
    server.Stop();

    setenv("TESSEL_LOG_SERVER_ADDRESS", "0.0.0.0", 1);
    ASSERT_TRUE(LogrellServer::ListenAddress(&address));
    EXPECT_EQ(address, INADDR_ANY);

    setenv("TESSEL_LOG_SERVER_ADDRESS", "not-an-address", 1);
    EXPECT_FALSE(LogrellServer::ListenAddress(&address));
    // An invalid setting makes the start fail; the server does not fall back to loopback.
    EXPECT_FALSE(server.Start(0));
    EXPECT_FALSE(server.IsRunning());
    // The environment belongs to the whole process, so a value left here would keep servers in
    // later tests from starting.
    unsetenv("TESSEL_LOG_SERVER_ADDRESS");
}

} // namespace
