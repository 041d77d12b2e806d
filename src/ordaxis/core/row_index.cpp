#include "ordaxis/core/row_index.h"

namespace ordaxis {

namespace {

std::uint64_t keyHash(std::string_view key)
{
    return std::hash<std::string_view>{}(key);
}

std::uint64_t rowHash(const tagORDERREPORT* row)
{
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(row));
}

} // namespace

FirstRowIndex::RowState* FirstRowIndex::stateOf(const tagORDERREPORT* row) const
{
    RowState* found = nullptr;
    byRow_.forEach(rowHash(row), [&](RowState* s) {
        if (s->row == row)
            found = s;
    });
    return found;
}

void FirstRowIndex::addState(tagORDERREPORT* row, std::string key)
{
    RowState& state = states_.emplace_back(RowState{row, states_.size(), std::move(key)});
    byRow_.add(rowHash(row), &state);
    byKey_.add(keyHash(state.key), &state);
}

void FirstRowIndex::add(tagORDERREPORT* row)
{
    if (stateOf(row))
        update(row);
    else
        addState(row, keyOf_(*row));
}

void FirstRowIndex::update(tagORDERREPORT* row)
{
    RowState* state = stateOf(row);
    if (!state) {
        addState(row, keyOf_(*row));
        return;
    }
    std::string key = keyOf_(*row);
    if (key == state->key)
        return;
    state->key = std::move(key);
    byKey_.add(keyHash(state->key), state);   // the old listing no longer matches its key
}

tagORDERREPORT* FirstRowIndex::first(const std::string& key) const
{
    const RowState* best = nullptr;
    byKey_.forEach(keyHash(key), [&](const RowState* s) {
        if ((!best || s->order < best->order) && s->key == key)
            best = s;
    });
    return best ? best->row : nullptr;
}

void FirstRowIndex::clear()
{
    byKey_.clear();
    byRow_.clear();
    states_.clear();
}

} // namespace ordaxis
