#include "wardex/quotedecoder.h"

#include <array>
#include <bit>
#include <cstring>

namespace wardex {
namespace {

constexpr uint64_t kEmptyDoubleBits = 0xFFF8000000000000ull; // the negative quiet NaN
constexpr uint64_t kAllOnes = 0xFFFFFFFFFFFFFFFFull;

constexpr std::array<double, 11> kScale = {1.0,  0.1,   0.01,   0.001,   0.0001, 0.00001,
                                           1e-6, 1e-7, 1e-8, 1e-9, 0.0};

// Integer flags per selector, as ranges of ids [first, last].
struct Range {
    int first;
    int last;
};
constexpr Range kIntegerRows0[] = {{8, 12}, {15, 15}, {20, 20}, {30, 32}, {37, 42}, {48, 52}, {55, 255}};
constexpr Range kIntegerRows1[] = {{6, 10},  {16, 21}, {27, 31}, {37, 50}, {52, 52},
                                   {54, 54}, {56, 56}, {58, 58}, {60, 60}, {62, 62}};

std::array<std::array<bool, 256>, 2> buildFlags()
{
    std::array<std::array<bool, 256>, 2> flags{};
    for (const Range& r : kIntegerRows0) {
        for (int id = r.first; id <= r.last; ++id) flags[0][id] = true;
    }
    for (const Range& r : kIntegerRows1) {
        for (int id = r.first; id <= r.last; ++id) flags[1][id] = true;
    }
    return flags;
}
const std::array<std::array<bool, 256>, 2> kIntegerFlags = buildFlags();

// n value bytes, big-endian; beyond four bytes each byte is OR-ed in at 8 * (k mod 4) bits,
// k counted from the last byte, so the value keeps 32 bits.
uint32_t gather(const uint8_t* bytes, int n)
{
    uint32_t value = 0;
    for (int k = 0; k < n; ++k) {
        value |= static_cast<uint32_t>(bytes[n - 1 - k]) << (8 * (k % 4));
    }
    return value;
}

void setInteger(_QTEFIELD& rec, int id, int32_t value)
{
    rec.Id = static_cast<int16_t>(id);
    rec.Integer = value;
    rec.Double = std::bit_cast<double>(kAllOnes);
}

void setDouble(_QTEFIELD& rec, int id, double value)
{
    rec.Id = static_cast<int16_t>(id);
    rec.Integer = -1;
    rec.Double = value;
}

} // namespace

bool TDecodeQuote::isIntegerField(int selector, int id)
{
    return id >= 0 && id < 256 && kIntegerFlags[selector == 0 ? 0 : 1][static_cast<size_t>(id)];
}

double TDecodeQuote::scale(int decimalIndex)
{
    return decimalIndex >= 0 && decimalIndex <= 10 ? kScale[static_cast<size_t>(decimalIndex)] : 0.0;
}

void TDecodeQuote::setup(int selector, Form form, int decimalIndex)
{
    selector_ = static_cast<int8_t>(selector);
    form_ = form;
    decimalIndex_ = decimalIndex;
}

namespace {

// One compact field at data[pos] (pos < length) into rec, for an integer-flag row and the
// factor of the decimal index; advances pos. False when its value bytes run past the end.
inline bool readCompactField(const uint8_t* data, size_t length, size_t& pos, _QTEFIELD& rec, const bool* integerIds,
                             double factor)
{
    const int id = data[pos] >> 2;
    const int n = (data[pos] & 3) + 1;
    const size_t left = length - pos;
    if (left < static_cast<size_t>(1 + n)) {
        return false;
    }
    // At most four value bytes, big-endian (what gather gives for them): one word read when
    // four bytes follow the field's first, its unused low bytes shifted out.
    const uint8_t* bytes = data + pos + 1;
    uint32_t value;
    if (left >= 5) {
        uint32_t word;
        std::memcpy(&word, bytes, 4);
        value = __builtin_bswap32(word) >> (8 * (4 - n));
    } else {
        value = gather(bytes, n);
    }
    pos += static_cast<size_t>(1 + n);
    rec.Filler[0] = rec.Filler[1] = 0xFF;
    if (integerIds[id]) {
        setInteger(rec, id, static_cast<int32_t>(value));
    } else if (value == 0) {
        setDouble(rec, id, std::bit_cast<double>(kEmptyDoubleBits));
    } else {
        setDouble(rec, id, value * factor);
    }
    return true;
}

} // namespace

int32_t TDecodeQuote::readFields(const uint8_t* data, size_t length, _QTEFIELD* out, int32_t& count, uint32_t* consumed)
{
    size_t pos = 0;
    int32_t n = 0;
    count = 0;
    // The compact form's row and factor hold for the whole frame: taken once, not per field.
    const bool compact = form_ == Form::Compact;
    const bool* integerIds = kIntegerFlags[selector_ == 0 ? 0 : 1].data();
    const double factor = scale(decimalIndex_);
    while (pos < length) {
        // A compact field writes every byte of its record; a long one may stop half-way.
        if (!compact)
            std::memset(&out[n], 0xFF, sizeof out[n]);
        const bool read = compact ? readCompactField(data, length, pos, out[n], integerIds, factor)
                                  : readLong(data, length, pos, out[n]);
        if (!read) {
            count = n;
            return kDecodeError;
        }
        const int id = out[n].Id;
        ++n;
        if (n >= kMaxRecords) {
            count = n;
            return kTooManyFields;
        }
        if (consumed != nullptr && id == 37) {
            *consumed = static_cast<uint32_t>(pos);
            break;
        }
    }
    count = n;
    return kOk;
}

bool TDecodeQuote::readLong(const uint8_t* data, size_t length, size_t& pos, _QTEFIELD& rec)
{
    if (length - pos < 2) {
        return false;
    }
    const int id = data[pos];
    const uint8_t descriptor = data[pos + 1];
    const int sign = descriptor >> 6;
    const int n = (descriptor & 7) + 1;
    if (length - pos < static_cast<size_t>(2 + n)) {
        return false;
    }
    if (sign >= 2) {
        return false; // no value: a decode error for both decoders
    }
    decimalIndex_ = (descriptor >> 3) & 7;
    const uint32_t value = gather(data + pos + 2, n);
    pos += static_cast<size_t>(2 + n);
    const bool integer = isIntegerField(selector_, id);
    if (sign == 0) {
        if (integer) {
            setInteger(rec, id, static_cast<int32_t>(value));
        } else {
            setDouble(rec, id, value * scale(decimalIndex_));
        }
    } else if (integer) {
        setInteger(rec, id, -1);
    } else if (value == 0) {
        setDouble(rec, id, std::bit_cast<double>(kEmptyDoubleBits));
    } else {
        setDouble(rec, id, -(value * scale(decimalIndex_)));
    }
    return true;
}

TDecodeQuote& decoder()
{
    static TDecodeQuote instance;
    return instance;
}

_QTEFIELD* recordArray()
{
    // All 2,048 bytes start as 0xFF; later calls reuse the array.
    static _QTEFIELD* records = [] {
        static _QTEFIELD storage[kMaxRecords];
        std::memset(storage, 0xFF, sizeof storage);
        return storage;
    }();
    return records;
}

} // namespace wardex
