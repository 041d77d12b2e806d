/*
 * Runs byte and 16-bit comparisons through one template loop with a unit limit. Whole-text calls
 * pass SIZE_MAX, so the terminator ends them. Prefix calls pass the key's capped length, so a
 * longer text can still compare equal.
 */
#include "quonda/basics/sortorders.h"

#include <cstdint>
#include <type_traits>

namespace basics {

namespace {

template <typename C>
int compareUnits(const C* a, const C* b, size_t limit)
{
    using U = std::make_unsigned_t<C>;
    // A null pointer is read as this single zero unit, so the loop ends at index 0.
    static constexpr C kEmpty[1] = {};
    if (a == nullptr)
        a = kEmpty;
    if (b == nullptr)
        b = kEmpty;
    for (size_t i = 0; i < limit; ++i) {
        // Where char is signed, byte 0xE9 would otherwise sort below 'A'.
        const U x = static_cast<U>(a[i]);
        const U y = static_cast<U>(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
        if (x == 0)
            return 0;
    }
    return 0;
}

template <typename C>
size_t unitLength(const C* s)
{
    size_t n = 0;
    if (s != nullptr)
        while (s[n] != 0)
            ++n;
    return n;
}

} // namespace

int CompareText(const char* a, const char* b)
{
    return compareUnits(a, b, SIZE_MAX);
}

int CompareWideText(const char16_t* a, const char16_t* b)
{
    return compareUnits(a, b, SIZE_MAX);
}

int CompareSlotText(const void* a, const void* b, int n)
{
    return CompareText(RecordSlot(a, n).Text(), RecordSlot(b, n).Text());
}

int CompareKeySlotText(const char* key, const void* record, int n)
{
    return CompareText(key, RecordSlot(record, n).Text());
}

int CompareNarrowPrefix(const char* key, const char* text)
{
    size_t n = unitLength(key);
    if (n > kMaxPrefix)
        n = kMaxPrefix;
    // Key "AB" gives 0 against "ABC" but 1 against "A", whose terminator sorts below 'B'; an empty
    // key gives 0 for any text.
    return compareUnits(key, text, n);
}

int CompareWidePrefix(const char16_t* key, const char16_t* text)
{
    size_t n = unitLength(key);
    if (n > kMaxPrefix)
        n = kMaxPrefix;
    return compareUnits(key, text, n);
}

} // namespace basics
