#include "brokel/order_link.h"

#include "brokel/clock.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace brokel {

OrderLink::OrderLink(LinkOwner& owner) : owner_(owner) {}

OrderLink::~OrderLink() { stop(); }

void OrderLink::start() {
    if (receiveThread_.joinable()) return;
    stopping_ = false;
    receiveThread_ = std::thread([this] { receiveLoop(); });
    sendThread_ = std::thread([this] { sendLoop(); });
    periodicThread_ = std::thread([this] { periodicLoop(); });
}

void OrderLink::stop() {
    stopping_ = true;
    connecting_ = false; // a login thread still trying addresses gives up after the current one
    {
        // Ends the receive thread's poll.
        std::lock_guard lock(socketMutex_);
        if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
    }
    wakeThreads();
    for (std::thread* t : {&receiveThread_, &sendThread_, &periodicThread_})
        if (t->joinable()) t->join();
    std::vector<LoginWorker> logins;
    {
        std::lock_guard lock(threadsMutex_);
        logins.swap(loginThreads_);
    }
    for (auto& worker : logins)
        if (worker.thread.joinable()) worker.thread.join();
    closeSocket();
    clearQueues();
    dropPendingLogins();
}

void OrderLink::sleepMs(int ms) const { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void OrderLink::wakeThreads() {
    // Each notifier takes the waiter's mutex, so a waiter cannot miss a change made between
    // its test of the condition and its sleep.
    {
        std::lock_guard lock(linkMutex_);
    }
    linkWake_.notify_all();
    {
        std::lock_guard lock(sendMutex_);
    }
    sendWake_.notify_all();
}

std::string OrderLink::localAddress() const {
    std::lock_guard lock(socketMutex_);
    return localAddress_;
}

std::size_t OrderLink::sendQueueSize() const {
    std::lock_guard lock(sendMutex_);
    return sendQueue_.size();
}

bool OrderLink::closeSocket() {
    std::lock_guard lock(socketMutex_);
    const bool wasOpen = fd_ >= 0;
    if (wasOpen) {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
    }
    fd_ = -1;
    connected_ = false;
    connecting_ = false;
    return wasOpen;
}

void OrderLink::clearQueues() {
    {
        std::lock_guard lock(sendMutex_);
        sendQueue_.clear();
    }
    std::lock_guard lock(receiveMutex_);
    receiveQueue_.clear();
}

void OrderLink::dropPendingLogins() {
    std::lock_guard lock(pendingMutex_);
    pending_.clear();
}

void OrderLink::linkLost(int code, const char* text) {
    // Only the thread that closed the open socket reports it: a link is lost once.
    if (!closeSocket()) return;
    // Nothing queued for the lost link is left once the host hears of the loss.
    clearQueues();
    // Reported after the reset: a listener never sees the lost link with the old session.
    owner_.resetSession();
    owner_.fireConnectEvent(code, text);
}

int OrderLink::connect(const std::string& host, uint16_t port) {
    connecting_ = true;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0 || !found) {
        closeSocket();
        return -3;
    }
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        ::freeaddrinfo(found);
        closeSocket();
        return -2;
    }
    {
        std::lock_guard lock(socketMutex_);
        fd_ = fd;
    }
    int result = -4;
    for (addrinfo* a = found; a && connecting_ && !stopping_; a = a->ai_next) {
        if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
            result = 0;
            break;
        }
    }
    ::freeaddrinfo(found);
    if (result == 0) {
        // A logout while connecting closed the socket under us: that attempt is over.
        std::lock_guard lock(socketMutex_);
        if (fd_ != fd || !connecting_) result = -4;
    }
    if (result != 0) {
        closeSocket();
        return result;
    }
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return 0;
}

void OrderLink::learnLocalAddress() {
    std::string address = "0:0:0:0";
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) == 0) {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        addrinfo* found = nullptr;
        if (::getaddrinfo(name, nullptr, &hints, &found) == 0 && found) {
            char text[INET_ADDRSTRLEN] = {};
            const auto* in = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
            if (::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) address = text;
            ::freeaddrinfo(found);
        }
    }
    std::lock_guard lock(socketMutex_);
    localAddress_ = address;
}

