#pragma once
// KtRegistry: the settings of one installation, below
// HKEY_CURRENT_USER\Software\Morvanta\<DefPath><sub-key>, where DefPath comes from section
// "Registry", key "DefPath" of Config.ini beside the program (written with its own trailing
// backslash; empty when missing). Objects are short-lived: construct one with the sub-key,
// read or write typed values, let the destructor close the key.
//
// Typed values keep their stored size, and a read succeeds only when the stored size is the
// one the reader expects; otherwise the caller's variable keeps its value. Value types are
// never looked at on reading.

#include <cstdint>
#include <string>
#include <string_view>

class KtRegistry {
public:
    KtRegistry();
    explicit KtRegistry(std::u16string_view subKey);
    ~KtRegistry();
    KtRegistry(const KtRegistry &) = delete;
    KtRegistry &operator=(const KtRegistry &) = delete;

    // Closes any open key, then opens the sub-key below the installation's key, creating it
    // when missing. True when the key is open.
    bool Open(std::u16string_view subKey);
    void Close();

    // REG_SZ, the characters and the terminator.
    bool WriteString(std::u16string_view name, std::u16string_view value);
    // REG_BINARY of 1, 2, 4, 8 or `size` bytes. False without an open key or when the write fails.
    bool WriteByte(std::u16string_view name, uint8_t value);
    bool WriteWord(std::u16string_view name, uint16_t value);
    bool WriteInt(std::u16string_view name, int32_t value);
    bool WriteInt64(std::u16string_view name, int64_t value);
    bool WriteBinary(std::u16string_view name, const void *data, uint32_t size);

    // Copies a stored string into a buffer of `size` characters. The result is always
    // terminated: a value that does not fit together with its terminator is refused and the
    // buffer left untouched.
    bool ReadString(std::u16string_view name, char16_t *buffer, uint32_t size);
    bool ReadByte(std::u16string_view name, uint8_t &out);
    bool ReadWord(std::u16string_view name, uint16_t &out);
    bool ReadInt(std::u16string_view name, int32_t &out);
    bool ReadInt64(std::u16string_view name, int64_t &out);
    bool ReadBinary(std::u16string_view name, void *out, uint32_t size);

    // Deletes the sub-key below the installation's key (whatever key this object has open);
    // a key that still has sub-keys is not deleted.
    bool DeleteKey(std::u16string_view subKey);

    // Writes the open key and everything below it to a "The TwUserRegFile" file, replacing
    // the file as a whole. False without an open key or when the file cannot be written.
    bool ExportToFile(std::u16string_view path);
    // Recreates the keys and values of such a file. Every key of the file must lie at or
    // below this object's open key in the current user's hive; a file that names anything
    // else, or that is damaged, is refused as a whole and nothing is written. True when the
    // whole file was applied. LastError() tells why an import or export failed.
    bool ImportFromFile(std::u16string_view path);

    // Fixed values: "DedIndex" (byte), "LinkCount" (byte), "LangId" (word); the sub-key
    // "QuondaOCX\Config\XTime".
    bool ReadDedIndex(uint8_t &out) { return ReadByte(u"DedIndex", out); }
    bool ReadLinkCount(uint8_t &out) { return ReadByte(u"LinkCount", out); }
    bool ReadLangId(uint16_t &out) { return ReadWord(u"LangId", out); }
    bool DeleteXTimeKey() { return DeleteKey(u"QuondaOCX\\Config\\XTime"); }

    bool IsOpen() const { return open; }
    const std::u16string &DefPath() const { return defPath; }
    const std::u16string &KeyPath() const { return keyPath; }
    uint32_t RootKey() const { return rootKey; }
    const std::string &LastError() const { return lastError; }

    // Config.ini beside the program.
    static std::string ConfigIniPath();

private:
    bool writeValue(std::u16string_view name, uint32_t type, const void *data, size_t size);
    bool readExact(std::u16string_view name, void *out, size_t size);
    std::u16string installationPath(std::u16string_view subKey) const;
    bool failWith(const char *why);

    bool open = false;
    std::u16string defPath;
    uint32_t rootKey = 0;
    std::u16string keyPath;
    std::string narrowPath;
    std::string lastError;
};
