/*
 * Serves each request from the free list of its size class, then from the newest block. Freed
 * pieces return to their list; blocks are unmapped only by the destructor, so no pooled piece may
 * outlive the pool.
 */
#include "brokel/record_pool.h"

#include "basic/huge_block.h"

#include <new>

namespace brokel {

RecordPool::~RecordPool() {
    for (void* block : blocks_) basic::unmapHugeBlock(block);
}

void RecordPool::newBlock() {
    void* block = basic::mapHugeBlock();
    blocks_.push_back(block);
    next_ = static_cast<char*>(block);
    end_ = next_ + kBlock;
}

void* RecordPool::take(std::size_t bytes) {
    const std::size_t cls = (bytes + kGrain - 1) / kGrain;
    // 100 bytes make class 2, a piece of 128. Zero bytes or more than 6144 go to the heap, and
    // give() repeats this sum, so it needs the same size.
    if (cls == 0 || cls > kClasses) return ::operator new(bytes);
    void* piece;
    if (FreePiece* head = free_[cls]) {
        basic::unpoisonPiece(head, sizeof(FreePiece));
        free_[cls] = head->next;
        piece = head;
    } else {
        const std::size_t size = cls * kGrain;
        // The rest of the old block is given up. The first call lands here too, with both pointers
        // null.
        if (static_cast<std::size_t>(end_ - next_) < size) newBlock();
        piece = next_;
        next_ += size;
    }
    basic::unpoisonPiece(piece, bytes);
    return piece;
}

void RecordPool::give(void* piece, std::size_t bytes) {
    const std::size_t cls = (bytes + kGrain - 1) / kGrain;
    if (cls == 0 || cls > kClasses) return ::operator delete(piece);
    basic::poisonPiece(piece, cls * kGrain);
    basic::unpoisonPiece(piece, sizeof(FreePiece));
    auto* freed = static_cast<FreePiece*>(piece);
    freed->next = free_[cls];
    free_[cls] = freed;
    // The link inside the freed piece is poisoned as well; take() lifts that before reading it.
    basic::poisonPiece(piece, sizeof(FreePiece));
}

} // namespace brokel
