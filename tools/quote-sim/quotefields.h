#pragma once
// Quote frames as the server writes them: fields in the compact form (one byte id << 2 |
// (value bytes - 1), then the value big-endian in as few of 1..4 bytes as hold it), inside
//   0xFF, L, exchange, code, main type (1 or 5), decimal count, fields, 0xEF, 0xFE
// where L is the whole frame's length (at most 255).

#include <QByteArray>
#include <QtEndian>

#include <cstdint>
#include <cstring>

namespace quotesim {

constexpr int kQuoteFrameOverhead = 7; // bytes of a quote frame besides its code and fields
constexpr int kMaxCompactField = 5;    // bytes of one compact field at most

// Writes one compact field at out (room for kMaxCompactField bytes, all of which may be
// written); the bytes that belong to the field, 0 for an id above 63, which the form cannot hold.
inline int writeCompactField(char* out, int id, uint32_t value)
{
    if (id < 0 || id > 63)
        return 0;
    const int n = value < 0x100u ? 1 : value < 0x10000u ? 2 : value < 0x1000000u ? 3 : 4;
    out[0] = static_cast<char>((id << 2) | (n - 1));
    // The value's n bytes at the top of one big-endian word: one store whatever n is.
    const uint32_t word = qToBigEndian(value << (8 * (4 - n)));
    std::memcpy(out + 1, &word, sizeof word);
    return 1 + n;
}

// Appends one compact field; ids above 63 do not fit the form and are refused (false).
bool appendCompactField(QByteArray& out, int id, uint32_t value);

// A whole quote frame; empty when it would exceed 255 bytes.
QByteArray quoteFrame(int exchange, const QByteArray& code, int mainType, int decimals, const QByteArray& fields);

} // namespace quotesim
