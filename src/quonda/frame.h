#pragma once
// Server frames: 0xFF, total length L (4..255), one byte, an optional printable text, main
// type, sub type, body, 0xFE. Client frames: 0xFF, main type, one byte, ..., 0xEF, 0xFE, at
// most 260 bytes, travelling in ReceiveSlots.

#include <cstdint>

namespace quonda {

#pragma pack(push, 1)
// One piece of received bytes or one frame to send: 260 bytes and the count of valid ones.
struct ReceiveSlot {
    uint8_t data[260];
    uint16_t count;
};
#pragma pack(pop)
static_assert(sizeof(ReceiveSlot) == 262);

constexpr int kSlotData = 260;
constexpr int kMaxClientFrame = 260;

// True when the frame's length byte is at least 4, lies within `length` and points at 0xFE.
bool isWholeFrame(const uint8_t* frame, int length);

// The offset of the main type: the first byte from offset 3 on that is at most 0x1F or at
// least 0x7F; -1 when there is none before the frame's last byte.
int mainTypeOffset(const uint8_t* frame, int length);

} // namespace quonda
