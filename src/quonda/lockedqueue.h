#pragma once
// A first-in first-out queue of {type, data, length} records under its own lock. The queue
// owns the data block of every record pushed (allocated with malloc) and frees it when the
// record is popped. A consumer peeks the head, works on it outside the lock, then pops it.

#include <cstdint>
#include <deque>
#include <mutex>

namespace quonda {

struct QueueRecord {
    int32_t type = 0;
    void* data = nullptr; // malloc'ed, owned by the queue
    int32_t length = 0;
};

class LockedQueue {
public:
    LockedQueue() = default;
    ~LockedQueue() { clear(); }
    LockedQueue(const LockedQueue&) = delete;
    LockedQueue& operator=(const LockedQueue&) = delete;

    // Takes ownership of data (may be null with length 0).
    void push(int32_t type, void* data, int32_t length);
    // Copies length bytes of data into a new block and pushes it; false when out of memory.
    bool pushCopy(int32_t type, const void* data, int32_t length);
    // A copy of the head record (its data still owned by the queue); false when empty.
    bool peek(QueueRecord& out) const;
    // Frees the head record; false when empty.
    bool pop();
    // Removes the head record and hands it, data included, to the caller; false when empty.
    bool take(QueueRecord& out);
    void clear();
    int32_t count() const;
    bool empty() const { return count() == 0; }

private:
    mutable std::mutex mutex_;
    std::deque<QueueRecord> records_;
};

} // namespace quonda
