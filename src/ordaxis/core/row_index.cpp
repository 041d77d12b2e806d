/*
 * Finds the first row with a given key through hash listings instead of a walk. A new row gets a
 * state and is listed under the keys built so far; a look-up builds its key from all the states if
 * needed, then picks among the candidates. Both maps and recent_ point into states_, so a state
 * must keep its address until clear. Rows are held by pointer and their fields reread, so they
 * must stay alive while they are indexed.
 */
#include "ordaxis/core/row_index.h"

#include <algorithm>
#include <cassert>
#include <iterator>

namespace ordaxis {

namespace {

std::uint64_t rowHash(const tagORDERREPORT* row)
{
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(row));
}

} // namespace

FirstRowIndex::FirstRowIndex(std::initializer_list<RowKey> keys)
{
    assert(keys.size() >= 1 && keys.size() <= kMaxKeys);
    for (const RowKey& key : keys)
        keys_[keyCount_++] = key;
}

FirstRowIndex::RowState* FirstRowIndex::stateOf(const tagORDERREPORT* row)
{
    if (recent_ && recent_->row == row)
        return recent_;
    // Catches up on the rows added since the last look-up by address; rowsListed_ goes back only
    // in clear, so each state enters byRow_ once.
    for (; rowsListed_ < states_.size(); ++rowsListed_) {
        RowState& state = states_[rowsListed_];
        byRow_.add(rowHash(state.row), &state);
    }
    RowState* found = nullptr;
    byRow_.forEach(rowHash(row), [&](RowState* s) {
        if (s->row == row)
            found = s;
    });
    if (found)
        recent_ = found;
    return found;
}

void FirstRowIndex::listUnder(int key, RowState& state)
{
    listUnder(key, state, keys_[key].hash(*state.row));
}

void FirstRowIndex::listUnder(int key, RowState& state, std::uint64_t hash)
{
    // The hash is kept even for a row that is turned down, so update can tell later whether its
    // key changed.
    state.hash[key] = hash;
    if (!keys_[key].listed || keys_[key].listed(*state.row))
        byKey_.add(listing(key, hash), &state);
}

void FirstRowIndex::addState(tagORDERREPORT* row, const tagORDERREPORT* copiedFrom)
{
    RowState& state = states_.push_back(RowState{row, states_.size(), {}});
    const bool missed = copiedFrom && copiedFrom == missProbe_;
    missProbe_ = nullptr;
    for (int k = 0; k < keyCount_; ++k) {
        if (!built_[k])
            continue;
        if (missed && k == missKey_) {
            // Only the probe's address was compared, so its key fields must be unchanged since the
            // look-up; debug builds check that here.
            assert(keys_[k].hash(*row) == missHash_ && keys_[k].equal(*row, *copiedFrom));
            listUnder(k, state, missHash_);
        } else {
            listUnder(k, state);
        }
    }
    recent_ = &state;
}

void FirstRowIndex::build(int key)
{
    for (std::size_t i = 0; i < states_.size(); ++i)
        listUnder(key, states_[i]);
    built_[key] = true;
}

void FirstRowIndex::add(tagORDERREPORT* row)
{
    addState(row);
}

void FirstRowIndex::add(tagORDERREPORT* row, const tagORDERREPORT& copiedFrom)
{
    addState(row, &copiedFrom);
}

void FirstRowIndex::update(tagORDERREPORT* row)
{
    missProbe_ = nullptr;
    RowState* state = stateOf(row);
    if (!state) {
        addState(row);
        return;
    }
    for (int k = 0; k < keyCount_; ++k) {
        if (!built_[k])
            continue;
        const std::uint64_t hash = keys_[k].hash(*row);
        if (hash == state->hash[k])
            continue;
        state->hash[k] = hash;   // an old listing no longer matches its hash
        // A key that goes from A to B and back is listed under A twice, which does not change the
        // answer of first.
        if (!keys_[k].listed || keys_[k].listed(*row))
            byKey_.add(listing(k, hash), state);
    }
}

tagORDERREPORT* FirstRowIndex::first(const tagORDERREPORT& probe, int key)
{
    if (!built_[key])
        build(key);
    const RowKey& rowKey = keys_[key];
    const std::uint64_t hash = rowKey.hash(probe);
    RowState* best = nullptr;
    byKey_.forEach(listing(key, hash), [&](RowState* s) {
        // The smallest order decides, not the sequence of the candidates: of matches with order 7
        // and 2, the second wins.
        if ((!best || s->order < best->order) && s->hash[key] == hash && rowKey.equal(*s->row, probe))
            best = s;
    });
    if (!best) {
        missProbe_ = &probe;
        missKey_ = key;
        missHash_ = hash;
        return nullptr;
    }
    missProbe_ = nullptr;
    recent_ = best;
    return best->row;
}

void FirstRowIndex::clear()
{
    byKey_.clear();
    byRow_.clear();
    states_.clear();
    std::fill(std::begin(built_), std::end(built_), false);
    recent_ = nullptr;
    rowsListed_ = 0;
    missProbe_ = nullptr;
}

} // namespace ordaxis
