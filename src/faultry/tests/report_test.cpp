/*
 * Covers the parts a crash report is made from: the bounded text buffer, the report's sections,
 * time and module names, the folder and file names, the lookup of an address in the process
 * mappings, and the gzip stream. Most tests feed fixed input and compare exact text or numbers, so
 * a change of layout, padding or section order shows up here. The mapping test also reads the
 * running program's own mappings, and the gzip test reads its file back through zlib.
 */
#include "faultry/crash_report.h"
#include "faultry/gzip_writer.h"
#include "faultry/process_maps.h"
#include "faultry/report_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <string>
#include <unistd.h>
#include <vector>
#include <zlib.h>

using namespace faultry;

namespace {

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
int countOf(const std::string& text, const std::string& what)
{
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

} // namespace

TEST(ReportBuffer, FormatsNumbersAndNeverOverrunsItsMemory)
{
    char memory[32];
    std::memset(memory, 'x', sizeof memory);
    // The buffer is told of 16 bytes out of 32, so a write past its limit would land on the 'x'
    // filler at memory[16] and be noticed.
    ReportBuffer b(memory, 16);
    b.hex(0xAB, 8).add("|").dec(7, 2).add("|").dec(-12);
    EXPECT_EQ(b.view(), "000000AB|07|-12");
    // The 15 characters so far plus the terminator already fill the 16 bytes, so nothing of this
    // text is taken and the size stays 15.
    b.add("more text than fits");
    EXPECT_EQ(b.size(), 15u);
    EXPECT_EQ(memory[15], '\0');
    EXPECT_EQ(memory[16], 'x');

    ReportBuffer wide(memory, sizeof memory);
    wide.clear();
    // The widest 64-bit value needs all 16 digits, and zero still gets its full padding.
    wide.hex(0xFFFFFFFFFFFFFFFFull, 16).add(" ").hex(0, 4);
    EXPECT_EQ(wide.view(), "FFFFFFFFFFFFFFFF 0000");
}

TEST(CrashReport, FullTextHoldsEverySectionAndBriefOnlyTheModule)
{
    CrashInfo crash;
    // Code 11 is expected further down in hexadecimal, as 0000000B.
    crash.record.code = 11;
    crash.record.flags = 1;
    crash.record.address = 0x401234;
    crash.record.parameterCount = 4;
    crash.record.parameters[0] = 0x10;
    crash.record.region.found = true;
    std::strcpy(crash.record.region.path, "/opt/tessel/tessel");
    crash.record.region.allocationBase = 0x400000;
    crash.record.region.baseAddress = 0x401000;
    crash.context.rip = 0x401234;
    crash.time = LocalTime{2026, 12, 12, 9, 5, 7};
    MachineInfo machine;
    std::strcpy(machine.vendor, "GenuineTest");
    machine.systemLangId = 0x0404;

    std::vector<char> fullMemory(kReportTextSize), briefMemory(kReportTextSize);
    ReportBuffer full(fullMemory.data(), fullMemory.size()), brief(briefMemory.data(), briefMemory.size());
    writeContextReport(full, brief, crash, machine);
    const std::string text(full.view());

    EXPECT_EQ(brief.view(), "PathName:\t/opt/tessel/tessel\r\n");
    // rfind with position 0 can only match at the start, so this checks that the report begins
    // with the module's path.
    EXPECT_EQ(text.rfind("PathName:\t/opt/tessel/tessel\r\n", 0), 0u);
    EXPECT_NE(text.find("AllocationBase:\t0000000000400000\r\n"), std::string::npos);
    EXPECT_NE(text.find("Address:\t\t0000000000401234\r\nCode:\t\t0000000B\r\nFlags:\t\t00000001\r\nNumber:\t\t00000004\r\n\r\n"), std::string::npos);
    EXPECT_NE(text.find("EXIF00:\t0000000000000010\r\n"), std::string::npos);
    // All 15 parameter rows, EXIF00 to EXIF0E, are written although parameterCount is 4.
    EXPECT_EQ(countOf(text, "EXIF"), 15);
    EXPECT_NE(text.find("EXIF0E:\t"), std::string::npos);
    EXPECT_NE(text.find("RIP:\t0000000000401234\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n[HardwareInfo]\r\nProcessorNameString:"), std::string::npos);
    EXPECT_NE(text.find("VendorIdentifier:GenuineTest"), std::string::npos);
    EXPECT_NE(text.find("\r\n\r\n[OsInfo]"), std::string::npos);
    EXPECT_NE(text.find("\r\nSystemDefaultLangID:0404"), std::string::npos);
    EXPECT_NE(text.find("\r\nLocalTime:\t2026-12-12 09:05:07\r\n"), std::string::npos);
    // Sections come in the order of the report.
    EXPECT_LT(text.find("EXIF0E"), text.find("EFLAGS"));
    EXPECT_LT(text.find("ControlWord"), text.find("[HardwareInfo]"));
    EXPECT_LT(text.find("dwMemoryLoad"), text.find("[OsInfo]"));
}

TEST(CrashReport, ModuleNameIsTheFileNameOrUnknown)
{
    // A name is given only for a region that was found and whose path is a file path; an empty
    // path, a bracketed one such as [heap] or found == false gives Unknown, the last even when a
    // path is present.
    const struct { bool found; const char* path; const char* name; } cases[] = {
        {true, "/usr/lib/x86_64-linux-gnu/libc.so.6", "libc.so.6"},
        {true, "/opt/tessel/tessel", "tessel"},
        {true, "", "Unknown"},
        {true, "[heap]", "Unknown"},
        {false, "/opt/tessel/tessel", "Unknown"},
    };
    for (const auto& c : cases) {
        FaultRecord r;
        r.region.found = c.found;
        std::strcpy(r.region.path, c.path);
        EXPECT_STREQ(reportModuleName(r), c.name) << c.path;
    }
}

TEST(CrashReport, LocalTimeBreakdown)
{
    // 951782400 is midnight on 29 February 2000, a leap day in a century year, and 3661 adds one
    // hour, one minute and one second. The value -1 needs division that rounds down, so that it
    // falls on the last second of 1969.
    const struct { long long seconds; LocalTime t; } cases[] = {
        {0, {1970, 1, 1, 0, 0, 0}},
        {951782400 + 3661, {2000, 2, 29, 1, 1, 1}},
        {1798761599, {2026, 12, 31, 23, 59, 59}},
        {-1, {1969, 12, 31, 23, 59, 59}},
    };
    for (const auto& c : cases) {
        LocalTime t = breakDownTime(c.seconds);
        EXPECT_EQ(std::vector<int>({t.year, t.month, t.day, t.hour, t.minute, t.second}),
                  std::vector<int>({c.t.year, c.t.month, c.t.day, c.t.hour, c.t.minute, c.t.second}))
            << c.seconds;
    }
}

TEST(ReportPaths, DataFolderAndBaseName)
{
    // The base name ends at the first dot, so tessel.v2.bin gives tessel, and DefPath may end in
    // either kind of slash.
    const struct { const char* program; const char* defPath; const char* data; const char* base; } cases[] = {
        {"/opt/t/tessel", "", "/home/u/.local/share/Haldmere/tessel/", "tessel"},
        {"/opt/t/tessel.bin", "", "/home/u/.local/share/Haldmere/tessel/", "tessel"},
        {"/opt/t/tessel.v2.bin", "Inst1\\", "/home/u/.local/share/Haldmere/Inst1/tessel/", "tessel"},
        {"/opt/t/tessel", "Inst1/", "/home/u/.local/share/Haldmere/Inst1/tessel/", "tessel"},
    };
    for (const auto& c : cases) {
        ReportPaths p = makeReportPaths(c.program, "/home/u/.local/share", c.defPath);
        EXPECT_EQ(p.dataFolder, c.data) << c.program;
        EXPECT_EQ(p.baseName, c.base) << c.program;
        EXPECT_EQ(p.reportsFolder, std::string(c.data) + "ErrorManage/");
        EXPECT_EQ(p.programFolder, "/opt/t/");
    }
    // A slash already at the end of the data home is not doubled.
    EXPECT_EQ(userDataFolder("/data/", "", "x"), "/data/Haldmere/x/");

    char memory[256];
    ReportBuffer name(memory, sizeof memory);
    // The number goes into the name as 16 hexadecimal digits, so 0x1A becomes 000000000000001A.
    composeReportName(name, "/r/", "tessel", "gz", 0x1A);
    EXPECT_EQ(name.view(), "/r/tessel,gz,000000000000001A.KTE");
}

TEST(ProcessMaps, FindsTheRegionAndTheModuleBase)
{
    const char* maps =
        "00400000-00401000 r--p 00000000 08:01 100  /opt/t/tessel\n"
        "00401000-00405000 r-xp 00001000 08:01 100  /opt/t/tessel\n"
        "00600000-00700000 rw-p 00000000 00:00 0    [heap]\n"
        "7f0000000000-7f0000010000 rw-p 00000000 00:00 0 \n";
    RegionInfo r;
    // The address lies in the second mapping, which gives baseAddress 0x401000, size 0x405000 -
    // 0x401000 = 0x4000 and offset 0x1000. allocationBase is instead the start of the file's first
    // mapping, 0x400000. Protection adds read 4 and execute 1 to 5.
    ASSERT_TRUE(findRegionInText(maps, 0x401234, r));
    EXPECT_STREQ(r.path, "/opt/t/tessel");
    EXPECT_EQ(r.allocationBase, 0x400000u);
    EXPECT_EQ(r.baseAddress, 0x401000u);
    EXPECT_EQ(r.regionSize, 0x4000u);
    EXPECT_EQ(r.protect, 5u);
    EXPECT_EQ(r.offset, 0x1000u);

    // An anonymous mapping counts as found but has an empty path, so the path left in r by the
    // previous lookup must be cleared.
    ASSERT_TRUE(findRegionInText(maps, 0x7f0000000010, r));
    EXPECT_STREQ(r.path, "");
    // 0x500000 falls in the gap between two mappings; a failed lookup must also reset found, as r
    // still holds the last hit.
    EXPECT_FALSE(findRegionInText(maps, 0x500000, r));
    EXPECT_FALSE(r.found);

    // The live mappings: this very function lives in the test program.
    char self[4096] = {};
    // readlink adds no terminator; the zero-filled array and the byte held back supply it.
    ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
    ASSERT_TRUE(findRegion(reinterpret_cast<std::uint64_t>(&countOf), r));
    EXPECT_STREQ(r.path, self);
    EXPECT_EQ(r.protect & 4u, 4u);
}

TEST(GzipWriter, WritesAStreamThatZlibReadsBack)
{
    const char* scratch = std::getenv("TESSEL_TEST_SCRATCH");
    ASSERT_NE(scratch, nullptr);
    std::string dir = scratch;
    ::mkdir(dir.c_str(), 0700);
    std::string path = dir + "/gzip-writer.gz";
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += "line " + std::to_string(i * 7919 % 1000) + "\r\n";
    // The closing zero is part of the data, so the round trip also shows that the writer goes by
    // length and does not stop at a zero byte.
    text.push_back('\0');

    GzipWriter writer;
    for (int round = 0; round < 2; ++round) {   // the arena is reused from stream to stream
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(writer.write(fd, text.data(), text.size()));
        ::close(fd);

        gzFile in = gzopen(path.c_str(), "rb");
        ASSERT_NE(in, nullptr);
        // The 16 spare bytes let a stream that is too long appear as a mismatch instead of being
        // cut to the expected size.
        std::string back(text.size() + 16, '\0');
        int n = gzread(in, back.data(), static_cast<unsigned>(back.size()));
        gzclose(in);
        // gzread returns -1 on an error, which becomes an empty string here and fails the
        // comparison.
        back.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        EXPECT_EQ(back, text);
    }
}
