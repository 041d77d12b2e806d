/*
 * Walks the mapping lines in order until one holds the address, then fills a RegionInfo from it.
 * Both entry points feed scanLine() line by line, one from text in memory and one from a small
 * sliding buffer over /proc/self/maps. Scan carries the start of the current file's run between
 * calls, so lines must be passed from the top and in sequence. The parsing helpers consume their
 * string_view from the front and allocate nothing.
 */
#include "faultry/process_maps.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace faultry {

namespace {

// Stops at the first character that is not a hex digit and leaves it in s; with no digits the
// result is 0, so callers check what follows.
std::uint64_t parseHex(std::string_view& s)
{
    std::uint64_t value = 0;
    while (!s.empty()) {
        char c = s.front();
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0)
            break;
        value = value << 4 | static_cast<std::uint64_t>(digit);
        s.remove_prefix(1);
    }
    return value;
}

void skip(std::string_view& s, char c)
{
    while (!s.empty() && s.front() == c)
        s.remove_prefix(1);
}

std::string_view field(std::string_view& s)
{
    skip(s, ' ');
    std::size_t end = s.find(' ');
    std::string_view f = s.substr(0, end);
    s.remove_prefix(end == std::string_view::npos ? s.size() : end);
    return f;
}

// State carried from line to line: the start of the current run of mappings of one file.
struct Scan {
    char runPath[kModulePathSize] = {};
    std::uint64_t runStart = 0;
};

// Compares b as copyPath() would have stored it, so a path too long for the buffer still matches
// its own cut copy.
bool samePath(const char* a, std::string_view b)
{
    std::size_t i = 0;
    for (; i < b.size() && i + 1 < static_cast<std::size_t>(kModulePathSize); ++i)
        if (a[i] != b[i])
            return false;
    return a[i] == '\0';
}

void copyPath(char* to, std::string_view from)
{
    std::size_t n = 0;
    for (; n < from.size() && n + 1 < static_cast<std::size_t>(kModulePathSize); ++n)
        to[n] = from[n];
    to[n] = '\0';
}

// One line "start-end perms offset dev inode   path". True when it holds the address.
bool scanLine(std::string_view line, std::uint64_t address, Scan& scan, RegionInfo& region)
{
    std::string_view s = line;
    std::uint64_t start = parseHex(s);
    if (s.empty() || s.front() != '-')
        return false;
    s.remove_prefix(1);
    std::uint64_t end = parseHex(s);
    std::string_view perms = field(s);
    std::string_view offsetText = field(s);
    field(s);   // device
    field(s);   // inode
    skip(s, ' ');
    std::string_view path = s;

    // A new path starts a new run. Mappings without a path never join one, and they also end the
    // run before them. With a file mapped at 1000-2000 and again at 2000-3000, an address in the
    // second line gets allocationBase 1000 and baseAddress 2000.
    if (path.empty() || !samePath(scan.runPath, path)) {
        copyPath(scan.runPath, path);
        scan.runStart = start;
    }
    // The end is exclusive: 1000-2000 holds 1FFF but not 2000. This test comes after the run
    // update, because lines that miss the address still move the run on.
    if (address < start || address >= end)
        return false;

    region.found = true;
    copyPath(region.path, path);
    region.allocationBase = path.empty() ? start : scan.runStart;
    region.baseAddress = start;
    region.regionSize = end - start;
    region.protect = 0;
    if (perms.size() >= 3) {
        if (perms[0] == 'r') region.protect |= PROT_READ;
        if (perms[1] == 'w') region.protect |= PROT_WRITE;
        if (perms[2] == 'x') region.protect |= PROT_EXEC;
    }
    region.offset = parseHex(offsetText);
    return true;
}

} // namespace

bool findRegionInText(std::string_view mapsText, std::uint64_t address, RegionInfo& region)
{
    region = RegionInfo{};
    Scan scan;
    while (!mapsText.empty()) {
        std::size_t nl = mapsText.find('\n');
        std::string_view line = mapsText.substr(0, nl);
        mapsText.remove_prefix(nl == std::string_view::npos ? mapsText.size() : nl + 1);
        if (scanLine(line, address, scan, region))
            return true;
    }
    return false;
}

bool findRegion(std::uint64_t address, RegionInfo& region)
{
    region = RegionInfo{};
    int fd = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Lines are read into a fixed buffer; a line longer than the buffer is cut (only its path
    // can be that long, and paths are cut to 1,023 characters anyway).
    char buffer[4096];
    std::size_t used = 0;
    Scan scan;
    bool found = false;
    bool eof = false;
    // Each round tops up the buffer, scans one line and moves the rest to the front. After end of
    // file it goes on until the buffered lines are used up.
    while (!found && !(eof && used == 0)) {
        if (!eof && used < sizeof buffer) {
            ssize_t n = ::read(fd, buffer + used, sizeof buffer - used);
            if (n <= 0)
                eof = true;
            else
                used += static_cast<std::size_t>(n);
        }
        std::string_view text(buffer, used);
        std::size_t nl = text.find('\n');
        if (nl == std::string_view::npos) {
            if (!eof && used < sizeof buffer)
                continue;
            nl = used;   // last line without a line end, or an overlong line
        }
        found = scanLine(text.substr(0, nl), address, scan, region);
        // Skips the line end too, if there is one; a cut or last line uses up the whole buffer.
        std::size_t consumed = nl < used ? nl + 1 : used;
        for (std::size_t i = consumed; i < used; ++i)
            buffer[i - consumed] = buffer[i];
        used -= consumed;
    }
    ::close(fd);
    return found;
}

} // namespace faultry
