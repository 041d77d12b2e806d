#pragma once
// Small helpers the chart panes share: their text tables (rows), printf-style texts, bounded
// conversions of computed coordinates to integers, and text drawn at a point.

#include "basic/langtext_rows.h"
#include "platform/dc.h"

#include <QString>

#include <cstdint>
#include <string>

namespace plotrix {

// A text from a printf-style wide format (the usual %d, %f, %0.2d conversions).
std::u16string formatText(const char16_t* format, ...);

// A computed coordinate or count as an integer, truncated toward zero. Not-a-number gives 0
// and values beyond +-1e9 are held there, so no conversion is ever undefined.
int32_t truncToInt(double v);

// Draws a single line of text with its top left corner at (x, y).
void textOut(platform::Dc& dc, int x, int y, const std::u16string& text);

inline QString qs(const std::u16string& s) { return QString::fromStdU16String(s); }

} // namespace plotrix
