#pragma once
// The taskbar button state of windows: a progress value, a progress state and an overlay icon
// with its description.
//
// The state is kept here, per window, for whoever asks. Docks and task managers of Linux
// desktops show a program's progress from the launcher-entry signal (interface
// com.canonical.Unity.LauncherEntry, signal Update, for application://tessel.desktop): every
// change of a progress value or state is sent there as "progress" (0 to 1) and
// "progress-visible". Overlay icons have no such place and are shown nowhere.

#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>

class QDBusConnection;

namespace platform {

enum class TaskbarState { NoProgress = 0, Indeterminate = 1, Normal = 2, Error = 4, Paused = 8 };

class TaskbarList {
public:
    // The bus the launcher-entry signal goes to (the session bus unless told otherwise); a bus
    // that is not connected gets nothing.
    TaskbarList();
    explicit TaskbarList(const QDBusConnection& bus);
    ~TaskbarList();
    TaskbarList(const TaskbarList&) = delete;
    TaskbarList& operator=(const TaskbarList&) = delete;
    static constexpr const char* kLauncherEntry = "com.canonical.Unity.LauncherEntry";
    static constexpr const char* kApplicationUri = "application://tessel.desktop";

    struct Button {
        std::uint64_t completed = 0;
        std::uint64_t total = 0;
        TaskbarState state = TaskbarState::NoProgress;
        QIcon overlayIcon;
        QString overlayDescription;
    };

    // Each call fails (false) for a null window.
    bool setProgressValue(const QWidget* window, std::uint64_t completed, std::uint64_t total);
    bool setProgressState(const QWidget* window, TaskbarState state);
    bool setOverlayIcon(const QWidget* window, const QIcon& icon, const QString& description);

    // The state of a window's button; the initial state when nothing was set.
    Button button(const QWidget* window) const;

private:
    struct Entry {
        QPointer<const QWidget> window;  // null once the window is gone
        Button button;
    };
    // The entry of a live window, made when missing; an entry left by a window that died is
    // started afresh.
    Button& entryOf(const QWidget* window);
    // Sends a window's progress to the desktop's launcher entry.
    void announce(const Button& button);

    std::unique_ptr<QDBusConnection> bus_;

    QHash<const QWidget*, Entry> buttons_;
};

} // namespace platform
