#pragma once
// Raster operations of a Dc's pen on an image: R2_COPYPEN draws the pen's colour, R2_NOTXORPEN
// draws NOT (pen XOR picture), so drawing the same line twice leaves the image as it was (the
// rubber band of an interactive line). Only images take R2_NOTXORPEN; anti-aliasing must be off
// for the second drawing to cover the first exactly.

#include "platform/gdi.h"

#include <QPoint>

namespace platform {

class Dc;

constexpr int R2_NOTXORPEN = 10;
constexpr int R2_COPYPEN = 13;

// Sets the operation of the Dc's following drawing; returns the previous one.
int setRop2(Dc& dc, int rop);

// A line from `from` to `to` drawn with the raster operation `rop` (R2_COPYPEN or
// R2_NOTXORPEN) in colour c, `width` pixels wide (across its minor axis), inside the Dc's clip.
// On an image (RGB32 or ARGB32) the pixels are set directly, several times faster than the
// painter's line and some seventy times faster than its raster operation; any other device
// gets the painter's. Drawn twice with R2_NOTXORPEN, a line leaves the image as it was.
void ropLine(Dc& dc, QPoint from, QPoint to, COLORREF c, int width, int rop);
inline void notXorLine(Dc& dc, QPoint from, QPoint to, COLORREF c, int width = 1)
{
    ropLine(dc, from, to, c, width, R2_NOTXORPEN);
}

} // namespace platform
