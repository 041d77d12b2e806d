/*
 * Paints the web window's four toolbar pictures in code. WebToolIcon takes the pair of inks for
 * the skin, has picture() paint the same shape once per ink on a transparent square, and stores
 * the results as the icon's modes. The disabled ink is mixed from the normal ink and
 * WebToolBackground, so changing either colour also changes the disabled picture.
 */
#include "tessel/frame/web_dlg_images.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace tessel {

namespace {

constexpr int kSize = 32;
constexpr int kBlackSkin = 2;

// The light and dark skins draw with the pictures of bitmaps 189 (normal) and 191 (hot), the
// black skin with 213 and 212.
struct Inks {
    QColor normal;
    QColor hot;
};

Inks inksOf(int skin)
{
    // Any skin number other than 2 gets the blue set, unknown ones included.
    if (skin == kBlackSkin)
        return {QColor(200, 200, 200), QColor(255, 210, 0)};
    return {QColor(58, 90, 128), QColor(30, 120, 210)};
}

// An arrow along the middle line, its head at the left or the right.
void drawArrow(QPainter& p, bool left)
{
    QPainterPath head;
    // For the left arrow the tip is at x = 4, the base at 16 and the shaft runs from 15 to 28; for
    // the right one the tip is at 28 and the shaft runs from 4 to 17. The one-pixel overlap with
    // the head leaves no seam between the two shapes.
    const qreal tip = left ? 4 : kSize - 4, base = left ? 16 : kSize - 16;
    head.moveTo(tip, 16);
    head.lineTo(base, 5);
    head.lineTo(base, 27);
    head.closeSubpath();
    p.drawPath(head);
    p.drawRect(left ? QRectF(base - 1, 12, 13, 8) : QRectF(4, 12, 13, 8));
}

void drawRefresh(QPainter& p, const QColor& ink)
{
    QPen pen(ink, 4, Qt::SolidLine, Qt::FlatCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // Qt counts arcs in sixteenths of a degree, counter-clockwise from three o'clock. This one
    // starts at the top and sweeps 270 degrees, leaving the upper right quarter open for the head.
    p.drawArc(QRectF(6, 6, 20, 20), 90 * 16, 270 * 16);
    // Without this the 4-pixel pen would also outline the head and thicken it.
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    QPainterPath head;
    head.moveTo(15, 0);
    head.lineTo(24, 6);
    head.lineTo(15, 12);
    head.closeSubpath();
    p.drawPath(head);
}

void drawStop(QPainter& p, const QColor& ink)
{
    QPen pen(ink, 5, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    p.drawLine(QPointF(8, 8), QPointF(24, 24));
    p.drawLine(QPointF(24, 8), QPointF(8, 24));
}

QPixmap picture(WebToolImage image, const QColor& ink)
{
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    switch (image) {
    case WebToolImage::Back: drawArrow(p, true); break;
    case WebToolImage::Forward: drawArrow(p, false); break;
    case WebToolImage::Refresh: drawRefresh(p, ink); break;
    case WebToolImage::Stop: drawStop(p, ink); break;
    }
    return pixmap;
}

} // namespace

QIcon WebToolIcon(WebToolImage image, int skin)
{
    const Inks inks = inksOf(skin);
    QIcon icon;
    icon.addPixmap(picture(image, inks.normal), QIcon::Normal);
    icon.addPixmap(picture(image, inks.hot), QIcon::Active);
    // Disabled: half way to the bar's background.
    const QColor back = WebToolBackground(skin);
    // On the black skin each channel becomes (200 + 24) / 2 = 112.
    const QColor faded((inks.normal.red() + back.red()) / 2, (inks.normal.green() + back.green()) / 2,
                       (inks.normal.blue() + back.blue()) / 2);
    icon.addPixmap(picture(image, faded), QIcon::Disabled);
    return icon;
}

QColor WebToolBackground(int skin)
{
    return skin == kBlackSkin ? QColor(24, 24, 24) : QColor(236, 240, 245);
}

} // namespace tessel
