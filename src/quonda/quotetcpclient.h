#pragma once
// The data centre's own blocking TCP client for the quote link: the host's IPv4 addresses in
// the resolver's order, an index to the one in use, and a counter of every byte received.
// Everything but receiving runs on the control's window thread; the receive thread reads from
// its own duplicate of the socket, so closing the link here wakes it without an fd race.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace quonda {

class QuoteTcpClient {
public:
    static constexpr int kReceiveChunk = 524288;

    QuoteTcpClient() = default;
    ~QuoteTcpClient();
    QuoteTcpClient(const QuoteTcpClient&) = delete;
    QuoteTcpClient& operator=(const QuoteTcpClient&) = delete;

    // Closes an open socket and opens a new TCP socket; 0 or the error number.
    int createSocket();
    // Looks the host up; on failure the address list stays as it was.
    bool resolve(const std::string& host);
    // Dotted text of the address in use; empty when the index is past the list.
    std::string addressInUse() const;
    // Connects to the indexed address (advance: the next one; at the end of the list the host
    // is looked up again and the first taken; without advance the host is looked up again).
    // An empty list returns 0 without connecting. 0 or the error number.
    int connect(const std::string& host, uint16_t port, bool advance);
    // One send of the whole frame; a failure marks the link not connected and closes it, so
    // the receive thread ends and the loss is reported.
    int send(const void* data, int length);
    // A duplicate of the socket for the receive thread (which closes it); -1 when none.
    int receiveHandle() const;
    // One receive on a receive handle; positive counts are added to the received bytes.
    // 0 on end of stream or error (the link is then marked not connected).
    int receive(int handle, uint8_t* buffer, int size);
    void close();

    bool connected() const { return connected_.load(); }
    bool hasSocket() const { return fd_ >= 0; }
    uint64_t receivedBytes() const { return received_.load(); }
    int connectTimeoutMs() const { return connectTimeoutMs_; }
    void setConnectTimeoutMs(int ms) { connectTimeoutMs_ = ms; }
    const std::vector<uint32_t>& addresses() const { return addresses_; }

    // Shows socket errors in message boxes (off by default).
    void setErrorBoxes(bool on) { errorBoxes_ = on; }
    bool errorBoxes() const { return errorBoxes_; }

private:
    int fail(int error);

    int fd_ = -1;
    std::vector<uint32_t> addresses_; // network order
    int index_ = 0;
    std::atomic<bool> connected_{false};
    std::atomic<uint64_t> received_{0};
    int connectTimeoutMs_ = 10000;
    bool errorBoxes_ = false;
};

} // namespace quonda
