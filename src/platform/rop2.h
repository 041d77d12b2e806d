#pragma once
// Raster operations of a Dc's pen on an image: R2_COPYPEN draws the pen's colour, R2_NOTXORPEN
// draws NOT (pen XOR picture), so drawing the same line twice leaves the image as it was (the
// rubber band of an interactive line). Only images take R2_NOTXORPEN; anti-aliasing must be off
// for the second drawing to cover the first exactly.

namespace platform {

class Dc;

constexpr int R2_NOTXORPEN = 10;
constexpr int R2_COPYPEN = 13;

// Sets the operation of the Dc's following drawing; returns the previous one.
int setRop2(Dc& dc, int rop);

} // namespace platform
