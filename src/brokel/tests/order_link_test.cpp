// The order link's sending against a peer of the test's own: a frame queued while nothing waits
// leaves on the queueing thread before the call returns; every other frame waits its turn, and
// whichever thread sends, frames leave whole, once, in the order queued and 110 ms apart.
#include "brokel/order_link.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr auto kSpacing = milliseconds(brokel::OrderLink::kSendPauseMs + brokel::OrderLink::kPollMs);
constexpr auto kPatience = std::chrono::seconds(30);

// Accepts one connection and reads it on a thread of its own; frames are lines ending in '\n',
// each stamped when the read that completed it returned (never before it was sent).
class Peer {
public:
    struct Frame {
        std::string text;
        Clock::time_point arrived;
    };

    Peer() {
        listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), size) == 0 && ::listen(listenFd_, 1) == 0 &&
            ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            port = ntohs(address.sin_port);
        reader_ = std::thread([this] { read(); });
    }
    ~Peer() {
        ::shutdown(listenFd_, SHUT_RDWR);
        {
            std::lock_guard lock(mutex_);
            if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
        }
        reader_.join();
        ::close(listenFd_);
        if (fd_ >= 0) ::close(fd_);
    }

    // Waits until `count` frames arrived; the frames so far.
    std::vector<Frame> frames(std::size_t count) {
        std::unique_lock lock(mutex_);
        arrived_.wait_for(lock, kPatience, [&] { return frames_.size() >= count; });
        return frames_;
    }

    uint16_t port = 0;

private:
    void read() {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) return;
        {
            std::lock_guard lock(mutex_);
            fd_ = fd;
        }
        std::string pending;
        char buffer[4096];
        for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) {
            const Clock::time_point now = Clock::now();
            pending.append(buffer, static_cast<std::size_t>(n));
            std::lock_guard lock(mutex_);
            for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1))
                frames_.push_back({pending.substr(0, end), now});
            arrived_.notify_all();
        }
    }

    int listenFd_ = -1;
    int fd_ = -1;
    std::thread reader_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<Frame> frames_;
};

// The link's owner: the login sends one frame; every frame sent is noted with its thread and
// the time the link told of it.
class Owner : public brokel::LinkOwner {
public:
    struct Sent {
        std::string text;
        std::thread::id thread;
        Clock::time_point told;
    };

    void fireConnectEvent(int, const char*) override {}
    void resetSession() override {}
    int sendLogin(const brokel::LoginRequest&) override { return link->queueFrame("login\n", "login") ? 0 : -1; }
    void frameSent(const std::string& logText) override {
        std::lock_guard lock(mutex_);
        sent_.push_back({logText, std::this_thread::get_id(), Clock::now()});
        told_.notify_all();
    }
    // The frames told of so far, once there are `count` of them (or the patience ran out).
    std::vector<Sent> sent(std::size_t count = 0) {
        std::unique_lock lock(mutex_);
        told_.wait_for(lock, kPatience, [&] { return sent_.size() >= count; });
        return sent_;
    }

    brokel::OrderLink* link = nullptr;

private:
    std::mutex mutex_;
    std::condition_variable told_;
    std::vector<Sent> sent_;
};

class OrderLinkSending : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(peer.port, 0);
        owner.link = &link;
        link.start();
        brokel::LoginRequest request;
        request.host = "127.0.0.1";
        request.port = peer.port;
        ASSERT_EQ(link.login(request), 0);
        const std::vector<Peer::Frame> login = peer.frames(1);
        ASSERT_EQ(login.size(), 1u);
        ASSERT_EQ(login[0].text, "login");
        const std::vector<Owner::Sent> told = owner.sent(1);
        ASSERT_EQ(told.size(), 1u);
        // The link starts the login frame's spacing before it tells of the frame, and a busy
        // machine can hold its thread between the two: the spacing is over 110 ms after the
        // telling, which may come well after the frame arrived.
        quietAt = std::max(login[0].arrived, told[0].told) + kSpacing;
        std::this_thread::sleep_until(quietAt);
    }

    Peer peer;
    Owner owner;
    brokel::OrderLink link{owner};
    Clock::time_point quietAt;
};

