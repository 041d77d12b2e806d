#pragma once
// Font sizes of the quote panels and charts: the zoom, where a step moves a font's height (and
// its width, when set) away from 0 when positive and toward it when negative, a font that would
// end with neither keeping a height of 1; and the narrowing of a text's letters to fit its room.

#include "platform/logfont.h"

#include <QFont>

#include <algorithm>

namespace plotrix {

inline void ZoomLogFont(platform::LOGFONTW& lf, int step)
{
    lf.lfHeight += lf.lfHeight <= 0 ? -step : step;
    if (lf.lfWidth != 0)
        lf.lfWidth += lf.lfWidth < 0 ? -step : step;
    if (lf.lfHeight == 0 && lf.lfWidth == 0)
        lf.lfHeight = 1;
}

// Narrows font's letters (its stretch; unset counts as 100) until width(font), the text measured
// in it, is at most room, or the stretch reaches minStretch. Each step aims at the ratio the last
// measure asks for and narrows by at least one.
template <class Measure>
void NarrowToFit(QFont& font, int room, int minStretch, Measure&& width)
{
    for (int w = width(font); w > room && w > 0;) {
        const int stretch = font.stretch() > 0 ? font.stretch() : 100;
        if (stretch <= minStretch)
            break;
        font.setStretch(std::clamp(stretch * room / w, minStretch, stretch - 1));
        w = width(font);
    }
}

// Widens font's letters back toward maxStretch while width(font) stays at most room: the widest
// stretch that still fits, found by halving the stretches between the font's own and maxStretch.
// A font that does not fit at its own stretch is left as it is.
template <class Measure>
void WidenToFit(QFont& font, int room, int maxStretch, Measure&& width)
{
    int fits = font.stretch() > 0 ? font.stretch() : 100;
    if (fits >= maxStretch || width(font) > room)
        return;
    int tooWide = maxStretch + 1;
    while (tooWide - fits > 1) {
        const int mid = fits + (tooWide - fits) / 2;
        font.setStretch(mid);
        (width(font) <= room ? fits : tooWide) = mid;
    }
    font.setStretch(fits);
}

} // namespace plotrix
