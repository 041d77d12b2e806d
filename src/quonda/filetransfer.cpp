/*
 * Gathers a file arriving in pieces into a buffer sized up front, and replays a gzip file from
 * disk block by block. begin clears the previous transfer and sets the active flag that append
 * requires. received_ counts what arrived, not what was stored, so an overlong transfer does not
 * compare as complete.
 */
#include "quonda/filetransfer.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace quonda {

int32_t FileTransfer::begin(const uint8_t* payload, int length, int64_t now, uint64_t counter)
{
    reset();
    // The second 0x01-separated field is the size.
    std::string size;
    int field = 0;
    // For "a" 0x01 "120" 0x01 "x" the field index is 1 while 120 is gathered, and the second
    // separator ends the loop.
    for (int i = 0; i < length; ++i) {
        if (payload[i] == 0x01) {
            if (++field > 1) break;
            continue;
        }
        if (field == 1) size += static_cast<char>(payload[i]);
    }
    const long long announced = std::atoll(size.c_str());
    announced_ = announced > 0 && announced <= kMaxSize ? static_cast<int32_t>(announced) : 0;
    buffer_.assign(static_cast<size_t>(announced_), 0);
    received_ = 0;
    active_ = true;
    char name[64];
    std::snprintf(name, sizeof name, "%llX%llX.ktd", static_cast<unsigned long long>(now),
                  static_cast<unsigned long long>(counter));
    fileName_ = name;
    return announced > 0 && announced <= kMaxSize ? announced_ : static_cast<int32_t>(announced);
}

int32_t FileTransfer::append(const uint8_t* payload, int length)
{
    if (!active_ || length <= 0) return received_;
    const int32_t room = announced_ - received_;
    if (room <= 0) {
        // Past the announced size: counted so that the end frame reports the mismatch.
        received_ += length;
        return received_;
    }
    // With 100 announced and 90 received, 25 more bytes copy 10 but raise received_ to 115.
    const int32_t n = length < room ? length : room;
    std::memcpy(buffer_.data() + received_, payload, static_cast<size_t>(n));
    received_ += length;
    return received_;
}

void FileTransfer::reset()
{
    active_ = false;
    buffer_.clear();
    buffer_.shrink_to_fit();
    announced_ = 0;
    received_ = 0;
}

bool replayGzipFile(const std::string& path, const std::function<void(const uint8_t*, int)>& feed)
{
    gzFile gz = gzopen(path.c_str(), "rb");
    if (gz == nullptr) return false;
    uint8_t block[1024];
    int n;
    while ((n = gzread(gz, block, sizeof block)) > 0) feed(block, n);
    // gzread returns 0 at the end and -1 on an error; blocks read before the damage have already
    // gone to feed.
    const bool ok = n == 0;
    gzclose(gz);
    return ok;
}

} // namespace quonda
