#pragma once
// The dot of a parabolic SAR point, as the overlay and sub-chart panes draw it: with bars
// wider than 4 pixels a 6-pixel ellipse and a short rising stroke, otherwise a 3-pixel dot.

#include "platform/dc.h"

#include <QBrush>
#include <QPen>

namespace plotrix {

void drawSarDot(platform::Dc& dc, QPoint centre, bool wide, const QBrush& brush, const QPen& outline,
                const QPen& stroke);

} // namespace plotrix
