#pragma once
// The strategy window's daily log: one file per window number and server day below the trading
// control's data folder ("Order/Record/Record_<yyyy-MM-dd>_<number>.txt"), every line
// "<HH:MM:SS>" + text + CR LF in the system code page. The file is opened and closed for each
// line, or once for the lines of one evaluation pass, so other windows and the log viewer read
// it in between; a line that cannot be written is lost without a word and the window goes on.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ordaxis {

// The folder of the logs below a data root that ends with '/'.
std::string StrategyLogFolder(const std::string& dataRoot);
// The log file of a window: nameFormat ("Record_%s") filled with the server day, "_" and the
// window number, then ".txt".
std::string StrategyLogPath(const std::string& dataRoot, std::u16string_view nameFormat, std::int64_t serverTime,
                            std::u16string_view windowNo);
// The server time as local "HH:mm:ss" (or "yyyy-MM-dd"); empty when it cannot be formatted.
std::u16string ServerTimeText(std::int64_t serverTime, bool date = false);
// Appends "<time>" + text + CR LF, converted to the system code page (characters it lacks as
// "?"), to the file, creating it when missing and never truncating it.
void AppendStrategyLog(const std::string& path, std::int64_t serverTime, std::u16string_view text);

struct StrategyLogLine {
    std::int64_t serverTime = 0;
    std::u16string text;
};
// Appends the lines in order with one opening of the file.
void AppendStrategyLog(const std::string& path, std::span<const StrategyLogLine> lines);

// One window's log file: its path, fixed when the window opens, and the lines a hold keeps
// back. While a hold runs (an evaluation pass, so a fired order goes out before the file is
// written) lines wait; the last hold to end writes them with one opening. flush() writes the
// waiting lines at once (before a message box, which waits for the user).
class StrategyLogFile {
public:
    void open(std::string path) { path_ = std::move(path); }
    const std::string& path() const { return path_; }
    void write(StrategyLogLine line);
    void flush();

    class Hold {
    public:
        explicit Hold(StrategyLogFile& file) : file_(file) { ++file_.holds_; }
        ~Hold()
        {
            if (--file_.holds_ == 0)
                file_.flush();
        }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        StrategyLogFile& file_;
    };

private:
    std::string path_;
    int holds_ = 0;
    std::vector<StrategyLogLine> held_;
};

} // namespace ordaxis
