#include "quonda/basics/bufslot.h"

#include <cstdlib>
#include <cstring>

namespace {
constexpr uint32_t kMaxCapacity = 0xFFFFFFu;
}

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
        if (data != nullptr && !Borrowed())
            std::free(data);
        data = static_cast<uint8_t*>(std::malloc(need));
        const uint32_t cap = need > kMaxCapacity ? kMaxCapacity : static_cast<uint32_t>(need);
        capBorrowed = cap << 8;
    }
    // The source may lie inside the old bytes only when they were kept; memmove covers that.
    std::memmove(data, source, n);
    data[n] = 0;
    length = static_cast<int32_t>(need);
    capBorrowed &= ~0xFFu;
    return data;
}

void _BUFSLOT::Free()
{
    if (data != nullptr && !Borrowed())
        std::free(data);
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
