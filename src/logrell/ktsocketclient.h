#pragma once
// KtSocketClient: a thin, blocking TCP client over one socket of its own.
//
// Every operation returns a number and never throws, locks or retries. A failure on the object's
// own socket is reported to the optional error callback (with its Windows socket error number,
// see platform/socketerror.h) and closes that socket, after which the object is ready for
// Create again. Received bytes are counted until the own socket closes.
//
// One thread drives an object at a time, except that another thread may call Close(0) to end a
// blocking Receive/ReceiveAll/Accept on the own socket: the blocked call then fails and returns.
// Such a Close shuts the socket down at once and releases the descriptor only when no call is
// using it any more, so that a descriptor number reused elsewhere is never read or written.

#include <netinet/in.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

// A socket as the callers see it. 0 is "none" (the own socket when passed as an argument).
using KtSocketHandle = int;
inline constexpr KtSocketHandle kNoSocket = 0;
inline constexpr KtSocketHandle kInvalidSocket = -1;

// Called with the Windows socket error number of a failed operation (0 when the peer simply
// closed the connection) and the owner's user value.
using KtSocketErrorCallback = void (*)(int error, uint32_t user);

class KtSocketClient {
public:
    KtSocketClient() = default;
    // Closes the own socket when one is still open.
    virtual ~KtSocketClient();
    KtSocketClient(const KtSocketClient&) = delete;
    KtSocketClient& operator=(const KtSocketClient&) = delete;

    // Written directly by the owner; both may stay unset.
    KtSocketErrorCallback errorCallback = nullptr;
    uint32_t callbackUser = 0;

    // Closes the own socket first when there is one, then opens a new one. 0, or the error.
    int Create(int family, int type, int protocol);
    // Closes socket (0: the own socket, whose state is then reset). 0, or the error; nothing to
    // close is 0.
    int Close(KtSocketHandle socket = kNoSocket);
    // Resolves a host name or dotted address; returns the number of IPv4 addresses (0: none).
    int Resolve(const char* host);
    // Connects the own socket to the index-th resolved address. Already connected, or an index
    // not below the address count: 0 without doing anything. 0, or the error (socket closed).
    int Connect(uint16_t port, int addressIndex);

    // Sends all length bytes, however many send calls that takes. 0, or the error (socket closed).
    virtual int Send(const void* data, int length, int flags);
    // One receive of at most size bytes: the count, or 0 when the peer closed or it failed
    // (socket closed).
    virtual int Receive(void* buffer, int size, int flags);
    // Receives exactly count bytes: count, or 0 when the peer closed or it failed first (socket
    // closed; what was read is lost). A count of 0 or less is returned at once.
    virtual int ReceiveAll(void* buffer, int count, int flags);

    KtSocketHandle Socket() const;
    bool IsConnected() const { return connected.load(); }
    uint64_t ReceivedBytes() const { return receivedBytes.load(); }
    int AddressCount() const { return static_cast<int>(addresses.size()); }
    const sockaddr_in& Address() const { return address; }
    // The local port of the own socket (0 when there is none), e.g. after binding port 0.
    uint16_t LocalPort() const;

protected:
    // Holds the own socket for the length of one operation (Get() is kNoSocket when there is
    // none); a Close meanwhile only shuts it down, and the last user releases it.
    class OwnSocketUse {
    public:
        explicit OwnSocketUse(const KtSocketClient& owner);
        ~OwnSocketUse();
        OwnSocketUse(const OwnSocketUse&) = delete;
        OwnSocketUse& operator=(const OwnSocketUse&) = delete;
        KtSocketHandle Get() const { return socket; }

    private:
        const KtSocketClient& owner;
        KtSocketHandle socket;
    };

    // Reports error to the callback, closes the own socket and returns error.
    int FailOwn(int error);
    void ReportError(int error) const;
    void AddReceived(int count) { receivedBytes += static_cast<uint64_t>(count); }

    // Loops of the send and receive operations; false with *error set when the link failed
    // (*error 0 when the peer closed). Every piece received is added to the byte counter.
    static bool SendFully(KtSocketHandle socket, const void* data, int length, int flags, int* error);
    bool ReceiveFully(KtSocketHandle socket, void* buffer, int count, int flags, int* error);

    sockaddr_in address{};

private:
    mutable std::mutex socketMutex; // the own socket, its users and closed descriptors; never
                                    // held across a blocking call
    KtSocketHandle ownSocket = kNoSocket;
    mutable int socketUsers = 0;
    mutable std::vector<KtSocketHandle> closedInUse; // shut down, released by the last user
    std::atomic<bool> connected{false};
    std::atomic<uint64_t> receivedBytes{0};
    std::vector<in_addr> addresses; // of the last Resolve
};

// Makes sure a new descriptor is never 0, which the callers take for "no socket".
KtSocketHandle KtKeepOffZero(KtSocketHandle socket);
