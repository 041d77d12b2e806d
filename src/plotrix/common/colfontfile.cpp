/*
 * Writes and reads the skin container as raw struct images. Save builds a header and trailer
 * around the payload, and Load accepts a file only if its sizes, version and both tags agree. Load
 * then keeps the bytes in buffer_ with payload_ as a view into them, so a span from Payload()
 * lasts only until the next Load or Close.
 */
#include "plotrix/common/colfontfile.h"

#include <QFile>
#include <QSaveFile>
#include <QString>

#include <cstring>
#include <ctime>
#include <random>

namespace plotrix {

namespace {

#pragma pack(push, 1)
struct Header {
    int32_t total;
    int32_t payloadLength;
    int64_t time;
    int64_t tag;
    int64_t zero;
    char version[32];
};
struct Trailer {
    int64_t tag;
    int32_t tailLength;
    int32_t reserved;
};
#pragma pack(pop)
static_assert(sizeof(Header) == ColFontFile::kHeaderSize);
static_assert(sizeof(Trailer) == ColFontFile::kTrailerSize);

constexpr char kVersion[] = "v1.1";
constexpr char kTail[ColFontFile::kTailSize] = "Default Save...";

QString toQString(const std::u16string& s)
{
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

} // namespace

bool ColFontFile::Save(const std::u16string& path, std::span<const uint8_t> payload)
{
    if (payload.size() > size_t(kMaxFileSize))
        return false;
    Header h{};
    h.payloadLength = int32_t(payload.size());
    h.total = kHeaderSize + h.payloadLength + kTrailerSize + kTailSize;
    h.time = int64_t(std::time(nullptr));
    static std::minstd_rand random(uint32_t(std::time(nullptr)));
    // The divisor runs from 1 to 8, so a time of 1000 gives a tag from 125 to 1000; Load only
    // compares the two stored copies.
    h.tag = h.time / int64_t(random() % 8 + 1);
    std::memcpy(h.version, kVersion, sizeof kVersion);
    Trailer t{h.tag, kTailSize, 0};

    QSaveFile file(toQString(path));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Write results need no check here: QSaveFile remembers a failed write and commit() then
    // returns false.
    file.write(reinterpret_cast<const char*>(&h), sizeof h);
    file.write(reinterpret_cast<const char*>(payload.data()), qint64(payload.size()));
    file.write(reinterpret_cast<const char*>(&t), sizeof t);
    file.write(kTail, kTailSize);
    return file.commit();
}

bool ColFontFile::Load(const std::u16string& path)
{
    // Dropping the old data first means a failed load leaves an empty payload, not the previous
    // skin.
    Close();
    QFile file(toQString(path));
    if (!file.open(QIODevice::ReadOnly) || file.size() < kHeaderSize + kTrailerSize || file.size() > kMaxFileSize)
        return false;
    const QByteArray bytes = file.readAll();
    if (bytes.size() != file.size())
        return false;
    Header h;
    std::memcpy(&h, bytes.constData(), sizeof h);
    // The comparison includes the terminating zero, so "v1.10" is refused.
    if (std::memcmp(h.version, kVersion, sizeof kVersion) != 0 || h.total != bytes.size())
        return false;
    // Every length is checked against the bytes read before it is used.
    const int64_t trailerAt = int64_t(kHeaderSize) + h.payloadLength;
    if (h.payloadLength < 0 || trailerAt + kTrailerSize > bytes.size())
        return false;
    Trailer t;
    std::memcpy(&t, bytes.constData() + trailerAt, sizeof t);
    // With a 100-byte payload the trailer spans 164 to 180, so a 196-byte file allows a tail of at
    // most 16.
    if (t.tag != h.tag || t.tailLength < 0 || trailerAt + kTrailerSize + t.tailLength > bytes.size())
        return false;
    buffer_.assign(bytes.begin(), bytes.end());
    // Taken after assign, which may move the buffer's storage.
    payload_ = std::span<const uint8_t>(buffer_.data() + kHeaderSize, size_t(h.payloadLength));
    return true;
}

void ColFontFile::Close()
{
    payload_ = {};
    buffer_.clear();
}

} // namespace plotrix
