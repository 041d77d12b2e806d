#pragma once
// KtTabOrder: the focus ring of an order window. The owning window fills the ring with its
// fields in the order the Tab key visits them; the ring skips fields that are disabled or hidden.

#include "basic/listbase.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>

namespace ordaxis {

class KtTabOrder {
public:
    KtTabOrder() = default;
    ~KtTabOrder();
    KtTabOrder(const KtTabOrder&) = delete;
    KtTabOrder& operator=(const KtTabOrder&) = delete;

    void Add(QWidget* window) { *windows.Add() = window; }
    int Count() const { return windows.GetCount(); }
    // Empties the ring (no current window).
    void Clear()
    {
        windows.RemoveAll(true);
        current = nullptr;
    }
    QWidget* Current() const { return current; }

    // The window's position in the ring, -1 when absent.
    int IndexOf(const QWidget* window) const;
    // Moves to the next (previous) window that is enabled and visible, wrapping around; from a
    // current window outside the ring the walk starts before the first (after the last). The
    // window reached gets the keyboard focus when it differs from the one at the start. 0 when
    // the ring is empty or no window qualifies.
    int FocusNext();
    int FocusPrev();
    // Makes a window of the ring current and focuses it when it was not current already; a
    // window outside the ring changes nothing.
    void FocusWindow(QWidget* window);

    // Filled and read by the owning window.
    ListBase<unsigned char> flags1;
    ListBase<unsigned char> flags2;
    std::int32_t value = 0;

private:
    int step(int direction);

    ListBase<QPointer<QWidget>> windows;
    QPointer<QWidget> current;
};

} // namespace ordaxis
