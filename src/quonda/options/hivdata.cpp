/*
 * Keeps volatility records in a vector sorted by the first 24 bytes of each record, and moves them
 * to and from a formatted item file. Set and Get first normalise the code, then run the same
 * binary search, so both must use KeyLess. Load checks and sorts a separate vector before it
 * replaces the records.
 */
#include "quonda/options/hivdata.h"

#include "basic/formatfile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr char kClassKey[10] = "KtHivData"; // 9 characters and the NUL

// The record with its code cut at the first NUL and the rest of the code zeroed.
_HIVDATA Normalised(const _HIVDATA& in)
{
    _HIVDATA out = in;
    const size_t n = strnlen(in.Symbol, sizeof in.Symbol);
    std::memset(out.Symbol, 0, sizeof out.Symbol);
    // At most 19 bytes are copied, so a code that fills all 20 loses its last byte and still ends
    // in a NUL.
    std::memcpy(out.Symbol, in.Symbol, std::min(n, sizeof out.Symbol - 1));
    return out;
}

bool KeyLess(const _HIVDATA& a, const _HIVDATA& b)
{
    // Byte order, not numeric order: on a little-endian machine exchange 256 (00 01) sorts before
    // 1 (01 00). The searches only need the order to be consistent.
    return std::memcmp(&a, &b, KtHivData::kKeySize) < 0;
}

} // namespace

_HIVDATA KtHivData::KeyOf(const char* code, int16_t exch, int16_t sExch)
{
    _HIVDATA r{};
    if (code != nullptr) std::strncpy(r.Symbol, code, sizeof r.Symbol - 1);
    r.Exch = exch;
    r.sExch = sExch;
    r.Hiv = std::numeric_limits<double>::quiet_NaN();
    return r;
}

bool KtHivData::Set(const _HIVDATA* record)
{
    if (record == nullptr) return false;
    const _HIVDATA r = Normalised(*record);
    const auto it = std::lower_bound(records.begin(), records.end(), r, KeyLess);
    // lower_bound may stop at a larger key, hence the equality test. Inserting at that same
    // position keeps the vector sorted.
    if (it != records.end() && std::memcmp(&*it, &r, kKeySize) == 0) *it = r;
    else records.insert(it, r);
    return true;
}

bool KtHivData::Get(_HIVDATA* record) const
{
    if (record == nullptr) return false;
    const _HIVDATA key = Normalised(*record);
    const auto it = std::lower_bound(records.begin(), records.end(), key, KeyLess);
    if (it == records.end() || std::memcmp(&*it, &key, kKeySize) != 0) return false;
    *record = *it;
    return true;
}

bool KtHivData::Save(const std::u16string& path) const
{
    KtFormatFile file;
    file.SetKey(kClassKey, sizeof kClassKey);
    for (const _HIVDATA& r : records) file.AddItem(&r, sizeof r);
    return file.SaveToFile(path.c_str());
}

bool KtHivData::Load(const std::u16string& path)
{
    KtFormatFile file;
    file.SetKey(kClassKey, sizeof kClassKey);
    if (file.LoadFromFile(path.c_str()) != KtFormatFile::Loaded) return false;
    std::vector<_HIVDATA> loaded;
    for (int i = 0; i < file.GetItemCount(); ++i) {
        unsigned char* item = nullptr;
        const int n = file.GetItem(&item, i);
        // The size is checked before the memcpy, and the item is freed on both paths.
        if (n != static_cast<int>(sizeof(_HIVDATA))) {
            KtFormatFile::FreeBuffer(item);
            return false;
        }
        _HIVDATA r;
        std::memcpy(&r, item, sizeof r);
        KtFormatFile::FreeBuffer(item);
        loaded.push_back(Normalised(r));
    }
    std::sort(loaded.begin(), loaded.end(), KeyLess);
    records = std::move(loaded);
    return true;
}
