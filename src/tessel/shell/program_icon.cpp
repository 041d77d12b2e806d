/*
 * Rasterises the embedded SVG logo into a transparent pixmap, and builds the window icon by
 * running that same drawing once per icon size.
 */
#include "tessel/shell/program_icon.h"

#include <QPainter>
#include <QSvgRenderer>

namespace tessel {

namespace {

const QString kLogo = QStringLiteral(":/tessel/tessel.svg");

} // namespace

QPixmap programLogo(int side, qreal devicePixelRatio)
{
    const int pixels = qRound(side * devicePixelRatio);
    QPixmap pixmap(pixels, pixels);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(kLogo);
    if (!renderer.isValid())
        return {};
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, pixels, pixels));
    painter.end();
    // Set after painting, which worked in raw pixels: side 16 at ratio 2.0 gives a 32-pixel bitmap
    // that is still shown 16 units wide.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

QIcon programIcon()
{
    QIcon icon;
    for (int side : {16, 24, 32, 48, 64, 128, 256}) {
        const QPixmap pixmap = programLogo(side);
        if (!pixmap.isNull())
            icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace tessel
