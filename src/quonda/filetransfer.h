#pragma once
// A file transfer from the quote server: a begin frame announces the size, data frames fill a
// buffer of that size, the end frame completes it when the sizes agree. The content is a gzip
// stream of server frames.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quonda {

class FileTransfer {
public:
    // Announced sizes above this are refused (the transfer then ends in a size mismatch).
    static constexpr int32_t kMaxSize = 64 * 1024 * 1024;

    // Payload of the begin frame: fields separated by 0x01 (name, size in decimal, ...).
    // Starts a new transfer named from the time and the counter; returns the announced size.
    int32_t begin(const uint8_t* payload, int length, int64_t now, uint64_t counter);
    // Appends what still fits; returns the received size.
    int32_t append(const uint8_t* payload, int length);
    bool active() const { return active_; }
    bool complete() const { return active_ && received_ == announced_; }
    int32_t announced() const { return announced_; }
    int32_t received() const { return received_; }
    const std::vector<uint8_t>& data() const { return buffer_; }
    const std::string& fileName() const { return fileName_; }
    void reset();

private:
    bool active_ = false;
    std::vector<uint8_t> buffer_;
    int32_t announced_ = 0;
    int32_t received_ = 0;
    std::string fileName_;
};

// Reads a gzip file in blocks of 1,024 bytes and hands each block on; false when it cannot be
// opened or is damaged.
bool replayGzipFile(const std::string& path, const std::function<void(const uint8_t*, int)>& feed);

} // namespace quonda
