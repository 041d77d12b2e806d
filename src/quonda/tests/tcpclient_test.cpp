#include "quonda/quotetcpclient.h"

#include "quondafixture.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <cerrno>
#include <thread>
#include <unistd.h>

using namespace quonda;

namespace {

TEST(QuoteTcpClient, ResolvesConnectsAndReportsAFailedSendAsALostLink)
{
    quondatest::app();
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QuoteTcpClient client;
    EXPECT_EQ(client.addressInUse(), "");
    EXPECT_EQ(client.send("x", 1), ENOTCONN);
    EXPECT_FALSE(client.connected());

    ASSERT_EQ(client.createSocket(), 0);
    ASSERT_EQ(client.connect("localhost", server.serverPort(), false), 0);
    EXPECT_TRUE(client.connected());
    EXPECT_EQ(client.addressInUse(), "127.0.0.1");
    ASSERT_TRUE(server.waitForNewConnection(3000));
    QTcpSocket* peer = server.nextPendingConnection();
    ASSERT_NE(peer, nullptr);

    // The receive thread reads from its own handle and counts every byte.
    const int handle = client.receiveHandle();
    ASSERT_GE(handle, 0);
    peer->write("abc");
    peer->waitForBytesWritten(1000);
    uint8_t buffer[16];
    EXPECT_EQ(client.receive(handle, buffer, sizeof buffer), 3);
    EXPECT_EQ(client.receivedBytes(), 3u);

    // The peer resets the link: a send fails, the link is marked lost and closed, so a
    // receive blocked on the other handle ends as well.
    peer->abort();
    int error = 0;
    for (int i = 0; i < 6000 && error == 0; ++i) {
        error = client.send("0123456789", 10);
        if (error == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_NE(error, 0);
    EXPECT_FALSE(client.connected());
    EXPECT_FALSE(client.hasSocket());
    EXPECT_EQ(client.receive(handle, buffer, sizeof buffer), 0);
    ::close(handle);

    // An unknown host keeps the addresses it had.
    EXPECT_FALSE(client.resolve("no-such-host.invalid"));
    EXPECT_EQ(client.addresses().size(), 1u);
}

} // namespace
