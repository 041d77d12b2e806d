#include "platform/taskbar_list.h"

namespace platform {

bool TaskbarList::setProgressValue(const QWidget* window, std::uint64_t completed, std::uint64_t total)
{
    if (!window)
        return false;
    Button& b = buttons_[window];
    b.completed = completed;
    b.total = total;
    return true;
}

bool TaskbarList::setProgressState(const QWidget* window, TaskbarState state)
{
    if (!window)
        return false;
    buttons_[window].state = state;
    return true;
}

bool TaskbarList::setOverlayIcon(const QWidget* window, const QIcon& icon, const QString& description)
{
    if (!window)
        return false;
    Button& b = buttons_[window];
    b.overlayIcon = icon;
    b.overlayDescription = description;
    return true;
}

TaskbarList::Button TaskbarList::button(const QWidget* window) const { return buttons_.value(window); }

} // namespace platform
