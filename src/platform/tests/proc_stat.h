#pragma once

// One process's or thread's line of /proc/<pid>/stat, read with the standard library alone: the
// exit leak check reads it after Qt's global objects are gone.

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace platform::testing {

struct ProcStat {
    char state = '?';                 // R, S, D, Z, X, ...
    unsigned long long cpu = 0;       // user and system time, in clock ticks
    unsigned long long startedAt = 0; // clock ticks after boot

    bool ended() const { return state == 'Z' || state == 'X'; }
    bool operator==(const ProcStat&) const = default;
};

// Nothing when the file cannot be read: the process or thread has just ended.
inline std::optional<ProcStat> readProcStat(const std::string& path)
{
    std::ifstream file(path);
    std::string line;
    if (!std::getline(file, line))
        return std::nullopt;
    const std::size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos)
        return std::nullopt;
    // The fields after the command name (which may hold spaces and brackets) in parentheses:
    // the state first, user and system time the 12th and 13th, the start time the 20th.
    std::istringstream fields(line.substr(nameEnd + 1));
    ProcStat stat;
    std::string skip;
    unsigned long long user = 0, system = 0;
    fields >> stat.state;
    for (int i = 1; i < 11; ++i)
        fields >> skip;
    fields >> user >> system;
    for (int i = 13; i < 19; ++i)
        fields >> skip;
    fields >> stat.startedAt;
    if (!fields)
        return std::nullopt;
    stat.cpu = user + system;
    return stat;
}

} // namespace platform::testing
