#include "tessel/shell/message_bus.h"

#include <algorithm>

namespace tessel {

void WindowRegistry::addHWnd(platform::HWND hwnd)
{
    if (hwnd && std::find(windows_.begin(), windows_.end(), hwnd) == windows_.end())
        windows_.push_back(hwnd);
}

void WindowRegistry::delHWnd(platform::HWND hwnd)
{
    auto it = std::find(windows_.begin(), windows_.end(), hwnd);
    if (it != windows_.end())
        windows_.erase(it);
}

void WindowRegistry::sendBusEvent(BusEvent* event, platform::WPARAM wParam, platform::HWND exclude) const
{
    // The walk looks for the first window of the current list that has not had the record yet.
    // Walking by index would skip the window after one that removes itself during its call.
    // O(n^2) in the number of receivers, a few dozen at most.
    std::vector<platform::HWND> called;
    const auto address = static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(event));
    for (;;) {
        platform::HWND next = nullptr;
        for (platform::HWND hwnd : windows_) {
            if (hwnd == exclude && exclude)
                continue;
            if (std::find(called.begin(), called.end(), hwnd) == called.end()) {
                next = hwnd;
                break;
            }
        }
        if (!next)
            return;
        called.push_back(next);
        platform::sendMessage(next, WM_BUSEVENT, wParam, address);
    }
}

platform::LRESULT repostBusEvent(platform::Wnd& self, platform::LPARAM lParam)
{
    return self.sendMessage(WM_BUSEVENT, static_cast<platform::WPARAM>(platform::handleToInt(self.handle())), lParam);
}

} // namespace tessel
