#pragma once
// _BUFSLOT: the 16-byte buffer in which the data centre's records keep their texts and arrays.
//
// Layout (little-endian): the data pointer (8 bytes), the stored length (int32, the bytes kept
// plus the NUL that Set appends), and a 32-bit word whose low byte says whose the bytes are
// (0 the slot's own, 1 borrowed, 2 room in the block of the record that holds the slot) and
// whose upper 24 bits are the capacity. The capacity saturates at 0xFFFFFF: a buffer larger
// than that is simply reallocated by the next Set that does not fit the recorded capacity,
// which is always safe. The slot keeps the 16-byte size of the record layouts that embed it.
//
// A borrowed slot points at bytes someone else owns: Free and Set never free them. A slot given
// room writes its bytes there while they fit and never frees the room: a record keeps the
// parts that are written with it on the same lines. Owned bytes come from the slot arena
// (slotarena.h).

#include <cstddef>
#include <cstdint>

// Packed to 4 bytes so that a record without 64-bit members aligns as the layouts require
// (the quote groups end at 92 bytes, the classify entries at 28).
#pragma pack(push, 4)
struct _BUFSLOT {
    uint8_t* data;
    int32_t length;       // stored bytes including the appended NUL; 0 when empty
    uint32_t capBorrowed; // bits 0..7 borrowed flag, bits 8..31 capacity

    // Copies n bytes of source and appends a NUL; returns the data. Nothing happens (null is
    // returned) for a null source, or when n is 0 and source is an empty NUL-terminated text;
    // n = 0 takes source as a NUL-terminated text.
    uint8_t* Set(size_t n, const void* source);
    // Frees owned bytes; data, length and capacity become 0, the borrowed flag is cleared. A
    // slot in its room keeps the room, empty.
    void Free();
    // Points the slot at bytes it does not own (length includes their NUL).
    void Borrow(const void* bytes, int32_t storedLength);
    // Gives the slot `capacity` bytes of room that outlive it (in the block of the record that
    // holds it). Its bytes move there when they fit, and the slot keeps writing there while
    // they fit; bytes that do not fit stay where they are, and the room is not used.
    void UseRoom(uint8_t* room, uint32_t capacity);

    bool Borrowed() const { return (capBorrowed & 0xFFu) == kBorrowed; }
    bool InRoom() const { return (capBorrowed & 0xFFu) == kRoom; }
    uint32_t Capacity() const { return capBorrowed >> 8; }
    bool Empty() const { return data == nullptr || length <= 0; }
    // The bytes as text; "" for an empty slot.
    const char* Text() const { return data != nullptr ? reinterpret_cast<const char*>(data) : ""; }
    // The bytes kept, without the appended NUL.
    size_t Size() const { return length > 0 ? static_cast<size_t>(length) - 1 : 0; }

    static constexpr uint32_t kBorrowed = 1, kRoom = 2;
};
#pragma pack(pop)
static_assert(sizeof(_BUFSLOT) == 16);
static_assert(alignof(_BUFSLOT) == 4);
static_assert(offsetof(_BUFSLOT, length) == 8);
static_assert(offsetof(_BUFSLOT, capBorrowed) == 12);
