#pragma once
// One step of a panel's font zoom on a font record: a positive height (cell height) grows by
// the step, a zero or negative one (character height) grows in magnitude; a width other than
// 0 follows the same way. A record left with height and width 0 gets height 1, so zooming
// out ends at the smallest font instead of the system's default size.

#include "platform/logfont.h"

namespace plotrix {

inline void ZoomLogFont(platform::LOGFONTW& lf, int step)
{
    lf.lfHeight += lf.lfHeight > 0 ? step : -step;
    if (lf.lfWidth != 0)
        lf.lfWidth += lf.lfWidth > 0 ? step : -step;
    if (lf.lfHeight == 0 && lf.lfWidth == 0)
        lf.lfHeight = 1;
}

} // namespace plotrix
