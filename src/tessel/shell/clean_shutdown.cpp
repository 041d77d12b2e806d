/*
 * Records in the registry how far a run got, and tidies folders of files. The flag calls belong in
 * the order beginRun, markFrameDestroyed, finishRun. A run that breaks off between them leaves 0
 * or 2 behind, which the next beginRun returns. The two folder functions are independent of the
 * flag.
 */
#include "tessel/shell/clean_shutdown.h"

#include "basic/ktregistry.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace tessel {

namespace {
constexpr std::u16string_view kConfigKey = u"Tessel\\Config";
constexpr std::u16string_view kOffOk = u"OffOk";
constexpr std::size_t kKeptLogs = 9;
}

std::uint8_t beginRun()
{
    KtRegistry config(kConfigKey);
    // Stays 1 when nothing is stored, so a first start counts as following a clean end.
    std::uint8_t previous = 1;
    config.ReadByte(kOffOk, previous);
    config.WriteByte(kOffOk, 0);
    return previous;
}

void markFrameDestroyed()
{
    KtRegistry(kConfigKey).WriteByte(kOffOk, 2);
}

void finishRun()
{
    KtRegistry config(kConfigKey);
    std::uint8_t value = 0;
    // Only a 2 is promoted: if the frame was never destroyed the 0 remains, and the next start
    // sees an unclean end.
    if (config.ReadByte(kOffOk, value) && value == 2)
        config.WriteByte(kOffOk, 1);
}

void clearFolderFiles(const std::string& folder)
{
    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (!it->is_directory(ec))
            files.push_back(it->path());
    // Deleting waits until the listing is complete, so the folder does not change under the
    // iterator.
    for (const auto& file : files)
        fs::remove(file, ec);
}

void pruneServerCmdLogs(const std::string& folder)
{
    std::error_code ec;
    std::vector<std::pair<std::uint64_t, fs::path>> logs;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        if (it->is_directory(ec) || p.extension() != ".slog")
            continue;
        const std::string title = p.stem().string();
        std::uint64_t number = 0;
        // A title that does not begin with digits, or whose number overflows, keeps 0 and so
        // counts as oldest.
        std::from_chars(title.data(), title.data() + title.size(), number);
        logs.emplace_back(number, p);
    }
    if (logs.size() <= kKeptLogs)
        return;
    // Sorts by number, so 10 comes after 9, which sorting by name would reverse.
    std::sort(logs.begin(), logs.end());
    // With 12 logs, i runs over 0, 1 and 2, and the nine largest numbers stay.
    for (std::size_t i = 0; i + kKeptLogs < logs.size(); ++i)
        fs::remove(logs[i].second, ec);
}

} // namespace tessel
