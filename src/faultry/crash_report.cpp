/*
 * Composes the crash texts from data already gathered, and turns seconds into a date.
 * writeContextReport starts with writeModuleReport, the one place that adds to both texts, and
 * then extends only the full one. Everything goes through the caller's ReportBuffer objects, and
 * the date is plain arithmetic, so the signal handler can call it. The line labels are a format
 * that the dialog partly reads back.
 */
#include "faultry/crash_report.h"

namespace faultry {

namespace {

void line(ReportBuffer& out, const char* name, std::uint64_t value, int width)
{
    out.add(name).hex(value, width).add("\r\n");
}

} // namespace

void writeModuleReport(ReportBuffer& full, ReportBuffer& brief, const FaultRecord& record)
{
    const RegionInfo& region = record.region;
    // The brief text gets only this line. briefOf in the dialog picks it out of the full text by
    // the "PathName:" prefix, so both must change together.
    for (ReportBuffer* out : {&full, &brief})
        out->add("PathName:\t").add(region.path).add("\r\n");
    // Linux modules carry no product version, so no "Version:" line is written.

    full.add("\r\n");
    line(full, "AllocationBase:\t", region.allocationBase, 16);
    line(full, "BaseAddress:\t", region.baseAddress, 16);
    line(full, "Protect:\t\t", region.protect, 8);
    line(full, "RegionSize:\t", region.regionSize, 16);
    line(full, "Offset:\t\t", region.offset, 16);
    full.add("\r\n");

    line(full, "Address:\t\t", record.address, 16);
    line(full, "Code:\t\t", record.code, 8);
    line(full, "Flags:\t\t", record.flags, 8);
    full.add("Number:\t\t").hex(record.parameterCount, 8).add("\r\n\r\n");
    // Prints all 15 slots whatever parameterCount says, so the layout is fixed; the last label is
    // EXIF0E.
    for (int i = 0; i < kParameterSlots; ++i)
        full.add("EXIF").hex(static_cast<std::uint64_t>(i), 2).add(":\t").hex(record.parameters[i], 16).add("\r\n");
}

void writeContextReport(ReportBuffer& full, ReportBuffer& brief, const CrashInfo& crash, const MachineInfo& machine)
{
    writeModuleReport(full, brief, crash.record);

    // Printed without a look at valid or fpValid: missing state shows as zeros and the lines stay
    // in place.
    const RegisterContext& c = crash.context;
    line(full, "EFLAGS:\t", c.eflags, 8);
    const struct { const char* name; std::uint64_t value; } registers[] = {
        {"RAX:\t", c.rax}, {"RBP:\t", c.rbp}, {"RBX:\t", c.rbx}, {"RCX:\t", c.rcx}, {"RDI:\t", c.rdi},
        {"RDX:\t", c.rdx}, {"RIP:\t", c.rip}, {"RSI:\t", c.rsi}, {"RSP:\t", c.rsp}, {"R8:\t", c.r8},
        {"R9:\t", c.r9}, {"R10:\t", c.r10}, {"R11:\t", c.r11}, {"R12:\t", c.r12}, {"R13:\t", c.r13},
        {"R14:\t", c.r14}, {"R15:\t", c.r15}, {"CSGSFS:\t", c.csgsfs}, {"ERR:\t", c.err},
        {"TRAPNO:\t", c.trapno}, {"CR2:\t", c.cr2},
    };
    for (const auto& r : registers)
        line(full, r.name, r.value, 16);
    full.add("\r\n");
    line(full, "ControlWord:\t", c.controlWord, 8);
    line(full, "StatusWord:\t", c.statusWord, 8);
    line(full, "TagWord:\t\t", c.tagWord, 8);
    line(full, "ErrorOffset:\t", c.errorOffset, 16);
    line(full, "DataOffset:\t", c.dataOffset, 16);
    line(full, "MXCSR:\t\t", c.mxcsr, 8);

    full.add("\r\n[HardwareInfo]\r\nProcessorNameString:").add(machine.processorName);
    full.add("\r\nVendorIdentifier:").add(machine.vendor);

    const MemoryStatus& m = crash.memory;
    full.add("\r\ndwMemoryLoad:").dec(m.loadPercent).add("%");
    full.add("\r\ndwTotalPhys:").hex(m.totalPhys, 16);
    full.add("\r\ndwAvailPhys:").hex(m.availPhys, 16);
    full.add("\r\ndwTotalPageFile:").hex(m.totalSwap, 16);
    full.add("\r\ndwAvailPageFile:").hex(m.availSwap, 16);

    full.add("\r\n\r\n[OsInfo]");
    full.add("\r\ndwMajorVersion:").dec(machine.majorVersion);
    full.add("\r\ndwMinorVersion:").dec(machine.minorVersion);
    full.add("\r\ndwBuildNumber:").dec(machine.buildNumber);
    full.add("\r\nszCSDVersion:").add(machine.kernelVersion);

    full.add("\r\nSystemDefaultLangID:").hex(machine.systemLangId, 4);
    full.add("\r\nUserDefaultLangID:").hex(machine.userLangId, 4);

    const LocalTime& t = crash.time;
    full.add("\r\nLocalTime:\t").dec(t.year, 4).add("-").dec(t.month, 2).add("-").dec(t.day, 2);
    full.add(" ").dec(t.hour, 2).add(":").dec(t.minute, 2).add(":").dec(t.second, 2).add("\r\n");
}

const char* reportModuleName(const FaultRecord& record)
{
    const char* path = record.region.path;
    // A path that starts with '[' is a kernel label such as [stack], not a file.
    if (!record.region.found || path[0] == '\0' || path[0] == '[')
        return "Unknown";
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '/')
            name = p + 1;
    // The result points into the record or at a literal, so it is valid only as long as the record
    // is unchanged. A path that ends in '/' leaves an empty name.
    return *name ? name : "Unknown";
}

LocalTime breakDownTime(long long localSeconds)
{
    // Civil date from a day count (proleptic Gregorian calendar), without the C library's
    // time-zone lock.
    long long days = localSeconds / 86400;
    long long rest = localSeconds % 86400;
    // Division rounds toward zero, so times before 1970 need a step back: -1 gives day -1 and
    // 86399 seconds, which is 23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    LocalTime t;
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);

    // Moves day 0 to 1 March of year 0. With years that start in March, the leap day comes last
    // and does not shift the other months.
    days += 719468;
    // An era is 400 years or 146097 days; the subtraction makes negative days round down.
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long dayOfEra = days - era * 146097;
    // Takes out the leap days before dividing by 365. For 1 January 1970 dayOfEra is 135080, so
    // this is (135080 - 92 + 3 - 0) / 365 = 369.
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Month counted from March as 0. In the same example dayOfYear is 306, so mp is 1532 / 153 =
    // 10, and day becomes 306 - 306 + 1 = 1.
    const long long mp = (5 * dayOfYear + 2) / 153;
    t.day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the March-based year before, so they add one: 369 + 4 * 400 +
    // 1 = 1970.
    t.year = static_cast<int>(yearOfEra + era * 400 + (t.month <= 2 ? 1 : 0));
    return t;
}

} // namespace faultry
