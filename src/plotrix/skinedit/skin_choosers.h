#pragma once
// The colour and font choosers of the skin editors: the system's colour and font dialogs,
// replaceable so that an editor can be driven without a person at the screen.

#include "platform/gdi.h"
#include "platform/logfont.h"

#include <functional>

class QWidget;

namespace plotrix {

struct SkinChoosers {
    // Each starts from the value given, and on OK replaces it and answers true.
    std::function<bool(QWidget* parent, platform::COLORREF& color)> color = ChooseColor;
    std::function<bool(QWidget* parent, platform::LOGFONTW& font)> font = ChooseFont;

    static bool ChooseColor(QWidget* parent, platform::COLORREF& color);
    static bool ChooseFont(QWidget* parent, platform::LOGFONTW& font);
};

} // namespace plotrix
