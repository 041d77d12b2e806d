#include "platform/leave_window.h"

#include <QWidget>

namespace platform {

void forgetFocusWithin(QWidget& widget)
{
    // The widget remembers its own focused descendant; clearing that one walks up every parent
    // up to the window and clears what each remembers of it.
    QWidget* focused = widget.focusWidget();
    if (focused && (focused == &widget || widget.isAncestorOf(focused)))
        focused->clearFocus();
}

} // namespace platform
