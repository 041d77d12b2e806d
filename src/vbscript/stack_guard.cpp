#include "vbscript/stack_guard.h"

#include <pthread.h>

#include <algorithm>
#include <cstddef>

namespace vbs {

namespace {

// The part of the stack a script never gets: a quarter of it, at least 1 MB (the sanitizer
// builds' frames are several times larger than a release build's) and at most half of it.
std::size_t reserveFor(std::size_t size)
{
    constexpr std::size_t kMinReserve = std::size_t{1} << 20;
    return std::min(size / 2, std::max(size / 4, kMinReserve));
}

const char* findFloor()
{
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0)
        return nullptr;
    void* base = nullptr;
    std::size_t size = 0;
    const bool ok = pthread_attr_getstack(&attr, &base, &size) == 0;
    pthread_attr_destroy(&attr);
    if (!ok || size == 0)
        return nullptr;
    return static_cast<const char*>(base) + reserveFor(size);
}

} // namespace

const char* stackFloor()
{
    static thread_local const char* const floor = findFloor();
    return floor;
}

} // namespace vbs
