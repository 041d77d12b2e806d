#include "quonda/basics/slotarena.h"

#include "basic/huge_block.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <mutex>
#include <new>

namespace slotarena {
namespace {

constexpr std::size_t kChunk = basic::kHugeBlockBytes;
// Classes: 16-byte steps up to 512 bytes, then 128-byte steps up to kLargest.
constexpr std::size_t kFineLimit = 512, kFineStep = 16, kCoarseStep = 128;
constexpr std::size_t kClasses = kFineLimit / kFineStep + (kLargest - kFineLimit) / kCoarseStep;

std::size_t classOf(std::size_t size)
{
    if (size <= kFineLimit)
        return (size + kFineStep - 1) / kFineStep - 1;
    return kFineLimit / kFineStep + (size - kFineLimit + kCoarseStep - 1) / kCoarseStep - 1;
}

std::size_t sizeOf(std::size_t cls)
{
    if (cls < kFineLimit / kFineStep)
        return (cls + 1) * kFineStep;
    return kFineLimit + (cls - kFineLimit / kFineStep + 1) * kCoarseStep;
}

struct FreeBlock {
    FreeBlock* next;
};

// Blocks carved from chunks one after the other and reused through a free list per class.
struct Pool {
    std::array<FreeBlock*, kClasses> free{};
    std::uint8_t* at = nullptr;   // the unused rest of the current chunk
    std::uint8_t* end = nullptr;

    std::uint8_t* carve(std::size_t size)
    {
        if (at == nullptr || static_cast<std::size_t>(end - at) < size) {
            // Chunks stay mapped for the program's life (their blocks are reused by class); the
            // old chunk's rest, less than one block, stays unused. A fresh chunk is poisoned.
            void* chunk = nullptr;
            try {
                chunk = basic::mapHugeBlock();
            } catch (const std::bad_alloc&) {
                return nullptr;
            }
            at = static_cast<std::uint8_t*>(chunk);
            end = at + kChunk;
        }
        std::uint8_t* block = at;
        at += size;
        return block;
    }

    std::uint8_t* take(std::size_t size)
    {
        const std::size_t cls = classOf(size);
        std::uint8_t* block = nullptr;
        if (FreeBlock* f = free[cls]) {
            basic::unpoisonPiece(f, sizeof(FreeBlock));
            free[cls] = f->next;
            block = reinterpret_cast<std::uint8_t*>(f);
        } else {
            block = carve(size);
        }
        if (block != nullptr)
            basic::unpoisonPiece(block, size);
        return block;
    }

    void give(std::uint8_t* block, std::size_t size)
    {
        const std::size_t cls = classOf(size);
        auto* f = reinterpret_cast<FreeBlock*>(block);
        f->next = free[cls];
        free[cls] = f;
        basic::poisonPiece(block, sizeOf(cls));
    }
};

struct Arena {
    std::mutex lock;
    Pool blocks;
    // Line-aligned blocks: every size here is a whole number of lines, so carving keeps them
    // aligned (a chunk starts on a huge page).
    Pool lines;
};

Arena& arena()
{
    static Arena* a = new Arena;   // lives as long as the blocks it gave out
    return *a;
}

} // namespace

std::size_t BlockSize(std::size_t n)
{
    return n == 0 || n > kLargest ? n : sizeOf(classOf(n));
}

std::uint8_t* Allocate(std::size_t n)
{
    if (n > kLargest)
        return static_cast<std::uint8_t*>(std::malloc(n));
    Arena& a = arena();
    std::lock_guard guard(a.lock);
    return a.blocks.take(BlockSize(n == 0 ? 1 : n));
}

void Release(std::uint8_t* block, std::size_t size)
{
    if (block == nullptr)
        return;
    if (size > kLargest) {
        std::free(block);
        return;
    }
    Arena& a = arena();
    std::lock_guard guard(a.lock);
    a.blocks.give(block, size == 0 ? 1 : size);
}

std::size_t LineBlockSize(std::size_t n)
{
    return BlockSize((std::max<std::size_t>(n, 1) + kLine - 1) / kLine * kLine);
}

std::uint8_t* AllocateLines(std::size_t n)
{
    if (n > kLargest)
        return nullptr;
    Arena& a = arena();
    std::lock_guard guard(a.lock);
    return a.lines.take(LineBlockSize(n));
}

void ReleaseLines(std::uint8_t* block, std::size_t size)
{
    if (block == nullptr)
        return;
    Arena& a = arena();
    std::lock_guard guard(a.lock);
    a.lines.give(block, size);
}

void* AllocateTable(std::size_t bytes)
{
    constexpr std::size_t kHugeFrom = std::size_t(256) << 10;
    if (bytes < kHugeFrom)
        return std::malloc(bytes == 0 ? 1 : bytes);
    const std::size_t size = (bytes + kChunk - 1) / kChunk * kChunk;
    void* p = std::aligned_alloc(kChunk, size);
    if (p != nullptr)
        ::madvise(p, size, MADV_HUGEPAGE);
    return p;
}

} // namespace slotarena
