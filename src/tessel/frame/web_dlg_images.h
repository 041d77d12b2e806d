#pragma once
// The information web window's toolbar pictures: back, forward, refresh and stop, 32 x 32, in a
// normal and a hot (under the mouse) form. The light and dark skins share one set; the black
// skin has a light set of its own.

#include <QColor>
#include <QIcon>

namespace tessel {

enum class WebToolImage { Back, Forward, Refresh, Stop };

// The picture of one button, its hot form as the icon's Active mode.
QIcon WebToolIcon(WebToolImage image, int skin);

// The toolbar's background under a skin's pictures.
QColor WebToolBackground(int skin);

} // namespace tessel
