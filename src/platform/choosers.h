#pragma once
// The system's colour and font choosers, each behind a hook that tests install so that no
// chooser ever waits for a user there.

#include "platform/gdi.h"
#include "platform/logfont.h"

#include <functional>
#include <optional>

class QWidget;

namespace platform {

// Chooses a colour starting from `initial`; nothing when the user cancels.
using ColorChooser = std::function<std::optional<COLORREF>(COLORREF initial, QWidget* owner)>;
// Chooses a font (screen fonts, no colour or effects) starting from `initial`; nothing when the
// user cancels.
using FontChooser = std::function<std::optional<LOGFONTW>(const LOGFONTW& initial, QWidget* owner)>;

// Install a chooser (null: the system's dialog) and return the previous one.
ColorChooser setColorChooser(ColorChooser chooser);
FontChooser setFontChooser(FontChooser chooser);

std::optional<COLORREF> chooseColor(COLORREF initial, QWidget* owner);
std::optional<LOGFONTW> chooseFont(const LOGFONTW& initial, QWidget* owner);

} // namespace platform
