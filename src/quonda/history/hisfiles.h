#pragma once
// The files of history and tick registrations below <data root>Quote/HistData/:
//   bars   <code>-<mExch><sExch><period><gap>.his   (each number "%0.2x")
//   ticks  Tick/<code>-<mExch><sExch>.tk
//   daily statistics as bars, with ".nhis"; bid and ask rows D_Qqtebs/<code>-<exch>ffff.qqt
// A file is the history table (type 9) headed by the registration's 72-byte image. Files are
// replaced whole through a temporary file, so a write cut short leaves the previous file.
//
// Codes come from the quote server; a code that is empty, "." or "..", or that holds a path
// separator or a control character names no file (the path is empty): nothing is read from
// or written to such a name.
//
// One lock serialises every load and save of these files across threads.

#include "quonda/history/hisrecords.h"

#include <mutex>
#include <string>
#include <string_view>

namespace history {

// True when the code can be part of a file name.
bool SafeFileCode(std::string_view code);

class HistoryFiles {
public:
    // root: the data root, ending with '/'.
    explicit HistoryFiles(std::string root = {}) : root_(std::move(root)) {}
    void SetRoot(std::string root) { root_ = std::move(root); }
    const std::string& Root() const { return root_; }

    // The bar path for bar registrations, the tick path for period 10; empty for an unsafe code.
    std::string PathOf(const _REGHIS& reg) const;
    std::string PathOf(const _REGHISHEAD& head) const;
    std::string DailyStatsPath(const _REGHISHEAD& head) const;
    std::string BidAskPath(std::string_view code, int exchange) const;

    // Reads the registration's file into table; true when a file of this registration was
    // read. The table always ends with a fresh image of the registration as its blob; records
    // out of time order, and repeated trades, are removed and the file rewritten. lastTime
    // receives the file's last-record time when a file was read.
    bool Load(HisTable& table, _REGHIS& reg, int64_t* lastTime = nullptr);
    // Writes table as the registration's file; the registration's last running volume follows
    // the table's last record. False when the file could not be written.
    bool Save(_REGHIS& reg, HisTable& table);
    // Deletes the registration's file and empties its tick buffer.
    void Delete(_REGHIS& reg);

    std::mutex& Lock() { return lock_; }

private:
    bool saveLocked(_REGHIS& reg, HisTable& table);
    std::string name(std::string_view folder, std::string_view code, const char* numbers, const char* ext) const;

    std::string root_;
    std::mutex lock_;
};

} // namespace history
