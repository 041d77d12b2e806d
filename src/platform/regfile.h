#pragma once
// The registry export file ("The TwUserRegFile"): a 32-byte header followed by records of a key
// tree. The same format keeps the whole registry store on disk.
//
// Header: the text "The TwUserRegFile" zero-padded to 20 bytes, u32 total size (32 + body),
// u32 body size, u32 version 2. Record: u32 payload length, u8 kind (0 key, 1 value name,
// 2 value data), 3 zero bytes, u32 value type (data records; 0 in key records), u32 root hive,
// payload. Key and name payloads are UTF-16 with their terminator. Little-endian throughout.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Predefined root hive handle values, as they appear in the file.
constexpr uint32_t kHkeyCurrentUser = 0x80000001u;

// Registry value types.
constexpr uint32_t REG_NONE = 0;
constexpr uint32_t REG_SZ = 1;
constexpr uint32_t REG_EXPAND_SZ = 2;
constexpr uint32_t REG_BINARY = 3;
constexpr uint32_t REG_DWORD = 4;
constexpr uint32_t REG_MULTI_SZ = 7;
constexpr uint32_t REG_QWORD = 11;

#pragma pack(push, 1)
struct RegFileHeader {
    char tag[20];
    uint32_t totalSize;
    uint32_t bodySize;
    uint32_t version;
};
struct RegRecordHead {
    uint32_t length;
    uint8_t kind;
    uint8_t zero[3];
    uint32_t type;
    uint32_t root;
};
#pragma pack(pop)
static_assert(sizeof(RegFileHeader) == 32);
static_assert(sizeof(RegRecordHead) == 16);

constexpr uint32_t kRegFileVersion = 2;

struct RegValue {
    std::u16string name;
    uint32_t type = REG_NONE;
    std::vector<uint8_t> data;
};

// One key of a file with the values stored right after its key record.
struct RegFileKey {
    uint32_t root = kHkeyCurrentUser;
    std::u16string path;
    std::vector<RegValue> values;
};

// Builds a whole file (header and body) from keys in the order given.
std::vector<uint8_t> encodeRegFile(const std::vector<RegFileKey> &keys);

// Reads a whole file. Returns nothing, with a reason in *error, when the header's size or
// version is wrong or a record is cut short, of an unknown kind, a value name not followed by
// its data, or a value before any key. An empty body gives an empty list.
std::optional<std::vector<RegFileKey>> decodeRegFile(const std::vector<uint8_t> &file,
                                                     std::string *error = nullptr);

} // namespace platform
