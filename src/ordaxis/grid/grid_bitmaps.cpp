/*
 * Paints the grid window's button faces at run time instead of loading image files. GridBitmap
 * turns a bitmap number into a set of colours and an arrow, then has the face strip helper call
 * back once per frame to draw the gradient, border and arrow. Nothing is cached here, so each call
 * paints a new image.
 */
#include "ordaxis/grid/grid_bitmaps.h"

#include "basic/controls/face_strip.h"

#include <initializer_list>
#include <QPainter>
#include <QPainterPath>

namespace ordaxis::grid {

namespace {

constexpr int kFrameWidth = 48, kFrameHeight = 32;

struct Face {
    QColor top, bottom, border;
    int arrow;   // 0 none, 1 down (list), 2 up, 3 down
};

// A number without a case of its own gets a plain grey face with no arrow, so an unknown id still
// yields a usable button.
Face faceOf(int id)
{
    switch (id) {
    case 352: return {QColor(255, 236, 240), QColor(247, 191, 205), QColor(200, 40, 60), 0};
    case 357: return {QColor(232, 242, 255), QColor(183, 214, 255), QColor(40, 80, 200), 0};
    case 356: return {QColor(250, 250, 250), QColor(214, 218, 224), QColor(120, 126, 136), 1};
    case 359: return {QColor(250, 250, 250), QColor(214, 218, 224), QColor(120, 126, 136), 2};
    case 354: return {QColor(250, 250, 250), QColor(214, 218, 224), QColor(120, 126, 136), 3};
    case 358: return {QColor(255, 248, 226), QColor(244, 214, 140), QColor(170, 120, 30), 0};
    case 371: return {QColor(96, 132, 186), QColor(52, 84, 138), QColor(36, 60, 104), 0};
    case 351: return {QColor(96, 132, 186), QColor(52, 84, 138), QColor(52, 84, 138), 0};
    case 373: return {QColor(70, 70, 70), QColor(24, 24, 24), QColor(110, 110, 110), 0};
    case 372: return {QColor(40, 40, 40), QColor(10, 10, 10), QColor(40, 40, 40), 0};
    default: return {QColor(250, 250, 250), QColor(222, 226, 232), QColor(140, 146, 156), 0};
    }
}

void drawArrow(QPainter& p, const QRect& r, int kind, const QColor& color)
{
    if (kind == 0)
        return;
    // QRectF keeps the exact middle; the integer QRect centre would sit half a pixel off for even
    // sizes.
    const QPointF c = QRectF(r).center();
    // Half the arrow's width and also its full height: a 32 pixel frame gives 6.4, an arrow 12.8
    // wide and 6.4 high.
    const double w = r.height() / 5.0;
    QPainterPath path;
    if (kind == 2) {
        path.moveTo(c.x() - w, c.y() + w / 2);
        path.lineTo(c.x() + w, c.y() + w / 2);
        path.lineTo(c.x(), c.y() - w / 2);
    } else {
        path.moveTo(c.x() - w, c.y() - w / 2);
        path.lineTo(c.x() + w, c.y() - w / 2);
        path.lineTo(c.x(), c.y() + w / 2);
    }
    path.closeSubpath();
    p.fillPath(path, color);
}

// Frame 0 raised, 1 pressed (the gradient turned over), 2 greyed.
// A checked tab is light, so that its black caption stands out from the white ones.
void drawFrame(QPainter& p, const QRect& r, const Face& face, int frame, bool tab)
{
    // Frame 0 is passed on purpose, so the light gradient is not turned over as a pressed face
    // would be.
    if (frame == 1 && tab)
        basic::DrawFaceFrame(p, r, Qt::white, QColor(222, 230, 242), face.border, 0);
    else
        basic::DrawFaceFrame(p, r, face.top, face.bottom, face.border, frame);
    drawArrow(p, r, face.arrow, frame == 2 ? QColor(150, 150, 150) : QColor(50, 50, 60));
}

} // namespace

QImage GridBitmap(int id)
{
    const Face face = faceOf(id);
    // Only these two faces take the light checked look; other dark faces keep the ordinary pressed
    // one.
    const bool tab = id == 371 || id == 373;
    return basic::MakeFaceStrip({kFrameWidth, kFrameHeight}, [&face, tab](QPainter& p, const QRect& r, int frame) {
        drawFrame(p, r, face, frame, tab);
    });
}

} // namespace ordaxis::grid
