/*
 * Finds dialog controls by id in one shared loop, and places windows, within a screen's work area
 * where asked. FitOnScreen settles the size first, least sizes included, and only then asks
 * KeptInside for the corner, because the place depends on the final size. Every size it compares
 * is the window's without its frame, while the place is worked out for the frame.
 */
#include "basic/controls/dlg_items.h"

#include "platform/dlg_item.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace basic {

namespace {

// An id given twice is applied and counted twice.
template <typename Apply> int forEachItem(QWidget* dialog, std::initializer_list<int> ids, Apply apply)
{
    int found = 0;
    for (int id : ids)
        if (QWidget* control = platform::getDlgItem(dialog, id)) {
            apply(control);
            ++found;
        }
    return found;
}

} // namespace

int EnableDlgItems(QWidget* dialog, bool enable, std::initializer_list<int> ids)
{
    return forEachItem(dialog, ids, [enable](QWidget* control) { control->setEnabled(enable); });
}

int ShowDlgItems(QWidget* dialog, bool show, std::initializer_list<int> ids)
{
    return forEachItem(dialog, ids, [show](QWidget* control) { control->setVisible(show); });
}

void MoveWndToRect(const QRect& rect, QWidget* window)
{
    if (!window)
        return;
    window->setGeometry(rect);
    window->update();
}

QPoint KeptInside(const QRect& placed, const QRect& area)
{
    if (area.isEmpty())
        return placed.topLeft();
    // QRect's right() is the last pixel inside, hence the + 1: in an area from 0 to 1919, a window
    // 400 wide placed at 1800 goes to 1920 - 400 = 1520. The inner max keeps clamp's upper bound
    // from falling below its lower one when the window is larger than the area.
    return {std::clamp(placed.left(), area.left(), std::max(area.left(), area.right() + 1 - placed.width())),
            std::clamp(placed.top(), area.top(), std::max(area.top(), area.bottom() + 1 - placed.height()))};
}

void FitOnScreen(QWidget& window)
{
    if (!window.isWindow() || (window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
        return;
    const QRect frame = window.frameGeometry();
    const QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    if (area.isEmpty())
        return;
    // The frame's share: nothing before a native window has one.
    const QSize room = (area.size() - (frame.size() - window.size())).expandedTo(QSize(1, 1));
    // The least size is lowered before the resize, which would otherwise stop at it.
    if (window.minimumWidth() > room.width() || window.minimumHeight() > room.height())
        window.setMinimumSize(window.minimumSize().boundedTo(room));
    if (QWindow* native = window.windowHandle(); native && (native->minimumWidth() > room.width() || native->minimumHeight() > room.height()))
        native->setMinimumSize(native->minimumSize().boundedTo(room));
    if (window.width() > room.width() || window.height() > room.height())
        window.resize(window.size().boundedTo(room));
    // A top-level window's position is its frame's.
    const QPoint at = KeptInside(QRect(frame.topLeft(), window.frameGeometry().size()), area);
    if (at != frame.topLeft())
        window.move(at);
}

} // namespace basic
