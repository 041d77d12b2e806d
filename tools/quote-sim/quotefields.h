#pragma once
// Quote frames as the server writes them: fields in the compact form (one byte id << 2 |
// (value bytes - 1), then the value big-endian in as few of 1..4 bytes as hold it), inside
//   0xFF, L, exchange, code, main type (1 or 5), decimal count, fields, 0xEF, 0xFE
// where L is the whole frame's length (at most 255).

#include <QByteArray>

#include <cstdint>

namespace quotesim {

constexpr int kQuoteFrameOverhead = 7; // bytes of a quote frame besides its code and fields
constexpr int kMaxCompactField = 5;    // bytes of one compact field at most

// Writes one compact field at out (room for kMaxCompactField bytes); the bytes written, 0 for
// an id above 63, which the form cannot hold.
inline int writeCompactField(char* out, int id, uint32_t value)
{
    if (id < 0 || id > 63)
        return 0;
    const int n = value < 0x100u ? 1 : value < 0x10000u ? 2 : value < 0x1000000u ? 3 : 4;
    out[0] = static_cast<char>((id << 2) | (n - 1));
    for (int k = 0; k < n; ++k)
        out[1 + k] = static_cast<char>(value >> (8 * (n - 1 - k)));
    return 1 + n;
}

// Appends one compact field; ids above 63 do not fit the form and are refused (false).
bool appendCompactField(QByteArray& out, int id, uint32_t value);

// A whole quote frame; empty when it would exceed 255 bytes.
QByteArray quoteFrame(int exchange, const QByteArray& code, int mainType, int decimals, const QByteArray& fields);

} // namespace quotesim
