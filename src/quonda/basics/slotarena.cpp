#include "quonda/basics/slotarena.h"

#include "basic/huge_block.h"

#include <sys/mman.h>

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

struct Arena {
    std::mutex lock;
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
    const std::size_t cls = classOf(n == 0 ? 1 : n), size = sizeOf(cls);
    Arena& a = arena();
    std::uint8_t* block = nullptr;
    {
        std::lock_guard guard(a.lock);
        if (FreeBlock* f = a.free[cls]) {
            basic::unpoisonPiece(f, sizeof(FreeBlock));
            a.free[cls] = f->next;
            block = reinterpret_cast<std::uint8_t*>(f);
        } else {
            block = a.carve(size);
        }
    }
    if (block != nullptr)
        basic::unpoisonPiece(block, size);
    return block;
}

void Release(std::uint8_t* block, std::size_t size)
{
    if (block == nullptr)
        return;
    if (size > kLargest) {
        std::free(block);
        return;
    }
    const std::size_t cls = classOf(size == 0 ? 1 : size);
    Arena& a = arena();
    std::lock_guard guard(a.lock);
    auto* f = reinterpret_cast<FreeBlock*>(block);
    f->next = a.free[cls];
    a.free[cls] = f;
    basic::poisonPiece(block, sizeOf(cls));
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
