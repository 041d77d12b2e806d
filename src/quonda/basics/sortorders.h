#pragma once
// The data centre's sort orders. Every comparison is ordinal and case-sensitive: bytes or
// 16-bit code units compared as unsigned values, a text that is a prefix of a longer one
// sorting first. A null text counts as the empty text. Results are <0, 0 or >0.

#include "quonda/basics/bufslot.h"
#include "wardex/wardex.h"

#include <cstdint>

namespace basics {

// The longest key a prefix search compares.
constexpr int kMaxPrefix = 259;

int CompareText(const char* a, const char* b);
int CompareWideText(const char16_t* a, const char16_t* b);

// Slot n of a record whose first members are buffer slots.
inline const _BUFSLOT& RecordSlot(const void* record, int n)
{
    return static_cast<const _BUFSLOT*>(record)[n];
}
// Two records by the text of their slot n (sorting the basics tables by a text column).
int CompareSlotText(const void* a, const void* b, int n);
// A key against the text of a record's slot n (bisection searches by code).
int CompareKeySlotText(const char* key, const void* record, int n);

// A key against the beginning of a text: the text cut to the key's length (at most 259).
int CompareNarrowPrefix(const char* key, const char* text);
int CompareWidePrefix(const char16_t* key, const char16_t* text);

// Ascending by one signed 32-bit member (the basics order number, "seq").
inline int CompareOrderNumber(int32_t a, int32_t b) { return (a > b) - (a < b); }

// Decoded quote fields by their signed 16-bit id, ascending.
inline int CompareFieldId(const _QTEFIELD& a, const _QTEFIELD& b) { return int(a.Id) - int(b.Id); }

} // namespace basics
