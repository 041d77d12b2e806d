/*
 * One thread polls the listener and at most one client, and it alone calls the source. The
 * constructor reads the port back before starting the thread, so port() holds as soon as the
 * object exists.
 */
#include "loopbackfeed.h"

#include "serverframe.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quotesim {

LoopbackFeed::LoopbackFeed(Source source) : source_(std::move(source))
{
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listener_, 1);
    socklen_t length = sizeof a;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &length);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { run(); });
}

LoopbackFeed::~LoopbackFeed()
{
    // The loop sees the flag after one poll at the latest; the listener is closed only after the
    // join, as the loop still uses it.
    quit_ = true;
    thread_.join();
    ::close(listener_);
}

void LoopbackFeed::run()
{
    int fd = -1;
    bool loginAnswered = false;
    std::span<const uint8_t> pending; // what the source gave and the socket has not taken yet
    while (!quit_) {
        if (fd >= 0 && pending.empty())
            pending = source_();
        // POLLOUT is asked for only with bytes at hand; a writable socket would otherwise end
        // every poll at once and keep the thread spinning.
        const bool sending = fd >= 0 && !pending.empty();
        // The short time-out lets a source with nothing yet be asked again soon.
        pollfd q[2] = {{listener_, POLLIN, 0}, {fd, static_cast<short>(POLLIN | (sending ? POLLOUT : 0)), 0}};
        if (::poll(q, fd >= 0 ? 2 : 1, 5) < 0)
            break;
        if (q[0].revents & POLLIN) {
            if (fd >= 0)
                ::close(fd);
            fd = ::accept(listener_, nullptr, nullptr);
            loginAnswered = false;
            pending = {};
            // The poll result of the second entry belongs to the replaced client, so it must not
            // be used for the new one.
            continue;
        }
        if (fd < 0)
            continue;
        if (q[1].revents & POLLIN) {
            char in[65536];
            const ssize_t got = ::recv(fd, in, sizeof in, MSG_DONTWAIT);
            if (got <= 0) {
                ::close(fd);
                fd = -1;
                continue;
            }
            if (!loginAnswered) {
                const QByteArray reply = serverFrame(14, 25, QByteArray("\x01OK", 3));
                ::send(fd, reply.constData(), static_cast<size_t>(reply.size()), MSG_NOSIGNAL);
                loginAnswered = true;
                answered_ = true;
            }
        }
        if ((q[1].revents & POLLOUT) && !pending.empty()) {
            const ssize_t n = ::send(fd, pending.data(), pending.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            // The socket may take only a part: of 1000 bytes with 600 taken, the last 400 wait for
            // the next round.
            if (n > 0)
                pending = pending.subspan(static_cast<size_t>(n));
        }
    }
    if (fd >= 0)
        ::close(fd);
}

} // namespace quotesim
