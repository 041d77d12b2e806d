#pragma once
// The settings package (".osf"): every file of the quote configuration and quick-symbol folders
// and four registry subtrees of the installation, carried to another machine or a fresh
// installation in one file.
//
// The package is a KtFormatFile of item pairs: a name (UTF-16 with its terminator) and the
// content. A file's name is its path below the data root with backslashes ("Quote\Config\x.dat");
// a registry subtree is named "[RegFile]" and holds a registry export file. The file key joins a
// fixed prefix with DefPath, so a package made by an installation of another DefPath does not load.
//
// A package comes from outside, so restoring it trusts none of its names: files are written only
// below the data root's Quote/Config/ and Order/QuickSym/ (each through a temporary file and a
// rename), registry exports only below the installation's own settings key, and never the
// updater switch the program acts on at exit. What cannot be restored is named in the result.

#include "basic/formatfile.h"

#include <string>
#include <string_view>
#include <vector>

namespace tessel {

struct AppPaths;

class SettingsManage : public KtFormatFile {
public:
    // Adds every file below the folder (sub-folders depth first, names in order), named relative
    // to root. A missing folder adds nothing.
    void AddFolder(const std::string& folder, const std::string& root);
    // One "[RegFile]" pair for the subtree below the installation's key (created when missing);
    // false when the export failed.
    bool AddRegistryTree(std::u16string_view subtree);
    // One pair for a file; false when it cannot be read. An empty file adds nothing.
    bool AddFile(const std::string& path, const std::string& root);
    // Writes every pair below the data root; false when any item was not restored, each named
    // in *failed (the others are restored all the same).
    bool Restore(const std::string& dataRoot, std::vector<std::string>* failed = nullptr);
};

// The file key of this installation's packages.
std::u16string settingsPackageKey(const std::u16string& defPath);
// The package an import leaves for the next start.
std::string pendingPackagePath(const AppPaths& paths);

// Writes a package of the installation to `target`. The package's Tessel subtree says the
// program ended in order; the running installation's own OffOk is put back afterwards.
bool exportSettingsPackage(const AppPaths& paths, const std::string& target);

enum class PendingResult {
    None,          // no package waits
    Restored,      // restored whole
    Partly,        // loaded; the items in *failed were not restored
    NotLoaded,     // damaged, or made by an installation of another DefPath
};
// Restores the pending package, if any, and deletes it in every case.
PendingResult applyPendingPackage(const AppPaths& paths, std::vector<std::string>* failed);

} // namespace tessel
