/*
 * Finds the executable through its /proc link and derives its folder, unless the environment names
 * one.
 */
#include "platform/programdir.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform {

std::string programFilePath()
{
    std::error_code ec;
    auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : path.string();
}

std::string programFolder()
{
    std::string folder;
    if (const char *env = std::getenv("TESSEL_PROGRAM_DIR"); env && *env)
        folder = env;
    else
        folder = std::filesystem::path(programFilePath()).parent_path().string();
    // Callers can append a file name directly; an empty folder becomes "/".
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

} // namespace platform
