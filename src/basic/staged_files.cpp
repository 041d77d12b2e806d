/*
 * Writes new contents to temporary files beside their targets and later renames them into place as
 * a batch. entries_ lists the files written but not yet renamed; commit() empties it, and the
 * destructor deletes whatever it still lists.
 */
#include "basic/staged_files.h"

#include "basic/path_below.h"

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace basic {

StagedFiles::StagedFiles(std::string root) : root_(std::move(root)) {}

StagedFiles::~StagedFiles()
{
    for (const Entry& e : entries_)
        std::remove(e.temp.c_str());
}

bool StagedFiles::stage(const std::string& target, const void* data, std::size_t size)
{
    const std::size_t slash = target.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1);
    // One check per folder: a restore writes hundreds of files into a handful of folders.
    if (!checkedFolders_.contains(folder)) {
        if (!staysBelow(root_, folder))
            return false;
        checkedFolders_.insert(folder);
    }
    const std::string temp = target + ".staged" + std::to_string(::getpid()) + "-" + std::to_string(made_++);
    // The "x" makes the open fail when the name already exists, so no existing file is
    // overwritten.
    FILE* f = std::fopen(temp.c_str(), "wbx");
    if (!f)
        return false;
    // fwrite returns 0 for a size of 0, which would make an empty file look like a failure.
    bool ok = size == 0 || std::fwrite(data, size, 1, f) == 1;
    // Buffered bytes may only fail to be written at fclose, which runs first so that the file is
    // closed in either case.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        std::remove(temp.c_str());
        return false;
    }
    entries_.push_back({target, temp});
    return true;
}

std::vector<std::string> StagedFiles::commit()
{
    std::vector<std::string> failed;
    const int fd = ::open(root_.c_str(), O_RDONLY | O_DIRECTORY);
    const bool flushed = fd >= 0 && ::syncfs(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    for (const Entry& e : entries_) {
        // Without a successful flush no target is replaced, and every one is returned as failed.
        if (!flushed || std::rename(e.temp.c_str(), e.target.c_str()) != 0) {
            std::remove(e.temp.c_str());
            failed.push_back(e.target);
        }
    }
    entries_.clear();
    return failed;
}

} // namespace basic
