/*
 * Sends and receives either on the object's own listening socket or on an accepted socket passed
 * in by the caller; kNoSocket selects the own one, except in ReceiveAllFrom. A listener goes
 * through Create, BindListen and then Accept, and the sockets Accept returns come back to the
 * other methods as arguments. Sending and accepting on the own socket run under an OwnSocketUse,
 * so a Close from another thread ends the call without freeing the descriptor under it.
 */
#include "logrell/ktsocketserver.h"

#include "platform/socketerror.h"

#include <arpa/inet.h>
#include <sys/socket.h>

#include <cerrno>

int KtSocketServer::SendTo(const void* data, int length, KtSocketHandle socket, int flags)
{
    const bool own = socket == kNoSocket;
    const OwnSocketUse use(*this);
    const KtSocketHandle s = own ? use.Get() : socket;
    // Stays in place when there is no own socket, because SendFully is then skipped, and so
    // becomes the reported error.
    int error = platform::WSAENOTSOCK;
    if (s != kNoSocket && SendFully(s, data, length, flags, &error))
        return length;
    return own ? FailOwn(error) : -1;
}

int KtSocketServer::ReceiveFrom(void* buffer, int size, KtSocketHandle socket, int flags)
{
    if (socket == kNoSocket)
        return Receive(buffer, size, flags);
    ssize_t n;
    do {
        // A negative size is passed as 0; cast directly it would become a huge size_t.
        n = ::recv(socket, buffer, static_cast<size_t>(size > 0 ? size : 0), flags);
    } while (n < 0 && errno == EINTR);
    if (n > 0)
        AddReceived(static_cast<int>(n));
    return n < 0 ? -1 : static_cast<int>(n);
}

int KtSocketServer::ReceiveAllFrom(void* buffer, int count, KtSocketHandle socket, int flags)
{
    if (count <= 0)
        return count;
    int error = platform::WSAENOTSOCK;
    if (socket == kNoSocket || !ReceiveFully(socket, buffer, count, flags, &error)) {
        // Also reached when the peer closed, with error then 0.
        FailOwn(error);
        return 0;
    }
    return count;
}

KtSocketHandle KtSocketServer::Accept(sockaddr_in* peer)
{
    sockaddr_in from{};
    socklen_t len = sizeof(from);
    const OwnSocketUse use(*this);
    const KtSocketHandle own = use.Get();
    KtSocketHandle s = kInvalidSocket;
    if (own != kNoSocket) {
        do {
            s = ::accept4(own, reinterpret_cast<sockaddr*>(&from), &len, SOCK_CLOEXEC);
            // A connection that was reset while it waited in the backlog is not this
            // listener's failure: wait for the next one.
        } while (s < 0 && (errno == EINTR || errno == ECONNABORTED));
        if (s >= 0)
            s = KtKeepOffZero(s);
    } else {
        // Gives lastWinsockError an error to translate, since no system call has failed here.
        errno = ENOTSOCK;
    }
    if (s < 0) {
        ReportError(platform::lastWinsockError());
        return kInvalidSocket;
    }
    if (peer)
        *peer = from;
    return s;
}

bool KtSocketServer::BindListen(uint16_t port, uint32_t hostAddress)
{
    // Port 0 stays 0 in address; LocalPort gives the one the system picked.
    address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(hostAddress);
    const OwnSocketUse use(*this);
    const KtSocketHandle s = use.Get();
    if (s == kNoSocket)
        return false;
    // A server that is stopped and started again must get its port back at once, not after the
    // old connections have left TIME_WAIT.
    const int on = 1;
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    if (::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
        return false;
    return ::listen(s, 5) == 0;
}
