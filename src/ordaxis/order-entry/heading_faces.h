#pragma once
// The face pictures of the quick-order panels' ladder headings, drawn in memory (the program
// ships no bitmaps): each a strip of three frames (normal, pressed, disabled) as WnButton
// takes it. A heading wears the colour of the ladder column under it, a shade deeper, so the
// columns read as one: 362 the bid volumes (pink), 364 the prices (yellow), 365 the ask
// volumes (green), 363 the order columns at either end (grey).

#include <QColor>
#include <QImage>

namespace ordaxis {

struct HeadingFace {
    QColor top, bottom, border;
};

// The colours of a heading picture; the grey of the order columns for an unknown number.
HeadingFace HeadingFaceOf(int bitmap);
QImage HeadingBitmap(int bitmap);

} // namespace ordaxis
