/*
 * Each method holds the one mutex for its whole body, so a thread appending an entry and the
 * thread taking one off never touch the deque at the same moment.
 */
#include "ordaxis/core/main_event_queue.h"

namespace ordaxis {

void MainEventQueue::push(MainEventEntry entry)
{
    std::lock_guard lock(lock_);
    entries_.push_back(std::move(entry));
}

std::optional<MainEventEntry> MainEventQueue::pop()
{
    std::lock_guard lock(lock_);
    if (entries_.empty())
        return std::nullopt;
    MainEventEntry entry = std::move(entries_.front());
    entries_.pop_front();
    return entry;
}

std::size_t MainEventQueue::count() const
{
    std::lock_guard lock(lock_);
    // Another thread may change the number as soon as the lock is released.
    return entries_.size();
}

void MainEventQueue::clear()
{
    std::lock_guard lock(lock_);
    entries_.clear();
}

} // namespace ordaxis
