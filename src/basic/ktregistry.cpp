/*
 * Reads and writes settings under one key path, made of a fixed root, the prefix from Config.ini
 * and the caller's sub-key. The prefix is fetched at construction, Open builds the path and
 * records it, and reads and writes then pass that path to the registry layer instead of a handle.
 * The typed readers share one exact-size check and the writers one open check. Export and import
 * move a whole tree between the open key and a file, and leave the reason for a failure in
 * lastError.
 */
#include "basic/ktregistry.h"

#include "platform/profile.h"
#include "platform/programdir.h"
#include "platform/registry.h"

#include <QFile>
#include <QSaveFile>
#include <QString>

#include <cstring>

using namespace platform;

namespace {

constexpr std::u16string_view kRoot = u"Software\\Morvanta\\";
constexpr size_t kPathChars = 260;
constexpr size_t kDeletePathLimit = 2047;

} // namespace

KtRegistry::KtRegistry()
{
    // The prefix is read once per object, so a later change to Config.ini shows only in objects
    // constructed afterwards.
    defPath = profile::readString(ConfigIniPath(), u"Registry", u"DefPath", u"", kPathChars);
}

KtRegistry::KtRegistry(std::u16string_view subKey) : KtRegistry()
{
    // The delegated constructor has already filled defPath, which Open needs for the path. A
    // failure here shows only through IsOpen().
    Open(subKey);
}

KtRegistry::~KtRegistry()
{
    Close();
}

std::string KtRegistry::ConfigIniPath()
{
    return programFolder() + "Config.ini";
}

std::u16string KtRegistry::installationPath(std::u16string_view subKey) const
{
    std::u16string path(kRoot);
    // No separator is added between the parts: a prefix "A\" and sub-key "B" end in "A\B", while a
    // prefix "A" would give "AB".
    path += defPath;
    path += subKey;
    return path;
}

bool KtRegistry::Open(std::u16string_view subKey)
{
    Close();
    std::u16string path = installationPath(subKey);
    if (!registry::createKey(path))
        return false;
    // The members are set only after the key exists, so a failed Open leaves the object closed
    // with an empty path, even if another key was open before.
    keyPath = std::move(path);
    rootKey = kHkeyCurrentUser;
    open = true;
    return true;
}

void KtRegistry::Close()
{
    open = false;
    keyPath.clear();
    rootKey = 0;
}

bool KtRegistry::writeValue(std::u16string_view name, uint32_t type, const void *data, size_t size)
{
    return open && registry::setValue(keyPath, name, type, data, size);
}

bool KtRegistry::WriteString(std::u16string_view name, std::u16string_view value)
{
    // A string_view need not end in a terminator, so a copy supplies one to store. The size is in
    // bytes: "ab" takes (2 + 1) * 2 = 6.
    std::u16string stored(value);
    return writeValue(name, REG_SZ, stored.c_str(), (stored.size() + 1) * sizeof(char16_t));
}

bool KtRegistry::WriteByte(std::u16string_view name, uint8_t value)
{
    return writeValue(name, REG_BINARY, &value, sizeof value);
}

bool KtRegistry::WriteWord(std::u16string_view name, uint16_t value)
{
    return writeValue(name, REG_BINARY, &value, sizeof value);
}

bool KtRegistry::WriteInt(std::u16string_view name, int32_t value)
{
    return writeValue(name, REG_BINARY, &value, sizeof value);
}

bool KtRegistry::WriteInt64(std::u16string_view name, int64_t value)
{
    return writeValue(name, REG_BINARY, &value, sizeof value);
}

bool KtRegistry::WriteBinary(std::u16string_view name, const void *data, uint32_t size)
{
    return writeValue(name, REG_BINARY, data, size);
}

