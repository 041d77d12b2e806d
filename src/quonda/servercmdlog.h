#pragma once
// The server-frame log: one record per frame sent or received while it is open, rewritten as
// gzip when it is closed.
//
// Record (little-endian, packed): direction (0 received, 1 sent), time (s since 1970, i64),
// N + 1 (u16), the N frame bytes, 0x02, record number (u64, from 0 for the control's life),
// server time (i64), milliseconds of the time (u16).
// Login frames (main type 6) carry the password: their text is written as '*' only.

#include <cstdint>
#include <cstdio>
#include <string>

namespace quonda {

class ServerCmdLog {
public:
    ServerCmdLog() = default;
    ~ServerCmdLog();
    ServerCmdLog(const ServerCmdLog&) = delete;
    ServerCmdLog& operator=(const ServerCmdLog&) = delete;

    // Closes an open log without compressing it, then opens path (appending or emptied).
    bool open(const std::string& path, bool append);
    bool isOpen() const { return file_ != nullptr; }
    void write(uint8_t direction, const uint8_t* frame, int length, int64_t serverTime);
    // Closes the log and rewrites it as gzip (a new file, then a rename). True when no log
    // was open, when the file was empty, or when the compressed file replaced it.
    bool close();
    uint64_t recordCount() const { return recordNumber_; }

private:
    std::FILE* file_ = nullptr;
    std::string path_;
    uint64_t recordNumber_ = 0;
};

// A copy of a client frame fit to be shown or logged: a login frame (main type 6) keeps its
// first three bytes and its closing 0xEF 0xFE, everything between becomes '*'.
std::string redactedClientFrame(const uint8_t* frame, int length);

} // namespace quonda
