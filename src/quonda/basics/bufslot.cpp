#include "quonda/basics/bufslot.h"

#include "quonda/basics/slotarena.h"

#include <cstring>

namespace {
constexpr uint32_t kMaxCapacity = 0xFFFFFFu;

// Bytes of the arena's that the slot gives back when it lets them go.
bool owned(const _BUFSLOT& s)
{
    return s.data != nullptr && (s.capBorrowed & 0xFFu) == 0;
}
} // namespace

uint8_t* _BUFSLOT::Set(size_t n, const void* source)
{
    if (source == nullptr)
        return nullptr;
    if (n == 0) {
        n = std::strlen(static_cast<const char*>(source));
        if (n == 0)
            return nullptr;
    }
    if (n >= static_cast<size_t>(INT32_MAX))
        return nullptr; // no record part comes near this; refuse rather than wrap the length
    const size_t need = n + 1;
    if (data == nullptr || Borrowed() || Capacity() < need) {
        // The new block is filled before the old one goes: the source may lie in the old bytes.
        const size_t size = slotarena::BlockSize(need);
        uint8_t* fresh = slotarena::Allocate(need);
        if (fresh == nullptr)
            return nullptr;
        std::memcpy(fresh, source, n);
        if (owned(*this))
            slotarena::Release(data, Capacity());
        data = fresh;
        capBorrowed = (size > kMaxCapacity ? kMaxCapacity : static_cast<uint32_t>(size)) << 8;
    } else {
        std::memmove(data, source, n);
    }
    data[n] = 0;
    length = static_cast<int32_t>(need);
    return data;
}

void _BUFSLOT::Free()
{
    if (InRoom()) {
        data[0] = 0;
        length = 0;
        return;
    }
    if (owned(*this))
        slotarena::Release(data, Capacity());
    data = nullptr;
    length = 0;
    capBorrowed = 0;
}

void _BUFSLOT::Borrow(const void* bytes, int32_t storedLength)
{
    Free();
    data = static_cast<uint8_t*>(const_cast<void*>(bytes));
    length = bytes != nullptr ? storedLength : 0;
    capBorrowed = bytes != nullptr ? 1u : 0u;
}

void _BUFSLOT::UseRoom(uint8_t* room, uint32_t capacity)
{
    if (room == nullptr || capacity == 0 || capacity > kMaxCapacity || (length > 0 && static_cast<uint32_t>(length) > capacity))
        return;
    if (length > 0)
        std::memmove(room, data, static_cast<size_t>(length));
    else
        room[0] = 0;
    if (owned(*this))
        slotarena::Release(data, Capacity());
    data = room;
    if (length < 0)
        length = 0;
    capBorrowed = capacity << 8 | kRoom;
}
