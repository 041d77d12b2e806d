#pragma once
// The frames of a button's face picture as WnButton takes it (normal, pressed, disabled): a
// vertical gradient in a one-pixel border. Pressed turns the gradient over, disabled greys it.
// Order windows draw their button faces with it in memory, as the program ships no bitmaps.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>

#include <functional>

namespace basic {

// Frame 0 raised, 1 pressed, 2 greyed.
void DrawFaceFrame(QPainter& p, const QRect& r, QColor top, QColor bottom, QColor border, int frame);
// The strip of the three frames side by side on white, each drawn by draw(painter, its
// rectangle, its number).
QImage MakeFaceStrip(QSize frame, const std::function<void(QPainter&, const QRect&, int)>& draw);

} // namespace basic
