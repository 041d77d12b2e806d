/*
 * Hands records from one thread to another in first-in, first-out order under one mutex. The queue
 * owns the buffers it holds and releases them with free, so data given to push must come from
 * malloc or be null. take passes that ownership to its caller.
 */
#include "quonda/lockedqueue.h"

#include <cstdlib>
#include <cstring>

namespace quonda {

void LockedQueue::push(int32_t type, void* data, int32_t length)
{
    std::lock_guard lock(mutex_);
    records_.push_back({type, data, length});
}

bool LockedQueue::pushCopy(int32_t type, const void* data, int32_t length)
{
    void* copy = nullptr;
    if (length > 0) {
        copy = std::malloc(static_cast<size_t>(length));
        if (copy == nullptr) return false;
        std::memcpy(copy, data, static_cast<size_t>(length));
    }
    push(type, copy, length > 0 ? length : 0);
    return true;
}

bool LockedQueue::peek(QueueRecord& out) const
{
    std::lock_guard lock(mutex_);
    if (records_.empty()) return false;
    // Copies the pointer, not the bytes: the buffer is gone once the record is popped.
    out = records_.front();
    return true;
}

bool LockedQueue::pop()
{
    QueueRecord head;
    if (!take(head)) return false;
    std::free(head.data);
    return true;
}

bool LockedQueue::take(QueueRecord& out)
{
    std::lock_guard lock(mutex_);
    if (records_.empty()) return false;
    out = records_.front();
    records_.pop_front();
    return true;
}

void LockedQueue::clear()
{
    // Locks anew for each record, so one pushed meanwhile is removed too.
    while (pop()) {
    }
}

int32_t LockedQueue::count() const
{
    std::lock_guard lock(mutex_);
    return static_cast<int32_t>(records_.size());
}

} // namespace quonda
