#pragma once
// The job of one run: "bak" copies the configured files of the company folder into the mirror
// folder, exports the installation's settings tree (<DefPath>Tessel\UserData\) and stamps the
// time; "recover" puts both back when the stamp is younger than KeepSecond seconds.
//
// Settings, all in Config.ini beside the program:
//   [Registry]  DefPath      the installation; its '\' and '/' made '-' give the prefix P of the
//                            backup files ("Tessel\" when missing: Tessel-Bak.ureg)
//   [UpDateBak] KeepSecond   maximum age of a backup that "recover" restores (120)
//               Item[0], Item[1], ...   patterns below the company folder ("Quote/Config/*.*");
//                            the list ends at the first missing or empty one
// Files in the mirror: P + "Bak.ureg" (the settings tree), P + "Bak.ini" (section BakInfo, key
// BakTime: the backup's time in seconds since 1970 as an 8-byte profile structure) and the
// copies, each at its item's folder.
//
// Nothing fails silently: every item skipped as unsafe and every copy, export or import that
// failed is one line on the error stream, and the exit code is then 1. A missing, stale or
// future backup is one line on the output stream and exit code 0. Every file is staged beside
// its target and put in place after one flush; the stamp is removed first and written last, only
// when every copy and the export succeeded, so a broken backup is never stamped fresh.

#include <cstdint>
#include <optional>
#include <ostream>

namespace restorix {

enum class Job { Backup, Restore };

// The job the command line asks for: exactly one argument, "bak" or "recover" as it stands
// (case and blanks count); anything else asks for nothing.
std::optional<Job> jobOf(int argc, const char* const* argv);

// Runs the job at the time `now` (seconds since 1970-01-01 UTC); the exit code.
int runBackupJob(Job job, std::int64_t now, std::ostream& out, std::ostream& err);

} // namespace restorix
