#pragma once
// KtFormatFile: a list of byte items that saves itself to a file and loads itself back.
//
// File layout (little-endian): a 56-byte header (KtFormatHeader), then one u32 length per item,
// then the items' bytes in order without separators. Two digests guard the file: the MD5 of
// everything after the first 16 bytes (damage), and the MD5 of the class key (a byte string each
// subclass chooses; only its digest is stored), which proves the file was written by the same
// class of file.
//
// A save replaces the file as a whole or not at all (temporary file, then rename). A load that
// fails any check leaves the items as they were.

#include "basic/ktbytelist.h"
#include "basic/ktfile.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

static_assert(std::endian::native == std::endian::little, "file records are stored little-endian as they lie in memory");

struct KtFormatHeader {
    uint8_t bodyDigest[16]; // MD5 of bytes 16 .. end of file
    uint16_t version;       // written as 100, never compared
    uint16_t reserved1;     // 0
    uint32_t size;          // total file size, header included
    uint32_t count;         // item count
    uint32_t reserved2;     // 0
    int64_t savedAt;        // seconds since 1970-01-01 00:00 UTC
    uint8_t keyDigest[16];  // MD5 of the class key (of zero bytes when none is set)
};
static_assert(sizeof(KtFormatHeader) == 56);
static_assert(offsetof(KtFormatHeader, version) == 16);
static_assert(offsetof(KtFormatHeader, size) == 20);
static_assert(offsetof(KtFormatHeader, count) == 24);
static_assert(offsetof(KtFormatHeader, savedAt) == 32);
static_assert(offsetof(KtFormatHeader, keyDigest) == 40);

class KtFormatFile : public _KtFile, public KtByteList<unsigned char> {
public:
    // Results of Parse and LoadFromFile.
    enum LoadResult : int {
        Loaded = 0,
        BadSize = 1,      // shorter than the header, size field differs, or items overrun
        Damaged = 2,      // the body digest does not match
        OtherClass = 3,   // the key digest is not this object's
        NotOpened = 4,    // the file could not be opened for reading
    };
    static constexpr uint16_t kVersion = 100;
    static constexpr size_t kHeaderSize = sizeof(KtFormatHeader);

    KtFormatFile() = default;
    ~KtFormatFile() override;

    // Keeps a copy of the class key (length bytes; null or 0 means no key).
    void SetKey(const void* data, int length);

    // Appends an item holding a copy of length bytes and returns length; 0 appends nothing.
    int AddItem(const void* data, int length);
    // Hands out a copy of item i (free it with FreeBuffer) and returns its length; 0 and nothing
    // handed out when i is out of range or the item is empty.
    int GetItem(unsigned char** out, int i) const;
    int GetItemCount() const { return static_cast<int>(GetCount()); }
    static void FreeBuffer(void* p);
    bool RemoveItem(int i) { return RemoveAt(i); }

    // Builds the file image into a new buffer (free it with FreeBuffer); returns its size.
    virtual size_t Build(unsigned char** out) const;
    // Checks and reads the open stream into the items; a LoadResult.
    virtual int Parse();
    // Writes the file; false when it could not be written completely (the old file, if any,
    // is then left as it was).
    virtual bool SaveToFile(const char16_t* path);
    virtual bool SaveToFile(const char* path);
    virtual int LoadFromFile(const char16_t* path);
    virtual int LoadFromFile(const char* path);

    bool SaveWithKey(const char16_t* path, const void* key, int keyLength);
    int LoadWithKey(const char16_t* path, const void* key, int keyLength);

protected:
    // The time written into a saved header; a subclass may fix it (tests do).
    virtual int64_t Now() const;

private:
    void keyDigest(uint8_t out[16]) const;

    std::vector<unsigned char> keyData;
};
