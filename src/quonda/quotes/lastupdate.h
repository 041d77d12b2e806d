#pragma once
// The last update of a registration: the records of the last frame of a kind, in arrival order.
//
// Most frames of a symbol carry the ids of the frame before, in the same order, and every one
// of their records has just been written to the field table. For such a frame the resolver
// leaves the last update's block alone (with thousands of registrations it is one more block
// out of the cache) and marks its values as held by the field table. Whoever reads the last
// update settles it first: its values are taken from the field table by id.
//
// The ids a last update carries are known without its block: a registration keeps, per kind,
// the number of a shared list of ids (at most kMostIdLists lists of up to kLongestIdList ids,
// none twice, kept for the program's life; number 0 is none). A frame with other ids, an id
// twice (the table keeps only the second value), or ids no list can take, is copied as it came.
//
// Used on the data centre's window thread; lists are added under a lock, so controls on
// several threads may share them.

#include "quonda/quotes/regquote.h"

#include <cstdint>

namespace quotes {

inline constexpr int kMostIdLists = 255;
inline constexpr int kLongestIdList = 30;

// The number of the shared list of these records' ids (added when new), 0 when none can be.
uint8_t IdListOf(const _QTEFIELD* records, int32_t count);

namespace detail {
// One list to a cache line.
struct alignas(64) IdList {
    int32_t count;
    int16_t ids[kLongestIdList];
};
static_assert(sizeof(IdList) == 64);
// By number; 0 stays empty. A list is written once, under the lock, before its number is
// handed out: whoever holds the number reads it as written.
extern IdList idLists[kMostIdLists + 1];
} // namespace detail

// True when the records carry, in order, the ids of list number `list` (not 0).
inline bool SameIds(uint8_t list, const _QTEFIELD* records, int32_t count)
{
    const detail::IdList& ids = detail::idLists[list];
    if (ids.count != count)
        return false;
    for (int32_t i = 0; i < count; ++i)
        if (ids.ids[i] != records[i].Id)
            return false;
    return true;
}

// Gives a last update whose values the field table holds those values; nothing otherwise.
void SettleLastUpdate(_REGQUOTE& reg, int kind);

// The kind's last update, settled: LastCount[kind] records.
const _QTEFIELD* LastUpdate(_REGQUOTE& reg, int kind);

} // namespace quotes
