/*
 * Keeps the routine logs on disk and clears out old dated files. open makes the folders and fixes
 * the file paths for this start; write asks path for the channel's file, stamps the text and
 * appends it. Before open the paths are empty, and write then drops the text. The paths are shared
 * between threads under one mutex. deleteOldDatedFiles uses no log object and judges entries by
 * the date in their names.
 */
#include "brokel/traffic_log.h"

#include "brokel/clock.h"
#include "brokel/profile_file.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace brokel {

namespace {

constexpr const char* kRoutine = "Order/Log/Routine/";

// Days since 1970-01-01 of a date YYYYMMDD; false when it is no calendar date.
bool daysOf(long date, long& days) {
    using namespace std::chrono;
    if (date < 10000101 || date > 99991231) return false;
    const year_month_day ymd{year(static_cast<int>(date / 10000)), month(static_cast<unsigned>(date / 100 % 100)),
                             day(static_cast<unsigned>(date % 100))};
    if (!ymd.ok()) return false;
    days = sys_days(ymd).time_since_epoch().count();
    return true;
}

} // namespace

void RoutineLog::open(const std::string& workFolder) {
    std::error_code ec;
    // Parents come first, since create_directory makes one level only.
    for (const char* folder : {"Order", "Order/Log", "Order/Log/Routine"})
        std::filesystem::create_directory(workFolder + folder, ec);
    for (const char* folder : {"Send", "Sent", "Parser", "Error", "Recv"})
        std::filesystem::create_directory(workFolder + kRoutine + folder, ec);
    const LocalDateTime now = localNow();
    char name[32];
    std::snprintf(name, sizeof name, "%d-%06d.log", now.date, now.time);
    const std::string base = workFolder + kRoutine;
    std::lock_guard lock(mutex_);
    recvPath_ = base + "Recv/" + name;
    sendPath_ = base + "Send/" + name;
    sentPath_ = base + "Sent/" + name;
    parserPath_ = base + "Parser/" + name;
    errorPath_ = base + "Error/" + name;
}

std::string RoutineLog::path(int channel) const {
    std::lock_guard lock(mutex_);
    switch (channel) {
    case kRecv: return recvPath_;
    case kSent: return sentPath_;
    case kParser: return parserPath_;
    default: return {};
    }
}

int RoutineLog::write(int channel, std::string_view text) {
    // path locks and releases the mutex itself; calling it under the lock taken below would
    // deadlock.
    const std::string file = path(channel);
    if (file.empty()) return 0;
    const LocalDateTime now = localNow();
    char stamp[16];
    std::snprintf(stamp, sizeof stamp, "<%02d:%02d:%02d>", now.time / 10000 % 100, now.time / 100 % 100,
                  now.time % 100);
    std::string line(stamp);
    // The stamp is 10 characters, so at most 40960 - 1 - 10 = 40949 of the text are kept; the line
    // end comes on top.
    line.append(text.substr(0, kLineSize - 1 - std::min(line.size(), kLineSize - 1)));
    line.append("\r\r\n");
    std::lock_guard lock(mutex_);
    if (std::FILE* f = std::fopen(file.c_str(), "ab")) {
        std::fwrite(line.data(), 1, line.size(), f);
        std::fclose(f);
    }
    return 0;
}

int deleteOldDatedFiles(const std::string& folder, int today, int maxAgeDays) {
    long todayDays = 0;
    if (!daysOf(today, todayDays)) return 0;
    std::error_code ec;
    int deleted = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        const std::size_t digits = name.find_first_not_of("0123456789");
        // Exactly eight leading digits count; a run of nine is no date.
        if (digits != 8 && !(digits == std::string::npos && name.size() == 8)) continue;
        long days = 0;
        // With today 20240110 and a limit of 6, 20240104 stays and 20240103 goes.
        if (!daysOf(leadingNumber(name.substr(0, 8)), days) || todayDays - days <= maxAgeDays) continue;
        std::error_code removeError;
        if (std::filesystem::remove(entry.path(), removeError)) ++deleted;
    }
    return deleted;
}

} // namespace brokel
