#pragma once
// ColFontFile: the container every panel and chart pane keeps its skin (colours and fonts) in.
// A 64-byte header (total size, payload length, time of writing, a tag, "v1.1"), the payload,
// a 16-byte trailer repeating the tag, and a 16-byte tail "Default Save...". A reader takes a
// file only when all of it checks out, so a truncated or foreign file never replaces a skin.

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace plotrix {

class ColFontFile {
public:
    static constexpr int kHeaderSize = 64;
    static constexpr int kTrailerSize = 16;
    static constexpr int kTailSize = 16;
    // Larger files are not skins; they are refused before being read.
    static constexpr int64_t kMaxFileSize = 16 << 20;

    // Writes a whole file (through a temporary file, so a failed write leaves the old one).
    // False when the file cannot be written.
    static bool Save(const std::u16string& path, std::span<const uint8_t> payload);

    // Reads and checks a whole file; true and the payload in `payload` only for a valid one.
    bool Load(const std::u16string& path);
    std::span<const uint8_t> Payload() const { return payload_; }
    void Close();

private:
    std::vector<uint8_t> buffer_;
    std::span<const uint8_t> payload_;
};

// A little-endian reader over a byte span that never reads past its end.
class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    template <class T>
    bool read(T& out)
    {
        if (bytes_.size() - pos_ < sizeof(T))
            return false;
        std::memcpy(&out, bytes_.data() + pos_, sizeof(T));
        pos_ += sizeof(T);
        return true;
    }
    size_t remaining() const { return bytes_.size() - pos_; }

private:
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
};

// Appends the bytes of a plain record to a buffer.
template <class T>
void appendBytes(std::vector<uint8_t>& out, const T& value)
{
    const auto* p = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), p, p + sizeof(T));
}

// Appends a 32-bit count and the records of a list.
template <class T>
void appendList(std::vector<uint8_t>& out, std::span<const T> list)
{
    appendBytes(out, int32_t(list.size()));
    for (const T& item : list)
        appendBytes(out, item);
}
template <class T>
void appendList(std::vector<uint8_t>& out, const std::vector<T>& list)
{
    appendList(out, std::span<const T>(list));
}

// Reads a count and that many records; false when the count is negative or the records
// would run past the end.
template <class T>
bool readList(ByteReader& in, std::vector<T>& list)
{
    int32_t n = 0;
    if (!in.read(n) || n < 0 || size_t(n) > in.remaining() / sizeof(T))
        return false;
    list.resize(size_t(n));
    for (T& item : list)
        in.read(item);
    return true;
}

} // namespace plotrix
