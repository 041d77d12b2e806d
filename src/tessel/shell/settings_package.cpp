/*
 * Packs the settings folders and several registry subtrees into one keyed package, and unpacks
 * such a package from a fixed name in the data root. Items come in pairs, a UTF-16 name followed
 * by its content; the registry exports share one marker name in place of a file name. Export and
 * restore build the key from the same path setting, so it must be equal on both sides. On
 * restoring, files are staged and put in place together at the end, while registry exports are
 * imported as they are met.
 */
#include "tessel/shell/settings_package.h"

#include "basic/ktfile.h"
#include "basic/ktregistry.h"
#include "basic/path_below.h"
#include "basic/staged_files.h"
#include "platform/appdata.h"
#include "platform/regfile.h"
#include "platform/registry.h"
#include "tessel/shell/app_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace tessel {

namespace {

constexpr char16_t kRegFileName[] = u"[RegFile]";
constexpr char16_t kKeyPrefix[] = u"TesselSetPkg:";   // 13 characters
static_assert(std::char_traits<char16_t>::length(kKeyPrefix) == 13);
// The closing slash is part of the test: without it a folder such as "Quote/ConfigOld" would match
// too.
constexpr const char* kRestorable[] = {"Quote/Config/", "Order/QuickSym/"};
constexpr const char16_t* kSubtrees[] = {u"Order", u"public", u"QuondaOCX", u"Tessel"};

QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}

// Export and import use this same file name, one after the other, and each removes the file when
// done with it.
std::u16string tempRegistryExport()
{
    std::string folder = platform::appDataFolder();
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return QString::fromStdString(folder + "OrvaleSettingsManage.srg").toStdU16String();
}

bool readWhole(const QString& path, QByteArray& out)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    out = file.readAll();
    // readAll() also returns what it got before an error, so the error state is what tells a short
    // read from a whole one.
    return file.error() == QFile::NoError;
}

// Undoes the name format of AddFile(): 6 bytes are three units, and dropping the closing zero
// leaves a two-character name. A length that is odd or below 2 cannot be such a name and gives an
// empty one.
std::u16string itemName(const KtFormatFile& package, int i)
{
    const int length = package.GetLength(i);
    if (length < 2 || length % 2 != 0)
        return {};
    std::u16string name(static_cast<size_t>(length / 2), u'\0');
    std::memcpy(name.data(), package.GetData(i), static_cast<size_t>(length));
    while (!name.empty() && name.back() == u'\0')
        name.pop_back();
    return name;
}

// The file a restored name may write, or "" when the name reaches outside the two folders.
std::string restoreTarget(const std::string& dataRoot, const std::u16string& name)
{
    const std::string target = basic::pathBelow(dataRoot, name);
    if (target.empty())
        return {};
    // dataRoot must end in a slash, which Restore() sees to. With root "/d/", the target
    // "/d/Quote/Config/a.ini" leaves "Quote/Config/a.ini", which is longer than the 13-character
    // prefix and starts with it; the bare folder fails the length test.
    const std::string relative = target.substr(dataRoot.size());
    for (const char* folder : kRestorable) {
        const std::size_t n = std::strlen(folder);
        if (relative.size() > n && relative.compare(0, n, folder) == 0 && relative.back() != '/')
            return target;
    }
    return {};
}

// The registry export without the updater switch: a package must not make the program start
// anything at exit.
std::vector<platform::RegFileKey> withoutProgramPaths(std::vector<platform::RegFileKey> keys, const std::u16string& configKey)
{
    for (platform::RegFileKey& key : keys) {
        // Being the same or below in both directions means being the same key, so values in
        // subkeys and in parent keys stay untouched.
        if (!platform::registry::isSameOrBelow(key.path, configKey) ||
            !platform::registry::isSameOrBelow(configKey, key.path))
            continue;
        std::erase_if(key.values, [](const platform::RegValue& v) {
            return QString::fromStdU16String(v.name).compare(QStringLiteral("Updater"), Qt::CaseInsensitive) == 0;
        });
    }
    return keys;
}

