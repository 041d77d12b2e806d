#include "quonda/basics/slotarena.h"

#include <sys/mman.h>

#include <array>
#include <cstdlib>
#include <mutex>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define SLOTARENA_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define SLOTARENA_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define SLOTARENA_POISON(p, n) ((void)(p), (void)(n))
#define SLOTARENA_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace slotarena {
namespace {

constexpr std::size_t kChunk = std::size_t(2) << 20;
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
            void* chunk = std::aligned_alloc(kChunk, kChunk);
            if (chunk == nullptr)
                return nullptr;
            ::madvise(chunk, kChunk, MADV_HUGEPAGE);   // a hint: without huge pages all still works
            // The old chunk's rest (less than one block) stays unused.
            at = static_cast<std::uint8_t*>(chunk);
            end = at + kChunk;
            SLOTARENA_POISON(at, kChunk);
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
            SLOTARENA_UNPOISON(f, sizeof(FreeBlock));
            a.free[cls] = f->next;
            block = reinterpret_cast<std::uint8_t*>(f);
        } else {
            block = a.carve(size);
        }
    }
    if (block != nullptr)
        SLOTARENA_UNPOISON(block, size);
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
    SLOTARENA_POISON(block, sizeOf(cls));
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
