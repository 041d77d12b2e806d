#pragma once
// Relative paths that come from outside the program (stored settings, settings packages,
// configured file items) made into paths below a root folder, and the check that a folder
// reached that way has not left the root through a symbolic link. Writers use both before they
// touch the file system, so such a path never writes elsewhere.

#include <string>
#include <string_view>

namespace basic {

// Turns a stored Windows-style relative path ("Quote\Config\UserSeg1.dat"; '/' counts as '\')
// into one below `root` (given with its trailing '/'). Empty when the path is empty, starts with
// a separator, names a drive (holds ':') or has a ".." level.
std::string pathBelow(const std::string& root, std::u16string_view relative);

// True when the existing folder `folder`, every symbolic link along it resolved, is `root` or a
// folder below it (the root's own links resolved too). False when either does not exist.
bool staysBelow(const std::string& root, const std::string& folder);

} // namespace basic