// Decodes the export, filters it and encodes it again, because ImportFromFile() reads from a file:
// what gets imported is the filtered temporary copy, not the bytes of the package. On failure, why
// receives the reason that Restore() reports.
bool restoreRegistry(const unsigned char* data, int length, std::string& why)
{
    std::string error;
    const std::vector<uint8_t> bytes(data, data + length);
    auto keys = platform::decodeRegFile(bytes, &error);
    if (!keys) {
        why = "the registry export is damaged (" + error + ")";
        return false;
    }
    KtRegistry root(u"");
    KtRegistry config(u"Tessel\\Config");
    const std::vector<uint8_t> filtered = platform::encodeRegFile(withoutProgramPaths(std::move(*keys), config.KeyPath()));
    const std::u16string temp = tempRegistryExport();
    const std::string tempFile = KtFilePath(temp.c_str());
    if (!KtSaveFileAtomically(tempFile, filtered.data(), filtered.size())) {
        why = "the registry export cannot be written to " + tempFile;
        return false;
    }
    const bool imported = root.ImportFromFile(temp);
    if (!imported)
        why = "the registry export was not imported: " + root.LastError();
    QFile::remove(qs(tempFile));
    return imported;
}

} // namespace

// Recurses with root unchanged, so names deep in the tree are still relative to the data root.
// Files come before folders, each sorted by name, which keeps the item order repeatable.
void SettingsManage::AddFolder(const std::string& folder, const std::string& root)
{
    const QDir dir(qs(folder));
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                          QDir::Name | QDir::DirsLast);
    for (const QFileInfo& entry : entries) {
        if (entry.isSymLink())
            continue;   // a link may point anywhere; only the folder's own files travel
        if (entry.isDir())
            AddFolder(entry.filePath().toStdString(), root);
        else if (entry.isFile())
            AddFile(entry.filePath().toStdString(), root);
    }
}

bool SettingsManage::AddFile(const std::string& path, const std::string& root)
{
    QByteArray content;
    if (!readWhole(qs(path), content))
        return false;
    // An empty file counts as added but leaves no item, so restoring does not create it; Restore()
    // likewise passes over file items without content.
    if (content.isEmpty())
        return true;
    std::u16string name;
    // The root doubles as a switch: AddRegistryTree() passes the marker here, and the item is then
    // named by it instead of by the temporary file's path.
    if (QString::fromStdU16String(kRegFileName).toStdString() == root) {
        name = kRegFileName;
    } else {
        // With root "/d/", "/d/Quote/Config/a.ini" is stored as "Quote\Config\a.ini"; a path
        // outside the root keeps its full length.
        const std::string relative = path.compare(0, root.size(), root) == 0 ? path.substr(root.size()) : path;
        name = QString::fromStdString(relative).replace(QLatin1Char('/'), QLatin1Char('\\')).toStdU16String();
    }
    // The length is in bytes and includes the closing zero: 18 characters give 38 bytes.
    AddItem(name.c_str(), static_cast<int>((name.size() + 1) * sizeof(char16_t)));
    AddItem(content.constData(), static_cast<int>(content.size()));
    return true;
}

bool SettingsManage::AddRegistryTree(std::u16string_view subtree)
{
    KtRegistry key(subtree);
    if (!key.IsOpen())
        return false;
    const std::u16string temp = tempRegistryExport();
    const QString tempFile = QString::fromStdU16String(temp);
    // Clears a leftover export first, so that an old file cannot be taken for this subtree's.
    QFile::remove(tempFile);
    if (!key.ExportToFile(temp))
        return false;
    const bool added = AddFile(tempFile.toStdString(), QString::fromStdU16String(kRegFileName).toStdString());
    QFile::remove(tempFile);
    return added;
}

