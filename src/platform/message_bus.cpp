#include "platform/message_bus.h"

#include <algorithm>

namespace platform {

void WindowRegistry::addHWnd(HWND hwnd)
{
    if (hwnd && std::find(windows_.begin(), windows_.end(), hwnd) == windows_.end()) {
        windows_.push_back(hwnd);
        ++version_;
    }
}

void WindowRegistry::delHWnd(HWND hwnd)
{
    auto it = std::find(windows_.begin(), windows_.end(), hwnd);
    if (it != windows_.end()) {
        windows_.erase(it);
        ++version_;
    }
    watched_.erase(hwnd);
}

void WindowRegistry::watchKeys(HWND hwnd, std::span<const std::int64_t> keys)
{
    if (!hwnd)
        return;
    std::vector<std::int64_t> kept;
    for (const std::int64_t key : keys)
        if (key != 0 && std::find(kept.begin(), kept.end(), key) == kept.end())
            kept.push_back(key);
    if (kept.empty())
        watched_.erase(hwnd);
    else
        watched_[hwnd] = Watch{false, std::move(kept)};
}

void WindowRegistry::watchAllKeys(HWND hwnd)
{
    if (hwnd)
        watched_[hwnd] = Watch{true, {}};
}

bool WindowRegistry::watches(HWND hwnd, std::int64_t key) const
{
    const auto it = watched_.find(hwnd);
    if (it == watched_.end())
        return false;
    const Watch& w = it->second;
    return w.all || std::find(w.keys.begin(), w.keys.end(), key) != w.keys.end();
}

void WindowRegistry::sendBusEvent(BusEvent* event, WPARAM wParam, HWND exclude) const
{
    deliver(event, wParam, [exclude](HWND hwnd) { return !exclude || hwnd != exclude; });
}

void WindowRegistry::sendKeyedEvent(BusEvent* event, WPARAM wParam, std::int64_t key) const
{
    if (watched_.empty())
        return;
    deliver(event, wParam, [this, key](HWND hwnd) { return watches(hwnd, key); });
}

template <class Wanted>
void WindowRegistry::deliver(BusEvent* event, WPARAM wParam, Wanted wanted) const
{
    // Walking by index alone would skip the window after one that removes itself during its
    // call. So the walk remembers whom it called: while the list stays as it was, the next
    // entry is simply the next index; after any change the next receiver is the first entry
    // not called yet (O(n^2), n a few dozen at most, and only when a receiver changed the list).
    constexpr std::size_t kInline = 64;
    HWND inlineCalled[kInline];
    std::vector<HWND> moreCalled;
    std::size_t calledCount = 0;
    auto remember = [&](HWND hwnd) {
        if (calledCount < kInline)
            inlineCalled[calledCount] = hwnd;
        else
            moreCalled.push_back(hwnd);
        ++calledCount;
    };
    auto wasCalled = [&](HWND hwnd) {
        const std::size_t n = std::min(calledCount, kInline);
        return std::find(inlineCalled, inlineCalled + n, hwnd) != inlineCalled + n ||
               std::find(moreCalled.begin(), moreCalled.end(), hwnd) != moreCalled.end();
    };

    const auto address = static_cast<LPARAM>(reinterpret_cast<std::intptr_t>(event));
    std::size_t index = 0;
    std::uint64_t seen = version_;
    for (;;) {
        if (version_ != seen) {
            seen = version_;
            index = 0;
            while (index < windows_.size() && (wasCalled(windows_[index]) || !wanted(windows_[index])))
                ++index;
        } else {
            while (index < windows_.size() && !wanted(windows_[index]))
                ++index;
        }
        if (index >= windows_.size())
            return;
        const HWND next = windows_[index++];
        remember(next);
        sendMessage(next, WM_BUSEVENT, wParam, address);
    }
}

LRESULT repostBusEvent(Wnd& self, LPARAM lParam)
{
    return self.sendMessage(WM_BUSEVENT, static_cast<WPARAM>(handleToInt(self.handle())), lParam);
}

} // namespace platform
