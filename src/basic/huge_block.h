#pragma once
// Blocks of 2 MB, aligned to their size, that the kernel may back with one huge page each: the
// storage of pools that fill tens of megabytes with small records, where every fresh 4 KB page
// taken from the heap would cost a page fault of its own.
//
// Under AddressSanitizer a fresh block is poisoned (its pool unpoisons the pieces it hands out
// and poisons them again when they come back) and is a LeakSanitizer root region, so heap memory
// that records in it point to stays reachable.

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace basic {

inline constexpr std::size_t kHugeBlockBytes = std::size_t{2} << 20;

// A fresh, zero-filled block aligned to kHugeBlockBytes; throws std::bad_alloc when none can be
// mapped. The huge page is a hint: without one the block is paged as usual.
void* mapHugeBlock();
// Gives back a block mapHugeBlock made (null is ignored); nothing in it may be touched afterwards.
void unmapHugeBlock(void* block) noexcept;

// Sanitizer marks for pieces of a block; nothing without AddressSanitizer.
inline void poisonPiece([[maybe_unused]] const void* piece, [[maybe_unused]] std::size_t bytes) noexcept
{
#if defined(__SANITIZE_ADDRESS__)
    ASAN_POISON_MEMORY_REGION(piece, bytes);
#endif
}

inline void unpoisonPiece([[maybe_unused]] const void* piece, [[maybe_unused]] std::size_t bytes) noexcept
{
#if defined(__SANITIZE_ADDRESS__)
    ASAN_UNPOISON_MEMORY_REGION(piece, bytes);
#endif
}

} // namespace basic
