/*
 * Builds server frames with a one-byte length, cuts client frames out of a receive buffer by their
 * end mark, and compresses data in memory with zlib. The functions share no state and report
 * failure by an empty result.
 */
#include "serverframe.h"

#include <zlib.h>

namespace quotesim {

QByteArray serverFrame(int mainType, int subType, const QByteArray& body, const QByteArray& text, int third)
{
    // Three bytes lead, two carry the types and one ends the frame: a 10-byte body without text
    // gives 16. The sum has to fit the single length byte.
    const qsizetype length = 3 + text.size() + 2 + body.size() + 1;
    if (length > kMaxServerFrame) {
        return {};
    }
    QByteArray f;
    f.reserve(length);
    f.append(char(0xFF));
    f.append(static_cast<char>(length));
    f.append(static_cast<char>(third));
    f.append(text);
    f.append(static_cast<char>(mainType));
    f.append(static_cast<char>(subType));
    f.append(body);
    f.append(char(0xFE));
    return f;
}

std::optional<ClientFrame> takeClientFrame(QByteArray& buffer)
{
    const qsizetype start = buffer.indexOf(char(0xFF));
    if (start < 0) {
        buffer.clear();
        return std::nullopt;
    }
    const qsizetype end = buffer.indexOf("\xEF\xFE", start + 1);
    if (end < 0) {
        // The unfinished frame stays in the buffer, so the caller can append the next bytes and
        // try again.
        buffer.remove(0, start);
        return std::nullopt;
    }
    ClientFrame f;
    const QByteArray whole = buffer.mid(start, end - start);
    buffer.remove(0, end + 2);
    // A frame cut short by an early end mark leaves the missing numbers at 0 and rest empty.
    if (whole.size() >= 2) f.mainType = static_cast<uint8_t>(whole[1]);
    if (whole.size() >= 3) f.third = static_cast<uint8_t>(whole[2]);
    f.rest = whole.mid(3);
    return f;
}

QByteArray gzip(const QByteArray& data)
{
    z_stream z{};
    // 15 is the largest window; adding 16 makes zlib write a gzip header and trailer instead of
    // its own.
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        return {};
    }
    // The bound leaves room for the whole output, so one deflate call with Z_FINISH can complete
    // the stream.
    QByteArray out(static_cast<qsizetype>(deflateBound(&z, static_cast<uLong>(data.size())) + 32), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int r = deflate(&z, Z_FINISH);
    out.resize(static_cast<qsizetype>(z.total_out));
    deflateEnd(&z);
    return r == Z_STREAM_END ? out : QByteArray();
}

} // namespace quotesim
