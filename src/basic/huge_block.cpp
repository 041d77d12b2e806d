#include "basic/huge_block.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace basic {

void* mapHugeBlock()
{
    // Twice the size, then the unaligned ends go back: the block's start is a multiple of its
    // size, so a pool finds a block's head from any address in it by masking.
    void* raw = mmap(nullptr, 2 * kHugeBlockBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kHugeBlockBytes - 1) & ~(kHugeBlockBytes - 1);
    if (aligned > start)
        munmap(raw, aligned - start);
    const std::uintptr_t end = start + 2 * kHugeBlockBytes;
    if (end > aligned + kHugeBlockBytes)
        munmap(reinterpret_cast<void*>(aligned + kHugeBlockBytes), end - aligned - kHugeBlockBytes);
    void* block = reinterpret_cast<void*>(aligned);
    madvise(block, kHugeBlockBytes, MADV_HUGEPAGE);
#if defined(__SANITIZE_ADDRESS__)
    __lsan_register_root_region(block, kHugeBlockBytes);
#endif
    poisonPiece(block, kHugeBlockBytes);
    return block;
}

void unmapHugeBlock(void* block) noexcept
{
    if (block == nullptr)
        return;
    unpoisonPiece(block, kHugeBlockBytes);
#if defined(__SANITIZE_ADDRESS__)
    __lsan_unregister_root_region(block, kHugeBlockBytes);
#endif
    munmap(block, kHugeBlockBytes);
}

} // namespace basic
