#pragma once
// The last update of a registration: the records of the last frame of a kind, in arrival order.
//
// Every record of most frames has just been written to the field table. For such a frame the
// resolver leaves the last update's block alone (with thousands of registrations it is one more
// block out of the cache, and a frame whose ids differ from the last one's would have copied its
// records there) and marks its values as held by the field table, when the block has room for
// them. Whoever reads the last update settles it first: its block is written from the field
// table, by id; records past LastCount are left from an older frame.
//
// The ids a last update carries are known without its block: a registration keeps, per kind,
// the number of a shared list of ids (at most kMostIdLists lists of up to kLongestIdList ids,
// none twice, kept for the program's life; number 0 is none). A frame with an id the table does
// not hold yet, an id twice (the table keeps only the second value), or ids no list can take, is
// copied as it came.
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

// Writes a last update whose values the field table holds into its block, in place; nothing
// otherwise. The block keeps its length: it may hold more than LastCount records.
void SettleLastUpdate(_REGQUOTE& reg, int kind);

// The kind's last update, settled: LastCount[kind] records.
const _QTEFIELD* LastUpdate(_REGQUOTE& reg, int kind);

} // namespace quotes
