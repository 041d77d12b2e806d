/*
 * Builds the file paths of registrations from code, exchange, period and gap, and loads, repairs,
 * saves and deletes the files. The path builders go through name, which returns an empty path for
 * an unusable code, and callers treat that as no file. Load and Save share saveLocked, which
 * expects lock_ to be held already.
 */
#include "quonda/history/hisfiles.h"

#include "platform/codepage.h"

#include <cstdio>
#include <filesystem>

namespace history {

// Bytes from 0x80 up pass, since codes are 8-bit text and not just ASCII.
bool SafeFileCode(std::string_view code)
{
    if (code.empty() || code == "." || code == "..")
        return false;
    for (const char c : code) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || c == '/' || c == '\\')
            return false;
    }
    return true;
}

std::string HistoryFiles::name(std::string_view folder, std::string_view code, const char* numbers,
                               const char* ext) const
{
    if (!SafeFileCode(code))
        return {};
    // Codes are 8-bit text in the system code page; file names are UTF-8.
    const std::string utf8 = platform::toNarrow(platform::toWide(code), platform::CP_UTF8);
    // Checked again because the conversion produces new text, and it is this text that enters the
    // path.
    if (!SafeFileCode(utf8))
        return {};
    return root_ + std::string(folder) + utf8 + "-" + numbers + ext;
}

namespace {
std::string CodeOf(const char* symbol)
{
    return std::string(symbol, strnlen(symbol, kCodeSize));
}
} // namespace

std::string HistoryFiles::PathOf(const _REGHISHEAD& h) const
{
    char numbers[40];
    const std::string code = CodeOf(h.Symbol);
    if (h.Period == kPeriodTick) {
        std::snprintf(numbers, sizeof numbers, "%.2x%.2x", h.Exch, h.sExch);
        return name("Quote/HistData/Tick/", code, numbers, ".tk");
    }
    // Exchange 1, sub-exchange 2, period 5 and gap 1 give "01020501". Two digits are only the
    // minimum: a period of 300 prints as 12c.
    std::snprintf(numbers, sizeof numbers, "%.2x%.2x%.2x%.2x", h.Exch, h.sExch, static_cast<uint16_t>(h.Period),
                  static_cast<uint16_t>(h.Gap));
    return name("Quote/HistData/", code, numbers, ".his");
}

std::string HistoryFiles::PathOf(const _REGHIS& reg) const
{
    return PathOf(reg.Head());
}

std::string HistoryFiles::DailyStatsPath(const _REGHISHEAD& h) const
{
    char numbers[40];
    std::snprintf(numbers, sizeof numbers, "%.2x%.2x%.2x%.2x", h.Exch, h.sExch, static_cast<uint16_t>(h.Period),
                  static_cast<uint16_t>(h.Gap));
    return name("Quote/HistData/", CodeOf(h.Symbol), numbers, ".nhis");
}

std::string HistoryFiles::BidAskPath(std::string_view code, int exchange) const
{
    char numbers[40];
    // The second number is fixed, so exchange 5 gives "05ffff".
    std::snprintf(numbers, sizeof numbers, "%.2x%.2x", static_cast<unsigned>(exchange), 0xFFFFu);
    return name("Quote/HistData/D_Qqtebs/", code, numbers, ".qqt");
}

bool HistoryFiles::Load(HisTable& table, _REGHIS& reg, int64_t* lastTime)
{
    std::lock_guard<std::mutex> guard(lock_);
    const std::string path = PathOf(reg);
    table.Reset();
    bool read = !path.empty() && table.ReadFile(path);
    // A file that was read but belongs to another registration counts as not read, and its records
    // are dropped.
    if (read && (table.Blob() == nullptr || !reg.Owns(*table.Blob()))) {
        table.Reset();
        read = false;
    }
    // Taken before SetBlob below replaces the file's image with the registration's own.
    if (read && lastTime != nullptr)
        *lastTime = table.Blob()->LastTime;
    table.SetBlob(reg.Head());
    if (table.GetCount() > 0)
        reg.LastVolume = table.Last()->Volume;

    // Repair: a record older than the one before it goes, and so does a repeated trade (its
    // running volume did not grow and neither record asks to be kept).
    bool removed = false;
    // The index stays put after a removal, so the next record meets the same predecessor. With
    // rising times, no keep flag and volumes 100, 100, 150, the second goes and 150 is then
    // compared with the first 100.
    for (int i = 1; i < table.GetCount();) {
        const _HISDATA* before = table.GetAt(i - 1);
        const _HISDATA* rec = table.GetAt(i);
        const bool keep = ((before->Flags | rec->Flags) & kFlagKeep) != 0;
        if (rec->Time < before->Time || (!keep && rec->Volume <= before->Volume)) {
            table.RemoveAt(i);
            removed = true;
        } else {
            ++i;
        }
    }
    if (removed) {
        table.SetChanged();
        // Save would lock the mutex a second time, so the locked variant is called.
        saveLocked(reg, table);
    }
    return read;
}

bool HistoryFiles::saveLocked(_REGHIS& reg, HisTable& table)
{
    const std::string path = PathOf(reg);
    if (table.GetCount() > 0)
        reg.LastVolume = table.Last()->Volume;
    if (path.empty())
        return false;
    return table.WriteFile(path);
}

bool HistoryFiles::Save(_REGHIS& reg, HisTable& table)
{
    std::lock_guard<std::mutex> guard(lock_);
    return saveLocked(reg, table);
}

void HistoryFiles::Delete(_REGHIS& reg)
{
    std::lock_guard<std::mutex> guard(lock_);
    if (reg.TickBuffer != nullptr)
        reg.TickBuffer->RemoveAll(true);
    const std::string path = PathOf(reg);
    std::error_code ec;
    // The error_code overload reports a failure in ec instead of throwing, and a file that does
    // not exist is no error.
    if (!path.empty())
        std::filesystem::remove(path, ec);
}

} // namespace history
