#pragma once
// The font zoom of the quote panels: a step moves a font's height (and its width, when set)
// away from 0 when positive and toward it when negative; a font that would end with neither
// keeps a height of 1.

#include "platform/logfont.h"

namespace plotrix {

inline void ZoomLogFont(platform::LOGFONTW& lf, int step)
{
    lf.lfHeight += lf.lfHeight <= 0 ? -step : step;
    if (lf.lfWidth != 0)
        lf.lfWidth += lf.lfWidth < 0 ? -step : step;
    if (lf.lfHeight == 0 && lf.lfWidth == 0)
        lf.lfHeight = 1;
}

} // namespace plotrix
