// restorix: saves the user's configuration before an update and puts it back after it.
//
//   restorix bak        copy the configured files and the settings tree into the mirror folder
//   restorix recover    put them back, when the backup is younger than KeepSecond seconds
//
// Any other command line does nothing. The job, its settings and its messages: backup_job.h.
// TESSEL_RESTORIX_NOW (seconds since 1970) stands in for the clock; it exists for the tests,
// which cannot wait two minutes for a backup to grow stale.
#include "restorix/backup_job.h"

#include <charconv>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <string_view>

namespace {

std::int64_t now()
{
    if (const char* text = std::getenv("TESSEL_RESTORIX_NOW"); text && *text) {
        const std::string_view value(text);
        std::int64_t seconds = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
        if (error == std::errc() && end == value.data() + value.size())
            return seconds;
    }
    return std::int64_t(std::time(nullptr));
}

} // namespace

int main(int argc, char** argv)
{
    const std::optional<restorix::Job> job = restorix::jobOf(argc, argv);
    if (!job)
        return 0;
    return restorix::runBackupJob(*job, now(), std::cout, std::cerr);
}
