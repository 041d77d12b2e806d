/*
 * Wraps one socket so that one thread can close it while others are blocked in calls on it. A
 * connection goes through Create, Resolve and Connect, after which Send and the Receive methods
 * move data. Each of these calls holds an OwnSocketUse, which counts the users under the mutex.
 * Close shuts the socket down at once but leaves the descriptor to the last user, so the system
 * cannot give its number to another file in the meantime. Failures go to the error callback and
 * close the socket.
 */
#include "logrell/ktsocketclient.h"

#include "platform/socketerror.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

// Moves a socket that was given descriptor 0 to the lowest free number from 1 up. A negative value
// from a failed call passes through unchanged, with errno intact.
KtSocketHandle KtKeepOffZero(KtSocketHandle socket)
{
    if (socket != 0)
        return socket;
    const int moved = fcntl(socket, F_DUPFD_CLOEXEC, 1);
    // Closing the old descriptor may overwrite errno, which the caller needs if the duplication
    // failed.
    const int savedErrno = errno;
    ::close(socket);
    errno = savedErrno;
    return moved;
}

KtSocketClient::~KtSocketClient()
{
    // No call can still be running on a destroyed object: every descriptor goes now.
    if (ownSocket != kNoSocket)
        ::close(ownSocket);
    for (const KtSocketHandle s : closedInUse)
        ::close(s);
}

// Reads the descriptor and counts the user under one lock, so Close cannot release the socket
// between the two steps.
KtSocketClient::OwnSocketUse::OwnSocketUse(const KtSocketClient& owner) : owner(owner)
{
    std::lock_guard lock(owner.socketMutex);
    socket = owner.ownSocket;
    ++owner.socketUsers;
}

// The last user takes over the whole list of parked descriptors. They are closed after the lock is
// released, so other threads do not wait for the system calls.
KtSocketClient::OwnSocketUse::~OwnSocketUse()
{
    std::vector<KtSocketHandle> release;
    {
        std::lock_guard lock(owner.socketMutex);
        if (--owner.socketUsers == 0)
            release.swap(owner.closedInUse);
    }
    for (const KtSocketHandle s : release)
        ::close(s);
}

KtSocketHandle KtSocketClient::Socket() const
{
    std::lock_guard lock(socketMutex);
    return ownSocket;
}

void KtSocketClient::ReportError(int error) const
{
    if (errorCallback)
        errorCallback(error, callbackUser);
}

// Reports first, while the socket is still in place, then closes it. A caller that holds an
// OwnSocketUse makes Close park the descriptor, and the end of that use releases it.
int KtSocketClient::FailOwn(int error)
{
    ReportError(error);
    Close(kNoSocket);
    return error;
}

int KtSocketClient::Create(int family, int type, int protocol)
{
    // Drops the previous socket, so an object owns at most one current socket.
    Close(kNoSocket);
    const KtSocketHandle s = KtKeepOffZero(::socket(family, type | SOCK_CLOEXEC, protocol));
    if (s < 0) {
        const int error = platform::lastWinsockError();
        ReportError(error);
        return error;
    }
    std::lock_guard lock(socketMutex);
    ownSocket = s;
    return 0;
}

// Does two jobs: a given descriptor is simply closed, while kNoSocket means the object's own
// socket. The own socket is detached under the lock, so of two threads closing at once only one
// gets it.
int KtSocketClient::Close(KtSocketHandle socket)
{
    if (socket != kNoSocket) {
        if (::close(socket) != 0) {
            const int error = platform::lastWinsockError();
            ReportError(error);
            return error;
        }
        return 0;
    }
    KtSocketHandle own;
    {
        std::lock_guard lock(socketMutex);
        own = ownSocket;
        ownSocket = kNoSocket;
        connected = false;
        receivedBytes = 0;
        if (own == kNoSocket)
            return 0;
        // shutdown wakes a receive or accept that another thread is blocked in; that call
        // still holds the descriptor, which its end releases.
        ::shutdown(own, SHUT_RDWR);
        // A call is still using the descriptor, so it is parked for ~OwnSocketUse to close.
        if (socketUsers > 0) {
            closedInUse.push_back(own);
            return 0;
        }
    }
    if (::close(own) != 0) {
        const int error = platform::lastWinsockError();
        // The callback runs outside the lock, so it may call methods that take the mutex.
        ReportError(error);
        return error;
    }
    return 0;
}

