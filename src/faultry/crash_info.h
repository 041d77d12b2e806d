#pragma once
// What the crash handler gathers about one fatal signal before it writes the report.
// Plain data in fixed arrays: it is filled inside the signal handler.

#include <cstdint>

namespace faultry {

constexpr int kModulePathSize = 1024;   // module paths are cut to 1,023 characters
constexpr int kParameterSlots = 15;     // parameter lines EXIF00 .. EXIF0E

// The memory region (one line of the process's mappings) that holds an address.
struct RegionInfo {
    bool found = false;
    char path[kModulePathSize] = {};    // the mapped file; empty for anonymous memory
    std::uint64_t allocationBase = 0;   // start of the module's first mapping (its load base)
    std::uint64_t baseAddress = 0;      // start of the region itself
    std::uint64_t regionSize = 0;
    std::uint32_t protect = 0;          // PROT_READ | PROT_WRITE | PROT_EXEC of the region
    std::uint64_t offset = 0;           // file offset of the region
};

// One fault: the Linux counterpart of an exception record.
struct FaultRecord {
    std::uint64_t address = 0;          // instruction address of the fault
    std::uint32_t code = 0;             // signal number
    std::uint32_t flags = 0;            // si_code
    std::uint32_t parameterCount = 0;
    std::uint64_t parameters[kParameterSlots] = {};
    RegionInfo region;
};

// x86-64 general registers and floating-point state at the fault.
struct RegisterContext {
    bool valid = false;
    std::uint64_t eflags = 0;
    std::uint64_t rax = 0, rbx = 0, rcx = 0, rdx = 0, rsi = 0, rdi = 0, rbp = 0, rsp = 0, rip = 0;
    std::uint64_t r8 = 0, r9 = 0, r10 = 0, r11 = 0, r12 = 0, r13 = 0, r14 = 0, r15 = 0;
    std::uint64_t csgsfs = 0, err = 0, trapno = 0, cr2 = 0;
    bool fpValid = false;
    std::uint32_t controlWord = 0, statusWord = 0, tagWord = 0, mxcsr = 0;
    std::uint64_t errorOffset = 0, dataOffset = 0;
};

// Facts about the machine, taken once when the handler is armed.
struct MachineInfo {
    char processorName[49] = {};
    char vendor[13] = {};
    int majorVersion = 0, minorVersion = 0, buildNumber = 0;
    char kernelVersion[128] = {};
    std::uint16_t systemLangId = 0x0409;
    std::uint16_t userLangId = 0x0409;
    long utcOffsetSeconds = 0;          // local time = UTC + this
};

struct MemoryStatus {
    std::uint32_t loadPercent = 0;
    std::uint64_t totalPhys = 0, availPhys = 0, totalSwap = 0, availSwap = 0;
};

struct LocalTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

struct CrashInfo {
    FaultRecord record;
    RegisterContext context;
    MemoryStatus memory;
    LocalTime time;
};

} // namespace faultry
