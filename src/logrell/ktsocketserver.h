#pragma once
// KtSocketServer: a blocking TCP server whose own socket listens; the accepted sockets are the
// owner's to keep (the owner holds its client list beside this object).
//
// On another socket than the own one, SendTo and ReceiveFrom pass the system's results through
// and close nothing. ReceiveAllFrom closes the OWN socket when its read fails, whichever socket it
// read: readers of accepted sockets therefore use an object of their own that owns no socket.

#include "logrell/ktsocketclient.h"

class KtSocketServer : public KtSocketClient {
public:
    // Sends all length bytes on socket (0: own). The byte count; a failure on another socket is
    // -1, on the own socket the error (after the callback, socket closed).
    virtual int SendTo(const void* data, int length, KtSocketHandle socket, int flags);
    // One receive on socket (0: own). Another socket: the count, 0 when the peer closed, -1 on a
    // failure. Own socket: the count, or 0 after the callback and closing it.
    virtual int ReceiveFrom(void* buffer, int size, KtSocketHandle socket, int flags);
    // Receives exactly count bytes from socket (0 is not the own socket here): count, or 0 after
    // the callback and closing the own socket.
    virtual int ReceiveAllFrom(void* buffer, int count, KtSocketHandle socket, int flags);

    // Accepts one connection on the own socket: the new socket, or kInvalidSocket after the
    // callback (the own socket stays open). peer may be null.
    KtSocketHandle Accept(sockaddr_in* peer);
    // Binds the own socket to port on address (IPv4, host byte order) and listens with a backlog
    // of 5. false when either step fails (nothing is reported, the socket stays open).
    bool BindListen(uint16_t port, uint32_t hostAddress);
};
