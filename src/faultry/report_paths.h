#pragma once
// Where crash reports go: the per-user data folder of the program and its "ErrorManage/"
// folder, and the names of the report and screenshot files.

#include "faultry/report_buffer.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace faultry {

struct ReportPaths {
    std::string programPath;    // full path of the program file
    std::string programFolder;  // its folder, with a trailing '/'
    std::string baseName;       // the program's file name up to its first '.'
    std::string dataFolder;     // <application data>/Haldmere/<DefPath><base name>/
    std::string reportsFolder;  // <data folder>ErrorManage/
};

// The folder and base name of a program path. The base name ends at the first '.'.
void splitProgramPath(std::string_view programPath, std::string& folder, std::string& baseName);

// The user data folder of a program: appData, "Haldmere/", then DefPath unchanged (a
// Windows-style '\' in it counts as '/'; no separator is added after it), then the base name
// and '/'.
std::string userDataFolder(std::string_view appData, std::string_view defPath, std::string_view baseName);

ReportPaths makeReportPaths(std::string_view programPath, std::string_view appData, std::string_view defPath);

// Creates the reports folder and every level above it; failures are passed over.
void createReportFolders(const ReportPaths& paths);

// "<folder><module>,<kind>,<n as 16 upper-case hex digits>.KTE"; kind is "gz" or "jpg".
// Safe inside a signal handler.
void composeReportName(ReportBuffer& out, std::string_view folder, std::string_view module, std::string_view kind, std::uint64_t n);

} // namespace faultry
