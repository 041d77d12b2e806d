/*
 * Appends frames as binary records to an open file and turns that file into gzip at the end. open
 * sets the file and its path, write adds head, frame bytes and tail, and close needs the
 * remembered path to read the finished log back. While no file is open, write does nothing and
 * close reports success.
 */
#include "quonda/servercmdlog.h"

#include <zlib.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <vector>

namespace quonda {
namespace {

#pragma pack(push, 1)
// Packing drops the padding before the 64-bit time, so the struct can be written in one piece: 1 +
// 8 + 2 = 11 bytes.
struct RecordHead {
    uint8_t direction;
    int64_t time;
    uint16_t lengthPlusOne;
};
struct RecordTail {
    uint8_t marker; // 0x02
    uint64_t number;
    int64_t serverTime;
    uint16_t milliseconds;
};
#pragma pack(pop)
static_assert(sizeof(RecordHead) == 11);
static_assert(sizeof(RecordTail) == 19);

constexpr int kLoginMainType = 6;

} // namespace

std::string redactedClientFrame(const uint8_t* frame, int length)
{
    std::string copy(reinterpret_cast<const char*>(frame), static_cast<size_t>(length > 0 ? length : 0));
    if (length > 5 && frame[0] == 0xFF && frame[1] == kLoginMainType) {
        // In a 10-byte login frame bytes 3 to 7 become '*'. The length does not change, so it
        // still matches the length written in the record.
        for (int i = 3; i < length - 2; ++i) copy[static_cast<size_t>(i)] = '*';
    }
    return copy;
}

ServerCmdLog::~ServerCmdLog()
{
    if (file_ != nullptr) std::fclose(file_);
}

bool ServerCmdLog::open(const std::string& path, bool append)
{
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (append) {
        // "r+b" keeps the old records but needs an existing file, hence the second try with "w+b".
        // It starts at offset 0, so without the seek new records would overwrite old ones.
        file_ = std::fopen(path.c_str(), "r+b");
        if (file_ == nullptr) file_ = std::fopen(path.c_str(), "w+b");
        if (file_ != nullptr) std::fseek(file_, 0, SEEK_END);
    } else {
        file_ = std::fopen(path.c_str(), "wb");
    }
    path_ = file_ != nullptr ? path : std::string();
    return file_ != nullptr;
}

void ServerCmdLog::write(uint8_t direction, const uint8_t* frame, int length, int64_t serverTime)
{
    // 65534 is the longest frame whose length plus one still fits the 16-bit field.
    if (file_ == nullptr || frame == nullptr || length < 0 || length > 65534) return;
    const std::string bytes = direction == 1 ? redactedClientFrame(frame, length)
                                             : std::string(reinterpret_cast<const char*>(frame), static_cast<size_t>(length));
    using namespace std::chrono;
    const auto now = system_clock::now();
    const int64_t ms = duration_cast<milliseconds>(now.time_since_epoch()).count();
    const RecordHead head{direction, ms / 1000, static_cast<uint16_t>(length + 1)};
    // A clock of 1700000000123 ms gives 1700000000 in the head and 123 here. open does not reset
    // the record number.
    const RecordTail tail{0x02, recordNumber_++, serverTime, static_cast<uint16_t>(ms % 1000)};
    std::fwrite(&head, sizeof head, 1, file_);
    std::fwrite(bytes.data(), 1, bytes.size(), file_);
    std::fwrite(&tail, sizeof tail, 1, file_);
}

bool ServerCmdLog::close()
{
    if (file_ == nullptr) return true;
    // Closing flushes the buffered records, which the read below would otherwise miss.
    std::fclose(file_);
    file_ = nullptr;
    const std::string path = path_;
    path_.clear();

    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) return false;
    std::vector<char> content;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) content.insert(content.end(), buffer, buffer + n);
    const bool readOk = std::ferror(in) == 0;
    std::fclose(in);
    if (!readOk) return false;
    if (content.empty()) return true;

    // The compressed copy goes to a new file that then replaces the log, so a failure leaves
    // the uncompressed log as it was.
    const std::string temporary = path + ".gz-new";
    gzFile gz = gzopen(temporary.c_str(), "wb");
    if (gz == nullptr) return false;
    const bool written = gzwrite(gz, content.data(), static_cast<unsigned>(content.size())) == static_cast<int>(content.size());
    // gzclose writes what zlib still holds, so a write error may show only here.
    const bool closed = gzclose(gz) == Z_OK;
    std::error_code ec;
    if (!written || !closed) {
        std::filesystem::remove(temporary, ec);
        return false;
    }
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

} // namespace quonda
