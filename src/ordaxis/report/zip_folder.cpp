// Packing a folder into a ZIP archive.
#include "ordaxis/report/zip_folder.h"

#include "platform/zip_writer.h"

#include <QLoggingCategory>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace ordaxis {

namespace fs = std::filesystem;

namespace {

// Packs a folder tree into a ZIP archive, leaving out the multi-account file. ZipFolder derives
// the entry prefix from the folder's own name, and addContents walks down from there, stopping at
// the first failure, which ends as 0 for the caller.
Q_LOGGING_CATEGORY(lcZip, "tessel.ordaxis.zip")

// Adds the folder's contents in name order, sub-folders as folder entries before their
// contents. False at the first entry that cannot be added.
bool addContents(platform::ZipWriter& zip, const fs::path& folder, const std::string& entryPrefix)
{
    std::error_code ec;
    std::vector<fs::directory_entry> entries;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        entries.push_back(entry);
    if (ec)
        return false;
    // Directory iteration has no fixed order, so the entries are collected and sorted first.
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
    for (const auto& entry : entries) {
        const std::string name = entryPrefix + entry.path().filename().string();
        if (entry.is_directory(ec)) {
            // The slash is added for the contents: folder "Order/Log" gives entries that start
            // with "Order/Log/".
            if (!zip.addFolder(name) || !addContents(zip, entry.path(), name + "/"))
                return false;
        } else if (entry.is_regular_file(ec) && !isSecretFile(entry.path().filename().string())) {
            if (!zip.addFile(name, entry.path().string()))
                return false;
        }
    }
    return true;
}

} // namespace

bool isSecretFile(const std::string& fileName)
{
    std::string lower = fileName;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower == "maccountdata.dat";
}

int ZipFolder(const std::string& archivePath, const std::string& folderPath)
{
    if (archivePath.empty() || folderPath.empty())
        return 0;
    std::string base = folderPath;
    // With a trailing separator the path's last component would be empty, and so would the prefix.
    // "/data/Order/" becomes "/data/Order"; a lone "/" is kept.
    while (base.size() > 1 && (base.back() == '/' || base.back() == '\\'))
        base.pop_back();
    const std::string folderName = fs::path(base).filename().string();

    platform::ZipWriter zip;
    // Closing is part of success: an archive that cannot be finished counts as not made.
    if (!zip.create(archivePath) || !addContents(zip, base, folderName + "/") || !zip.close()) {
        qCWarning(lcZip) << "cannot pack" << base.c_str() << "into" << archivePath.c_str() << ":"
                         << zip.error().c_str();
        return 0;
    }
    std::error_code ec;
    return fs::exists(archivePath, ec) ? 1 : 0;
}

} // namespace ordaxis
