#include "tessel/shell/message_bus.h"

#include <algorithm>

namespace tessel {

void WindowRegistry::addHWnd(platform::HWND hwnd)
{
    if (hwnd && std::find(windows_.begin(), windows_.end(), hwnd) == windows_.end()) {
        windows_.push_back(hwnd);
        ++version_;
    }
}

void WindowRegistry::delHWnd(platform::HWND hwnd)
{
    auto it = std::find(windows_.begin(), windows_.end(), hwnd);
    if (it != windows_.end()) {
        windows_.erase(it);
        ++version_;
    }
}

void WindowRegistry::sendBusEvent(BusEvent* event, platform::WPARAM wParam, platform::HWND exclude) const
{
    // Walking by index alone would skip the window after one that removes itself during its
    // call. So the walk remembers whom it called: while the list stays as it was, the next
    // entry is simply the next index; after any change the next receiver is the first entry
    // not called yet (O(n^2), n a few dozen at most, and only when a receiver changed the list).
    constexpr std::size_t kInline = 64;
    platform::HWND inlineCalled[kInline];
    std::vector<platform::HWND> moreCalled;
    std::size_t calledCount = 0;
    auto remember = [&](platform::HWND hwnd) {
        if (calledCount < kInline)
            inlineCalled[calledCount] = hwnd;
        else
            moreCalled.push_back(hwnd);
        ++calledCount;
    };
    auto wasCalled = [&](platform::HWND hwnd) {
        const std::size_t n = std::min(calledCount, kInline);
        return std::find(inlineCalled, inlineCalled + n, hwnd) != inlineCalled + n ||
               std::find(moreCalled.begin(), moreCalled.end(), hwnd) != moreCalled.end();
    };

    const auto address = static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(event));
    std::size_t index = 0;
    std::uint64_t seen = version_;
    for (;;) {
        if (version_ != seen) {
            seen = version_;
            index = 0;
            while (index < windows_.size() && (wasCalled(windows_[index]) || (exclude && windows_[index] == exclude)))
                ++index;
        } else {
            while (index < windows_.size() && exclude && windows_[index] == exclude)
                ++index;
        }
        if (index >= windows_.size())
            return;
        const platform::HWND next = windows_[index++];
        remember(next);
        platform::sendMessage(next, WM_BUSEVENT, wParam, address);
    }
}

platform::LRESULT repostBusEvent(platform::Wnd& self, platform::LPARAM lParam)
{
    return self.sendMessage(WM_BUSEVENT, static_cast<platform::WPARAM>(platform::handleToInt(self.handle())), lParam);
}

} // namespace tessel
