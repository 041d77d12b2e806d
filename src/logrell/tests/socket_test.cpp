/*
 * Exercises the client and server sockets over real loopback connections and pins down their
 * return codes, error reports and handle states. The fixture gives each of its tests one connected
 * link, whose server end is a bare handle, so a test can play the peer with plain system calls.
 * Reports from the error callback gather in one file-wide vector, which is cleared before a test
 * checks it. Several tests need a second thread, because the call under test blocks until the
 * other end acts.
 */
#include "logrell/ktsocketserver.h"
#include "platform/socketerror.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

std::vector<int> reportedErrors;
void RecordError(int error, uint32_t user)
{
    // 77 is the callbackUser set on the client, so a report that loses that value on its way fails
    // here.
    EXPECT_EQ(user, 77u);
    reportedErrors.push_back(error);
}

// A listening server on a loopback port, a connected client and the server's end of that link.
class SocketLink : public ::testing::Test {
protected:
    void SetUp() override
    {
        reportedErrors.clear();
        ASSERT_EQ(server.Create(AF_INET, SOCK_STREAM, 0), 0);
        // Port 0 lets the system pick a free port, which LocalPort then supplies to the client.
        ASSERT_TRUE(server.BindListen(0, INADDR_LOOPBACK));
        client.errorCallback = RecordError;
        client.callbackUser = 77;
        ASSERT_EQ(client.Create(AF_INET, SOCK_STREAM, 0), 0);
        ASSERT_EQ(client.Resolve("127.0.0.1"), 1);
        ASSERT_EQ(client.Connect(server.LocalPort(), 0), 0);
        ASSERT_TRUE(client.IsConnected());
        // The kernel has already completed the connection in the listen queue, so Accept finds it
        // waiting. The fixture owns the returned handle.
        peer = server.Accept(nullptr);
        ASSERT_GT(peer, 0);
    }
    void TearDown() override
    {
        // This also runs when SetUp stopped early and there is no peer yet. A test that closes the
        // peer itself must reset the handle, or the descriptor would be closed twice.
        if (peer > 0)
            ::close(peer);
    }

    KtSocketServer server;
    KtSocketClient client;
    KtSocketHandle peer = kInvalidSocket;
};

TEST_F(SocketLink, ConnectDoesNothingWhenConnectedOrOutOfAddresses)
{
    const KtSocketHandle before = client.Socket();
    // Port 1 is not the server's port, so a result of 0 with an unchanged handle shows that no new
    // attempt was made.
    EXPECT_EQ(client.Connect(1, 0), 0);
    EXPECT_EQ(client.Socket(), before);
    EXPECT_TRUE(client.IsConnected());

    KtSocketClient other;
    ASSERT_EQ(other.Create(AF_INET, SOCK_STREAM, 0), 0);
    EXPECT_EQ(other.Resolve("no-such-host.invalid"), 0);
    // Names under .invalid never resolve, so there is no address to try. Connect still returns 0,
    // which means a caller needs IsConnected to know whether there is a link.
    EXPECT_EQ(other.Connect(server.LocalPort(), 0), 0);
    EXPECT_FALSE(other.IsConnected());
    EXPECT_NE(other.Socket(), kNoSocket);
}

TEST(SocketClient, RefusedConnectReportsTheWindowsErrorAndClosesTheSocket)
{
    reportedErrors.clear();
    // A port that was just free: nothing listens on it.
    KtSocketServer probe;
    ASSERT_EQ(probe.Create(AF_INET, SOCK_STREAM, 0), 0);
    ASSERT_TRUE(probe.BindListen(0, INADDR_LOOPBACK));
    const uint16_t port = probe.LocalPort();
    probe.Close();

    KtSocketClient client;
    client.errorCallback = RecordError;
    client.callbackUser = 77;
    ASSERT_EQ(client.Create(AF_INET, SOCK_STREAM, 0), 0);
    ASSERT_EQ(client.Resolve("localhost"), 1);
    EXPECT_EQ(client.Connect(port, 0), platform::WSAECONNREFUSED);
    EXPECT_EQ(reportedErrors, std::vector<int>{platform::WSAECONNREFUSED});
    EXPECT_EQ(client.Socket(), kNoSocket);
    EXPECT_FALSE(client.IsConnected());
    // Nothing left to close: no report.
    EXPECT_EQ(client.Close(), 0);
    EXPECT_EQ(reportedErrors.size(), 1u);
}

TEST_F(SocketLink, ReceiveAllCollectsPiecesAndCountsThem)
{
    std::thread sender([this] {
        ::send(peer, "a", 1, 0);
        // The pause makes it likely that "a" is received alone, so ReceiveAll has to go on
        // reading: 1 + 3 = 4 bytes.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ::send(peer, "bcd", 3, 0);
    });
    char buffer[4];
    EXPECT_EQ(client.ReceiveAll(buffer, 4, 0), 4);
    sender.join();
    EXPECT_EQ(std::string(buffer, 4), "abcd");
    EXPECT_EQ(client.ReceivedBytes(), 4u);
    // A request for zero bytes also returns 0, but it is not taken for a closed peer: nothing is
    // reported.
    EXPECT_EQ(client.ReceiveAll(buffer, 0, 0), 0);
    EXPECT_TRUE(reportedErrors.empty());
}

