/*
 * Keeps a ring of focusable windows and moves the keyboard focus around it. FocusNext and
 * FocusPrev share step, which finds its start through IndexOf and walks until a window can take
 * the focus; FocusWindow jumps straight to a member. The pointers are QPointers, so a destroyed
 * window reads as null and the walk passes over it.
 */
#include "ordaxis/core/tab_order.h"

namespace ordaxis {

KtTabOrder::~KtTabOrder()
{
    current = nullptr;
    value = 0;
    flags1.RemoveAll(true);
    flags2.RemoveAll(true);
    windows.RemoveAll(true);   // the pointers only; the windows belong to their dialog
}

int KtTabOrder::IndexOf(const QWidget* window) const
{
    for (int i = 0; i < windows.GetCount(); ++i)
        if (windows.GetAt(i)->data() == window)
            return i;
    return -1;
}

int KtTabOrder::step(int direction)
{
    const int n = windows.GetCount();
    if (n == 0)
        return 0;
    QWidget* start = current;
    int index = IndexOf(start);
    // One place outside the ring, so the first step lands on an end: with three windows, forward
    // gives (-1+1+3)%3 = 0, backward (3-1+3)%3 = 2.
    if (index < 0)
        index = direction > 0 ? -1 : n;
    bool found = false;
    // After n steps the walk is back at its start, so a lone usable window finds itself and counts
    // as success.
    for (int tries = 0; tries < n; ++tries) {
        index = (index + direction + n) % n;
        current = *windows.GetAt(index);
        if (current && current->isEnabled() && current->isVisible()) {
            found = true;
            break;
        }
    }
    if (!found)
        return 0;
    if (current != start)
        current->setFocus(Qt::TabFocusReason);
    return 1;
}

int KtTabOrder::FocusNext()
{
    return step(+1);
}

int KtTabOrder::FocusPrev()
{
    return step(-1);
}

void KtTabOrder::FocusWindow(QWidget* window)
{
    if (IndexOf(window) < 0)
        return;
    if (window != current) {
        current = window;
        window->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace ordaxis
