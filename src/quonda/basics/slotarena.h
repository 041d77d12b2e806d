#pragma once
// The arena of the record slots' small blocks.
//
// With thousands of registrations every quote frame touches a registration's field table, its
// index and its last update; as separate heap blocks they lie on scattered pages, and the
// page-table walks cost more than the frame's own work. Blocks up to kLargest bytes come
// instead from 2 MB chunks that the kernel is asked to back with huge pages, carved by size
// class and reused through a free list per class; larger blocks come from the heap.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace slotarena {

inline constexpr std::size_t kLargest = 4096;

// The size a request of n bytes gets (its class's size when n <= kLargest, n itself above).
std::size_t BlockSize(std::size_t n);
// A block of BlockSize(n) bytes, 16-byte aligned; null when memory is exhausted.
std::uint8_t* Allocate(std::size_t n);
// Gives back a block that Allocate returned with that size (BlockSize of the request).
void Release(std::uint8_t* block, std::size_t size);

// Blocks that start on a cache line, from chunks of their own in the order they are asked for:
// records a hot path reads line by line, laid out so that it can fetch their lines ahead
// knowing only where the record starts. n is at most kLargest.
inline constexpr std::size_t kLine = 64;
// The size a request of n bytes gets: a whole number of lines, of its class.
std::size_t LineBlockSize(std::size_t n);
// A block of LineBlockSize(n) bytes, kLine-aligned; null when memory is exhausted or n is
// above kLargest.
std::uint8_t* AllocateLines(std::size_t n);
// Gives back a block that AllocateLines returned, with its LineBlockSize.
void ReleaseLines(std::uint8_t* block, std::size_t size);

// A large table read at random on every frame (the quote index), from the heap; from 256 KB
// on, whole 2 MB pages the kernel is asked to back with huge pages. Freed with std::free.
void* AllocateTable(std::size_t bytes);

template <class T>
struct TableAllocator {
    using value_type = T;
    TableAllocator() = default;
    template <class U>
    TableAllocator(const TableAllocator<U>&) noexcept {}
    T* allocate(std::size_t n)
    {
        if (void* p = AllocateTable(n * sizeof(T)))
            return static_cast<T*>(p);
        throw std::bad_alloc();
    }
    void deallocate(T* p, std::size_t) noexcept { std::free(p); }
    template <class U>
    bool operator==(const TableAllocator<U>&) const noexcept { return true; }
};

} // namespace slotarena
