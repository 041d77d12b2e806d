#pragma once
// Where a problem report goes and what it is filed under: the company code and software id of
// Tessel\Link, the log server's address, and the archive's name. The name is made of parts that
// come from the order server and the settings, so each part is cleaned before it becomes a file
// name: none can lead the archive out of the data folder.

#include <cstdint>
#include <string>
#include <string_view>

namespace ordaxis {

struct ReportLink {
    static constexpr char16_t kDefaultComp[] = u"0001";
    static constexpr char16_t kDefaultSoft[] = u"tessel";
    static constexpr char16_t kDefaultLogHost[] = u"127.0.0.1";
    static constexpr std::uint16_t kDefaultLogPort = 1660;

    std::u16string comp = kDefaultComp;   // "Comp", at most 400 bytes with its terminator
    std::u16string soft = kDefaultSoft;   // "Soft", the same limit
    std::u16string logHost = kDefaultLogHost;   // "LogHost"
    std::uint16_t logPort = kDefaultLogPort;    // "LogPort" (a 2-byte value)

    // Reads Tessel\Link; a missing, empty or too long value keeps its default.
    static ReportLink read();
};

// The part as it may stand in a file name: '/', '\', control characters and runs of dots
// become '_'; an empty part becomes "_".
std::string fileNamePart(std::string_view part);

// "<data root><date>-<time>-<branch>-<soft>-<id>-aplog.zip", date and time printed without
// leading zeros ("%d-%d"). dataRoot ends with '/'.
std::string reportArchivePath(const std::string& dataRoot, std::int32_t date, std::int32_t time,
                              std::string_view branch, std::string_view soft, std::string_view id);

} // namespace ordaxis
