#pragma once
// The TCP link to the order server and the library's threads: a login thread per started
// login, the receive thread, the send thread (one frame, then a pause) and the periodic thread
// with its receive watchdog. Received bytes wait in a queue until the host thread takes them.
//
// The receive and send threads sleep until there is work: the receive thread blocks in poll()
// on the socket and tells its owner as soon as bytes are queued, the send thread waits on a
// condition variable that queueing a frame signals. A fixed 10 ms polling step would add up to
// 10 ms on each side of every order's round trip.
//
// Frames leave one at a time, in the order queued, at most one every 110 ms. A frame queued
// while nothing waits and that spacing has passed goes out at once on the queueing thread: an
// order then does not wait for the send thread to be scheduled, which on a busy machine comes
// only after the queueing thread (the window's) has finished its own work.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace brokel {

struct LoginRequest {
    int type = 0;
    std::string branch;
    std::string account;
    std::string password;
    std::string host;
    uint16_t port = 0;
};

struct ReceivedItem {
    std::vector<char> bytes;
    uint32_t arrivalTick = 0;
};

// What the link asks of its owner. Called on the link's threads unless noted.
struct LinkOwner {
    virtual ~LinkOwner() = default;
    virtual void fireConnectEvent(int code, const char* text) = 0;
    // The link was lost or closed: the session state is reset.
    virtual void resetSession() = 0;
    // Sends the login body of one request on the connected link; returns the send result.
    virtual int sendLogin(const LoginRequest& request) = 0;
    // A whole frame went out whose sender asked for it to be logged (send thread).
    virtual void frameSent(const std::string& logText) { (void)logText; }
    // Bytes were queued for the host (receive thread): the owner may take them at once.
    virtual void received() {}
};

class OrderLink {
public:
    static constexpr int kReadSize = 4096;
    static constexpr int kPollMs = 10;
    static constexpr int kReceiveWaitMs = 100; // longest poll() of the receive thread
    static constexpr int kSendPauseMs = 100;
    static constexpr uint32_t kWatchdogIntervalMs = 5000;
    static constexpr int kSilenceLimit = 30;

    static constexpr int kCloseLogout = -1;
    static constexpr int kCloseDisconnectRule = -3;
    static constexpr int kCloseWatchdog = 10060;

    explicit OrderLink(LinkOwner& owner);
    ~OrderLink();
    OrderLink(const OrderLink&) = delete;
    OrderLink& operator=(const OrderLink&) = delete;

    // Starts the receive, send and periodic threads.
    void start();
    // Stops and joins every thread and closes the socket.
    void stop();

    // MV_OrderLogin's part: queue or send the request. Returns 0, or the immediate send's result.
    int login(const LoginRequest& request);
    // Queues a whole frame; false when the link is not connected. With no frame waiting and the
    // spacing passed it is sent on the calling thread before the call returns (what the socket
    // does not take at once, the send thread sends). A non-empty logText is handed to the
    // owner's frameSent once the frame is out.
    bool queueFrame(const std::string& frame, std::string logText = {});
    // Closes the socket; true when this call closed an open socket.
    bool closeSocket();
    // Empties the send and receive queues.
    void clearQueues();
    // Drops queued login requests.
    void dropPendingLogins();

    // Takes the oldest receive item; false when the queue is empty.
    bool takeReceived(ReceivedItem& item);
    // Whether received bytes wait for the host thread.
    bool receivedWaiting() const;
    // Appends received bytes as the receive thread does (also used by tests and benchmarks).
    void pushReceived(const char* bytes, std::size_t count, uint32_t arrivalTick);

    // The watchdog's step, run every 5 s by the periodic thread: 5 s more of silence, and the
    // link closed at 30; received bytes still waiting for the host thread end the silence.
    void watchdog();
    void frameArrived() { silence_ = 0; }

    bool connected() const { return connected_; }
    bool connecting() const { return connecting_; }
    int silence() const { return silence_; }
    int closeReason() const { return closeReason_; }
    void setCloseReason(int reason) { closeReason_ = reason; }
    std::string localAddress() const;
    std::size_t sendQueueSize() const;

private:
    int connect(const std::string& host, uint16_t port);
    void learnLocalAddress();
    void loginThread(LoginRequest request);
    void receiveLoop();
    void sendLoop();
    void periodicLoop();
    // Closes the socket, fires ConnectEvent and resets the session, once per lost link.
    void linkLost(int code, const char* text);
    void sleepMs(int ms) const;
    // Wakes the receive and send threads after the link or the stop flag changed.
    void wakeThreads();
    enum class SendStep { Done, Partial, WouldBlock, Failed };
    // One send call for the first queued frame; a whole frame leaves the queue and starts the
    // spacing. Called with socketMutex_ and sendMutex_ held, fd_ open and the queue not empty.
    SendStep sendFirst(std::string& logText);

    LinkOwner& owner_;

    mutable std::mutex socketMutex_;
    int fd_ = -1;
    std::atomic<bool> connected_{false};
    std::atomic<bool> connecting_{false};
    std::atomic<int> silence_{0};
    std::atomic<int> closeReason_{0};
    std::string localAddress_ = "0:0:0:0";

    mutable std::mutex receiveMutex_;
    std::deque<ReceivedItem> receiveQueue_;

    struct SendItem {
        std::string frame;
        std::size_t sent = 0;
        std::string logText;
    };
    mutable std::mutex sendMutex_;
    std::condition_variable sendWake_;   // with sendMutex_: a frame queued, the link up, stop
    std::deque<SendItem> sendQueue_;
    // With sendMutex_: no frame leaves before this time (the spacing after the last whole frame,
    // or the retry after a would-block).
    std::chrono::steady_clock::time_point nextSendAt_{};
    // With sendMutex_: while set, frames only queue (none leaves, on any thread), so that a
    // batch reaches the server whole and in order, before any frame that an answer to its first
    // one makes another thread send.
    bool holdSends_ = false;

    std::mutex linkMutex_;
    std::condition_variable linkWake_;   // with linkMutex_: the link up, stop

    std::mutex pendingMutex_;
    std::vector<LoginRequest> pending_;

    std::mutex threadsMutex_;
    struct LoginWorker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::vector<LoginWorker> loginThreads_;
    std::thread receiveThread_;
    std::thread sendThread_;
    std::thread periodicThread_;
    std::atomic<bool> stopping_{false};
};

} // namespace brokel
