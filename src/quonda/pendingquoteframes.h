#pragma once
// The quote registration and closing frames that wait in the send queue, by symbol, exchange
// and kind. A closing frame and a registration of the same quotes that would both still wait
// cancel out: the server keeps what it had and nothing is sent for either. A window that is
// rebuilt closes and registers its symbols again in one turn; without this every one of them
// would go to the server twice.
//
// Used on the control's window thread only, beside the send queue it follows.

#include "quonda/frame.h"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace quonda {

class PendingQuoteFrames {
public:
    // A registration or closing frame (0xFF, 1, exchange, "<code>,0," or "<code>,-1,", the
    // rest) about to be queued in `slot`: true when it cancelled the one opposite frame that
    // waits for the same quotes (that frame's slot is emptied, so the send step skips it) and
    // must not be queued itself. Several frames waiting for the same quotes cancel nothing.
    bool add(const uint8_t* frame, int length, ReceiveSlot* slot);
    // The send step took this slot off the queue.
    void taken(const ReceiveSlot& slot);
    // The send queue was emptied.
    void clear() { waiting_.clear(); }
    bool empty() const { return waiting_.empty(); }

    // The key of a registration or closing frame (exchange, code and the items after the
    // marker) and whether it closes; false for any other frame.
    static bool keyOf(const uint8_t* frame, int length, std::string& key, bool& closing);

private:
    struct Waiting {
        ReceiveSlot* slot = nullptr; // the latest frame queued for these quotes
        bool closing = false;
        int count = 0;               // frames for these quotes in the queue
    };
    std::unordered_map<std::string, Waiting> waiting_;
};

} // namespace quonda
