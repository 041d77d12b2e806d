/*
 * Builds and checks the frame around a tool's saved lines. The caller takes a zeroed buffer from
 * lineFileBuffer, writes the payload into it and passes it to writeLineFile, which works the
 * payload size out from the buffer's length, so the buffer must keep its size in between. For 100
 * payload bytes the file has 196: the trailer starts at 164 and the closing text at 180.
 */
#include "penlet/line_file.h"

#include "basic/ktfile.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace penlet {

namespace {

// Copies bytes because the offset may be unaligned: after a 5-byte payload the trailer starts at
// 69. The caller checks the bounds.
template <class T>
void put(std::vector<std::uint8_t>& out, std::size_t at, T value)
{
    std::memcpy(out.data() + at, &value, sizeof value);
}

template <class T>
T get(const std::vector<std::uint8_t>& in, std::size_t at)
{
    T value;
    std::memcpy(&value, in.data() + at, sizeof value);
    return value;
}

} // namespace

std::vector<std::uint8_t> lineFileBuffer(std::size_t payloadSize)
{
    const std::uint64_t total = std::uint64_t(kLineFileHeader) + payloadSize + kLineFileTrailer + kLineFileClosing;
    // Both sizes are stored as 32-bit fields, so a larger file could not be described by its own
    // header.
    if (total > UINT32_MAX)
        return {};
    return std::vector<std::uint8_t>(std::size_t(total), 0);
}

bool writeLineFile(const std::string& path, std::vector<std::uint8_t>& file, std::int64_t saveTime,
                   std::int64_t checkValue)
{
    const std::size_t total = file.size();
    // Also catches the empty buffer of a refused size, before the old file is touched.
    if (total < kLineFileHeader + kLineFileTrailer + kLineFileClosing || total > UINT32_MAX)
        return false;
    const std::size_t n = total - kLineFileHeader - kLineFileTrailer - kLineFileClosing;
    put(file, 0, std::uint32_t(total));
    put(file, 4, std::uint32_t(n));
    put(file, 8, saveTime);
    put(file, 16, checkValue);
    // The size counts the terminating zero, which the reader looks for.
    std::memcpy(file.data() + 32, kLineFileVersion, sizeof kLineFileVersion);
    const std::size_t trailer = kLineFileHeader + n;
    put(file, trailer, checkValue);
    put(file, trailer + 8, std::uint32_t(kLineFileClosing));
    std::memcpy(file.data() + trailer + kLineFileTrailer, kLineFileClosingText, kLineFileClosing);
    return KtSaveFileAtomically(path, file.data(), file.size());
}

std::optional<std::vector<std::uint8_t>> readLineFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad() || file.size() < kLineFileHeader + kLineFileTrailer + kLineFileClosing)
        return std::nullopt;
    // The version text, zero-terminated inside its 32 bytes.
    const char* version = reinterpret_cast<const char*>(file.data() + 32);
    // The search for a zero comes first, as it keeps strcmp inside the 32-byte field.
    if (std::memchr(version, 0, 32) == nullptr || std::strcmp(version, kLineFileVersion) != 0)
        return std::nullopt;
    const std::uint32_t total = get<std::uint32_t>(file, 0);
    const std::uint32_t n = get<std::uint32_t>(file, 4);
    // The payload, trailer and closing text fill the file exactly.
    if (total != file.size() || std::uint64_t(n) + kLineFileHeader + kLineFileTrailer + kLineFileClosing != file.size())
        return std::nullopt;
    // The size test above has shown that n fits the file, so the trailer's offsets are in range.
    const std::size_t trailer = kLineFileHeader + n;
    if (get<std::int64_t>(file, trailer) != get<std::int64_t>(file, 16) ||
        get<std::uint32_t>(file, trailer + 8) != kLineFileClosing)
        return std::nullopt;
    // A file without payload gives an empty vector, which differs from the nullopt of a rejected
    // file.
    return std::vector<std::uint8_t>(file.begin() + kLineFileHeader, file.begin() + std::ptrdiff_t(trailer));
}

} // namespace penlet
