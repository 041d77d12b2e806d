#include "brokel/record_pool.h"

#include <cstdint>
#include <new>

#include <sys/mman.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define POOL_POISON(p, n) ((void)(p), (void)(n))
#define POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace brokel {

RecordPool::~RecordPool() {
    for (void* block : blocks_) {
        POOL_UNPOISON(block, kBlock);
        munmap(block, kBlock);
    }
}

void RecordPool::newBlock() {
    // Twice the size, so that a 2 MB-aligned block lies inside; the slop on either side goes back.
    const std::size_t span = 2 * kBlock;
    void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kBlock - 1) & ~(std::uintptr_t{kBlock} - 1);
    if (aligned > start) munmap(mapped, aligned - start);
    if (aligned + kBlock < start + span) munmap(reinterpret_cast<void*>(aligned + kBlock), start + span - aligned - kBlock);
    void* block = reinterpret_cast<void*>(aligned);
    // Only a hint: without transparent huge pages the block is paged as usual.
    madvise(block, kBlock, MADV_HUGEPAGE);
    blocks_.push_back(block);
    POOL_POISON(block, kBlock);
    next_ = static_cast<char*>(block);
    end_ = next_ + kBlock;
}

void* RecordPool::take(std::size_t bytes) {
    const std::size_t cls = (bytes + kGrain - 1) / kGrain;
    if (cls == 0 || cls > kClasses) return ::operator new(bytes);
    void* piece;
    if (FreePiece* head = free_[cls]) {
        POOL_UNPOISON(head, sizeof(FreePiece));
        free_[cls] = head->next;
        piece = head;
    } else {
        const std::size_t size = cls * kGrain;
        if (static_cast<std::size_t>(end_ - next_) < size) newBlock();
        piece = next_;
        next_ += size;
    }
    POOL_UNPOISON(piece, bytes);
    return piece;
}

void RecordPool::give(void* piece, std::size_t bytes) {
    const std::size_t cls = (bytes + kGrain - 1) / kGrain;
    if (cls == 0 || cls > kClasses) return ::operator delete(piece);
    POOL_POISON(piece, cls * kGrain);
    POOL_UNPOISON(piece, sizeof(FreePiece));
    auto* freed = static_cast<FreePiece*>(piece);
    freed->next = free_[cls];
    free_[cls] = freed;
    POOL_POISON(piece, sizeof(FreePiece));
}

} // namespace brokel
