#pragma once
// The error reporter's view of this process: its report folders and the user's settings.
//
// Settings live in the registry key "Faultry" of the installation: "Uploader" (REG_SZ, the file
// name of the upload program in the program folder, default "Faultpost") and "Screenshot"
// (4 bytes, non-zero when the user allows a desktop picture with each report, default 0).

#include "faultry/crash_handler.h"
#include "faultry/report_paths.h"

namespace faultry {

// Program path, application-data folder and DefPath of Config.ini; the folders are created.
ReportPaths processReportPaths();
CrashSettings loadCrashSettings();

} // namespace faultry
