#include "ordaxis/core/row_index.h"

namespace ordaxis {

void FirstRowIndex::add(tagORDERREPORT* row)
{
    const std::uint64_t order = joined_++;
    std::string key = keyOf_(*row);
    byKey_[key].emplace(order, row);
    rows_[row] = {order, std::move(key)};
}

void FirstRowIndex::update(tagORDERREPORT* row)
{
    const auto known = rows_.find(row);
    if (known == rows_.end()) {
        add(row);
        return;
    }
    std::string key = keyOf_(*row);
    auto& [order, oldKey] = known->second;
    if (key == oldKey)
        return;
    const auto old = byKey_.find(oldKey);
    old->second.erase({order, row});
    if (old->second.empty())
        byKey_.erase(old);
    byKey_[key].emplace(order, row);
    oldKey = std::move(key);
}

tagORDERREPORT* FirstRowIndex::first(const std::string& key) const
{
    const auto found = byKey_.find(key);
    return found == byKey_.end() ? nullptr : found->second.begin()->second;
}

void FirstRowIndex::clear()
{
    byKey_.clear();
    rows_.clear();
    joined_ = 0;
}

} // namespace ordaxis
