/*
 * Builds a path below a root folder and checks where a folder really lies. pathBelow() works on
 * the text alone, while staysBelow() asks the file system and so needs folders that exist. Neither
 * replaces the other, as a path without ".." can still lead out through a symbolic link.
 */
#include "basic/path_below.h"

#include <QString>

#include <climits>
#include <cstdlib>
#include <memory>

namespace basic {

namespace {

std::string realPath(const std::string& path)
{
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    return resolved ? std::string(resolved.get()) : std::string();
}

} // namespace

std::string pathBelow(const std::string& root, std::u16string_view relative)
{
    std::string rel = QString::fromUtf16(relative.data(), qsizetype(relative.size())).toStdString();
    for (char& c : rel)
        if (c == '\\')
            c = '/';
    if (rel.empty() || rel.front() == '/' || rel.find(':') != std::string::npos)
        return {};
    std::size_t start = 0;
    while (start <= rel.size()) {
        std::size_t end = rel.find('/', start);
        if (end == std::string::npos)
            end = rel.size();
        // Whole levels are compared, so "a..b" passes while "a/../b" gives an empty result.
        if (rel.compare(start, end - start, "..") == 0)
            return {};
        start = end + 1;
    }
    return root + rel;
}

bool staysBelow(const std::string& root, const std::string& folder)
{
    const std::string base = realPath(root);
    const std::string real = realPath(folder);
    if (base.empty() || real.empty())
        return false;
    if (real == base)
        return true;
    // The closing slash keeps /data/root2 from counting as below /data/root.
    const std::string prefix = base.back() == '/' ? base : base + '/';
    return real.compare(0, prefix.size(), prefix) == 0;
}

} // namespace basic
