/*
 * Names the day's file, appends a finished line to it and reports failure through the return
 * value, the program's log and an optional text. Nothing stays open between calls; trimming an
 * overlong line is a separate step for the caller, before the append.
 */
#include "ordaxis/order-entry/confirm_log.h"

#include "platform/codepage.h"

#include <QtGlobal>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace ordaxis {

namespace {

bool safeNamePart(std::string_view part)
{
    if (part.empty())
        return false;
    for (const char c : part)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '-'))
            return false;
    return true;
}

} // namespace

std::string ConfirmLogFileName(std::int32_t date, std::string_view branch, std::string_view account)
{
    const std::string day = std::to_string(date);
    // One unfit part drops both: date 20240105, branch "A/1" and account "77" give "20240105.txt".
    if (!safeNamePart(branch) || !safeNamePart(account))
        return day + ".txt";
    return day + "-" + std::string(branch) + "-" + std::string(account) + ".txt";
}

bool AppendConfirmLog(const std::string& folder, std::int32_t date, std::string_view branch,
                      std::string_view account, std::string_view line, std::string* why)
{
    const std::string name = ConfirmLogFileName(date, branch, account);
    if (name == std::to_string(date) + ".txt")
        qWarning("confirmation log: branch or account is not a plain name, the line goes to %s", name.c_str());
    std::string path = folder;
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += name;
    std::FILE* file = std::fopen(path.c_str(), "ab");
    bool written = false;
    int error = 0;
    if (file) {
        written = std::fwrite(line.data(), 1, line.size(), file) == line.size();
        error = written ? 0 : errno;
        // Buffered bytes may reach the disk only at the close, so a full disk can first show here;
        // an earlier write error keeps its own code.
        if (std::fclose(file) != 0 && written) {
            written = false;
            error = errno;
        }
    } else {
        error = errno;
    }
    if (!written) {
        const std::string reason = path + ": " + std::strerror(error);
        qWarning("confirmation log not written: %s", reason.c_str());
        if (why)
            *why = reason;
    }
    return written;
}

std::string BoundedLogLine(std::string line, std::size_t size)
{
    if (line.size() < size)
        return line;
    // Room for the body, CR LF and the terminating zero of the buffer.
    std::string body = line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0
                           ? line.substr(0, line.size() - 2)
                           : line;
    // With size 200 the body gets at most 197 bytes, CR LF makes 199, and the zero fills the
    // buffer. The subtraction is unsigned, so size must be at least 3.
    return CutNarrow(body, size - 3) + "\r\n";
}

} // namespace ordaxis