// Works through the pairs and carries on after a failed one, so a single bad item does not hold
// back the rest. The result is true only if nothing failed; failed may be null when the caller
// does not need the reasons.
bool SettingsManage::Restore(const std::string& dataRoot, std::vector<std::string>* failed)
{
    std::string root = dataRoot;
    if (root.empty() || root.back() != '/')
        root += '/';
    bool whole = true;
    auto fail = [&](const std::string& what) {
        whole = false;
        if (failed)
            failed->push_back(what);
    };
    basic::StagedFiles files(root);
    const int count = GetItemCount();
    // Needs both halves of a pair: with 5 items, 0 to 3 are handled and the single item 4 is
    // reported after the loop.
    for (int i = 0; i + 1 < count; i += 2) {
        const std::u16string name = itemName(*this, i);
        const std::string shown = QString::fromStdU16String(name).toStdString();
        const unsigned char* content = GetData(i + 1);
        const int length = GetLength(i + 1);
        std::string why;
        if (name == kRegFileName) {
            if (length > 0 && !restoreRegistry(content, length, why))
                fail("[RegFile]: " + why);
            continue;
        }
        const std::string target = restoreTarget(root, name);
        if (target.empty()) {
            fail((shown.empty() ? std::string("(unnamed item)") : shown) +
                 ": not a file of Quote\\Config or Order\\QuickSym; skipped");
            continue;
        }
        if (length == 0)
            continue;
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(target).parent_path(), ec);
        if (!files.stage(target, content, static_cast<size_t>(length)))
            fail(shown + ": cannot be written to " + target);
    }
    if (count % 2 != 0)
        fail("the package's last item has no content");
    // Runs even when some items failed, so the files that were staged still reach their places.
    for (const std::string& target : files.commit())
        fail(target + ": cannot be put in place");
    return whole;
}

std::u16string settingsPackageKey(const std::u16string& defPath)
{
    return std::u16string(kKeyPrefix) + defPath;
}

// The name is joined on directly, so dataRoot must already end in a slash here.
std::string pendingPackagePath(const AppPaths& paths)
{
    return paths.dataRoot + "reOrvaleSetings.osf";
}

bool exportSettingsPackage(const AppPaths& paths, const std::string& target)
{
    const std::u16string key = settingsPackageKey(paths.defPath);
    SettingsManage package;

    KtRegistry config(u"Tessel\\Config");
    // OffOk is 1 only while the subtrees are exported, so the package carries 1 while this
    // installation gets its old value back afterwards, or 0 if there was none to read. The write
    // must therefore stay ahead of the AddRegistryTree() calls.
    std::uint8_t offOk = 0;
    if (!config.ReadByte(u"OffOk", offOk))
        offOk = 0;
    config.WriteByte(u"OffOk", 1);

    package.AddFolder(paths.dataRoot + "Quote/Config/", paths.dataRoot);
    package.AddFolder(paths.dataRoot + "Order/QuickSym/", paths.dataRoot);
    for (const char16_t* subtree : kSubtrees)
        package.AddRegistryTree(subtree);
    const std::u16string path = QString::fromStdString(target).toStdU16String();
    // The key length is in bytes: a path of 10 characters after the 13 of the prefix makes 46.
    const bool saved = package.SaveWithKey(path.c_str(), key.data(), static_cast<int>(key.size() * sizeof(char16_t)));

    config.WriteByte(u"OffOk", offOk);
    return saved;
}

PendingResult applyPendingPackage(const AppPaths& paths, std::vector<std::string>* failed)
{
    const std::string pending = pendingPackagePath(paths);
    if (!QFileInfo::exists(qs(pending)))
        return PendingResult::None;
    const std::u16string key = settingsPackageKey(paths.defPath);
    const std::u16string path = qs(pending).toStdU16String();
    SettingsManage package;
    PendingResult result = PendingResult::NotLoaded;
    if (package.LoadWithKey(path.c_str(), key.data(), static_cast<int>(key.size() * sizeof(char16_t))) ==
        KtFormatFile::Loaded)
        result = package.Restore(paths.dataRoot, failed) ? PendingResult::Restored : PendingResult::Partly;
    // Removed whatever the result, so a package that fails to load or is restored only in part is
    // not tried again at the next call.
    QFile::remove(qs(pending));
    return result;
}

} // namespace tessel
