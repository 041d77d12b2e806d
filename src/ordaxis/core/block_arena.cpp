#include "ordaxis/core/block_arena.h"

#include "basic/huge_block.h"

#include <cstdint>

namespace ordaxis {

// The head of every chunk; its blocks follow it.
struct BlockArena::Chunk {
    Chunk* allPrev;
    Chunk* allNext;
    Chunk* openPrev;
    Chunk* openNext;
    FreeBlock* freed;         // blocks given back, to be handed out again first
    std::size_t carved;       // blocks handed out at least once
    std::size_t live;         // blocks in use
    bool open;                // listed among the open chunks
};

namespace {

constexpr std::size_t kAlign = 16;
constexpr std::size_t kHead = 64;   // the chunk's head, a multiple of kAlign

std::size_t roundUp(std::size_t n)
{
    return (n + kAlign - 1) / kAlign * kAlign;
}

} // namespace

BlockArena::BlockArena(std::size_t blockSize)
    : blockSize_(roundUp(blockSize < sizeof(FreeBlock) ? sizeof(FreeBlock) : blockSize)),
      perChunk_((kChunkBytes - kHead) / blockSize_)
{
    static_assert(sizeof(Chunk) <= kHead && kHead % kAlign == 0);
}

BlockArena::~BlockArena()
{
    while (all_)
        unmapChunk(all_);
}

char* BlockArena::firstBlock(Chunk* chunk) const noexcept
{
    return reinterpret_cast<char*>(chunk) + kHead;
}

BlockArena::Chunk* BlockArena::chunkOf(void* block) noexcept
{
    return reinterpret_cast<Chunk*>(reinterpret_cast<std::uintptr_t>(block) & ~(kChunkBytes - 1));
}

BlockArena::Chunk* BlockArena::mapChunk()
{
    // The head starts the block, so chunkOf finds it from any of its blocks by masking.
    void* base = basic::mapHugeBlock();
    basic::unpoisonPiece(base, kHead);
    auto* chunk = static_cast<Chunk*>(base);
    *chunk = Chunk{nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, false};
    chunk->allNext = all_;
    if (all_)
        all_->allPrev = chunk;
    all_ = chunk;
    ++chunks_;
    return chunk;
}

void BlockArena::unmapChunk(Chunk* chunk) noexcept
{
    if (chunk->allPrev)
        chunk->allPrev->allNext = chunk->allNext;
    else
        all_ = chunk->allNext;
    if (chunk->allNext)
        chunk->allNext->allPrev = chunk->allPrev;
    basic::unmapHugeBlock(chunk);
    --chunks_;
}

void BlockArena::linkOpen(Chunk* chunk) noexcept
{
    chunk->openPrev = nullptr;
    chunk->openNext = open_;
    if (open_)
        open_->openPrev = chunk;
    open_ = chunk;
    chunk->open = true;
}

void BlockArena::unlinkOpen(Chunk* chunk) noexcept
{
    if (chunk->openPrev)
        chunk->openPrev->openNext = chunk->openNext;
    else
        open_ = chunk->openNext;
    if (chunk->openNext)
        chunk->openNext->openPrev = chunk->openPrev;
    chunk->open = false;
}

void* BlockArena::allocate()
{
    std::lock_guard lock(mutex_);
    Chunk* chunk = filling_;
    if (!chunk || (!chunk->freed && chunk->carved == perChunk_)) {
        if (open_) {
            chunk = open_;
            unlinkOpen(chunk);
        } else {
            chunk = mapChunk();
        }
        filling_ = chunk;   // the one before is full: it is listed again when a block comes back
    }
    void* block;
    if (FreeBlock* f = chunk->freed) {
        basic::unpoisonPiece(f, blockSize_);
        chunk->freed = f->next;
        block = f;
    } else {
        block = firstBlock(chunk) + chunk->carved * blockSize_;
        ++chunk->carved;
        basic::unpoisonPiece(block, blockSize_);
    }
    ++chunk->live;
    return block;
}

void BlockArena::deallocate(void* block) noexcept
{
    if (!block)
        return;
    std::lock_guard lock(mutex_);
    Chunk* chunk = chunkOf(block);
    auto* f = static_cast<FreeBlock*>(block);
    f->next = chunk->freed;
    chunk->freed = f;
    basic::poisonPiece(block, blockSize_);
    --chunk->live;
    if (chunk == filling_)
        return;
    if (chunk->live == 0) {
        if (chunk->open)
            unlinkOpen(chunk);
        unmapChunk(chunk);
    } else if (!chunk->open) {
        linkOpen(chunk);
    }
}

std::size_t BlockArena::chunkCount() const
{
    std::lock_guard lock(mutex_);
    return chunks_;
}

} // namespace ordaxis
