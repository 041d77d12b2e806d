// Arms the error reporter and dies.
//   faultry_crasher <segv|abort|fpe> <DefPath or -> <uploader> <screenshot 0|1> <screenshot library> <detailed 0|1> [ignored signal]
#include "faultry/error_manage.h"

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 7)
        return 2;
    char self[4096] = {};
    ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return 2;
    const char* appData = std::getenv("XDG_DATA_HOME");
    std::string defPath = std::strcmp(argv[2], "-") == 0 ? "" : argv[2];
    faultry::ReportPaths paths = faultry::makeReportPaths(self, appData ? appData : "/tmp", defPath);
    faultry::createReportFolders(paths);

    faultry::CrashSettings settings;
    settings.uploader = argv[3];
    settings.screenshot = std::strcmp(argv[4], "1") == 0;
    settings.screenshotLibrary = argv[5];
    static faultry::ErrorManage reporter(paths, settings);
    reporter.setDetailed(std::strcmp(argv[6], "1") == 0);
    if (argc > 7)
        reporter.addIgnoreErrNumber(static_cast<std::uint32_t>(std::atoi(argv[7])));

    const std::string mode = argv[1];
    if (mode == "abort")
        std::abort();
    if (mode == "fpe")
        std::raise(SIGFPE);
    // A store to an unmapped page near address 0 (not a null pointer, which the sanitizer
    // would catch before the hardware does).
    volatile std::uintptr_t address = 16 + static_cast<std::uintptr_t>(argc > 100);
    *reinterpret_cast<volatile int*>(address) = 1;
    return 0;
}
