#pragma once
// BlockArena: blocks of one size carved from 2 MB chunks that the kernel may back with a huge
// page each. A trading day makes tens of thousands of report rows of about 500 bytes (four per
// order: report, detail, deal and deal-price rows); taken from the general heap, every fresh
// 4 KB page of them costs a page fault on first touch, about a fifth of merging a day's orders.
// A 2 MB chunk costs one fault. A chunk goes back to the system when its last block is freed,
// unless it is the chunk being filled (a row made and dropped over and over must not map and
// unmap a chunk each time).
//
// Thread-safe (one lock per call). Free blocks are poisoned for AddressSanitizer and every chunk
// is a root region for LeakSanitizer, so blocks that point to heap texts keep them reachable.

#include "basic/huge_block.h"

#include <cstddef>
#include <mutex>

namespace ordaxis {

class BlockArena {
public:
    static constexpr std::size_t kChunkBytes = basic::kHugeBlockBytes;

    // Blocks of at least blockSize bytes (rounded up to 16), each aligned to 16.
    explicit BlockArena(std::size_t blockSize);
    // Unmaps every chunk: blocks still in use must not be touched afterwards.
    ~BlockArena();
    BlockArena(const BlockArena&) = delete;
    BlockArena& operator=(const BlockArena&) = delete;

    // An uninitialised block; throws std::bad_alloc when no chunk can be mapped.
    void* allocate();
    // A block this arena handed out (null is ignored).
    void deallocate(void* block) noexcept;

    std::size_t blockSize() const { return blockSize_; }
    std::size_t blocksPerChunk() const { return perChunk_; }
    // Chunks mapped now.
    std::size_t chunkCount() const;

private:
    struct Chunk;
    struct FreeBlock {
        FreeBlock* next;
    };

    Chunk* mapChunk();
    void unmapChunk(Chunk* chunk) noexcept;
    void linkOpen(Chunk* chunk) noexcept;
    void unlinkOpen(Chunk* chunk) noexcept;
    static Chunk* chunkOf(void* block) noexcept;
    char* firstBlock(Chunk* chunk) const noexcept;

    std::size_t blockSize_;
    std::size_t perChunk_;
    Chunk* filling_ = nullptr;   // blocks come from here first
    Chunk* open_ = nullptr;      // other chunks with a free block (doubly linked)
    Chunk* all_ = nullptr;       // every chunk mapped (doubly linked)
    std::size_t chunks_ = 0;
    mutable std::mutex mutex_;
};

} // namespace ordaxis
