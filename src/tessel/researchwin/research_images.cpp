/*
 * Paints an icon for an image number: ResearchIcon prepares a transparent canvas, drawImage puts
 * the shapes on it, and the result becomes a pixmap. Nothing is cached, so each call paints anew.
 * QPixmap needs the GUI application object to exist first.
 */
#include "tessel/researchwin/research_images.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace tessel {

namespace {

// The shapes use fixed coordinates for this size, so another value would not scale them.
constexpr int kSize = 16;

void drawImage(QPainter& p, int image)
{
    const QColor ink(40, 40, 40), blue(30, 90, 200), red(220, 40, 40), green(30, 150, 60);
    switch (image) {
    case kImagePages:   // a globe
        p.setPen(QPen(blue, 1.2));
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.drawEllipse(QRectF(5, 1.5, 6, 13));
        p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
        break;
    case kImageBuy:     // a red triangle up
    case kImageSell: {  // a green triangle down
        const bool buy = image == kImageBuy;
        p.setPen(Qt::NoPen);
        p.setBrush(buy ? red : green);
        const QPointF up[] = {{8, 2}, {14, 13}, {2, 13}};
        const QPointF down[] = {{2, 3}, {14, 3}, {8, 14}};
        p.drawPolygon(buy ? up : down, 3);
        break;
    }
    case kImageAnalysis:   // lines of a list
        p.setPen(QPen(ink, 1));
        // Rows at y = 3, 8 and 13, each with a 3 x 3 square centred on its line.
        for (int y = 3; y <= 13; y += 5) {
            p.fillRect(QRect(1, y - 1, 3, 3), blue);
            p.drawLine(6, y, 14, y);
        }
        break;
    case kImageTickDetails:   // a table
        p.setPen(QPen(ink, 1));
        p.drawRect(1, 1, 13, 13);
        for (int y = 5; y <= 10; y += 5)
            p.drawLine(1, y, 14, y);
        p.drawLine(7, 1, 7, 14);
        break;
    case kImageBestFive:   // five bars, bids red and asks green
        // Red widths shrink from 6 to 2 while green ones grow from 2 to 6. The tops run from 1 to
        // 13, so the last bar ends on row 14.
        for (int i = 0; i < 5; ++i) {
            p.fillRect(QRect(1, 1 + 3 * i, 6 - i, 2), red);
            p.fillRect(QRect(9, 1 + 3 * i, 2 + i, 2), green);
        }
        break;
    case kImageTickChart: {   // a price line
        p.setPen(QPen(blue, 1.5));
        const QPointF line[] = {{1, 11}, {4, 8}, {7, 10}, {10, 4}, {12, 6}, {15, 2}};
        p.drawPolyline(line, 6);
        break;
    }
    case kImageKLine:   // two candles
        p.setPen(QPen(ink, 1));
        p.drawLine(4, 1, 4, 14);
        p.drawLine(11, 2, 11, 13);
        p.fillRect(QRect(2, 4, 5, 7), red);
        p.fillRect(QRect(9, 5, 5, 5), green);
        break;
    // kImageCount and unknown numbers paint nothing and give a transparent icon.
    default:
        break;
    }
}

} // namespace

QIcon ResearchIcon(int image)
{
    QImage canvas(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    drawImage(p, image);
    // Painting must end before the canvas is converted.
    p.end();
    return QIcon(QPixmap::fromImage(canvas));
}

} // namespace tessel