int OrderLink::login(const LoginRequest& request) {
    std::unique_lock lock(pendingMutex_);
    if (!connecting_) {
        if (!connected_) {
            connecting_ = true;
            pending_.clear();
        }
        pending_.push_back(request);
        std::lock_guard threads(threadsMutex_);
        // Reap finished login threads before starting another.
        std::erase_if(loginThreads_, [](LoginWorker& worker) {
            if (!*worker.done) return false;
            worker.thread.join();
            return true;
        });
        auto done = std::make_shared<std::atomic<bool>>(false);
        loginThreads_.push_back({std::thread([this, request, done] {
                                     loginThread(request);
                                     *done = true;
                                 }),
                                 done});
        return 0;
    }
    if (connected_) {
        lock.unlock();
        return owner_.sendLogin(request);
    }
    pending_.push_back(request);
    return 0;
}

void OrderLink::loginThread(LoginRequest request) {
    if (!connected_) {
        if (connect(request.host, request.port) != 0) {
            owner_.fireConnectEvent(-4, "Connecting Login Error.");
            return;
        }
        learnLocalAddress();
    }
    silence_ = 0;
    std::vector<LoginRequest> requests;
    {
        // Connected and the pending list taken under one lock: a login made meanwhile either
        // lands in this list or sees the link connected and sends its own body.
        std::lock_guard lock(pendingMutex_);
        connected_ = true;
        requests.swap(pending_);
    }
    wakeThreads();
    // The logins of this connection go out as one batch in the order they were made: were the
    // first sent at once, the host could answer its reply with queries queued before the next.
    {
        std::lock_guard queueLock(sendMutex_);
        holdSends_ = true;
    }
    for (const auto& r : requests) owner_.sendLogin(r);
    {
        std::lock_guard queueLock(sendMutex_);
        holdSends_ = false;
    }
    sendWake_.notify_all();
}

void OrderLink::pushReceived(const char* bytes, std::size_t count, uint32_t arrivalTick) {
    ReceivedItem item;
    item.bytes.assign(bytes, bytes + count);
    item.arrivalTick = arrivalTick;
    std::lock_guard lock(receiveMutex_);
    receiveQueue_.push_back(std::move(item));
}

bool OrderLink::takeReceived(ReceivedItem& item) {
    std::lock_guard lock(receiveMutex_);
    if (receiveQueue_.empty()) return false;
    item = std::move(receiveQueue_.front());
    receiveQueue_.pop_front();
    return true;
}

void OrderLink::receiveLoop() {
    char buffer[kReadSize];
    while (!stopping_) {
        {
            std::unique_lock lock(linkMutex_);
            linkWake_.wait(lock, [this] { return stopping_ || connected_; });
        }
        if (stopping_) break;
        int fd = -1;
        {
            std::lock_guard lock(socketMutex_);
            fd = fd_;
        }
        if (fd < 0) {
            sleepMs(kPollMs); // between a close and the flag it clears
            continue;
        }
        // Sleep until the socket is readable. The wait is bounded because the socket can be
        // closed (and its number reused) before poll() is entered; a close made while
        // poll() waits ends it through the shutdown before the close.
        pollfd wait{fd, POLLIN, 0};
        if (::poll(&wait, 1, kReceiveWaitMs) <= 0) continue; // timed out or interrupted: look again
        bool any = false;
        // Read what is waiting, one item per read of up to 4096 bytes, until the socket is dry.
        for (;;) {
            int result = 0;
            bool dry = false;
            {
                std::lock_guard lock(socketMutex_);
                if (fd_ < 0 || !connected_) break;
                pollfd p{fd_, POLLIN, 0};
                const int ready = ::poll(&p, 1, 0);
                if (ready < 0) {
                    result = -2;
                } else if (ready == 0) {
                    dry = true;
                } else {
                    const ssize_t n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
                    if (n > 0) result = static_cast<int>(n);
                    else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) dry = true;
                    else result = -1;
                }
            }
            if (dry) break;
            if (result == -2) {
                linkLost(-1, "Socket Error: Receive Select Error.");
                break;
            }
            if (result == -1) {
                if (!stopping_) linkLost(-1, "Socket Error: Receive Error.");
                break;
            }
            pushReceived(buffer, static_cast<std::size_t>(result), tickNow());
            any = true;
        }
        if (any) owner_.received();
    }
}

