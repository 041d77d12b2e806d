#pragma once
// A pointer-sized address carried in a 64-bit integer, as the chart control's hosts pass
// arrays and objects through its members (a pointer is 64 bits here).

#include <cstdint>

namespace plotrix {

template <class T>
T* fromAddress(int64_t address)
{
    return reinterpret_cast<T*>(static_cast<intptr_t>(address));
}

inline int64_t addressOf(const void* p)
{
    return int64_t(reinterpret_cast<intptr_t>(p));
}

} // namespace plotrix
