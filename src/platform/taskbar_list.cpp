/*
 * Keeps a button state per window and broadcasts progress changes on D-Bus. The setters find their
 * record through entryOf; the two progress setters then pass it to announce, while the overlay
 * setter only stores.
 */
#include "platform/taskbar_list.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>

#include <algorithm>

namespace platform {

TaskbarList::TaskbarList() : bus_(std::make_unique<QDBusConnection>(QDBusConnection::sessionBus())) {}

TaskbarList::TaskbarList(const QDBusConnection& bus) : bus_(std::make_unique<QDBusConnection>(bus)) {}

// Defined here because the header only forward-declares QDBusConnection, and unique_ptr needs the
// complete type to delete it.
TaskbarList::~TaskbarList() = default;

void TaskbarList::announce(const Button& b)
{
    if (!bus_->isConnected())
        return;
    // Normal with a total of 0 stays hidden, while Indeterminate needs no total.
    const bool shown = b.state != TaskbarState::NoProgress && (b.total > 0 || b.state == TaskbarState::Indeterminate);
    QVariantMap properties;
    // Capped at 1.0, so 120 of 100 sends 1.0; a zero total sends 0.0 instead of dividing by it.
    properties.insert(QStringLiteral("progress"), b.total > 0 ? double(std::min(b.completed, b.total)) / double(b.total) : 0.0);
    properties.insert(QStringLiteral("progress-visible"), shown);
    QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/com/canonical/unity/launcherentry/tessel"),
                                                     QString::fromLatin1(kLauncherEntry), QStringLiteral("Update"));
    signal << QString::fromLatin1(kApplicationUri) << properties;
    bus_->send(signal);
}

TaskbarList::Button& TaskbarList::entryOf(const QWidget* window)
{
    Entry& entry = buttons_[window];
    // Null for a new entry and also for a dead window whose address a new window now reuses, so
    // old state is not inherited.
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
    // The state is left alone: 30 of 100 under NoProgress is sent as 0.3 but not visible.
    Button& b = entryOf(window);
    b.completed = completed;
    b.total = total;
    announce(b);
    return true;
}

bool TaskbarList::setProgressState(const QWidget* window, TaskbarState state)
{
    if (!window)
        return false;
    Button& b = entryOf(window);
    b.state = state;
    announce(b);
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
    // constFind adds no entry for an unknown window.
    const auto found = buttons_.constFind(window);
    return found == buttons_.constEnd() || !found->window ? Button{} : found->button;
}

} // namespace platform
