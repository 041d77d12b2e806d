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
}

void WindowRegistry::sendBusEvent(BusEvent* event, WPARAM wParam, HWND exclude) const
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
            while (index < windows_.size() && (wasCalled(windows_[index]) || (exclude && windows_[index] == exclude)))
                ++index;
        } else {
            while (index < windows_.size() && exclude && windows_[index] == exclude)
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
