#pragma once
// The queue that brings the order library's main and connect events to the UI thread. The
// library's callbacks append under the lock from whatever thread they run on; the kernel's
// timer takes them off on the UI thread, in arrival order.

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace ordaxis {

struct MainEventEntry {
    std::uint16_t Kind = 0;
    std::uint16_t Sub = 0;
    std::int64_t Data = 0;
    std::int32_t Index = 0;
    // The kernel's own copy of the 96-byte account record (Kind 1, Sub 1): Data points here.
    std::shared_ptr<unsigned char[]> account;
    // A connect event instead of a main event: its code and text.
    bool connect = false;
    std::int32_t code = 0;
    std::string text;
};

class MainEventQueue {
public:
    void push(MainEventEntry entry);
    std::optional<MainEventEntry> pop();
    std::size_t count() const;
    void clear();

private:
    mutable std::mutex lock_;
    std::deque<MainEventEntry> entries_;
};

} // namespace ordaxis
