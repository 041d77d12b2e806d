#include "restorix/backup_job.h"

#include "basic/ktregistry.h"
#include "basic/staged_files.h"
#include "platform/profile.h"
#include "restorix/folders.h"
#include "restorix/item_copy.h"

#include <QString>

#include <bit>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace restorix {

namespace {

// The stamp is the time's 8 bytes as they lie in memory, low byte first.
static_assert(std::endian::native == std::endian::little);

// Values of Config.ini are read into a buffer of this many characters (the terminator
// included); an item that fills it may have been cut and is not used.
constexpr std::size_t kValueBuffer = 4096;
constexpr std::size_t kDefPathBuffer = 260;

std::string utf8(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size())).toStdString();
}

std::u16string utf16(const std::string& text)
{
    return QString::fromStdString(text).toStdU16String();
}

// An integer setting read as the profile reads integers: blanks, an optional sign and the
// digits up to the first other character; no digits give 0.
std::int64_t profileInteger(const std::u16string& text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    const bool negative = i < text.size() && text[i] == u'-';
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = value > (INT64_MAX - 9) / 10 ? INT64_MAX : value * 10 + (text[i] - u'0');
    return negative ? -value : value;
}

struct Settings {
    std::string prefix;                  // P: DefPath with '\' and '/' made '-'
    std::int64_t keepSecond = 120;
    std::vector<std::u16string> items;
};

Settings readSettings(const std::string& ini)
{
    Settings s;
    for (char16_t c : platform::profile::readString(ini, u"Registry", u"DefPath", u"Tessel\\", kDefPathBuffer))
        s.prefix += utf8(std::u16string(1, c == u'\\' || c == u'/' ? u'-' : c));
    s.keepSecond = profileInteger(platform::profile::readString(ini, u"UpDateBak", u"KeepSecond", u"120", kValueBuffer));
    for (int n = 0;; ++n) {
        const std::u16string key = u"Item[" + utf16(std::to_string(n)) + u"]";
        std::u16string item = platform::profile::readString(ini, u"UpDateBak", key, u"", kValueBuffer);
        if (item.empty())
            break;
        s.items.push_back(std::move(item));
    }
    return s;
}

// Reports of one run, one line each, on the error stream.
class Report {
public:
    explicit Report(std::ostream& err) : err_(err) {}
    void failed(const std::string& line) { err_ << "restorix: " << line << '\n'; ++failures_; }
    void skipped(const std::string& line) { err_ << "restorix: " << line << '\n'; ++skips_; }
    void add(const ItemOutcome& outcome)
    {
        for (const std::string& line : outcome.skipped)
            skipped(line);
        for (const std::string& line : outcome.failed)
            failed(line);
    }
    int failures() const { return failures_; }
    int exitCode() const { return failures_ + skips_ == 0 ? 0 : 1; }

private:
    std::ostream& err_;
    int failures_ = 0;
    int skips_ = 0;
};

// True when the path is a regular file itself, not a link to one.
bool isRegularFile(const std::string& path)
{
    struct stat st{};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool removeIfThere(const std::string& path)
{
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

// Puts the renames of the copies on disk before the stamp that vouches for them.
void flushFileSystem(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::syncfs(fd);
        ::close(fd);
    }
}

void copyItems(const Settings& s, const std::string& from, const std::string& to, Report& report)
{
    basic::StagedFiles staged(to);
    for (const std::u16string& item : s.items) {
        if (item.size() >= kValueBuffer - 1)
            report.skipped("item " + std::to_string(&item - s.items.data()) + " is longer than " +
                           std::to_string(kValueBuffer - 2) + " characters; skipped");
        else
            report.add(copyMatchingFiles(from, to, item, staged));
    }
    for (const std::string& target : staged.commit())
        report.failed(target + " cannot be put in place");
}

void backup(const Settings& s, const std::string& company, const std::string& mirror, std::int64_t now,
            KtRegistry& store, Report& report)
{
    const std::string tree = mirror + s.prefix + "Bak.ureg";
    const std::string stamp = mirror + s.prefix + "Bak.ini";
    // The old stamp goes first, so a backup that breaks off is not taken for a fresh one; a link
    // planted at either name is removed, never written through.
    for (const std::string& file : {stamp, tree}) {
        if (!removeIfThere(file)) {
            report.failed(file + " cannot be removed: " + std::strerror(errno));
            return;
        }
    }
    copyItems(s, company, mirror, report);
    if (!store.ExportToFile(utf16(tree)))
        report.failed("the settings tree " + utf8(store.KeyPath()) + " cannot be saved to " + tree + ": " +
                      store.LastError());
    if (report.failures() > 0) {
        report.failed("the backup is incomplete and not stamped; \"recover\" will not use it");
        return;
    }
    flushFileSystem(mirror);
    if (!platform::profile::writeStruct(stamp, u"BakInfo", u"BakTime", &now, sizeof now))
        report.failed("the backup's time cannot be written to " + stamp);
}

void restore(const Settings& s, const std::string& company, const std::string& mirror, std::int64_t now,
             KtRegistry& store, Report& report, std::ostream& out)
{
    const std::string tree = mirror + s.prefix + "Bak.ureg";
    const std::string stamp = mirror + s.prefix + "Bak.ini";
    std::int64_t when = 0;
    if (!isRegularFile(stamp) || !platform::profile::readStruct(stamp, u"BakInfo", u"BakTime", &when, sizeof when)) {
        out << "restorix: no backup to recover: " << stamp << " is missing or damaged; nothing restored\n";
        return;
    }
    std::int64_t age = 0;
    if (__builtin_sub_overflow(now, when, &age) || age < 0) {
        out << "restorix: the backup's time lies in the future; nothing restored\n";
        return;
    }
    if (age >= s.keepSecond) {
        out << "restorix: the backup is " << age << " s old (KeepSecond " << s.keepSecond
            << "); nothing restored\n";
        return;
    }
    if (!isRegularFile(tree))
        report.failed("the settings tree is not restored: " + tree + " is missing or not a regular file");
    else if (!store.ImportFromFile(utf16(tree)))
        report.failed("the settings tree is not restored from " + tree + ": " + store.LastError());
    copyItems(s, mirror, company, report);
}

} // namespace

std::optional<Job> jobOf(int argc, const char* const* argv)
{
    if (argc != 2)
        return std::nullopt;
    const std::string_view argument = argv[1];
    if (argument == "bak")
        return Job::Backup;
    if (argument == "recover")
        return Job::Restore;
    return std::nullopt;
}

int runBackupJob(Job job, std::int64_t now, std::ostream& out, std::ostream& err)
{
    Report report(err);
    std::string why;
    const std::optional<std::string> mirror = privateMirrorFolder(why);
    if (!mirror) {
        report.failed(why + "; nothing done");
        return report.exitCode();
    }
    const std::string company = companyFolder();
    const Settings settings = readSettings(KtRegistry::ConfigIniPath());
    KtRegistry store(u"Tessel\\UserData");
    if (job == Job::Backup)
        backup(settings, company, *mirror, now, store, report);
    else
        restore(settings, company, *mirror, now, store, report, out);
    store.Close();
    return report.exitCode();
}

} // namespace restorix
