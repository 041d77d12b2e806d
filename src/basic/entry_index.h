#pragma once
// EntryIndex: an index from 64-bit key hashes to entries, a multimap kept in one flat array with
// linear probing. The order books hold tens of thousands of keys and every reply looks up
// several: one array read per probe instead of a node per key (a cache miss each), and no
// allocation per key. Keys are only ever added (a user rebuilds the index when it drops entries,
// or checks each candidate against the entry's current key), so slots never need a deletion mark.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace basic {

template <typename Entry>
class EntryIndex {
public:
    // Lists entry under key unless it is already listed there.
    void add(uint64_t key, Entry* entry) {
        if ((used_ + 1) * 2 > slots_.size()) grow();
        Slot* slot = probe(key, entry);
        if (slot->entry) return;
        *slot = {key, entry};
        ++used_;
    }

    // Calls onEntry(entry) for every entry listed under key, in no particular order.
    template <typename OnEntry>
    void forEach(uint64_t key, OnEntry&& onEntry) const {
        if (slots_.empty()) return;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = home(key);; i = (i + 1) & mask) {
            const Slot& slot = slots_[i];
            if (!slot.entry) return;
            if (slot.key == key) onEntry(slot.entry);
        }
    }

    void clear() {
        slots_.clear();
        used_ = 0;
    }
    std::size_t size() const { return used_; }

private:
    struct Slot {
        uint64_t key = 0;
        Entry* entry = nullptr; // null: empty
    };

    // Fibonacci hashing spreads the top bits of the product over the table.
    std::size_t home(uint64_t key) const { return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_); }

    // The slot holding (key, entry), or the empty slot where it belongs.
    Slot* probe(uint64_t key, const Entry* entry) {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = home(key);; i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            if (!slot.entry || (slot.key == key && slot.entry == entry)) return &slot;
        }
    }

    void grow() {
        std::vector<Slot> old = std::move(slots_);
        const std::size_t size = old.empty() ? 64 : old.size() * 2;
        slots_.assign(size, Slot{});
        shift_ = 64;
        for (std::size_t s = size; s > 1; s >>= 1) --shift_;
        for (const Slot& slot : old)
            if (slot.entry) *probe(slot.key, slot.entry) = slot;
    }

    std::vector<Slot> slots_; // a power of two long, at most half full
    std::size_t used_ = 0;
    unsigned shift_ = 64;
};

} // namespace basic
