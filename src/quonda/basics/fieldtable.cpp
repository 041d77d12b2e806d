/*
 * Works on a table of field records and its index from field id to position. MergeFieldRecords
 * changes the set of records and leaves the index alone, so BuildFieldIndex has to follow before
 * ApplyFieldUpdates can reach appended records. ApplyFieldUpdates then overwrites records in place
 * without searching. Counts are cut down to what the slots really hold before records are touched,
 * and index bytes are shared through a pool where possible.
 */
#include "quonda/basics/fieldtable.h"

#include "quonda/basics/sharedfieldindex.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

_QTEFIELD* records(const FieldTableRef& t)
{
    return reinterpret_cast<_QTEFIELD*>(t.table.data);
}

// Records a slot really holds: the count, but never more than its bytes.
int32_t heldRecords(const _BUFSLOT& table, int32_t count)
{
    if (table.data == nullptr || count <= 0)
        return 0;
    // A broken record at the end is not counted: a stored length of 49 gives 48 bytes and 3
    // records, even when count says 5.
    const int32_t fit = static_cast<int32_t>(table.Size() / sizeof(_QTEFIELD));
    return count < fit ? count : fit;
}

int32_t heldRecords(const FieldTableRef& t)
{
    return heldRecords(t.table, t.count);
}

// Points the index at the pool's copy of the entries when there is one, else copies them.
void keepIndex(_BUFSLOT& index, const uint16_t* entries, size_t count)
{
    // The extra 1 stands for the NUL that Size() takes off again: 50 entries are borrowed with
    // length 101 and read back as 100 bytes.
    if (const uint8_t* shared = fieldindex::Indexes().Shared(entries, count))
        index.Borrow(shared, static_cast<int32_t>(count * sizeof(uint16_t) + 1));
    else
        index.Set(count * sizeof(uint16_t), entries);
}

} // namespace

void EmptyFieldValues(_BUFSLOT& table, int32_t count)
{
    _QTEFIELD* rec = reinterpret_cast<_QTEFIELD*>(table.data);
    const int32_t n = heldRecords(table, count);
    for (int32_t i = 0; i < n; ++i) {
        rec[i].Integer = -1;
        // These bits form a NaN, which is unequal even to itself, so a test for the empty value
        // has to look at the bits or at Integer.
        std::memset(&rec[i].Double, 0xFF, sizeof rec[i].Double);
    }
}

void BuildFieldIndex(const FieldTableRef& t)
{
    const int32_t n = heldRecords(t);
    // Ids 3, 20 and 38 give a length of 39, with positions 0, 1 and 2 at those ids and kNoField
    // elsewhere.
    const int32_t length = n > 0 ? records(t)[n - 1].Id + 1 : 0;
    if (length <= 0) {
        t.index.Free();
        t.indexLength = 0;
        return;
    }
    std::vector<uint16_t> map(static_cast<size_t>(length), kNoField);
    const _QTEFIELD* rec = records(t);
    for (int32_t i = 0; i < n; ++i) {
        // A table that is not sorted may hold ids beyond the last one: they stay unindexed.
        if (rec[i].Id >= 0 && rec[i].Id < length && i < kNoField)
            map[static_cast<size_t>(rec[i].Id)] = static_cast<uint16_t>(i);
    }
    keepIndex(t.index, map.data(), map.size());
    t.indexLength = length;
}

void ShareFieldIndex(const FieldTableRef& t)
{
    const _BUFSLOT& index = t.index;
    if (index.Empty() || index.Borrowed() || index.Size() % sizeof(uint16_t) != 0)
        return;
    // index is another name for t.index, so the length is saved before Borrow rewrites the slot.
    const int32_t stored = index.length;
    // The entries are aligned: owned bytes come from the slot arena.
    if (const uint8_t* shared = fieldindex::Indexes().Shared(reinterpret_cast<const uint16_t*>(index.data),
                                                   index.Size() / sizeof(uint16_t)))
        t.index.Borrow(shared, stored);
}

void MergeFieldRecords(const FieldTableRef& t, const _QTEFIELD* incoming, int32_t count, bool replace)
{
    if (count <= 0 || incoming == nullptr)
        return;
    if (replace) {
        t.table.Set(static_cast<size_t>(count) * sizeof(_QTEFIELD), incoming);
        t.count = count;
        return;
    }
    const int32_t n = heldRecords(t);
    // Merged in a copy, because Set may replace the buffer the old records lie in.
    std::vector<_QTEFIELD> merged(records(t), records(t) + n);
    for (int32_t k = 0; k < count; ++k) {
        bool found = false;
        // Only the n old records are searched, so a new id that arrives twice is appended twice:
        // ids 3, 20 merged with 20, 5, 5 become 3, 20, 5, 5. Old records keep their positions.
        for (int32_t i = 0; i < n; ++i) {
            if (merged[static_cast<size_t>(i)].Id == incoming[k].Id) {
                merged[static_cast<size_t>(i)] = incoming[k];
                found = true;
                break;
            }
        }
        if (!found)
            merged.push_back(incoming[k]);
    }
    t.table.Set(merged.size() * sizeof(_QTEFIELD), merged.data());
    t.count = static_cast<int32_t>(merged.size());
}

bool ApplyFieldUpdates(const FieldTableRef& t, const _QTEFIELD* incoming, int32_t count, uint8_t* changed)
{
    if (changed != nullptr)
        *changed = 0;
    if (count <= 0 || incoming == nullptr)
        return true;
    const int32_t n = heldRecords(t);
    // The smaller of the recorded length and the entries really held; without an index it is 0, so
    // the first id is refused.
    const int32_t entries = t.index.data != nullptr
                                ? std::max<int32_t>(0, std::min<int32_t>(t.indexLength,
                                                                         static_cast<int32_t>(t.index.Size() / sizeof(uint16_t))))
                                : 0;
    _QTEFIELD* rec = records(t);
    const uint8_t* index = t.index.data;
    bool marked = false;   // a record that sets the changed flag was applied
    bool applied = true;
    for (int32_t k = 0; k < count; ++k) {
        const _QTEFIELD& f = incoming[k];
        // One unsigned compare refuses negative ids too.
        if (static_cast<uint32_t>(f.Id) >= static_cast<uint32_t>(entries)) {
            applied = false;
            break;
        }
        uint16_t pos;
        std::memcpy(&pos, index + static_cast<size_t>(f.Id) * sizeof(uint16_t), sizeof pos);
        // The second test catches an index that points past a table which has since become
        // shorter.
        if (pos == kNoField || pos >= n) {
            applied = false;
            break;
        }
        rec[pos] = f;
        marked |= (f.Id == 20 && f.Integer == 2) | (f.Id == 38 && (f.Integer & 4) != 0);
    }
    // The flag is also set when a later record was refused, since the marking record has already
    // been written.
    if (changed != nullptr && marked)
        *changed = 1;
    return applied;
}