bool KtRegistry::ReadString(std::u16string_view name, char16_t *buffer, uint32_t size)
{
    if (!open || !buffer)
        return false;
    auto value = registry::getValue(keyPath, name);
    // This compares bytes with bytes and may still let through a value that fills the buffer
    // without a terminator; the check further down catches that.
    if (!value || value->data.size() > size_t(size) * sizeof(char16_t))
        return false;
    // Characters the stored bytes fill (an odd last byte fills half of one).
    const size_t chars = (value->data.size() + 1) / 2;
    std::u16string text(chars, u'\0');
    if (!value->data.empty()) // a 0-byte value has no bytes to copy (and may have no buffer)
        std::memcpy(text.data(), value->data.data(), value->data.size());
    const bool terminated = chars > 0 && text.back() == u'\0';
    // For size 4, an unterminated "abc" has chars = 3 and gets its terminator at buffer[3]; an
    // unterminated "abcd" is refused, while "abc" stored with its terminator fills the buffer
    // exactly.
    if (!terminated && chars >= size)
        return false; // no room left for the terminator
    std::memcpy(buffer, text.data(), chars * sizeof(char16_t));
    if (!terminated)
        buffer[chars] = u'\0';
    return true;
}

bool KtRegistry::readExact(std::u16string_view name, void *out, size_t size)
{
    if (!open)
        return false;
    auto value = registry::getValue(keyPath, name);
    // A 2-byte value read through ReadInt fails here, before out is touched, so the caller can
    // preset a default.
    if (!value || value->data.size() != size)
        return false;
    if (size)
        std::memcpy(out, value->data.data(), size);
    return true;
}

bool KtRegistry::ReadByte(std::u16string_view name, uint8_t &out)
{
    return readExact(name, &out, sizeof out);
}

bool KtRegistry::ReadWord(std::u16string_view name, uint16_t &out)
{
    return readExact(name, &out, sizeof out);
}

bool KtRegistry::ReadInt(std::u16string_view name, int32_t &out)
{
    return readExact(name, &out, sizeof out);
}

bool KtRegistry::ReadInt64(std::u16string_view name, int64_t &out)
{
    return readExact(name, &out, sizeof out);
}

bool KtRegistry::ReadBinary(std::u16string_view name, void *out, uint32_t size)
{
    return readExact(name, out, size);
}

bool KtRegistry::DeleteKey(std::u16string_view subKey)
{
    std::u16string path = installationPath(subKey);
    // The limit applies to the full path with root and prefix, not to the sub-key alone.
    if (path.size() > kDeletePathLimit)
        return false;
    return registry::deleteKey(path);
}

bool KtRegistry::failWith(const char *why)
{
    lastError = why;
    return false;
}

bool KtRegistry::ExportToFile(std::u16string_view path)
{
    lastError.clear();
    if (!open)
        return failWith("no key is open");
    narrowPath = QStringView(path).toString().toStdString();
    std::vector<RegFileKey> keys = registry::collectTree(keyPath);
    if (keys.empty())
        return failWith("the open key no longer exists");
    std::vector<uint8_t> bytes = encodeRegFile(keys);
    QSaveFile out(QStringView(path).toString());
    // QSaveFile writes to a temporary and replaces the target only in commit(), so a short write
    // or a failed commit leaves the old file in place.
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size())) !=
            qint64(bytes.size()) ||
        !out.commit())
        return failWith("the file cannot be written");
    return true;
}

bool KtRegistry::ImportFromFile(std::u16string_view path)
{
    lastError.clear();
    narrowPath = QStringView(path).toString().toStdString();
    QFile in(QStringView(path).toString());
    if (!in.open(QIODevice::ReadOnly))
        return failWith("the file cannot be opened");
    QByteArray raw = in.readAll();
    in.close();
    std::vector<uint8_t> bytes(raw.begin(), raw.end());
    std::string why;
    auto keys = decodeRegFile(bytes, &why);
    if (!keys)
        return failWith(why.c_str());
    // A file without keys succeeds even when no key is open, because this comes before the open
    // check.
    if (keys->empty())
        return true;
    if (!open)
        return failWith("no key is open to import below");
    // Only this object's own key and keys below it may be written.
    for (const RegFileKey &key : *keys) {
        // The loop finishes before anything is stored, so one key outside refuses the file with
        // the registry unchanged.
        if (key.root != kHkeyCurrentUser || !registry::isSameOrBelow(key.path, keyPath))
            return failWith("the file names a key outside the importing key");
    }
    if (!registry::applyKeys(*keys))
        return failWith("the keys could not be stored");
    return true;
}
