#pragma once
// What a font can be, for the records skins and settings store: a height or width of at most
// kMaxFontPixels either way (taller than any screen) and a weight of 0 to kMaxFontWeight. Readers
// of skins refuse a file with a font beyond that; toQFont and toQFontWithCharWidth take any
// record all the same, a height, width or weight beyond it at the nearest a font can be.

#include "platform/logfont.h"

#include <QString>

#include <cstdint>

namespace platform {

constexpr std::int32_t kMaxFontPixels = 4096;
constexpr std::int32_t kMaxFontWeight = 1000;

// True when the record's height, width and weight are within what a font can be; otherwise
// `why`, when given, names the field and its value.
bool isFontInRange(const LOGFONTW& lf, QString* why = nullptr);

} // namespace platform
