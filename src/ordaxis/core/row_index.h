#pragma once
// FirstRowIndex: finds the first row, in list order, whose key equals a given one, for a list
// that only grows and whose rows may change their key fields. It stands in for a walk from the
// first row (O(n) per look-up, O(n^2) for a trading day) with the same answer.
//
// A key is a set of record fields (RowKey): its hash is taken from the fields and keys are
// compared field by field, so no key text is ever built. A key's listing is built at its first
// look-up: keys that are never asked for (an order finder asks by order number or key number
// only for texts without an order sheet) cost nothing while rows are added and updated. Each row keeps its state (the hash of
// its key as of its last add or update, and its place in the order of joining) in one flat
// store; two flat hash multimaps list the states by key hash and by row. A row that changes its
// key is listed again under the new hash and its old listing goes stale: every candidate is
// checked against the state's current hash and the row's fields, so a stale listing or a hash
// collision never answers.

#include "basic/entry_index.h"
#include "basic/key_hash.h"
#include "ordaxis/core/stable_store.h"
#include "ordaxis/core/trading_records.h"

#include <cstdint>
#include <initializer_list>
#include <type_traits>

namespace ordaxis {

// The fields a row is matched on: the hash of a record's key and whether two records' keys
// are the same. With `listed`, a row it turns down is not listed under the key and never found
// by it: for keys that are only asked for with a field given, the rows that lack that field
// would otherwise all share one listing (every add walking past all of them).
struct RowKey {
    std::uint64_t (*hash)(const tagORDERREPORT&);
    bool (*equal)(const tagORDERREPORT&, const tagORDERREPORT&);
    bool (*listed)(const tagORDERREPORT&) = nullptr;
};

namespace row_key {

inline void addField(basic::KeyHash& h, const CharBuf& text)
{
    const std::string_view view = text.view();
    if (text.Inside() && view.size() < 16)
        h.addReadable(view);
    else
        h.add(view);
}

template <class Number>
void addField(basic::KeyHash& h, Number number)
{
    static_assert(std::is_integral_v<Number>);
    h.add(static_cast<std::int64_t>(number));
}

inline bool sameField(const CharBuf& a, const CharBuf& b)
{
    return a.view() == b.view();
}

template <class Number>
bool sameField(Number a, Number b)
{
    return a == b;
}

} // namespace row_key

// The key of the given record members (texts and whole numbers), in that order.
template <auto... Fields>
constexpr RowKey FieldKey(bool (*listed)(const tagORDERREPORT&) = nullptr)
{
    return RowKey{[](const tagORDERREPORT& r) {
                      basic::KeyHash h;
                      (row_key::addField(h, r.*Fields), ...);
                      return h.value();
                  },
                  [](const tagORDERREPORT& a, const tagORDERREPORT& b) {
                      return (row_key::sameField(a.*Fields, b.*Fields) && ...);
                  },
                  listed};
}

class FirstRowIndex {
public:
    static constexpr int kMaxKeys = 3;

    // One index of the list under each key (at most kMaxKeys), sharing the rows' states.
    FirstRowIndex(std::initializer_list<RowKey> keys);

    // A row just appended to the list (the index has no state of it yet).
    void add(tagORDERREPORT* row);
    // The same, for a row whose key fields were all copied from copiedFrom: when that is the
    // probe of the last look-up, which found nothing, its hash serves (not taken again).
    void add(tagORDERREPORT* row, const tagORDERREPORT& copiedFrom);
    // The row's fields changed: it moves to its new keys, keeping its place in the list order.
    void update(tagORDERREPORT* row);
    // The first row whose fields of the given key equal the probe's, or null.
    tagORDERREPORT* first(const tagORDERREPORT& probe, int key = 0);
    // A caller that decided "not found" without a look-up: the last miss is not this one, so a
    // row added next is hashed afresh.
    void forgetMiss() { missProbe_ = nullptr; }
    void clear();

private:
    struct RowState {
        tagORDERREPORT* row;
        std::uint64_t order;                // of joining
        std::uint64_t hash[kMaxKeys];       // of each key as of the last add or update
    };
    RowState* stateOf(const tagORDERREPORT* row);
    void addState(tagORDERREPORT* row, const tagORDERREPORT* copiedFrom = nullptr);
    void listUnder(int key, RowState& state);
    void listUnder(int key, RowState& state, std::uint64_t hash);
    // Lists every row under the key (its first look-up).
    void build(int key);
    // Each key lists its states apart from the others' in the one hash multimap.
    static std::uint64_t listing(int key, std::uint64_t hash) { return hash + static_cast<std::uint64_t>(key); }

    RowKey keys_[kMaxKeys];
    int keyCount_ = 0;
    bool built_[kMaxKeys] = {};
    StableStore<RowState> states_;
    basic::EntryIndex<RowState> byKey_;
    // The state found or added last: a merge mostly looks a row up and then updates it, so rows
    // are listed by address only when a look-up by row needs it (the states from rowsListed_ on
    // are not listed yet).
    RowState* recent_ = nullptr;
    basic::EntryIndex<RowState> byRow_;
    std::size_t rowsListed_ = 0;
    // The last look-up that found nothing: its probe, key and hash.
    const tagORDERREPORT* missProbe_ = nullptr;
    int missKey_ = 0;
    std::uint64_t missHash_ = 0;
};

} // namespace ordaxis
