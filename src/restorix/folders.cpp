/*
 * Gives the two root folders as strings ending in '/' and creates missing levels on the way.
 * Creation of the roots ignores every mkdir result, so the mirror is judged afterwards by one
 * lstat of the finished path, and a reason in why turns into a refusal. makeFolderLevels instead
 * checks level by level, as its relative part can run through links that already exist.
 */
#include "restorix/folders.h"

#include "basic/path_below.h"
#include "platform/appdata.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace restorix {

namespace {

std::string withSlash(std::string folder)
{
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

// Creates every missing level of an absolute folder path, each with mode 0700.
void makeAbsoluteLevels(const std::string& folder)
{
    // Starting at 1 skips the root's own slash: "/a/b/" makes "/a", then "/a/b". Text after the
    // last slash is not made, hence the trailing '/' both callers add. A level that exists merely
    // makes mkdir fail.
    for (std::size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1))
        ::mkdir(folder.substr(0, slash).c_str(), 0700);
}

std::string octal(mode_t mode)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04o", unsigned(mode & 07777));
    return text;
}

} // namespace

std::string companyFolder()
{
    const std::string folder = withSlash(platform::appDataFolder()) + "Haldmere/";
    makeAbsoluteLevels(folder);
    return folder;
}

std::optional<std::string> privateMirrorFolder(std::string& why)
{
    const std::string cache = platform::cacheFolder();
    if (cache.empty() || cache.front() != '/') {
        why = "the user's cache folder is unknown (set XDG_CACHE_HOME or HOME)";
        return std::nullopt;
    }
    const std::string folder = withSlash(cache) + "Haldmere/";
    makeAbsoluteLevels(folder);
    // With a trailing slash lstat would follow a symbolic link and report its target, hiding the
    // link from the test below.
    const std::string name = folder.substr(0, folder.size() - 1);
    struct stat st{};
    if (::lstat(name.c_str(), &st) != 0) {
        why = "the mirror folder " + folder + " cannot be made: " + std::strerror(errno);
        return std::nullopt;
    }
    if (S_ISLNK(st.st_mode))
        why = "the mirror folder " + name + " is a symbolic link";
    else if (!S_ISDIR(st.st_mode))
        why = "the mirror folder " + name + " is not a folder";
    else if (st.st_uid != ::geteuid())
        why = "the mirror folder " + folder + " belongs to user id " + std::to_string(st.st_uid) + ", not to this user";
    else if ((st.st_mode & 077) != 0)
        why = "the mirror folder " + folder + " is open to other users (mode " + octal(st.st_mode) + ", not 0700)";
    // A folder that passes leaves why untouched, so the caller must hand it in empty or a good
    // folder is refused.
    if (!why.empty())
        return std::nullopt;
    return folder;
}

bool makeFolderLevels(const std::string& root, const std::string& relative)
{
    std::string path = root;
    std::size_t start = 0;
    // For "Inst/tessel/" the turns look at root + "Inst", then root + "Inst/tessel"; root must
    // therefore end in '/'. An empty relative path succeeds without touching the disk.
    for (std::size_t slash = relative.find('/'); slash != std::string::npos; slash = relative.find('/', start)) {
        path += relative.substr(start, slash + 1 - start);
        start = slash + 1;
        const std::string level = path.substr(0, path.size() - 1);
        struct stat st{};
        if (::lstat(level.c_str(), &st) != 0) {
            if (errno != ENOENT || ::mkdir(level.c_str(), 0700) != 0)
                return false;
            continue;
        }
        if (S_ISLNK(st.st_mode) ? !basic::staysBelow(root, path) : !S_ISDIR(st.st_mode))
            return false;
    }
    return true;
}

} // namespace restorix
