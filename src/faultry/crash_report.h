#pragma once
// The crash report texts: a full text for the report file and a brief one (only the module
// lines). Everything here is safe inside a signal handler.

#include "faultry/crash_info.h"
#include "faultry/report_buffer.h"

namespace faultry {

constexpr int kReportTextSize = 102400;

// The module section of one fault record.
void writeModuleReport(ReportBuffer& full, ReportBuffer& brief, const FaultRecord& record);

// The module section, then registers, hardware, memory, system, languages and local time.
void writeContextReport(ReportBuffer& full, ReportBuffer& brief, const CrashInfo& crash, const MachineInfo& machine);

// Module name of a report: the file name of the faulting module, "Unknown" when there is none.
const char* reportModuleName(const FaultRecord& record);

// Breaks a time in seconds since 1970 (already shifted to local time) into its fields.
LocalTime breakDownTime(long long localSeconds);

} // namespace faultry
