#include "quotefields.h"

namespace quotesim {

bool appendCompactField(QByteArray& out, int id, uint32_t value)
{
    if (id < 0 || id > 63)
        return false;
    int n = 1;
    while (n < 4 && (value >> (8 * n)) != 0)
        ++n;
    out.append(static_cast<char>((id << 2) | (n - 1)));
    for (int k = n - 1; k >= 0; --k)
        out.append(static_cast<char>((value >> (8 * k)) & 0xFF));
    return true;
}

QByteArray quoteFrame(int exchange, const QByteArray& code, int mainType, int decimals, const QByteArray& fields)
{
    const qsizetype length = kQuoteFrameOverhead + code.size() + fields.size();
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
