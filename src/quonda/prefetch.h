#pragma once
// Starting the fetch of bytes a hot path reads soon: received pieces (written by the receive
// thread on another core) and the blocks of registrations (thousands of them, rarely cached).

#include <cstddef>

namespace quonda {

// Every cache line of [p, p + n), the one holding the last byte included.
inline void prefetchRange(const void* p, std::size_t n)
{
    const char* bytes = static_cast<const char*>(p);
    for (std::size_t at = 0; at < n; at += 64)
        __builtin_prefetch(bytes + at);
    if (n > 0)
        __builtin_prefetch(bytes + n - 1);
}

} // namespace quonda
