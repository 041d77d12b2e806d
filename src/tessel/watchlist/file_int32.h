#pragma once
// The watch list files keep their counts and keys as 32-bit little-endian integers.

#include <QByteArray>

#include <cstdint>

namespace tessel {

inline void appendInt32(QByteArray& out, std::int32_t value)
{
    const auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

} // namespace tessel
