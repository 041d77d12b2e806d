/*
 * Paints button faces as bordered gradient boxes, and builds a strip by calling a supplied painter
 * once per frame, left to right, into one image.
 */
#include "basic/controls/face_strip.h"

#include <QLinearGradient>

#include <utility>

namespace basic {

namespace {

QColor grey(const QColor& c)
{
    const int g = qGray(c.rgb());
    return QColor(g, g, g);
}

} // namespace

void DrawFaceFrame(QPainter& p, const QRect& r, QColor top, QColor bottom, QColor border, int frame)
{
    if (frame == 1)
        std::swap(top, bottom);
    if (frame == 2) {
        top = grey(top);
        bottom = grey(bottom);
        border = grey(border);
    }
    QLinearGradient gradient(r.topLeft(), r.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    p.fillRect(r, gradient);
    p.setPen(border);
    // A one-pixel pen outlines one pixel past the given width and height, so a 20 by 10 face is
    // passed as 19 by 9 to keep its right and bottom border inside.
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

QImage MakeFaceStrip(QSize frame, const std::function<void(QPainter&, const QRect&, int)>& draw)
{
    QImage strip(3 * frame.width(), frame.height(), QImage::Format_RGB32);
    strip.fill(Qt::white);
    QPainter p(&strip);
    for (int n = 0; n < 3; ++n)
        draw(p, QRect(QPoint(n * frame.width(), 0), frame), n);
    return strip;
}

} // namespace basic
