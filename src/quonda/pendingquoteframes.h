#pragma once
// The quote registration and closing frames that wait in the send queues, by symbol, exchange
// and kind. A closing frame and a registration of the same quotes that would both still wait
// cancel out: the server keeps what it had and nothing is sent for either. A window that is
// rebuilt closes and registers its symbols again in one turn; without this every one of them
// would go to the server twice.
//
// Registrations of a batch (a panel's thousands of members) wait in a later queue, which is
// sent only when the send queue is empty, so that what a window shows is registered first.
// All frames of the same quotes wait in one queue, so that they keep their order.
//
// Used on the control's window thread only, beside the send queues it follows.

#include "quonda/frame.h"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace quonda {

class PendingQuoteFrames {
public:
    // The count of a slot whose frame was cancelled or moved ahead: it stays in its queue until
    // the send step reaches it, sends nothing and is no frame (it is not counted as waiting and
    // takes no turn of a send tick).
    static constexpr uint16_t kEmptied = 0xFFFF;
    static bool emptied(const ReceiveSlot& slot) { return slot.count == kEmptied; }

    enum class Place {
        Cancelled,  // cancelled the opposite frame of the same quotes: queue nothing
        Now,        // the send queue
        Later,      // the later queue
        AfterLater, // the send queue, once the later queue has moved ahead of it (frames of the
                    // same quotes wait there)
    };
    // A registration or closing frame (0xFF, 1, exchange, "<code>,0," or "<code>,-1,", the
    // rest) about to be queued in `slot`, asked for the later queue or not. Cancelled: it
    // cancelled the one opposite frame that waits for the same quotes (that frame's slot is
    // emptied, so the send step skips it). Several frames waiting for the same quotes cancel
    // nothing. Any other frame is placed as asked.
    Place add(const uint8_t* frame, int length, ReceiveSlot* slot, bool later);
    // A further holder registered these quotes: the slot of their one frame waiting in the
    // later queue, which the caller moves to the send queue (movedAhead), or null. `all` is set
    // when several frames of them wait there: the caller moves the whole later queue ahead.
    ReceiveSlot* waitingLater(const uint8_t* frame, int length, bool& all);
    // The frame that waited in `from` now waits in `to` on the send queue (from is emptied).
    void movedAhead(ReceiveSlot* from, ReceiveSlot* to);
    // The whole later queue moved to the end of the send queue.
    void allMovedAhead();
    // The send step took this slot off a queue.
    void taken(const ReceiveSlot& slot);
    // The send queues were emptied.
    void clear()
    {
        waiting_.clear();
        emptiedSlots_ = 0;
    }
    bool empty() const { return waiting_.empty(); }
    // Emptied slots still in the queues.
    int emptiedSlots() const { return emptiedSlots_; }

    // The key of a registration or closing frame (exchange, code and the items after the
    // marker) and whether it closes; false for any other frame.
    static bool keyOf(const uint8_t* frame, int length, std::string& key, bool& closing);

private:
    struct Waiting {
        ReceiveSlot* slot = nullptr; // the latest frame queued for these quotes
        bool closing = false;
        bool later = false;          // they wait in the later queue
        int count = 0;               // frames for these quotes in the queues
    };
    void emptySlot(ReceiveSlot* slot);

    std::unordered_map<std::string, Waiting> waiting_;
    int emptiedSlots_ = 0;
};

} // namespace quonda
