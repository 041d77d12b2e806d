#pragma once
// The process-wide fatal-signal handler of the error reporter.
//
// Arming it sets aside every piece of memory the handler needs (report texts, the gzip arena,
// file names, an alternate signal stack) and takes the facts that do not change (paths,
// processor, kernel, languages). When SIGSEGV, SIGBUS, SIGFPE, SIGILL or SIGABRT arrives, the
// handler writes "<module>,gz,<N>.KTE" (the gzip of the full report text and its terminating
// NUL) into the reports folder through a temporary file, adds "<module>,jpg,<N>.KTE" from the
// screenshot library only when the user's setting allows it, starts the upload program from the
// program folder with the data folder as its argument, writes the report text to stderr, runs
// the crash dialog program (FaultryDialog in the program folder, when there is one) and waits
// for the user to close it, and lets the signal end the process as it would have without the
// handler.

#include "faultry/report_paths.h"

#include <cstdint>
#include <string>
#include <vector>

namespace faultry {

constexpr char kDialogProgram[] = "FaultryDialog";

struct CrashSettings {
    // File name of the upload program. It is only ever looked for in the program folder: a
    // name with a '/' in it, "." or ".." starts nothing.
    std::string uploader = "Faultpost";
    // Whether the user allows a picture of the desktop to go with each report.
    bool screenshot = false;
    // The screenshot library, loaded by file name when screenshots are allowed; it exports
    // int SaveDesktopToJpeFileA(const char* path, int quality).
    std::string screenshotLibrary = "libKtJpeg.so";
};

// True when the name can be started from the program folder (a plain file name).
bool isPlainFileName(const std::string& name);

class CrashHandler {
public:
    // Arms (or re-arms with new paths and settings) the handler for the whole process.
    static void arm(const ReportPaths& paths, const CrashSettings& settings);
    static bool armed();

    // Which text goes to stderr: the full report (true) or only its module lines.
    static void setDetailed(bool detailed);
    // Signal numbers that end the process without a report.
    static void setIgnoredCodes(const std::vector<std::uint32_t>& codes);
};

} // namespace faultry
