#pragma once
// LoopbackFeed: a plain quote server thread on a loopback port, for tests and benchmarks that
// must drive the control's link harder than the demo server does. It serves the newest client
// (the control connects once for a connect command and again for its login), answers the first
// bytes a client sends (its login) with a login reply, reads and drops whatever else comes, and
// sends what its source hands it as fast as the socket takes it.

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <thread>

namespace quotesim {

class LoopbackFeed {
public:
    // Called on the feed's thread while a client is connected, whenever the last bytes it gave
    // have all been sent (and every few milliseconds while it gives nothing): the next bytes to
    // send, empty for none yet. The bytes must stay as they are until the source is called
    // again. A client that connects anew starts with the source's next bytes.
    using Source = std::function<std::span<const uint8_t>()>;

    explicit LoopbackFeed(Source source);
    ~LoopbackFeed();
    LoopbackFeed(const LoopbackFeed&) = delete;
    LoopbackFeed& operator=(const LoopbackFeed&) = delete;

    uint16_t port() const { return port_; }
    bool answeredLogin() const { return answered_; }

private:
    void run();

    Source source_;
    int listener_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> quit_{false};
    std::atomic<bool> answered_{false};
    std::thread thread_;
};

} // namespace quotesim
