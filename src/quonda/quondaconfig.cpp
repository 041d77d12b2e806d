/*
 * Works out where the control keeps its data and maintains two registry records, the last
 * connection and the system description. makeQuondaPaths joins the user's data folder, a
 * configured subfolder and the program's name into dataRoot, below which CreateDataDirs adds the
 * fixed folders. ReadLastLink and SaveLastLink share one registry key, and saving also counts the
 * days with a connection. SaveOsInfo compares the result of osVersion and the language with what
 * is stored, and writes only on a difference.
 */
#include "quonda/quondaconfig.h"

#include "basic/ktregistry.h"
#include "platform/appdata.h"
#include "platform/codepage.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "platform/programdir.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string_view>
#include <sys/utsname.h>

namespace quonda {
namespace {

constexpr std::u16string_view kLastLinkKey = u"QuondaOCX\\LastLink";

// Parents stand before their children, because makeDir creates a single level:
// "Quote/HistData/Tick/" needs "Quote/HistData/" to exist.
const char* const kDataDirs[] = {"Quote/",         "Quote/Config/",   "Quote/DownLoad/", "Quote/HistData/",
                                 "Quote/HistData/Tick/", "Quote/Basics/", "Quote/Log/", "Quote/HistData/D_Qqtebs/"};

// The result comes from the check afterwards, not from the creation, so a folder that already
// exists counts as success.
bool makeDir(const std::string& path)
{
    std::error_code ec;
    std::filesystem::create_directory(path, ec);
    return std::filesystem::is_directory(path, ec);
}

// The local date and time as 8 16-bit fields: year, month, day of week, day, hour, minute,
// second, milliseconds.
struct SystemTime {
    uint16_t year, month, dayOfWeek, day, hour, minute, second, milliseconds;
};
// The struct is stored in the registry as raw bytes, so a change of its size or field order would
// make the stored LastLinkTime unreadable.
static_assert(sizeof(SystemTime) == 16);

SystemTime localNow()
{
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // tm counts years from 1900 and months from 0, hence the two corrections.
    return {static_cast<uint16_t>(local.tm_year + 1900), static_cast<uint16_t>(local.tm_mon + 1),
            static_cast<uint16_t>(local.tm_wday), static_cast<uint16_t>(local.tm_mday),
            static_cast<uint16_t>(local.tm_hour), static_cast<uint16_t>(local.tm_min),
            static_cast<uint16_t>(local.tm_sec), 0};
}

} // namespace

// The name is cut at its first dot, not its last, so "/opt/app/quonda.v2.bin" gives "quonda". A
// path without a slash is taken whole.
std::string baseNameOf(const std::string& programPath)
{
    const size_t slash = programPath.find_last_of('/');
    const std::string name = slash == std::string::npos ? programPath : programPath.substr(slash + 1);
    return name.substr(0, name.find('.'));
}

// Backslashes in defPath become slashes, so "Desk\One\" and the base name "quonda" end the root
// with "Desk/One/quonda/". No separator is put between the two, so a defPath meant as a folder has
// to end with its own. The result ends in a slash, and callers append to it directly.
std::string dataRootOf(const std::string& appData, const std::u16string& defPath, const std::string& baseName)
{
    std::string root = appData;
    if (root.empty() || root.back() != '/') root += '/';
    root += "Haldmere/";
    std::string def = platform::toNarrow(defPath, platform::CP_UTF8);
    for (char& c : def) {
        if (c == '\\') c = '/';
    }
    return root + def + baseName + "/";
}

QuondaPaths makeQuondaPaths()
{
    QuondaPaths p;
    p.programFolder = platform::programFolder();
    p.baseName = baseNameOf(platform::programFilePath());
    p.defPath = platform::profile::readString(KtRegistry::ConfigIniPath(), u"Registry", u"DefPath", u"", 260);
    p.dataRoot = dataRootOf(platform::appDataFolder(), p.defPath, p.baseName);
    std::error_code ec;
    // An error is not reported here. If the root could not be made, its subfolders cannot be
    // either, and CreateDataDirs then returns 2.
    std::filesystem::create_directories(p.dataRoot, ec); // every level, the user's data folder too

    return p;
}

// Returns 0 when every folder is present, 1 when only some are and 2 when none is. One failure
// does not stop the others from being tried.
int CreateDataDirs(const std::string& dataRoot)
{
    int present = 0;
    for (const char* dir : kDataDirs) {
        if (makeDir(dataRoot + dir)) ++present;
    }
    const int all = static_cast<int>(sizeof kDataDirs / sizeof kDataDirs[0]);
    return present == all ? 0 : present > 0 ? 1 : 2;
}

LastLink ReadLastLink(_LOGININFO& login)
{
    // Zeroed first, so that login holds empty fields even when the key cannot be opened.
    std::memset(&login, 0, sizeof login);
    LastLink link;
    KtRegistry reg;
    if (!reg.Open(kLastLinkKey)) return link;
    char16_t text[260] = {};
    if (reg.ReadString(u"HostAddress", text, 260)) link.host = text;
    char16_t port[260] = {};
    // An empty stored port is treated like a missing one, and portStored stays as LastLink sets it
    // by default.
    if (reg.ReadString(u"HostPort", port, 260) && port[0] != 0) {
        link.port = static_cast<uint32_t>(std::stoul(platform::toNarrow(port, platform::CP_UTF8).c_str(), nullptr, 10));
        link.portStored = true;
    }
    reg.ReadBinary(u"Software", login.Software, sizeof login.Software);
    reg.ReadBinary(u"Version", login.Ver, sizeof login.Ver);
    reg.ReadBinary(u"Company", login.Company, sizeof login.Company);
    reg.ReadBinary(u"Branch", login.Branch, sizeof login.Branch);
    if (!reg.ReadBinary(u"Username", login.Username, sizeof login.Username)) login.Username[0] = '\0';
    // Stored fields are terminated within their width whatever the file held.
    login.Software[sizeof login.Software - 1] = '\0';
    login.Ver[sizeof login.Ver - 1] = '\0';
    login.Company[sizeof login.Company - 1] = '\0';
    login.Branch[sizeof login.Branch - 1] = '\0';
    login.Username[sizeof login.Username - 1] = '\0';
    return link;
}

// Returns true only when the link count had passed 35 and was reset, so false covers both an
// ordinary save and a key that did not open. A count of 35 becomes 36 on a new day; the next save
// finds 36, writes 0 and returns true without touching LastLinkTime.
bool SaveLastLink(const std::u16string& host, const std::string& addressInUse, uint32_t port, const _LOGININFO& login)
{
    platform::registry::Batch batch; // one change for the whole record
    KtRegistry reg;
    if (!reg.Open(kLastLinkKey)) return false;
    reg.WriteString(u"HostAddress", host);
    reg.WriteString(u"AuxAddress", platform::toWide(addressInUse, platform::CP_UTF8));
    reg.WriteString(u"HostPort", platform::toWide(std::to_string(port), platform::CP_UTF8));
    reg.WriteBinary(u"Software", login.Software, sizeof login.Software);
    reg.WriteBinary(u"Version", login.Ver, sizeof login.Ver);
    reg.WriteBinary(u"Company", login.Company, sizeof login.Company);
    reg.WriteBinary(u"Branch", login.Branch, sizeof login.Branch);
    reg.WriteBinary(u"Username", login.Username, sizeof login.Username);

    uint8_t count = 0;
    if (!reg.ReadLinkCount(count)) count = 0;
    if (count > 35) {
        reg.WriteByte(u"LinkCount", 0);
        return true;
    }
    const SystemTime now = localNow();
    SystemTime last{};
    // Only the date is compared, so several saves on one day raise the count once. A missing or
    // unreadable time counts as a new day.
    if (!reg.ReadBinary(u"LastLinkTime", &last, sizeof last) || last.day != now.day || last.month != now.month ||
        last.year != now.year) {
        ++count;
    }
    reg.WriteBinary(u"LastLinkTime", &now, sizeof now);
    reg.WriteByte(u"LinkCount", count);
    return false;
}

// A release such as "6.8.0-generic" gives major 6 and minor 8, and a part that cannot be parsed
// stays 0. If uname fails, the default OsVersion is returned. The text comes from the version
// field of utsname, not from the release.
OsVersion osVersion()
{
    OsVersion v;
    utsname u{};
    if (::uname(&u) != 0) return v;
    unsigned major = 0, minor = 0;
    std::sscanf(u.release, "%u.%u", &major, &minor);
    v.major = major;
    v.minor = minor;
    v.text = platform::toWide(u.version, platform::CP_UTF8);
    return v;
}

bool SaveOsInfo(KtLangText& lang, const OsVersion& os, std::u16string_view networkType)
{
    KtRegistry reg;
    if (!reg.Open(u"QuondaOCX\\OsInfo")) return false;
    uint16_t storedLang = 0;
    uint32_t storedMajor = 0, storedMinor = 0;
    // Only the language and the two version numbers decide. A new network type or version text
    // alone does not cause a write, and a value that cannot be read counts as different, so the
    // first run writes the record.
    const bool same = reg.ReadLangId(storedLang) && storedLang == lang.Lcid() &&
                      reg.ReadBinary(u"MajorVersion", &storedMajor, 4) && storedMajor == os.major &&
                      reg.ReadBinary(u"MinorVersion", &storedMinor, 4) && storedMinor == os.minor;
    if (same) return false;

    platform::registry::Batch batch; // one change for the whole record
    const platform::LocaleStrings& l = lang.Locale();
    reg.WriteBinary(u"MajorVersion", &os.major, 4);
    reg.WriteBinary(u"MinorVersion", &os.minor, 4);
    reg.WriteString(u"CSDVersion", os.text);
    reg.WriteString(u"NetWorkType", networkType);
    reg.WriteWord(u"LangId", lang.Lcid());
    reg.WriteString(u"CountryName", l.nativeCountryName);
    reg.WriteString(u"LangName", l.languageName);
    reg.WriteString(u"ENCountryName", l.englishCountryName);
    reg.WriteString(u"AbbrevCtryName", l.abbrevCountryName);
    for (size_t i = 0; i < 7; ++i) {
        // The index becomes part of the value name, from DayName0 to DayName6, and the months
        // below run from MonName0 to MonName11.
        const std::u16string n = platform::toWide(std::to_string(i), platform::CP_UTF8);
        reg.WriteString(u"DayName" + n, l.dayNames[i]);
        reg.WriteString(u"SDayName" + n, l.abbrevDayNames[i]);
    }
    for (size_t i = 0; i < 12; ++i) {
        const std::u16string n = platform::toWide(std::to_string(i), platform::CP_UTF8);
        reg.WriteString(u"MonName" + n, l.monthNames[i]);
        reg.WriteString(u"SMonName" + n, l.abbrevMonthNames[i]);
    }
    reg.WriteString(u"AMName", l.amSymbol);
    reg.WriteString(u"PMName", l.pmSymbol);
    reg.WriteString(u"UpDate", lang.FormatDate(QDate::currentDate()));
    reg.WriteString(u"UpDateTime", lang.FormatTime(QTime::currentTime()));
    return true;
}

} // namespace quonda
