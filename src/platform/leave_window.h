#pragma once
// Moving a widget out of its window. A window remembers the widget inside it that has (or last
// had) the keyboard focus. Qt does not always forget it when that widget leaves: a panel given
// back (made a window of its own) by a holder that is going, while another window is active
// (the exit question, a dialog), stays remembered by the window it left, and once the panel is
// deleted that window's next focus change reads freed memory. Whatever moves a widget out of its
// window calls this first, while the widget is still inside.

class QWidget;

namespace platform {

// The window that holds `widget` (and each widget between them) forgets a focus inside it.
void forgetFocusWithin(QWidget& widget);

} // namespace platform
