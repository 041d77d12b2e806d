/*
 * Turns one configured item into staged copies. The item is split into folder and name pattern,
 * the target levels are made, the source folder is listed, and each matching file is read whole
 * into memory and handed to the stager. A refused path ends the item early and a link drops just
 * that name, both noted in skipped; a file that cannot be read or staged goes to failed and the
 * loop carries on. The count in copied means staged, not yet put in place.
 */
#include "restorix/item_copy.h"

#include "basic/path_below.h"
#include "restorix/folders.h"

#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

namespace restorix {

namespace {

namespace fs = std::filesystem;

// The whole content of a regular file, never through a symbolic link.
bool readRegularFile(const std::string& path, std::vector<char>& out, std::string& why)
{
    // O_NOFOLLOW makes the open fail if the name has become a link since the folder was listed.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    struct stat st{};
    // Asking the open descriptor rather than the path ties type and size to the very file that is
    // read.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!ok)
        why = "not a regular file";
    // The size is fixed here: an empty file succeeds without a read, and bytes appended later are
    // not copied.
    out.resize(ok ? std::size_t(st.st_size) : 0);
    std::size_t done = 0;
    while (ok && done < out.size()) {
        const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // End of file before the expected size counts as a failure, so a truncated file is never
        // staged as if whole. The buffer then holds partial data the caller must ignore.
        if (n <= 0) {
            why = n < 0 ? std::strerror(errno) : "it shrank while being read";
            ok = false;
            break;
        }
        done += std::size_t(n);
    }
    ::close(fd);
    return ok;
}

// The names of the folder's regular files that fit the pattern, in name order; links are
// listed apart, as they are reported and never followed.
void listMatches(const std::string& folder, const std::string& pattern, std::vector<std::string>& files,
                 std::vector<std::string>& links)
{
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!nameMatches(pattern, name))
            continue;
        const fs::file_status status = it->symlink_status(ec);
        if (ec)
            break;
        // The status is that of the link itself, so a link to a regular file lands in links.
        // Sub-folders and special files fall into neither list.
        if (fs::is_symlink(status))
            links.push_back(name);
        else if (fs::is_regular_file(status))
            files.push_back(name);
    }
    std::sort(files.begin(), files.end());
    std::sort(links.begin(), links.end());
}

bool folderExists(const std::string& folder)
{
    // is_directory follows links, so a linked folder passes here and is left to the staysBelow
    // check after it.
    std::error_code ec;
    return fs::is_directory(folder, ec);
}

} // namespace

bool nameMatches(const std::string& pattern, const std::string& name)
{
    if (name == "." || name == "..")
        return false;
    // fnmatch would demand a dot and miss a name such as "NoDot".
    if (pattern == "*.*")
        return true;
    // FNM_CASEFOLD lets "*.ini" match "b.INI"; FNM_NOESCAPE keeps a backslash an ordinary
    // character.
    return ::fnmatch(pattern.c_str(), name.c_str(), FNM_NOESCAPE | FNM_CASEFOLD) == 0;
}

ItemOutcome copyMatchingFiles(const std::string& fromRoot, const std::string& toRoot, std::u16string_view item,
                              basic::StagedFiles& staged)
{
    ItemOutcome outcome;
    const std::string shown = QString::fromUtf16(item.data(), qsizetype(item.size())).toStdString();
    const std::string relative = basic::pathBelow(std::string(), item);
    if (relative.empty()) {
        outcome.skipped.push_back("item \"" + shown + "\" is not a path below its folder; skipped");
        return outcome;
    }
    const std::size_t slash = relative.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : relative.substr(0, slash + 1);
    const std::string pattern = relative.substr(folder.size());

    // This precedes the look at the source, so the target levels exist even when nothing matches.
    if (!makeFolderLevels(toRoot, folder) || !basic::staysBelow(toRoot, toRoot + folder)) {
        outcome.skipped.push_back("item \"" + shown + "\": " + toRoot + folder +
                                  " cannot be made or leaves " + toRoot + " through a symbolic link; skipped");
        return outcome;
    }
    const std::string source = fromRoot + folder;
    if (pattern.empty() || !folderExists(source))
        return outcome;   // the search finds nothing
    if (!basic::staysBelow(fromRoot, source)) {
        outcome.skipped.push_back("item \"" + shown + "\": " + source + " leaves " + fromRoot +
                                  " through a symbolic link; skipped");
        return outcome;
    }
    std::vector<std::string> files, links;
    listMatches(source, pattern, files, links);
    for (const std::string& name : links)
        outcome.skipped.push_back(source + name + " is a symbolic link; not copied");
    std::vector<char> content;
    for (const std::string& name : files) {
        std::string why;
        if (!readRegularFile(source + name, content, why)) {
            outcome.failed.push_back(source + name + " cannot be read: " + why);
            continue;
        }
        // Cleared so that a staging failure that sets no errno is not reported with the reason of
        // an earlier call.
        errno = 0;
        if (!staged.stage(toRoot + folder + name, content.data(), content.size())) {
            outcome.failed.push_back(toRoot + folder + name + " cannot be written" +
                                     (errno ? std::string(": ") + std::strerror(errno) : std::string()));
            continue;
        }
        ++outcome.copied;
    }
    return outcome;
}

} // namespace restorix
