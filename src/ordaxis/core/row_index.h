#pragma once
// FirstRowIndex: finds the first row, in list order, whose key equals a given one, for a list
// that only grows and whose rows may change their key fields. It stands in for a walk from the
// first row (O(n) per look-up, O(n^2) for a trading day) with the same answer.
//
// Each row keeps its state (its key as of its last add or update, and its place in the order of
// joining) in one flat store; two flat hash multimaps list the states by key hash and by row.
// A row that changes its key is listed again under the new hash and its old listing goes stale:
// every candidate is checked against the state's current key, so a stale listing or a hash
// collision never answers. A merge of a trading day makes several look-ups per text, and node
// maps of string keys spent most of their time allocating and missing the cache.

#include "basic/entry_index.h"
#include "ordaxis/core/trading_records.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace ordaxis {

class FirstRowIndex {
public:
    using KeyOf = std::function<std::string(const tagORDERREPORT&)>;

    explicit FirstRowIndex(KeyOf keyOf) : keyOf_(std::move(keyOf)) {}

    // A row appended to the list.
    void add(tagORDERREPORT* row);
    // The row's fields changed: it moves to its new key, keeping its place in the list order.
    void update(tagORDERREPORT* row);
    // The first row with this key, or null.
    tagORDERREPORT* first(const std::string& key) const;
    void clear();

private:
    struct RowState {
        tagORDERREPORT* row;
        std::uint64_t order;   // of joining
        std::string key;
    };
    RowState* stateOf(const tagORDERREPORT* row) const;
    void addState(tagORDERREPORT* row, std::string key);

    KeyOf keyOf_;
    std::deque<RowState> states_;   // stable addresses
    basic::EntryIndex<RowState> byKey_, byRow_;
};

// Joins texts into one key, '\0' between them.
template <class... Parts>
std::string JoinKey(const Parts&... parts)
{
    std::string key;
    ((key.append(std::string_view(parts)), key.push_back('\0')), ...);
    return key;
}

} // namespace ordaxis
