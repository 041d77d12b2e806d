#pragma once
// FirstRowIndex: finds the first row, in list order, whose key equals a given one, for a list
// that only grows and whose rows may change their key fields. It stands in for a walk from the
// first row (O(n) per look-up, O(n^2) for a trading day) with the same answer: each key keeps
// its rows ordered by when they joined the list. O(log k) per look-up and per update.

#include "ordaxis/core/trading_records.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <unordered_map>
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
    using Entry = std::pair<std::uint64_t, tagORDERREPORT*>;   // (order of joining, row)
    KeyOf keyOf_;
    std::unordered_map<std::string, std::set<Entry>> byKey_;
    std::unordered_map<const tagORDERREPORT*, std::pair<std::uint64_t, std::string>> rows_;
    std::uint64_t joined_ = 0;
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
