#pragma once
// Writing pixels straight into the image a painter draws on, where that gives the very pixels
// the painter's own fill would (a fill call costs the painter several times what a small
// rectangle's pixels cost).

#include <QImage>
#include <QPainter>
#include <QPoint>

namespace platform {

// The image the painter draws on when it is the raster engine on a 32-bit image of its own,
// moved by whole pixels only, unclipped, source-over at full opacity; null otherwise. `shift`
// is where the painter's origin lies on the image.
QImage* plainImage(QPainter& painter, QPoint& shift);

} // namespace platform
