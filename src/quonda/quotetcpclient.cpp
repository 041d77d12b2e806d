/*
 * Runs one TCP link over IPv4, from name lookup to shutdown. createSocket must come before
 * connect, which takes an address from the resolved list and waits a bounded time for the link.
 * The receive thread then reads through a duplicate descriptor from receiveHandle, while send and
 * close work on fd_. The two sides share the atomic connected_ flag and the connection itself, so
 * shutting it down ends both.
 */
#include "quonda/quotetcpclient.h"

#include "platform/messagebox.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quonda {

QuoteTcpClient::~QuoteTcpClient()
{
    close();
}

// Hands the error back unchanged, so that callers can report and return in one statement.
int QuoteTcpClient::fail(int error)
{
    if (errorBoxes_) {
        platform::messageBox(nullptr, platform::systemErrorText(error), u"", platform::MB_ICONERROR);
    }
    return error;
}

int QuoteTcpClient::createSocket()
{
    close();
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
        fd_ = -1;
        return fail(errno);
    }
    return 0;
}

bool QuoteTcpClient::resolve(const std::string& host)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Without a socket type the resolver may list the same address once for each type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* result = nullptr;
    if (host.empty() || ::getaddrinfo(host.c_str(), nullptr, &hints, &result) != 0 || result == nullptr) {
        return false;
    }
    // The old list is dropped only after a successful lookup, so a failed one leaves the earlier
    // addresses usable.
    addresses_.clear();
    index_ = 0;
    for (addrinfo* ai = result; ai != nullptr; ai = ai->ai_next) {
        // Kept in network order, so it goes into sockaddr_in later without conversion; only the
        // port needs htons.
        addresses_.push_back(reinterpret_cast<sockaddr_in*>(ai->ai_addr)->sin_addr.s_addr);
    }
    ::freeaddrinfo(result);
    return true;
}

std::string QuoteTcpClient::addressInUse() const
{
    if (index_ < 0 || static_cast<size_t>(index_) >= addresses_.size()) return {};
    char text[INET_ADDRSTRLEN] = {};
    in_addr a{};
    a.s_addr = addresses_[static_cast<size_t>(index_)];
    ::inet_ntop(AF_INET, &a, text, sizeof text);
    return text;
}

int QuoteTcpClient::connect(const std::string& host, uint16_t port, bool advance)
{
    if (advance) {
        // With three addresses the index goes 1, 2, then 3, which is past the end: the host is
        // looked up again and the index returns to 0.
        ++index_;
        if (static_cast<size_t>(index_) >= addresses_.size()) {
            resolve(host);
            index_ = 0;
        }
    } else {
        resolve(host);
    }
    // A result of 0 is therefore no proof of a link; connected() tells.
    if (addresses_.empty()) return 0;
    if (fd_ < 0) return fail(EBADF);

    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = addresses_[static_cast<size_t>(index_)];

    // Bounded connect: non-blocking, wait, then back to blocking for the link's life.
    const int flags = ::fcntl(fd_, F_GETFL, 0);
    ::fcntl(fd_, F_SETFL, flags | O_NONBLOCK);
    int error = 0;
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        error = errno;
        if (error == EINPROGRESS) {
            pollfd p{fd_, POLLOUT, 0};
            // A return of 0 means that the time ran out with the attempt still pending.
            const int ready = ::poll(&p, 1, connectTimeoutMs_);
            if (ready == 0) {
                error = ETIMEDOUT;
            } else {
                // A socket also turns writable when the attempt fails, so SO_ERROR has to tell the
                // outcome; 0 means connected.
                socklen_t len = sizeof error;
                ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &len);
            }
        }
    }
    ::fcntl(fd_, F_SETFL, flags);
    if (error != 0) {
        connected_ = false;
        return fail(error);
    }
    // Turns off the gathering of small writes, so short frames leave without delay.
    const int one = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    connected_ = true;
    return 0;
}

int QuoteTcpClient::send(const void* data, int length)
{
    if (fd_ < 0) {
        connected_ = false;
        return fail(ENOTCONN);
    }
    const auto* p = static_cast<const uint8_t*>(data);
    int left = length;
    while (left > 0) {
        // The kernel may take part of the frame: of 1000 bytes it may accept 600, and the loop
        // sends the other 400. MSG_NOSIGNAL makes a broken link an EPIPE error instead of a signal
        // that would end the process.
        const ssize_t n = ::send(fd_, p, static_cast<size_t>(left), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Saved before close(), whose system calls may overwrite errno.
            const int error = n < 0 ? errno : EPIPE;
            close(); // the receive thread sees the end and reports the link lost
            return fail(error);
        }
        p += n;
        left -= static_cast<int>(n);
    }
    return 0;
}

int QuoteTcpClient::receiveHandle() const
{
    return fd_ >= 0 ? ::fcntl(fd_, F_DUPFD_CLOEXEC, 0) : -1;
}

// Touches the given handle and two atomics but not fd_, so it can run beside close() on another
// thread.
int QuoteTcpClient::receive(int handle, uint8_t* buffer, int size)
{
    for (;;) {
        const ssize_t n = ::recv(handle, buffer, static_cast<size_t>(size), 0);
        if (n < 0 && errno == EINTR) continue;
        if (n > 0) {
            received_ += static_cast<uint64_t>(n);
            return static_cast<int>(n);
        }
        connected_ = false;
        return 0;
    }
}

// Can be called repeatedly. shutdown has to come first: it acts on the connection that duplicates
// share, while ::close gives up just this descriptor and would leave a blocked receive waiting.
void QuoteTcpClient::close()
{
    if (fd_ >= 0) {
        ::shutdown(fd_, SHUT_RDWR); // wakes a receive on a duplicate
        ::close(fd_);
        fd_ = -1;
    }
    connected_ = false;
}

} // namespace quonda
