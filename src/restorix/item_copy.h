#pragma once
// One configured item of a backup: a search pattern relative to a root folder, a folder path
// with '/' (or '\') between levels and a file-name pattern ("Quote/Config/*.*"). It matches
// the regular files of that one folder whose names fit the pattern; sub-folders are not
// entered, symbolic links are never copied, "." and ".." never match.
//
// The item comes from Config.ini, so it is trusted no more than outside input: one that is not
// a relative path below its root ("..", a leading separator, a drive) or whose folder leaves its
// root through a symbolic link, on either side, is skipped and reported.

#include "basic/staged_files.h"

#include <string>
#include <string_view>
#include <vector>

namespace restorix {

// What happened to one item: lines for the user, each naming the item or the file.
struct ItemOutcome {
    int copied = 0;
    std::vector<std::string> skipped;   // refused as unsafe
    std::vector<std::string> failed;    // could not be read or written
};

// Stages a copy of every file the item matches below fromRoot to the same place below toRoot
// (whose folder levels are created first); `staged` writes below toRoot.
ItemOutcome copyMatchingFiles(const std::string& fromRoot, const std::string& toRoot, std::u16string_view item,
                              basic::StagedFiles& staged);

// A file-name pattern with '*' (any run of characters) and '?' (one character), compared
// without regard to case; "*.*" matches every name, with or without a dot.
bool nameMatches(const std::string& pattern, const std::string& name);

} // namespace restorix
