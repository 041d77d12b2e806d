#pragma once
// A locked first-in-first-out queue of record copies: pushed from the bus, drained on a timer.
// The head stays queued while it is shown and is popped afterwards. It has no bound.

#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>

namespace ordaxis {

template <class T>
class SyncQueue {
public:
    void Push(const T& record)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(record);
    }
    // A copy of the head; none when the queue is empty.
    std::optional<T> Front() const
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return queue_.empty() ? std::nullopt : std::optional<T>(queue_.front());
    }
    void Pop()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (!queue_.empty())
            queue_.pop_front();
    }
    int Count() const
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return static_cast<int>(queue_.size());
    }

private:
    mutable std::mutex mutex_;
    std::deque<T> queue_;
};

} // namespace ordaxis
