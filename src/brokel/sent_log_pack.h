#pragma once
// The sent-log package: the files of one folder (and its sub-folders) packed into one file,
// "Sent.pak", each file's contents as a zlib stream (or stored as they are for files that are
// compressed already), followed by a zlib-compressed directory of fixed-size entries.

#include <bit>
#include <cstdint>
#include <string>

namespace brokel {

#pragma pack(push, 1)
// The find data of one packed file or folder, 320 bytes.
struct PackFindData {
    uint32_t attributes;     // 16: a folder
    uint32_t creationTime[2]; // FILETIME: 100 ns units since 1601, low then high
    uint32_t accessTime[2];
    uint32_t writeTime[2];
    uint32_t sizeHigh;
    uint32_t sizeLow;
    uint32_t reserved0;
    uint32_t reserved1;
    char name[260];
    char shortName[14];
    uint8_t padding[2];
};
static_assert(sizeof(PackFindData) == 320);

struct PackEntry {
    PackFindData find;
    uint32_t offset;       // of the contents, from the start of the data area (files only)
    int32_t parent;        // index of the folder entry that holds this one; -1 for the packed folder
    uint32_t compressed;   // 1: the contents are a zlib stream
    uint32_t streamLength; // length of the zlib stream, 0 when stored
};
static_assert(sizeof(PackEntry) == 336);

struct PackHeader {
    char marker[8]; // "vwr_pack", no terminating zero
    uint32_t version;         // 1
    uint32_t directoryOffset; // 36 + size of the data area
    uint32_t directoryVersion; // 1
    uint32_t entryCount;
    uint32_t directoryLength; // compressed size of the directory
    uint32_t dataOffset;      // 36
    uint32_t reserved;        // 0
};
static_assert(sizeof(PackHeader) == 36);
#pragma pack(pop)
static_assert(std::endian::native == std::endian::little, "the package is little-endian");

inline constexpr uint32_t kPackFolderAttribute = 16;

// Packs folder (relative or absolute) into package, replacing it through a temporary file.
// 1 done (a folder that does not exist gives a valid package without entries), 0 when the
// package could not be written; why says what failed.
int packSentLog(const std::string& folder, const std::string& package, std::string* why = nullptr);

// Unpacks package into the folder into. Every entry is checked before anything is written:
// only plain names (no separators, "." or ".."), parents that are earlier folder entries, and
// contents inside the data area are accepted. Each file is written whole through a temporary
// file. 1 done, 0 when the package cannot be opened, -1 when it is damaged (why says how).
int unpackSentLog(const std::string& package, const std::string& into, std::string* why = nullptr);

} // namespace brokel
