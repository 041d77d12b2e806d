// The problem report's settings and archive name.
#include "ordaxis/report/report_link.h"

#include "basic/ktregistry.h"

namespace ordaxis {

namespace {

// Reads the report's settings over built-in defaults and builds the archive's path from cleaned
// parts. ReportLink::read starts from a default-filled struct and lets readText overwrite a field
// when the stored text is readable and not empty. The path builder runs its three text parts
// through fileNamePart and joins them to the numbers with dashes.
constexpr std::uint32_t kTextChars = 200;   // 400 bytes with the terminator

void readText(KtRegistry& key, std::u16string_view name, std::u16string& out)
{
    char16_t buffer[kTextChars] = {};
    if (key.ReadString(name, buffer, kTextChars) && buffer[0])
        out = buffer;
}

} // namespace

ReportLink ReportLink::read()
{
    ReportLink link;
    KtRegistry key(u"Tessel\\Link");
    readText(key, u"Comp", link.comp);
    readText(key, u"Soft", link.soft);
    readText(key, u"LogHost", link.logHost);
    // Zero counts as missing, so the default port stays.
    std::uint16_t port = 0;
    if (key.ReadWord(u"LogPort", port) && port)
        link.logPort = port;
    return link;
}

std::string fileNamePart(std::string_view part)
{
    std::string out;
    bool afterDot = false;
    for (const char c : part) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || u < 0x20 || u == 0x7F) {
            out += '_';
        } else if (c == '.' && afterDot) {
            out.back() = '_';   // a run of dots: ".." never stands in the name
            out += '_';
        } else {
            out += c;
        }
        // Looks at the input, not the output: in "..." the third dot still follows a dot, giving
        // "___".
        afterDot = c == '.';
    }
    return out.empty() ? std::string("_") : out;
}

std::string reportArchivePath(const std::string& dataRoot, std::int32_t date, std::int32_t time,
                              std::string_view branch, std::string_view soft, std::string_view id)
{
    return dataRoot + std::to_string(date) + "-" + std::to_string(time) + "-" + fileNamePart(branch) + "-" +
           fileNamePart(soft) + "-" + fileNamePart(id) + "-aplog.zip";
}

} // namespace ordaxis
