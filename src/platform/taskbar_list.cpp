#include "platform/taskbar_list.h"

namespace platform {

TaskbarList::Button& TaskbarList::entryOf(const QWidget* window)
{
    Entry& entry = buttons_[window];
    if (!entry.window) {
        entry.window = window;
        entry.button = Button{};
    }
    return entry.button;
}

bool TaskbarList::setProgressValue(const QWidget* window, std::uint64_t completed, std::uint64_t total)
{
    if (!window)
        return false;
    Button& b = entryOf(window);
    b.completed = completed;
    b.total = total;
    return true;
}

bool TaskbarList::setProgressState(const QWidget* window, TaskbarState state)
{
    if (!window)
        return false;
    entryOf(window).state = state;
    return true;
}

bool TaskbarList::setOverlayIcon(const QWidget* window, const QIcon& icon, const QString& description)
{
    if (!window)
        return false;
    Button& b = entryOf(window);
    b.overlayIcon = icon;
    b.overlayDescription = description;
    return true;
}

TaskbarList::Button TaskbarList::button(const QWidget* window) const
{
    const auto found = buttons_.constFind(window);
    return found == buttons_.constEnd() || !found->window ? Button{} : found->button;
}

} // namespace platform
