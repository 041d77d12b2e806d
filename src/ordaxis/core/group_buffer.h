#pragma once
// The kernel's growable work buffer: the capacity doubles until the bytes fit.

#include <cstddef>
#include <cstdint>

namespace ordaxis {

struct GroupBuffer {
    static constexpr std::uint32_t kInitialCapacity = 65535;

    unsigned char* data = nullptr;
    std::uint32_t position = 0;   // where the next bytes go
    std::uint32_t capacity = 0;
    std::uint32_t length = 0;

    GroupBuffer();
    ~GroupBuffer();
    GroupBuffer(const GroupBuffer&) = delete;
    GroupBuffer& operator=(const GroupBuffer&) = delete;
};

// Appends n bytes. When they do not fit, the capacity is doubled until they do and the data
// moves to a block of that size; when that block cannot be had (or the size would pass 4 GiB),
// nothing changes and the result is false.
bool AppendToBuffer(GroupBuffer& buffer, std::uint32_t n, const void* source);
// Frees the data and sets every field to 0.
void FreeBuffer(GroupBuffer& buffer);

} // namespace ordaxis
