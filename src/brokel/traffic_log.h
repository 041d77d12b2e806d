#pragma once
// RoutineLog: the library's traffic logs below Order/Log/Routine, one folder per channel and one
// file per channel and library start ("YYYYMMDD-HHMMSS.log"), one time-stamped line per message.
// Lines may be written from the host's thread and the send thread at once: each write formats
// its line in storage of its own and writes it whole under the log's lock.

#include <mutex>
#include <string>
#include <string_view>

namespace brokel {

class RoutineLog {
public:
    enum Channel { kRecv = 0, kSend = 1, kSent = 2, kParser = 3, kError = 4 };
    static constexpr std::size_t kLineSize = 40960; // a line, time stamp included

    // Creates Order, Order/Log, Order/Log/Routine and its Send, Sent, Parser, Error and Recv
    // folders below workFolder (which ends with '/') and names this start's files.
    void open(const std::string& workFolder);
    // Appends "<HH:MM:SS>text" and CR CR LF to the channel's file (channels 1 and 4 write
    // nothing); a file that cannot be opened loses the line. Always 0.
    int write(int channel, std::string_view text);
    // The file of a channel, "" for the channels that write nothing or before open.
    std::string path(int channel) const;

    // Switches the senders and receivers consult; fixed for the life of the client.
    const bool enabled = true;
    const bool frameText = false;
    const int logAll = 0;

private:
    mutable std::mutex mutex_;
    std::string recvPath_, sendPath_, sentPath_, parserPath_, errorPath_;
};

// Deletes the entries of folder whose name starts with a date YYYYMMDD more than maxAgeDays
// days before today (YYYYMMDD), counted in calendar days. Names that do not start with a valid
// date stay. Returns the number of entries deleted.
int deleteOldDatedFiles(const std::string& folder, int today, int maxAgeDays = 6);

} // namespace brokel
