#pragma once
// A text drawn whole in a cell too narrow for it: a smaller font first, then narrower letters.
// The quote panels draw their captions and values this way, so that a caption longer in one
// language than the cell its panel lays out, or a value wider than its column, shows whole
// rather than cut at the cell's edge (a value cut reads as another value).

#include "platform/dc.h"

#include <QRect>
#include <QString>

namespace plotrix {

// The narrowest letters a fitted text is drawn with, in percent of their width.
constexpr int kMinFittedStretch = 40;

// Draws `text` in `r` with `format` (platform::dt flags) in the font selected into `dc`, or,
// when that is wider than `r`, in a smaller one (down to 55% of its size) whose letters then
// narrow, down to `minStretch` percent, until the whole text fits. `dc` keeps its font. Returns
// the width the text takes as drawn, wider than `r` only when even that cannot fit it.
int DrawFittedText(platform::Dc& dc, const QString& text, const QRect& r, unsigned format,
                   int minStretch = kMinFittedStretch);

} // namespace plotrix
