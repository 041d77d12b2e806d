#pragma once
// Drawing operations over a Dc that the chart panes add to the owner-drawn controls' set:
// pens made once and kept (dotted pens of width 2 for grid lines), ellipses, polylines, a
// block copy of a rectangle from another image (to remove cursor labels from the screen),
// and fonts narrowed to a given character width.

#include "platform/dc.h"
#include "platform/logfont.h"

#include <QFont>
#include <QImage>
#include <QPen>
#include <QPoint>
#include <QRect>

namespace platform {

// A pen of the given colour, width and style. Dotted and dashed pens have flat ends, so a
// dotted pen of width 2 draws 2-pixel dots with 4-pixel gaps along the line.
QPen makePen(COLORREF c, int width = 1, Qt::PenStyle style = Qt::SolidLine);

// A line from `from` to `to` (both included) in `pen`, which stays the Dc's pen. Horizontal and
// vertical dotted lines are filled from a tiled dot pattern, several times faster than stroking
// the dots one by one (a chart's grid is a dozen of them across the whole screen on every
// paint); thin solid ones are filled as a one-pixel band.
void penLine(Dc& dc, const QPen& pen, QPoint from, QPoint to);

// The ellipse inside r (right and bottom edges excluded), with the Dc's pen and brush.
void ellipse(Dc& dc, const QRect& r);
// Connected lines through the points, with the Dc's pen.
void polyline(Dc& dc, const QPoint* points, int count);
// Copies rectangle r of `source` to the same place on the Dc, pixel for pixel.
void copyRect(Dc& dc, const QImage& source, const QRect& r);

// Inverts the colours inside r (an exclusive or with white): doing it twice restores them.
void invertRect(Dc& dc, const QRect& r);

// The font a record describes, with a width other than 0 taken as the average character width
// in pixels measured in the face itself: a label narrowed to fit a column gets characters of
// that width, not an estimate.
QFont toQFontWithCharWidth(const LOGFONTW& lf);

} // namespace platform