int KtSocketClient::Resolve(const char* host)
{
    // Cleared first, so a failed lookup leaves no addresses of an earlier host behind.
    addresses.clear();
    if (!host || !*host)
        return 0;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Naming one socket type keeps the lookup from listing the same address once for each type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &found) != 0)
        return 0;
    for (const addrinfo* a = found; a; a = a->ai_next) {
        if (a->ai_family == AF_INET && a->ai_addrlen >= sizeof(sockaddr_in))
            addresses.push_back(reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr);
    }
    freeaddrinfo(found);
    return AddressCount();
}

int KtSocketClient::Connect(uint16_t port, int addressIndex)
{
    if (connected || addressIndex < 0 || addressIndex >= AddressCount())
        return 0;
    address = {};
    address.sin_family = AF_INET;
    address.sin_addr = addresses[static_cast<size_t>(addressIndex)];
    address.sin_port = htons(port);
    const OwnSocketUse use(*this);
    const KtSocketHandle s = use.Get();
    if (s == kNoSocket)
        return FailOwn(platform::WSAENOTSOCK);
    int rc;
    do {
        rc = ::connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    } while (rc != 0 && errno == EINTR);
    if (rc != 0)
        return FailOwn(platform::lastWinsockError());
    connected = true;
    return 0;
}

// A send may accept only part of the data: if 600 of 1000 bytes are taken, the loop goes on with
// the other 400. MSG_NOSIGNAL turns a broken connection into an error instead of a SIGPIPE. The
// error is written only when the result is false.
bool KtSocketClient::SendFully(KtSocketHandle socket, const void* data, int length, int flags,
                               int* error)
{
    const char* p = static_cast<const char*>(data);
    int left = length;
    while (left > 0) {
        const ssize_t n = ::send(socket, p, static_cast<size_t>(left), flags | MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            *error = platform::lastWinsockError();
            return false;
        }
        p += n;
        left -= static_cast<int>(n);
    }
    return true;
}

bool KtSocketClient::ReceiveFully(KtSocketHandle socket, void* buffer, int count, int flags,
                                  int* error)
{
    char* p = static_cast<char*>(buffer);
    int left = count;
    while (left > 0) {
        const ssize_t n = ::recv(socket, p, static_cast<size_t>(left), flags);
        if (n < 0 && errno == EINTR)
            continue;
        // A result of 0 means the peer has ended the connection, and it is passed on as error 0 to
        // tell it from a real failure.
        if (n <= 0) {
            *error = n == 0 ? 0 : platform::lastWinsockError();
            return false;
        }
        AddReceived(static_cast<int>(n));
        p += n;
        left -= static_cast<int>(n);
    }
    return true;
}

int KtSocketClient::Send(const void* data, int length, int flags)
{
    const OwnSocketUse use(*this);
    const KtSocketHandle s = use.Get();
    if (s == kNoSocket)
        return FailOwn(platform::WSAENOTSOCK);
    int error = 0;
    if (!SendFully(s, data, length, flags, &error))
        return FailOwn(error);
    return 0;
}

// Returns after one successful read, which may bring fewer bytes than size. ReceiveAll is the one
// that waits for a full count.
int KtSocketClient::Receive(void* buffer, int size, int flags)
{
    const OwnSocketUse use(*this);
    const KtSocketHandle s = use.Get();
    if (s == kNoSocket) {
        FailOwn(platform::WSAENOTSOCK);
        return 0;
    }
    ssize_t n;
    do {
        // A negative size would become a huge number as size_t, so it is cut to 0.
        n = ::recv(s, buffer, static_cast<size_t>(size > 0 ? size : 0), flags);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) {
        FailOwn(n == 0 ? 0 : platform::lastWinsockError());
        return 0;
    }
    AddReceived(static_cast<int>(n));
    return static_cast<int>(n);
}

int KtSocketClient::ReceiveAll(void* buffer, int count, int flags)
{
    if (count <= 0)
        return count;
    const OwnSocketUse use(*this);
    const KtSocketHandle s = use.Get();
    // Set in advance for the case without a socket, where the condition below skips ReceiveFully
    // and nothing else would fill it in.
    int error = platform::WSAENOTSOCK;
    if (s == kNoSocket || !ReceiveFully(s, buffer, count, flags, &error)) {
        FailOwn(error);
        return 0;
    }
    return count;
}

// Answers 0 when there is no socket or its address cannot be read, without calling the error
// callback or closing anything.
uint16_t KtSocketClient::LocalPort() const
{
    const OwnSocketUse use(*this);
    const KtSocketHandle s = use.Get();
    if (s == kNoSocket)
        return 0;
    sockaddr_in local{};
    socklen_t len = sizeof(local);
    if (getsockname(s, reinterpret_cast<sockaddr*>(&local), &len) != 0)
        return 0;
    // The system stores the port in network byte order, so it is turned into the host's order
    // here.
    return ntohs(local.sin_port);
}
