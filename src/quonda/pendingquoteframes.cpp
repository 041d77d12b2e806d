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
    key.assign(1, static_cast<char>(frame[2]));
    key.append(items.substr(0, comma + 1));
    key.append(after.substr(closing ? 3 : 2));
    return true;
}

bool PendingQuoteFrames::add(const uint8_t* frame, int length, ReceiveSlot* slot)
{
    std::string key;
    bool closing = false;
    if (!keyOf(frame, length, key, closing))
        return false;
    Waiting& w = waiting_[key];
    if (w.count == 1 && w.closing != closing) {
        w.slot->count = 0;
        waiting_.erase(key);
        return true;
    }
    w.slot = slot;
    w.closing = closing;
    ++w.count;
    return false;
}

void PendingQuoteFrames::taken(const ReceiveSlot& slot)
{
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