TEST_F(OrderLinkSending, AFrameQueuedOnAQuietLinkLeavesAtOnceAndTheNextOnesKeepTheirTurnAndSpacing) {
    const Clock::time_point before = Clock::now();
    ASSERT_TRUE(link.queueFrame("a\n", "a"));
    // Sent on this thread before the call returned.
    std::vector<Owner::Sent> sent = owner.sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].text, "a");
    EXPECT_EQ(sent[1].thread, std::this_thread::get_id());

    ASSERT_TRUE(link.queueFrame("b\n", "b"));
    ASSERT_TRUE(link.queueFrame("c\n", "c"));
    const std::vector<Peer::Frame> frames = peer.frames(4);
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[1].text, "a");
    EXPECT_EQ(frames[2].text, "b");
    EXPECT_EQ(frames[3].text, "c");
    // "a" left after `before`, each next frame at least 110 ms after the one before it.
    EXPECT_GE(frames[2].arrived - before, kSpacing);
    EXPECT_GE(frames[3].arrived - before, 2 * kSpacing);
    sent = owner.sent(4);
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_NE(sent[2].thread, std::this_thread::get_id()) << "b waited its turn on the send thread";
    EXPECT_NE(sent[3].thread, std::this_thread::get_id());
}

// Three threads queue frames at times scattered around the end of the spacing, so frames sent
// directly meet frames the send thread takes when its wait ends.
TEST_F(OrderLinkSending, FramesQueuedByThreadsRacingTheSendThreadLeaveWholeOnceInOrderAndSpaced) {
    constexpr int kThreads = 3, kFrames = 6;
    const Clock::time_point start = Clock::now();
    std::vector<std::thread> senders;
    for (int t = 0; t < kThreads; ++t)
        senders.emplace_back([this, t] {
            std::mt19937 random(t + 1);
            std::uniform_int_distribution<int> pause(150, 400);
            for (int i = 0; i < kFrames; ++i) {
                // The queueing times are the test's input: scattered around the spacing.
                std::this_thread::sleep_for(milliseconds(pause(random)));
                const std::string text = std::to_string(t) + "-" + std::to_string(i);
                EXPECT_TRUE(link.queueFrame(text + "\n", text));
            }
        });
    for (std::thread& s : senders) s.join();

    const std::vector<Peer::Frame> frames = peer.frames(1 + kThreads * kFrames);
    ASSERT_EQ(frames.size(), std::size_t(1 + kThreads * kFrames));
    std::map<int, int> next; // per thread: the frame number expected next
    for (std::size_t i = 1; i < frames.size(); ++i) {
        const std::string& text = frames[i].text;
        const std::size_t dash = text.find('-');
        ASSERT_NE(dash, std::string::npos) << "a frame arrived torn: " << text;
        const int thread = std::stoi(text.substr(0, dash)), number = std::stoi(text.substr(dash + 1));
        EXPECT_EQ(number, next[thread]++) << "thread " << thread << "'s frames out of order";
    }
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(next[t], kFrames);
    // The first frame left after `start`, each of the others at least 110 ms after the one before.
    EXPECT_GE(frames.back().arrived - start, (kThreads * kFrames - 1) * kSpacing);

    const std::vector<Owner::Sent> sent = owner.sent(frames.size());
    ASSERT_EQ(sent.size(), frames.size());
    std::map<std::thread::id, int> byThread;
    for (std::size_t i = 1; i < sent.size(); ++i) ++byThread[sent[i].thread];
    EXPECT_GE(byThread.size(), 2u) << "both the queueing threads and the send thread sent frames";
}

} // namespace
