#pragma once
// What the data centre's windows share: their place saved in the control's registry key as a
// 16-byte rectangle {left, top, right, bottom}, and the top-level widget behind a host's window
// handle.

#include <QRect>

#include <cstdint>
#include <string>

class QWidget;

namespace quonda {

// The rectangle stored under QuondaOCX\Config in `valueName`; false when it is missing, of
// another size or empty.
bool ReadWindowPlace(const std::u16string& valueName, QRect& place);
void WriteWindowPlace(const std::u16string& valueName, const QRect& place);

// The top-level widget of a window handle: the window of the widget that owns the message
// window; null for a handle of no live window.
QWidget* TopLevelOfHandle(int64_t handle);

} // namespace quonda
