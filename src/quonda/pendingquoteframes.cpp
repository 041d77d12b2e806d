/*
 * Tracks which quote frames wait in the send queues so that an opposite pair can cancel before it
 * is sent. keyOf reduces a frame to a key that is the same for registering and closing, and
 * waiting_ holds the latest slot, direction, queue and count for each key. The caller owns the
 * queues and does the moving; it must report each step through add, movedAhead, allMovedAhead and
 * taken, or the counts no longer match the queues.
 */
#include "quonda/pendingquoteframes.h"

#include <string_view>

namespace quonda {

bool PendingQuoteFrames::keyOf(const uint8_t* frame, int length, std::string& key, bool& closing)
{
    if (frame == nullptr || length < 7 || frame[0] != 0xFF || frame[1] != 1)
        return false;
    const std::string_view items(reinterpret_cast<const char*>(frame) + 3, size_t(length - 3));
    const size_t comma = items.find(',');
    if (comma == 0 || comma == std::string_view::npos)
        return false;
    const std::string_view after = items.substr(comma + 1);
    if (after.starts_with("0,"))
        closing = false;
    else if (after.starts_with("-1,"))
        closing = true;
    else
        return false;
    // The marker is left out of the key, so for one exchange "ABC,0,x" and "ABC,-1,x" both give
    // the exchange byte followed by "ABC,x" and can find each other.
    key.assign(1, static_cast<char>(frame[2]));
    key.append(items.substr(0, comma + 1));
    key.append(after.substr(closing ? 3 : 2));
    return true;
}

PendingQuoteFrames::Place PendingQuoteFrames::add(const uint8_t* frame, int length, ReceiveSlot* slot, bool later)
{
    std::string key;
    bool closing = false;
    if (!keyOf(frame, length, key, closing))
        return later ? Place::Later : Place::Now;
    Waiting& w = waiting_[key];
    if (w.count == 1 && w.closing != closing) {
        // The slot is emptied before the erase, which ends the life of w.
        emptySlot(w.slot);
        waiting_.erase(key);
        return Place::Cancelled;
    }
    Place place = later ? Place::Later : Place::Now;
    if (w.count > 0) // joins the frames of these quotes where they wait
        place = w.later ? (later ? Place::Later : Place::AfterLater) : Place::Now;
    w.slot = slot;
    w.closing = closing;
    w.later = place == Place::Later;
    ++w.count;
    return place;
}

ReceiveSlot* PendingQuoteFrames::waitingLater(const uint8_t* frame, int length, bool& all)
{
    all = false;
    std::string key;
    bool closing = false;
    if (!keyOf(frame, length, key, closing))
        return nullptr;
    const auto at = waiting_.find(key);
    if (at == waiting_.end() || !at->second.later)
        return nullptr;
    all = at->second.count > 1;
    return at->second.slot;
}

// The frame must already be in `to`, because the key is read from there. Nothing changes unless
// `from` is still the slot on record.
void PendingQuoteFrames::movedAhead(ReceiveSlot* from, ReceiveSlot* to)
{
    std::string key;
    bool closing = false;
    if (!keyOf(to->data, to->count, key, closing))
        return;
    const auto at = waiting_.find(key);
    if (at == waiting_.end() || at->second.slot != from)
        return;
    at->second.slot = to;
    at->second.later = false;
    emptySlot(from); // skipped by the send step, and not taken off the count again
}

void PendingQuoteFrames::emptySlot(ReceiveSlot* slot)
{
    slot->count = kEmptied;
    ++emptiedSlots_;
}

void PendingQuoteFrames::allMovedAhead()
{
    for (auto& [key, w] : waiting_)
        w.later = false;
}

void PendingQuoteFrames::taken(const ReceiveSlot& slot)
{
    // An emptied slot was settled when it was emptied, so it lowers only emptiedSlots_ and leaves
    // the count of its quotes alone.
    if (emptied(slot)) {
        --emptiedSlots_;
        return;
    }
    if (waiting_.empty())
        return;
    std::string key;
    bool closing = false;
    if (!keyOf(slot.data, slot.count, key, closing))
        return;
    const auto at = waiting_.find(key);
    if (at != waiting_.end() && --at->second.count <= 0)
        waiting_.erase(at);
}

} // namespace quonda
