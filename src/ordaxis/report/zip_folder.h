#pragma once
// ZipFolder: packs a folder, with everything below it, into a new ZIP archive. Each entry is
// named from the folder's own name on ("Order/Log/..."). Files that hold account data with
// passwords (the multi-account file) never go into an archive: the archive leaves the machine.

#include <string>

namespace ordaxis {

// 1 when the archive exists afterwards; 0 when a path is empty, the folder holds nothing or the
// archive cannot be written (then nothing is left at the archive's path).
int ZipFolder(const std::string& archivePath, const std::string& folderPath);

// True for a file that is never packed.
bool isSecretFile(const std::string& fileName);

} // namespace ordaxis
