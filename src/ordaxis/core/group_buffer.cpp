/*
 * Keeps the appended bytes in one heap block that grows by realloc and is freed with the object;
 * position and length advance together, so the room computed from length also covers the write at
 * position.
 */
#include "ordaxis/core/group_buffer.h"

#include <cstdlib>
#include <cstring>

namespace ordaxis {

GroupBuffer::GroupBuffer()
    : data(static_cast<unsigned char*>(std::malloc(kInitialCapacity))), capacity(data ? kInitialCapacity : 0)
{
}

GroupBuffer::~GroupBuffer()
{
    FreeBuffer(*this);
}

bool AppendToBuffer(GroupBuffer& buffer, std::uint32_t n, const void* source)
{
    const std::uint64_t needed = std::uint64_t{buffer.length} + n;
    if (needed > UINT32_MAX)
        return false;
    if (buffer.capacity < needed) {
        std::uint64_t grown = buffer.capacity ? buffer.capacity : GroupBuffer::kInitialCapacity;
        // From 65535 the sixteenth doubling gives 4294901760, the largest capacity that can pass;
        // a need above that fails.
        while (grown < needed)
            grown *= 2;
        if (grown > UINT32_MAX)
            return false;
        void* moved = std::realloc(buffer.data, static_cast<std::size_t>(grown));
        if (!moved)
            return false;   // the old block and its capacity stay as they were
        buffer.data = static_cast<unsigned char*>(moved);
        buffer.capacity = static_cast<std::uint32_t>(grown);
    }
    // With n of 0 the source may be null, which memcpy must not be given.
    if (n)
        std::memcpy(buffer.data + buffer.position, source, n);
    buffer.position += n;
    buffer.length += n;
    return true;
}

void FreeBuffer(GroupBuffer& buffer)
{
    std::free(buffer.data);
    buffer.data = nullptr;
    buffer.position = 0;
    buffer.capacity = 0;
    buffer.length = 0;
}

} // namespace ordaxis
