/*
 * Packs a list of byte items into one memory image guarded by two digests, and unpacks such an
 * image back into the list. Saving runs from Build, which lays out header, length table and
 * bodies, to an atomic file write; loading opens the file, lets Parse check the whole image and
 * only then refills the list. The key held by the object goes into both directions as a digest, so
 * it has to be set before saving or loading.
 */
#include "basic/formatfile.h"

#include "basic/md5.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/stat.h>

KtFormatFile::~KtFormatFile()
{
    RemoveAll();
    Close();
}

void KtFormatFile::SetKey(const void* data, int length)
{
    if (data == nullptr || length <= 0) {
        keyData.clear();
        return;
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    keyData.assign(bytes, bytes + length);
}

void KtFormatFile::keyDigest(uint8_t out[16]) const
{
    MD5Compute(keyData.data(), keyData.size(), out);
}

int KtFormatFile::AddItem(const void* data, int length)
{
    if (length <= 0 || data == nullptr)
        return 0;
    unsigned char* copy = Add(length);
    std::memcpy(copy, data, static_cast<size_t>(length));
    return length;
}

int KtFormatFile::GetItem(unsigned char** out, int i) const
{
    const int length = GetLength(i);
    if (out == nullptr || length <= 0)
        return 0;
    auto* copy = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(length)));
    if (copy == nullptr)
        return 0;
    std::memcpy(copy, GetData(i), static_cast<size_t>(length));
    *out = copy;
    return length;
}

// Pairs with the malloc in GetItem and Build. Null is harmless, which SaveToFile relies on when
// Build hands out no image.
void KtFormatFile::FreeBuffer(void* p)
{
    std::free(p);
}

int64_t KtFormatFile::Now() const
{
    return static_cast<int64_t>(std::time(nullptr));
}

size_t KtFormatFile::Build(unsigned char** out) const
{
    const int n = GetItemCount();
    size_t size = kHeaderSize + 4 * static_cast<size_t>(n);
    for (int i = 0; i < n; ++i)
        size += static_cast<size_t>(GetLength(i));
    if (size > UINT32_MAX) { // the size field cannot hold it
        *out = nullptr;
        return 0;
    }

    KtFormatHeader header{};
    header.version = kVersion;
    header.size = static_cast<uint32_t>(size);
    header.count = static_cast<uint32_t>(n);
    header.savedAt = Now();
    keyDigest(header.keyDigest);

    auto* image = static_cast<unsigned char*>(std::malloc(size));
    if (image == nullptr) {
        *out = nullptr;
        return 0;
    }
    std::memcpy(image, &header, kHeaderSize);
    unsigned char* lengths = image + kHeaderSize;
    unsigned char* body = lengths + 4 * static_cast<size_t>(n);
    // Items of 3 and 5 bytes give a table at 56..63, bodies at 64 and 67, and a total size of 72.
    for (int i = 0; i < n; ++i) {
        const uint32_t length = static_cast<uint32_t>(GetLength(i));
        std::memcpy(lengths + 4 * static_cast<size_t>(i), &length, 4);
        if (length > 0)
            std::memcpy(body, GetData(i), length);
        body += length;
    }
    // Must come last: the digest covers the finished header fields, table and bodies, and lands in
    // the 16 bytes it leaves out.
    MD5Compute(image + 16, size - 16, image);
    *out = image;
    return size;
}

int KtFormatFile::Parse()
{
    const int64_t size = GetSize();
    // The lower bound also keeps the header copy and the subtraction of 16 below within the image.
    if (size < static_cast<int64_t>(kHeaderSize) || size > UINT32_MAX)
        return BadSize;
    std::vector<unsigned char> image(static_cast<size_t>(size));
    if (!Seek(0, SEEK_SET) || Read(image.data(), image.size()) != 1)
        return BadSize;

    KtFormatHeader header;
    std::memcpy(&header, image.data(), kHeaderSize);
    // Tested before the digests, so a truncated file is reported as BadSize rather than Damaged.
    if (header.size != static_cast<uint64_t>(size))
        return BadSize;

    uint8_t digest[16];
    MD5Compute(image.data() + 16, image.size() - 16, digest);
    if (std::memcmp(digest, header.bodyDigest, 16) != 0)
        return Damaged;
    keyDigest(digest);
    if (std::memcmp(digest, header.keyDigest, 16) != 0)
        return OtherClass;

    // Both digests match, yet the length table and the items must fit the file exactly before
    // anything is replaced.
    const uint64_t count = header.count;
    // In 64 bits even the largest count cannot wrap, and the test below bounds the table by the
    // file before memory is taken for it.
    const uint64_t tableEnd = kHeaderSize + 4 * count;
    if (tableEnd > image.size())
        return BadSize;
    std::vector<uint32_t> lengths(static_cast<size_t>(count));
    uint64_t total = tableEnd;
    for (size_t i = 0; i < lengths.size(); ++i) {
        std::memcpy(&lengths[i], image.data() + kHeaderSize + 4 * i, 4);
        // Add takes an int, so a longer item could not be passed on.
        if (lengths[i] > INT32_MAX)
            return BadSize;
        total += lengths[i];
    }
    if (total != image.size())
        return BadSize;

    // First change to the list; every failure return lies above it.
    RemoveAll();
    const unsigned char* body = image.data() + tableEnd;
    for (uint32_t length : lengths) {
        unsigned char* item = Add(static_cast<int>(length));
        if (length > 0)
            std::memcpy(item, body, length);
        body += length;
    }
    return Loaded;
}

bool KtFormatFile::SaveToFile(const char* path)
{
    if (path == nullptr)
        return false;
    unsigned char* image = nullptr;
    const size_t size = Build(&image);
    // A failed Build stops here, before the target file is touched.
    const bool ok = image != nullptr && KtSaveFileAtomically(path, image, size);
    FreeBuffer(image);
    return ok;
}

bool KtFormatFile::SaveToFile(const char16_t* path)
{
    return path != nullptr && SaveToFile(KtFilePath(path).c_str());
}

int KtFormatFile::LoadFromFile(const char* path)
{
    struct stat st;
    // Open comes last in the chain, so a directory or pipe is turned away without being opened.
    if (path == nullptr || stat(path, &st) != 0 || !S_ISREG(st.st_mode) || !Open(path, "rb"))
        return NotOpened;
    const int result = Parse();
    Close();
    return result;
}

int KtFormatFile::LoadFromFile(const char16_t* path)
{
    return path == nullptr ? NotOpened : LoadFromFile(KtFilePath(path).c_str());
}

bool KtFormatFile::SaveWithKey(const char16_t* path, const void* key, int keyLength)
{
    SetKey(key, keyLength);
    return SaveToFile(path);
}

int KtFormatFile::LoadWithKey(const char16_t* path, const void* key, int keyLength)
{
    // The key stays set afterwards, even if loading fails, and applies to later saves and loads.
    SetKey(key, keyLength);
    return LoadFromFile(path);
}
