#pragma once
// Enabling, showing and placing several controls of a dialog at once, by their ids.

#include <QRect>

#include <initializer_list>

class QWidget;

namespace basic {

// Enables or disables each control of the dialog with one of the ids; ids with no control are
// skipped. Returns how many controls were found.
int EnableDlgItems(QWidget* dialog, bool enable, std::initializer_list<int> ids);
// Shows or hides them the same way.
int ShowDlgItems(QWidget* dialog, bool show, std::initializer_list<int> ids);
// Moves the window to the rectangle (parent coordinates) and repaints it.
void MoveWndToRect(const QRect& rect, QWidget* window);
// Where a window of the placed rectangle's size goes so that it stays inside the area (a screen's
// work area): its top left corner moved as little as it takes, and onto the area's top left when
// the window is larger than the area. An empty area keeps the place.
QPoint KeptInside(const QRect& placed, const QRect& area);
// Fits a top-level window into the work area of the screen it stands on (the primary one when it
// stands on none), its frame included: no larger than the area, its least size too, and moved as
// little as it takes to lie inside. A window whose content needs more room than a small screen has
// then scrolls or lays out within what it gets. A child, a maximised, full-screen or minimised
// window is left as it is.
void FitOnScreen(QWidget& window);

} // namespace basic
