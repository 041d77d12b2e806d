/*
 * Paints classic 3-D edges and button frames in palette colours. drawEdge lays up to two one-pixel
 * borders, outer first, shrinking the rectangle after each, and returns what is left for the
 * content. drawFrameControl uses it for push buttons and check boxes and fills the returned area,
 * while radio buttons are drawn as antialiased arcs straight on the Dc's painter.
 */
#include "platform/frame_control.h"

#include <QApplication>
#include <QPainterPath>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace platform {

namespace {

// One one-pixel border on the chosen sides: left and top in `topLeft`, right and bottom in
// `bottomRight`.
void border(Dc& dc, const QRect& r, unsigned sides, COLORREF topLeft, COLORREF bottomRight)
{
    // QRect's right() and bottom() name the last pixel inside, so the strips stay within r. Right
    // and bottom are painted last and take the shared corners: in a 10 by 10 rectangle at the
    // origin, pixel (9, 0) gets bottomRight when both top and right are drawn.
    if (r.isEmpty())
        return;
    if (sides & bf::Left)
        dc.fillSolidRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
    if (sides & bf::Top)
        dc.fillSolidRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
    if (sides & bf::Right)
        dc.fillSolidRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
    if (sides & bf::Bottom)
        dc.fillSolidRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
}

QRect shrink(const QRect& r, unsigned sides)
{
    // Only sides that got a border move in: a 10 by 10 rectangle with Left and Top becomes 9 by 9,
    // starting at (1, 1).
    return r.adjusted(sides & bf::Left ? 1 : 0, sides & bf::Top ? 1 : 0, sides & bf::Right ? -1 : 0,
                      sides & bf::Bottom ? -1 : 0);
}

QRect centredSquare(const QRect& r)
{
    // An area of 20 by 13 gives a square of 13, moved 3 pixels in from the left; the odd pixel
    // stays on the right.
    const int side = std::min(r.width(), r.height());
    return QRect(r.left() + (r.width() - side) / 2, r.top() + (r.height() - side) / 2, side, side);
}

} // namespace

QRect drawEdge(Dc& dc, const QRect& r, unsigned edges, unsigned sides, const QPalette& palette)
{
    const auto colour = [&](SysColor which) { return sysColor(which, palette); };
    // Raised on all four sides of a 20 by 10 rectangle at the origin returns (2, 2) with size 16
    // by 6. If both the raised and the sunken bit of one border are set, raised wins.
    QRect inner = r;
    if (edges & (edge::RaisedOuter | edge::SunkenOuter)) {
        if (edges & edge::RaisedOuter)
            border(dc, inner, sides, colour(SysColor::Light3d), colour(SysColor::DarkShadow3d));
        else
            border(dc, inner, sides, colour(SysColor::ButtonShadow), colour(SysColor::ButtonHighlight));
        inner = shrink(inner, sides);
    }
    if (edges & (edge::RaisedInner | edge::SunkenInner)) {
        if (edges & edge::RaisedInner)
            border(dc, inner, sides, colour(SysColor::ButtonHighlight), colour(SysColor::ButtonShadow));
        else
            border(dc, inner, sides, colour(SysColor::DarkShadow3d), colour(SysColor::Light3d));
        inner = shrink(inner, sides);
    }
    return inner;
}

void drawFrameControl(Dc& dc, const QRect& r, unsigned state, const QPalette& palette)
{
    if (r.isEmpty())
        return;
    const auto colour = [&](SysColor which) { return sysColor(which, palette); };
    const bool inactive = state & dfcs::Inactive;
    const COLORREF mark = colour(inactive ? SysColor::GrayText : SysColor::WindowText);
    QPainter& painter = dc.painter();
    // Tested first, so a push button ignores the radio, Checked and Inactive bits. ButtonCheck is
    // 0 and cannot be tested: a check box is what remains when neither other kind is set.
    if (state & dfcs::ButtonPush) {
        const QRect face = drawEdge(dc, r, (state & dfcs::Pushed) ? edge::Sunken : edge::Raised, bf::Rect, palette);
        dc.fillSolidRect(face, colour(SysColor::ButtonFace));
        return;
    }
    const QRect box = centredSquare(r);
    if (state & dfcs::ButtonRadio) {
        // A sunken ring: shadow on the upper left, light on the lower right, the dot inside.
        painter.save();
        // The hint, pen and brush are set on the Dc's own painter, so save and restore keep them
        // from leaking into later drawing.
        painter.setRenderHint(QPainter::Antialiasing);
        // A one-pixel pen reaches half a pixel to each side of its path; the half-pixel inset
        // keeps the ring inside the box.
        const QRectF ring = QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(Qt::NoPen);
        painter.setBrush(toQColor(colour(inactive ? SysColor::ButtonFace : SysColor::Window)));
        painter.drawEllipse(ring);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(toQColor(colour(SysColor::ButtonShadow)), 1));
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // This arc runs from 45 to 225 degrees over the upper left, the next one from 225 back
        // round to 45.
        painter.drawArc(ring, 45 * 16, 180 * 16);
        painter.setPen(QPen(toQColor(colour(SysColor::ButtonHighlight)), 1));
        painter.drawArc(ring, 225 * 16, 180 * 16);
        if (state & dfcs::Checked) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(toQColor(mark));
            // A 13-pixel box gives an inset of 4.16 and a dot about 4.7 pixels across.
            const qreal inset = box.width() * 0.32;
            painter.drawEllipse(QRectF(box).adjusted(inset, inset, -inset, -inset));
        }
        painter.restore();
        return;
    }
    const QRect inside = drawEdge(dc, box, edge::Sunken, bf::Rect, palette);
    dc.fillSolidRect(inside, colour(inactive ? SysColor::ButtonFace : SysColor::Window));
    if (state & dfcs::Checked) {
        // A tick three pixels thick from the left middle down to the lower third and up to the
        // upper right, scaled with the box.
        const QRectF in = QRectF(inside).adjusted(2, 2, -2, -2);
        QPainterPath tick;
        tick.moveTo(in.left(), in.top() + in.height() * 0.5);
        tick.lineTo(in.left() + in.width() * 0.38, in.bottom() - in.height() * 0.1);
        tick.lineTo(in.right(), in.top() + in.height() * 0.1);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        // A 13-pixel box has 9 pixels inside its edge and 5 for the tick; a quarter of that is
        // 1.25, so the minimum of 2 applies. A 20-pixel box leaves 12 and gives a width of 3.
        painter.setPen(QPen(toQColor(mark), std::max(2.0, in.width() / 4.0), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
        painter.restore();
    }
}

bool visualStylesActive(const QWidget* widget)
{
    const QStyle* style = widget ? widget->style() : QApplication::style();
    // A missing style counts as an active visual style, so classic drawing is chosen only when the
    // style is known to be "windows".
    return !style || style->name().compare(QLatin1String("windows"), Qt::CaseInsensitive) != 0;
}

} // namespace platform
