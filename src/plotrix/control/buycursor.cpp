/*
 * Paints the buy cursor in code, a white arrow and a gold coin on a transparent 32 by 32 pixmap,
 * and hands out one shared instance.
 */
#include "plotrix/control/buycursor.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygon>

namespace plotrix {

const QCursor& BuyCursor()
{
    // The static runs the lambda on the first call only, which must come after the GUI application
    // exists, as QPixmap needs it.
    static const QCursor cursor = [] {
        QPixmap image(32, 32);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // The pointer, hot spot at its tip.
        const QPolygon arrow({QPoint(0, 0), QPoint(0, 16), QPoint(4, 12), QPoint(7, 18), QPoint(9, 17), QPoint(6, 11),
                              QPoint(11, 11)});
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        p.drawPolygon(arrow);
        // The coin.
        p.setBrush(QColor(230, 180, 20));
        p.setPen(QPen(QColor(120, 80, 0), 1));
        p.drawEllipse(QRect(14, 14, 16, 16));
        QFont f = p.font();
        f.setPixelSize(12);
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(90, 50, 0));
        p.drawText(QRect(14, 14, 16, 16), Qt::AlignCenter, QStringLiteral("$"));
        // Painting has to be finished before the pixmap is handed to the cursor.
        p.end();
        return QCursor(image, 0, 0);
    }();
    return cursor;
}

} // namespace plotrix