OrderLink::SendStep OrderLink::sendFirst(std::string& logText) {
    SendItem& item = sendQueue_.front();
    const ssize_t n =
        ::send(fd_, item.frame.data() + item.sent, item.frame.size() - item.sent, MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n < 0) {
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return SendStep::Failed;
        // The socket's buffer is full: the frame stays first until it takes it; try again soon.
        nextSendAt_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPollMs);
        return SendStep::WouldBlock;
    }
    // A partial send continues from here on the next attempt.
    item.sent += static_cast<std::size_t>(n);
    if (item.sent < item.frame.size()) return SendStep::Partial;
    logText = std::move(item.logText);
    sendQueue_.pop_front();
    // Frames leave paced: at most one every 110 ms (the pause and the old loop's 10 ms step).
    nextSendAt_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSendPauseMs + kPollMs);
    return SendStep::Done;
}

void OrderLink::sendLoop() {
    while (!stopping_) {
        {
            std::unique_lock lock(sendMutex_);
            sendWake_.wait(lock, [this] { return stopping_ || (connected_ && !sendQueue_.empty() && !holdSends_); });
            // The spacing after the last frame, whichever thread sent it; a stop ends the wait.
            while (!stopping_ && std::chrono::steady_clock::now() < nextSendAt_)
                sendWake_.wait_until(lock, nextSendAt_);
        }
        if (stopping_) break;
        SendStep step = SendStep::Partial;
        std::string logText;
        {
            std::lock_guard socketLock(socketMutex_);
            std::lock_guard queueLock(sendMutex_);
            // A queue emptied meanwhile, or a frame queued during a direct send's spacing: look again.
            if (fd_ < 0 || sendQueue_.empty() || holdSends_ || std::chrono::steady_clock::now() < nextSendAt_)
                continue;
            step = sendFirst(logText);
        }
        if (step == SendStep::Failed) linkLost(-1, "Socket Error: Send Error.");
        else if (!logText.empty()) owner_.frameSent(logText);
    }
}

bool OrderLink::queueFrame(const std::string& frame, std::string logText) {
    SendStep step = SendStep::Partial;
    std::string sentLog;
    {
        // Checked under the queue's lock: a close clears the queue after it marks the link
        // down, so a frame is either cleared with the rest or refused, never left behind. The
        // socket's lock comes first, as on the send thread.
        std::lock_guard socketLock(socketMutex_);
        std::lock_guard queueLock(sendMutex_);
        if (!connected_) return false;
        const bool direct =
            !holdSends_ && sendQueue_.empty() && fd_ >= 0 && std::chrono::steady_clock::now() >= nextSendAt_;
        sendQueue_.push_back({frame, 0, std::move(logText)});
        if (direct) step = sendFirst(sentLog);
    }
    if (step == SendStep::Done) {
        // A reader the frame woke on this machine (a local server) is often queued on this very
        // processor, behind the caller's own work after the send: let it run first.
        std::this_thread::yield();
        if (!sentLog.empty()) owner_.frameSent(sentLog);
        return true;
    }
    // The send thread takes it from here: the frame's turn, the bytes the socket did not take,
    // or a failed send, which it meets again and reports as the link's loss.
    sendWake_.notify_all();
    return true;
}

void OrderLink::periodicLoop() {
    uint32_t lastRun = tickNow();
    while (!stopping_) {
        sleepMs(kPollMs);
        const uint32_t now = tickNow();
        if (now < lastRun) lastRun = now; // the tick wrapped
        if (now - lastRun >= kWatchdogIntervalMs) {
            lastRun = now;
            watchdog();
        }
    }
}

bool OrderLink::receivedWaiting() const {
    std::lock_guard lock(receiveMutex_);
    return !receiveQueue_.empty();
}

void OrderLink::watchdog() {
    if (!connected_) return;
    // Bytes the receive thread has queued and the host thread has not taken yet (on a busy
    // machine its turn comes late) were sent by the server all the same: the silence ends.
    if (receivedWaiting()) {
        silence_ = 0;
        return;
    }
    silence_ += 5;
    if (silence_ < kSilenceLimit) return;
    silence_ = 0;
    closeReason_ = kCloseWatchdog;
    linkLost(-1, "Socket Disconnect.");
}

} // namespace brokel
