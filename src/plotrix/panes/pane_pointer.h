#pragma once
// Addresses as pane commands carry them: whole 64-bit integers that a get command writes into
// the caller's 8 bytes and a set command reads back.

#include <cstdint>
#include <cstring>

namespace plotrix {

template <class T>
T* paneAddress(int64_t address)
{
    return reinterpret_cast<T*>(static_cast<intptr_t>(address));
}

// Writes a pointer, as a 64-bit integer, into the 8 bytes at `out` (nothing when `out` is 0).
inline void putPanePointer(int64_t out, const void* p)
{
    if (!out)
        return;
    const int64_t value = int64_t(reinterpret_cast<intptr_t>(p));
    std::memcpy(paneAddress<void>(out), &value, sizeof value);
}

// The value of type T at address `in`; a zero value when `in` is 0.
template <class T>
T readPaneValue(int64_t in)
{
    T value{};
    if (in)
        std::memcpy(&value, paneAddress<void>(in), sizeof value);
    return value;
}

} // namespace plotrix
