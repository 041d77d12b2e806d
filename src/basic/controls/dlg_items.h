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

} // namespace basic
