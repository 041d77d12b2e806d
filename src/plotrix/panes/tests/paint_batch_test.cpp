// Batched pane painting: what a pane gathers over its bars is drawn as it would be piece by
// piece, with fills under lines and higher layers on top.
#include "plotrix/panes/paint_batch.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using plotrix::PaintBatch;

namespace {

constexpr QRgb kOpaqueBlack = 0xFF000000;

QImage canvas()
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(kOpaqueBlack);
    return image;
}

QPen cosmetic(QColor c)
{
    QPen pen(c, 0);
    pen.setCosmetic(true);
    return pen;
}

TEST(PaintBatch, ALineAcrossBarsCoversTheSamePixelsAsItsSegmentsBarByBar)
{
    const QLine segments[] = {{2, 30, 3, 10}, {3, 10, 4, 25}, {4, 25, 6, 25}, {6, 25, 7, 5}};
    QImage single = canvas(), batched = canvas();
    {
        QPainter p(&single);
        p.setPen(cosmetic(Qt::white));
        for (const QLine& l : segments)
            p.drawLine(l);
    }
    {
        QPainter p(&batched);
        PaintBatch batch;
        batch.begin();
        for (const QLine& l : segments)
            batch.line(p, cosmetic(Qt::white), l);
        batch.end(p);
    }
    // The polyline may place a joint's pixel one step off; otherwise the line is the same: every
    // pixel of either drawing has a pixel of the other next to it.
    const auto inkNear = [](const QImage& image, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (image.valid(x + dx, y + dy) && image.pixel(x + dx, y + dy) != kOpaqueBlack)
                    return true;
        return false;
    };
    int inked = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            if (batched.pixel(x, y) != kOpaqueBlack) {
                ++inked;
                EXPECT_TRUE(inkNear(single, x, y)) << x << "," << y;
            }
            if (single.pixel(x, y) != kOpaqueBlack) {
                EXPECT_TRUE(inkNear(batched, x, y)) << x << "," << y;
            }
        }
    }
    EXPECT_GT(inked, 50);
    EXPECT_NE(batched.pixel(2, 30), kOpaqueBlack); // both ends
    EXPECT_NE(batched.pixel(7, 5), kOpaqueBlack);
}

TEST(PaintBatch, LoneAndZeroLengthSegmentsStillMarkTheirPixels)
{
    QImage image = canvas();
    QPainter p(&image);
    PaintBatch batch;
    batch.begin();
    batch.line(p, cosmetic(Qt::green), QLine(10, 20, 10, 20)); // a stick of height 0
    batch.line(p, cosmetic(Qt::green), QLine(12, 20, 12, 14));
    batch.end(p);
    p.end();
    EXPECT_EQ(image.pixel(10, 20), QColor(Qt::green).rgb());
    EXPECT_EQ(image.pixel(12, 14), QColor(Qt::green).rgb());
    EXPECT_EQ(image.pixel(11, 20), kOpaqueBlack);
}

TEST(PaintBatch, FillsGoUnderLinesAndHigherLayersOnTopWhateverTheOrderOfUse)
{
    QImage image = canvas();
    QPainter p(&image);
    PaintBatch batch;
    batch.begin();
    batch.line(p, cosmetic(Qt::red), QLine(5, 10, 5, 30), 1);      // first used, layer 1
    batch.line(p, cosmetic(Qt::white), QLine(0, 20, 39, 20));      // crosses it, layer 0
    batch.fill(p, QRect(0, 0, 40, 40), QColor(Qt::blue));          // last, under everything
    EXPECT_EQ(image.pixel(5, 20), kOpaqueBlack);                          // nothing drawn yet
    batch.end(p);
    p.end();
    EXPECT_EQ(image.pixel(5, 20), QColor(Qt::red).rgb());
    EXPECT_EQ(image.pixel(20, 20), QColor(Qt::white).rgb());
    EXPECT_EQ(image.pixel(20, 5), QColor(Qt::blue).rgb());
}

TEST(PaintBatch, OutsideABatchEveryPieceIsDrawnAtOnce)
{
    QImage image = canvas();
    QPainter p(&image);
    PaintBatch batch;
    batch.line(p, cosmetic(Qt::white), QLine(1, 1, 1, 8));
    batch.fill(p, QRect(20, 20, 3, 3), QColor(Qt::red));
    EXPECT_FALSE(batch.active());
    p.end();
    EXPECT_EQ(image.pixel(1, 8), QColor(Qt::white).rgb());
    EXPECT_EQ(image.pixel(22, 22), QColor(Qt::red).rgb());
}

TEST(PaintBatch, AClippedPainterKeepsItsClipForBatchedPieces)
{
    QImage image = canvas();
    QPainter p(&image);
    p.setClipRect(QRect(0, 0, 20, 40));
    PaintBatch batch;
    batch.begin();
    batch.fill(p, QRect(10, 10, 20, 5), QColor(Qt::red));
    batch.line(p, cosmetic(Qt::white), QLine(0, 30, 39, 30));
    batch.end(p);
    p.end();
    EXPECT_EQ(image.pixel(15, 12), QColor(Qt::red).rgb());
    EXPECT_EQ(image.pixel(25, 12), kOpaqueBlack);
    EXPECT_EQ(image.pixel(19, 30), QColor(Qt::white).rgb());
    EXPECT_EQ(image.pixel(20, 30), kOpaqueBlack);
}

TEST(PaintBatch, PiecesOffTheImageAreClippedAndAFarValueStillDrawsItsVisiblePart)
{
    QImage image = canvas();
    QPainter p(&image);
    PaintBatch batch;
    batch.begin();
    batch.fill(p, QRect(-5, 35, 10, 20), QColor(Qt::red));            // hangs off two edges
    batch.line(p, cosmetic(Qt::white), QLine(-10, -10, 50, 50));       // corner to corner and beyond
    batch.line(p, cosmetic(Qt::green), QLine(30, 5, 30, 1 << 30));     // a value far below the scale
    batch.end(p);
    p.end();
    EXPECT_EQ(image.pixel(0, 39), QColor(Qt::red).rgb());
    EXPECT_EQ(image.pixel(0, 0), QColor(Qt::white).rgb());
    EXPECT_EQ(image.pixel(39, 39), QColor(Qt::white).rgb());
    EXPECT_EQ(image.pixel(30, 39), QColor(Qt::green).rgb());
}

} // namespace
