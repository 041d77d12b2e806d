#pragma once
// RecordPool: the storage of the order book's entries and their rows. A day's book
// holds tens of thousands of records of about 730 bytes; taken one by one from the heap, each
// fresh 4 KB page costs a page fault (about as much as merging the reply that needed it). The
// pool carves pieces out of 2 MB blocks that the kernel may back with one huge page each, and
// keeps freed pieces in lists by size for the next piece of that size. Pieces above the largest
// size class go to the heap.

#include "basic/huge_block.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace brokel {

class RecordPool {
public:
    RecordPool() = default;
    RecordPool(const RecordPool&) = delete;
    RecordPool& operator=(const RecordPool&) = delete;
    ~RecordPool();

    void* take(std::size_t bytes);
    // Hands back a piece taken with the same size.
    void give(void* piece, std::size_t bytes);

private:
    static constexpr std::size_t kGrain = 64;         // pieces are whole multiples of this
    static constexpr std::size_t kClasses = 96;       // sizes up to kClasses * kGrain are pooled
    static constexpr std::size_t kBlock = basic::kHugeBlockBytes;
    struct FreePiece {
        FreePiece* next;
    };

    void newBlock();

    std::vector<void*> blocks_;
    char* next_ = nullptr; // the unused rest of the newest block
    char* end_ = nullptr;
    FreePiece* free_[kClasses + 1] = {};
};

// A standard allocator over a RecordPool; without a pool it uses the heap (records and entries
// made outside a book).
template <typename T>
class PoolAllocator {
public:
    using value_type = T;

    PoolAllocator() = default;
    explicit PoolAllocator(RecordPool* pool) : pool_(pool) {}
    template <typename U>
    PoolAllocator(const PoolAllocator<U>& other) : pool_(other.pool()) {}

    T* allocate(std::size_t n) {
        if (!pool_) return std::allocator<T>().allocate(n);
        return static_cast<T*>(pool_->take(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) {
        if (!pool_) return std::allocator<T>().deallocate(p, n);
        pool_->give(p, n * sizeof(T));
    }
    RecordPool* pool() const { return pool_; }
    friend bool operator==(const PoolAllocator& a, const PoolAllocator& b) { return a.pool_ == b.pool_; }

private:
    RecordPool* pool_ = nullptr;
};

// Destroys an object made in a RecordPool (or on the heap without one) and hands its piece back.
template <typename T>
struct PoolDelete {
    RecordPool* pool = nullptr;
    void operator()(T* p) const {
        PoolAllocator<T> allocator(pool);
        std::destroy_at(p);
        allocator.deallocate(p, 1);
    }
};

template <typename T>
using PoolPtr = std::unique_ptr<T, PoolDelete<T>>;

// Makes a T in pool from args.
template <typename T, typename... Args>
PoolPtr<T> makeInPool(RecordPool* pool, Args&&... args) {
    PoolAllocator<T> allocator(pool);
    T* p = allocator.allocate(1);
    try {
        std::construct_at(p, std::forward<Args>(args)...);
    } catch (...) {
        allocator.deallocate(p, 1);
        throw;
    }
    return PoolPtr<T>(p, PoolDelete<T>{pool});
}

} // namespace brokel
