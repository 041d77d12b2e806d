/*
 * Builds quote frames in two steps: compact fields are appended to a buffer, which quoteFrame()
 * then wraps with header and trailer.
 */
#include "quotefields.h"

namespace quotesim {

bool appendCompactField(QByteArray& out, int id, uint32_t value)
{
    char field[kMaxCompactField];
    // Value 300 under id 8 gives n = 3: 0x21, 0x01, 0x2C.
    const int n = writeCompactField(field, id, value);
    out.append(field, n);
    return n > 0;
}

QByteArray quoteFrame(int exchange, const QByteArray& code, int mainType, int decimals, const QByteArray& fields)
{
    const qsizetype length = kQuoteFrameOverhead + code.size() + fields.size();
    // The length must fit its single byte: a six-character code leaves 242 bytes for fields.
    if (length > 255)
        return {};
    QByteArray frame;
    frame.reserve(length);
    frame.append(static_cast<char>(0xFF));
    frame.append(static_cast<char>(length));
    frame.append(static_cast<char>(exchange));
    frame.append(code);
    frame.append(static_cast<char>(mainType));
    frame.append(static_cast<char>(decimals));
    frame.append(fields);
    frame.append(static_cast<char>(0xEF));
    frame.append(static_cast<char>(0xFE));
    return frame;
}

} // namespace quotesim
