#pragma once
// The two folders of a backup: the company folder, where the user's configuration lives (the
// application-data folder + "Haldmere/", the parent of every installation's data root), and the
// mirror folder that keeps the copies between "bak" and "recover" (the user's cache folder +
// "Haldmere/"). Both are given with their trailing '/'.
//
// The mirror holds the user's settings for a while and is trusted on "recover", so it must be
// the user's own: a folder (not a symbolic link) owned by this user and closed to everyone else
// (mode 0700). It is created so when missing; one that is not is refused, never repaired.

#include <optional>
#include <string>

namespace restorix {

// The company folder, created when missing.
std::string companyFolder();

// The mirror folder, created when missing; nothing, with the reason in why, when it is not the
// user's private folder.
std::optional<std::string> privateMirrorFolder(std::string& why);

// Creates each missing folder level of `relative` (levels separated by '/', text after the last
// '/' not created) below `root`, each with mode 0700. A level that exists as a symbolic link is
// accepted only while its target stays below the root. False when a level cannot be made or
// leaves the root.
bool makeFolderLevels(const std::string& root, const std::string& relative);

} // namespace restorix
