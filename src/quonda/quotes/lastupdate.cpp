#include "quonda/quotes/lastupdate.h"

#include "quonda/quotes/fieldvalue.h"

#include <mutex>
#include <unordered_map>

namespace quotes {
namespace detail {
IdList idLists[kMostIdLists + 1];
} // namespace detail

namespace {

using detail::IdList;

// Numbers by the hash of the ids, taken under the lock.
struct Numbers {
    std::mutex lock;
    std::unordered_map<uint64_t, uint8_t> byHash;
    int used = 0;
};

Numbers& numbers()
{
    static Numbers* n = new Numbers; // the lists it numbers are read until the program ends
    return *n;
}

// The numbers this thread was given last, by hash: a frame whose ids differ from its last
// one's is usually one of a few kinds, found here without the lock.
struct Recent {
    static constexpr int kSize = 64;
    uint64_t hash[kSize];
    uint8_t number[kSize]; // 0: empty
};
thread_local Recent recent{};

} // namespace

uint8_t IdListOf(const _QTEFIELD* records, int32_t count)
{
    if (records == nullptr || count <= 0 || count > kLongestIdList)
        return 0;
    // FNV-1a over the ids; two lists of one hash share no number (the second gets none).
    uint64_t key = 0xCBF29CE484222325ull;
    for (int32_t i = 0; i < count; ++i)
        key = (key ^ static_cast<uint16_t>(records[i].Id)) * 0x100000001B3ull;
    // A list this thread was given already (lists hold no id twice).
    const size_t at = key % Recent::kSize;
    if (const uint8_t known = recent.number[at]; known != 0 && recent.hash[at] == key && SameIds(known, records, count))
        return known;
    IdList list{};
    list.count = count;
    for (int32_t i = 0; i < count; ++i) {
        list.ids[i] = records[i].Id;
        for (int32_t j = 0; j < i; ++j)
            if (list.ids[j] == list.ids[i])
                return 0;
    }
    uint8_t number = 0;
    {
        Numbers& pool = numbers();
        std::lock_guard guard(pool.lock);
        if (auto it = pool.byHash.find(key); it != pool.byHash.end()) {
            if (!SameIds(it->second, records, count))
                return 0;
            number = it->second;
        } else {
            if (pool.used >= kMostIdLists)
                return 0;
            number = static_cast<uint8_t>(++pool.used);
            detail::idLists[number] = list;
            pool.byHash.emplace(key, number);
        }
    }
    recent.hash[at] = key;
    recent.number[at] = number;
    return number;
}

void SettleLastUpdate(_REGQUOTE& reg, int kind)
{
    const auto bit = static_cast<uint8_t>(1u << kind);
    if ((reg.LastInTable & bit) == 0)
        return;
    reg.LastInTable = static_cast<uint8_t>(reg.LastInTable & ~bit);
    // The block has room for the list's records (it may hold more, of an older frame): they
    // take the values the table holds, every one of them written there by the frame.
    const detail::IdList& ids = detail::idLists[reg.LastIds[kind]];
    auto* last = reinterpret_cast<_QTEFIELD*>(reg.Last[kind].data);
    const auto held = static_cast<int32_t>(reg.Last[kind].Size() / sizeof(_QTEFIELD));
    for (int32_t i = 0; i < reg.LastCount[kind] && i < held && i < ids.count; ++i)
        if (const _QTEFIELD* f = FindField(&reg, kind, ids.ids[i]))
            last[i] = *f;
}

const _QTEFIELD* LastUpdate(_REGQUOTE& reg, int kind)
{
    SettleLastUpdate(reg, kind);
    return reinterpret_cast<const _QTEFIELD*>(reg.Last[kind].data);
}

} // namespace quotes