TEST_F(SocketLink, PeerClosingDuringReceiveAllClosesTheOwnSocket)
{
    ::send(peer, "xy", 2, 0);
    ::close(peer);
    peer = kInvalidSocket;
    char buffer[4];
    // Two of the four bytes arrive before the stream ends. The partial amount is not returned, and
    // ReceivedBytes does not count it.
    EXPECT_EQ(client.ReceiveAll(buffer, 4, 0), 0);
    EXPECT_EQ(client.Socket(), kNoSocket);
    EXPECT_FALSE(client.IsConnected());
    EXPECT_EQ(client.ReceivedBytes(), 0u);
    EXPECT_EQ(reportedErrors, std::vector<int>{0}); // a close, not a socket error
}

TEST_F(SocketLink, SendDeliversEveryByteOfALargeBlock)
{
    std::vector<char> block(8 << 20);
    // Because 7 is odd, the pattern runs through all 256 byte values before it repeats, so a piece
    // lost or shifted by anything but a multiple of 256 shows up.
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<char>(i * 7);
    std::vector<char> received(block.size());
    std::thread reader([&] {
        KtSocketServer link;
        EXPECT_EQ(link.ReceiveAllFrom(received.data(), static_cast<int>(received.size()), peer, 0),
                  static_cast<int>(received.size()));
    });
    // 8 MiB is more than the socket buffers normally hold, so the reader has to drain the link
    // while Send is still running.
    EXPECT_EQ(client.Send(block.data(), static_cast<int>(block.size()), 0), 0);
    reader.join();
    EXPECT_TRUE(received == block);
}

TEST_F(SocketLink, SendThatCannotFinishIsAFailure)
{
    // The peer reads nothing; with a send time-out the block goes out only in part.
    const timeval timeout{0, 50000};
    // The time-out is 50000 microseconds, so a send that makes no progress gives up after 50 ms
    // instead of blocking forever.
    ASSERT_EQ(setsockopt(client.Socket(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout)), 0);
    std::vector<char> block(32 << 20);
    EXPECT_EQ(client.Send(block.data(), static_cast<int>(block.size()), 0), platform::WSAEWOULDBLOCK);
    EXPECT_EQ(reportedErrors, std::vector<int>{platform::WSAEWOULDBLOCK});
    EXPECT_EQ(client.Socket(), kNoSocket);
}

TEST_F(SocketLink, ServerSendAndReceiveOnAcceptedSockets)
{
    KtSocketServer link;
    EXPECT_EQ(link.SendTo("hello", 5, peer, 0), 5); // a byte count, where Send gives 0
    char buffer[8];
    EXPECT_EQ(client.ReceiveAll(buffer, 5, 0), 5);
    EXPECT_EQ(client.Send("ok", 2, 0), 0);
    // ReceiveFrom returns the 2 bytes that are there, although the buffer has room for 8.
    EXPECT_EQ(link.ReceiveFrom(buffer, sizeof(buffer), peer, 0), 2);
    EXPECT_EQ(link.ReceivedBytes(), 2u);

    // The peer goes: another socket's results pass through and the own socket stays.
    client.Close();
    EXPECT_EQ(server.ReceiveFrom(buffer, sizeof(buffer), peer, 0), 0);
    EXPECT_NE(server.Socket(), kNoSocket);
    // An object without a socket of its own has nothing to read from.
    EXPECT_EQ(link.ReceiveAllFrom(buffer, 4, kNoSocket, 0), 0);
}

TEST_F(SocketLink, CloseFromAnotherThreadEndsBlockingCalls)
{
    std::thread closer([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        client.Close();
        server.Close();
    });
    char buffer[4];
    // The 30 ms delay lets this call block first. A Close that did not wake it would leave the
    // test hanging here.
    EXPECT_EQ(client.ReceiveAll(buffer, 4, 0), 0);
    // The server may be closed before or during this call, and both cases must give the same
    // result.
    EXPECT_EQ(server.Accept(nullptr), kInvalidSocket);
    closer.join();
    EXPECT_EQ(client.Socket(), kNoSocket);
}

TEST(SocketServer, BindListenFailsOnAPortInUse)
{
    KtSocketServer first;
    ASSERT_EQ(first.Create(AF_INET, SOCK_STREAM, 0), 0);
    ASSERT_TRUE(first.BindListen(0, INADDR_LOOPBACK));
    KtSocketServer second;
    reportedErrors.clear();
    second.errorCallback = RecordError;
    ASSERT_EQ(second.Create(AF_INET, SOCK_STREAM, 0), 0);
    // The first server still holds the port. Unlike a refused Connect, this failure shows only in
    // the return value: no report is made and the socket stays open.
    EXPECT_FALSE(second.BindListen(first.LocalPort(), INADDR_LOOPBACK));
    EXPECT_TRUE(reportedErrors.empty());
    EXPECT_NE(second.Socket(), kNoSocket);
}

} // namespace
