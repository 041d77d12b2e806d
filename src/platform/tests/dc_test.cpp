/*
 * Paints into small in-memory images through a Dc and reads the pixels back, so no window is
 * needed. Most checks go through near, which compares a pixel with a colour within a tolerance, or
 * inkBounds, which finds the box of everything unlike the background. Where a Dc or painter has a
 * block of its own, that block ends the painting before the result is read. The frame comparison
 * paints everything twice, once through a Dc and once with plain painter fills, and wants
 * identical images. The last cases cover the offscreen bitmap, a painter lent to a Dc, and image
 * lists cut from a strip.
 */
#include "platform/dc.h"
#include "platform/image_list.h"

#include "platform/tests/gui_test_app.h"
#include "platform/tests/image_probe.h"
#include "platform/tests/colours.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using namespace platform;
using platform::testing::inkBounds;
using platform::testing::near;

using namespace platform::testing::colours;

namespace {

// Shared by the cases that need only one white RGB32 image, made anew for each of them. The frame
// comparison does without it because it varies the pixel format.
class DcTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::testing::ensureGuiApp();
        image = QImage(200, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
    }
    QImage image;
};


} // namespace

TEST(Colorref, PacksRedInTheLowByte)
{
    // Red is in the low byte and blue in the third, the reverse of QRgb. Passing one for the other
    // swaps red and blue, so colours cross over through toQColor.
    EXPECT_EQ(rgb(0x12, 0x34, 0x56), 0x563412u);
    EXPECT_EQ(redOf(0x563412u), 0x12);
    EXPECT_EQ(blueOf(0x563412u), 0x56);
    EXPECT_EQ(toQColor(rgb(0, 255, 24)), QColor(0, 255, 24));
}

TEST_F(DcTest, GradientRunsFromEdgeToEdgeInItsDirection)
{
    {
        Dc dc(&image);
        // The last argument picks the direction: true runs from top to bottom, false from left to
        // right.
        dc.fillGradient(QRect(10, 10, 40, 50), kWhite, kRed, true);
        dc.fillGradient(QRect(100, 10, 50, 20), kRed, kBlue, false);
    }
    // Vertical: top row white, bottom row red, constant along a row.
    EXPECT_TRUE(near(image.pixel(10, 10), kWhite));
    EXPECT_TRUE(near(image.pixel(49, 10), kWhite));
    EXPECT_TRUE(near(image.pixel(30, 59), kRed));
    // Row 35 is halfway down rows 10 to 59. From white to red the red part stays at 255 while
    // green falls from 255 to 0, so about 127 is due here, and the bounds leave room for rounding.
    const QRgb middle = image.pixel(20, 35);
    EXPECT_EQ(qRed(middle), 255);
    EXPECT_GT(qGreen(middle), 100);
    EXPECT_LT(qGreen(middle), 155);
    EXPECT_TRUE(near(image.pixel(10, 9), kWhite));
    EXPECT_TRUE(near(image.pixel(30, 60), kWhite)) << "nothing below the rectangle";
    // Horizontal: left column red, right column blue.
    EXPECT_TRUE(near(image.pixel(100, 25), kRed));
    // The rectangle covers columns 100 to 149, so 149 is the last blue one and 150 is already
    // outside.
    EXPECT_TRUE(near(image.pixel(149, 12), kBlue));
    EXPECT_TRUE(near(image.pixel(150, 12), kWhite));
}

TEST_F(DcTest, FramesDrawOnePixelInsideTheRectangle)
{
    {
        Dc dc(&image);
        dc.frameRect(QRect(10, 10, 20, 10), kRed);
        // The first colour goes to the top and left edges, the second to the right and bottom.
        // kWhite - 1 takes one off the red byte, giving (254, 255, 255), which only a tolerance of
        // 0 can tell from the white paper.
        dc.draw3dRect(QRect(50, 10, 20, 10), kWhite - 1, kBlue);
    }
    EXPECT_TRUE(near(image.pixel(10, 10), kRed, 0));
    EXPECT_TRUE(near(image.pixel(29, 19), kRed, 0));
    EXPECT_TRUE(near(image.pixel(15, 15), kWhite, 0));
    // One pixel beyond the corner at (29, 19): the frame lies wholly inside its rectangle.
    EXPECT_TRUE(near(image.pixel(30, 20), kWhite, 0));
    EXPECT_TRUE(near(image.pixel(50, 10), kWhite - 1, 0));
    EXPECT_TRUE(near(image.pixel(69, 15), kBlue, 0));
    EXPECT_TRUE(near(image.pixel(60, 19), kBlue, 0));
}

TEST(DcFrames, GiveThePixelsOfThePaintersOwnEdgeFills)
{
    platform::testing::ensureGuiApp();
    // Each painter set-up, frames drawn through a Dc against the same edges filled by the
    // painter itself: inside, over the image's edges, empty and one pixel wide.
    struct Case {
        const char* name;
        QImage::Format format;
        std::function<void(QPainter&)> setUp;
    };
    // Each set-up changes what a fill does to pixels: where it lands, what it may touch, or how it
    // mixes with what is there. A shortcut that writes pixels directly would have to match the
    // painter in all of them.
    const Case cases[] = {
        {"plain", QImage::Format_RGB32, [](QPainter&) {}},
        {"premultiplied", QImage::Format_ARGB32_Premultiplied, [](QPainter&) {}},
        {"moved", QImage::Format_RGB32, [](QPainter& p) { p.translate(7, -3); }},
        {"moved by a fraction", QImage::Format_RGB32, [](QPainter& p) { p.translate(0.5, 0.25); }},
        {"scaled", QImage::Format_RGB32, [](QPainter& p) { p.scale(2, 2); }},
        {"clipped", QImage::Format_RGB32, [](QPainter& p) { p.setClipRect(QRect(20, 5, 60, 30)); }},
        {"half opaque", QImage::Format_RGB32, [](QPainter& p) { p.setOpacity(0.5); }},
        {"xor", QImage::Format_RGB32, [](QPainter& p) { p.setCompositionMode(QPainter::RasterOp_SourceXorDestination); }},
        {"antialiased", QImage::Format_ARGB32, [](QPainter& p) { p.setRenderHint(QPainter::Antialiasing); }},
    };
    const QRect frames[] = {QRect(10, 10, 30, 12), QRect(-4, -2, 12, 9), QRect(180, 90, 40, 30),
                            QRect(60, 40, 1, 8),   QRect(70, 40, 8, 1),  QRect(90, 40, 0, 5),
                            QRect(100, 40, 1, 1)};
    for (const Case& c : cases) {
        QImage drawn(200, 100, c.format);
        // A colour unlike any of the frame colours, so that blending and XOR give results that
        // depend on the background.
        drawn.fill(qRgb(30, 140, 90));
        QImage expected = drawn.copy();
        const QImage untouched = drawn.copy();
        {
            QPainter p(&drawn);
            c.setUp(p);
            // The Dc is put on a painter that is already set up, so its frames have to respect
            // that transform, clip, opacity and mode.
            Dc dc(p);
            for (const QRect& r : frames) {
                dc.draw3dRect(r, kRed, kBlue);
                // Drawn 50 lower, so that the plain frame does not cover the two-coloured one.
                dc.frameRect(r.translated(0, 50), kWhite - 1);
            }
        }
        {
            QPainter p(&expected);
            c.setUp(p);
            for (const QRect& r : frames) {
                // The frame of width 0 must draw nothing. Without this skip the reference would
                // still paint a column 1 by 5, since the fill for the right edge has a width of
                // its own.
                if (r.isEmpty())
                    continue;
                // The top and left fills stop one pixel short, which leaves the top right and
                // bottom left corners to the second colour. For the frame 30 wide, red covers
                // columns 10 to 38 and blue column 39. A frame one pixel wide gets no top fill,
                // and its right fill covers the left one.
                p.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), toQColor(kRed));
                p.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), toQColor(kRed));
                p.fillRect(QRect(r.right(), r.top(), 1, r.height()), toQColor(kBlue));
                p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), toQColor(kBlue));
                const QRect f = r.translated(0, 50);
                // All four fills run the full length, so each corner is filled twice. That is
                // visible in some set-ups: at half opacity the corner is blended twice, and under
                // XOR the two fills cancel and the background returns.
                for (const QRect& edge : {QRect(f.left(), f.top(), f.width(), 1), QRect(f.left(), f.bottom(), f.width(), 1),
                                          QRect(f.left(), f.top(), 1, f.height()), QRect(f.right(), f.top(), 1, f.height())})
                    p.fillRect(edge, toQColor(kWhite - 1));
            }
        }
        EXPECT_TRUE(drawn == expected) << c.name;
        // Guards against both sides agreeing merely because neither painted anything.
        EXPECT_NE(drawn, untouched) << c.name << ": frames were drawn";
    }
}

TEST_F(DcTest, TextLandsWhereItsFlagsPlaceIt)
{
    struct Case {
        unsigned format;
        const char* name;
    } cases[] = {
        {dt::Left | dt::VCenter | dt::SingleLine, "left"},
        {dt::Right | dt::VCenter | dt::SingleLine, "right"},
        {dt::Center | dt::VCenter | dt::SingleLine, "center"},
    };
    const QRect box(20, 20, 160, 60);
    for (const Case& c : cases) {
        // The image lives on from one round to the next, so the previous text has to go first.
        image.fill(Qt::white);
        {
            Dc dc(&image);
            dc.setBkMode(BkMode::Transparent);
            dc.setTextColor(kBlack);
            dc.drawText(QStringLiteral("Quote 123"), box, c.format);
        }
        const QRect ink = inkBounds(image, image.rect(), kWhite);
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_TRUE(box.contains(ink));
        const int above = ink.top() - box.top();
        const int below = box.bottom() - ink.bottom();
        // The slack is for the font: letters and digits do not fill the height of their line
        // evenly, and glyphs have small gaps at their sides.
        EXPECT_LE(std::abs(above - below), 6) << "vertically centred";
        const int leftGap = ink.left() - box.left();
        const int rightGap = box.right() - ink.right();
        // Left comes last because its Win32 flag is zero, so no mask can find it.
        if (c.format & dt::Right)
            EXPECT_LE(rightGap, 3);
        else if (c.format & dt::Center)
            EXPECT_LE(std::abs(leftGap - rightGap), 4);
        else
            EXPECT_LE(leftGap, 3);
    }
}

TEST_F(DcTest, OpaqueTextFillsItsBackgroundTransparentDoesNot)
{
    {
        Dc dc(&image);
        dc.fillSolidRect(image.rect(), kBlue);
        dc.setBkColor(kRed);
        dc.setTextColor(kWhite);
        // No background mode has been set yet, so this also pins that a new Dc draws text opaque.
        dc.drawText(QStringLiteral("MMMM"), QRect(0, 0, 100, 40), dt::SingleLine);
        dc.setBkMode(BkMode::Transparent);
        dc.drawText(QStringLiteral("MMMM"), QRect(0, 50, 100, 40), dt::SingleLine);
    }
    EXPECT_TRUE(near(image.pixel(1, 1), kRed));
    EXPECT_TRUE(near(image.pixel(1, 51), kBlue));
    EXPECT_TRUE(near(image.pixel(150, 5), kBlue)) << "the fill stops at the text";
}

TEST_F(DcTest, CalcRectMeasuresWithoutDrawing)
{
    // Shares its pixels with image until something writes to one of them; painting detaches image,
    // so this keeps the old picture.
    const QImage before = image;
    Dc dc(&image);
    QRect r(5, 7, 300, 10);
    // With CalcRect the rectangle is also an output: its corner stays at (5, 7) and its size
    // becomes that of the text, whatever came in. The return value is the same height.
    const int height = dc.drawText(QStringLiteral("Bid 101.5"), r, dt::SingleLine | dt::CalcRect);
    EXPECT_EQ(r.topLeft(), QPoint(5, 7));
    EXPECT_EQ(r.height(), height);
    EXPECT_GT(height, 5);
    EXPECT_NEAR(r.width(), dc.textExtent(QStringLiteral("Bid 101.5")).width(), 2);
    QRect wrapped(0, 0, 40, 10);
    dc.drawText(QStringLiteral("one two three four"), wrapped, dt::WordBreak | dt::CalcRect);
    // Asks for roughly two lines or more, less 2 pixels of leeway, since the exact count depends
    // on the font.
    EXPECT_GT(wrapped.height(), 2 * height - 2) << "word-wrapped text takes several lines";
    EXPECT_LE(wrapped.width(), 40);
    EXPECT_EQ(image, before);
}

TEST_F(DcTest, EllipsisKeepsLongTextInsideItsCell)
{
    {
        Dc dc(&image);
        dc.setBkMode(BkMode::Transparent);
        dc.drawText(QStringLiteral("A long caption that does not fit"), QRect(10, 10, 60, 20),
                    dt::SingleLine | dt::EndEllipsis);
    }
    const QRect ink = inkBounds(image, image.rect(), kWhite);
    ASSERT_FALSE(ink.isEmpty());
    // The cell covers columns 10 to 69, so ink at 70 would have run over.
    EXPECT_LE(ink.right(), 69);
}

TEST_F(DcTest, ClippingExcludesAndRestores)
{
    {
        Dc dc(&image);
        // The saved state takes in both the clip and the text colour, so restoreDc also ends the
        // exclusion below.
        dc.saveDc();
        dc.setTextColor(kRed);
        dc.excludeClipRect(QRect(0, 0, 50, 50));
        dc.fillSolidRect(image.rect(), kBlue);
        dc.restoreDc();
        EXPECT_EQ(dc.textColor(), kBlack) << "restoreDc brings the text colour back";
        dc.setClipRect(QRect(150, 0, 10, 10));
        // Columns 150 to 159 cut with 155 to 164 leave 155 to 159. That is why column 152 stays
        // blue below and column 157 turns red.
        dc.intersectClipRect(QRect(155, 0, 10, 10));
        dc.fillSolidRect(image.rect(), kRed);
        dc.clearClip();
        dc.fillSolidRect(QRect(0, 90, 10, 10), kRed);
    }
    EXPECT_TRUE(near(image.pixel(10, 10), kWhite, 0));
    EXPECT_TRUE(near(image.pixel(60, 60), kBlue, 0));
    EXPECT_TRUE(near(image.pixel(152, 5), kBlue, 0));
    EXPECT_TRUE(near(image.pixel(157, 5), kRed, 0));
    EXPECT_TRUE(near(image.pixel(5, 95), kRed, 0));
}

TEST_F(DcTest, OffscreenBitmapGrowsKeepsAndCopiesAtItsPixelRatio)
{
    OffscreenBitmap bitmap;
    // The size is in logical pixels, and the image holds it times the ratio: 40 by 30 at 2.0 is 80
    // by 60.
    QImage& first = bitmap.prepare(QSize(40, 30), 2.0);
    EXPECT_EQ(first.size(), QSize(80, 60));
    {
        Dc dc(&first);
        dc.fillSolidRect(QRect(0, 0, 40, 30), kWhite);
        dc.fillSolidRect(QRect(10, 10, 5, 5), kRed);  // logical pixels
    }
    EXPECT_EQ(bitmap.prepare(QSize(20, 20), 2.0).size(), QSize(80, 60)) << "a smaller request keeps the bitmap";
    // The red square at logical (10, 10) covers device pixels 20 to 29 on both axes.
    EXPECT_TRUE(near(bitmap.image().pixel(21, 21), kRed, 0)) << "contents kept";

    QImage screen(40, 30, QImage::Format_RGB32);
    screen.fill(Qt::black);
    {
        QPainter painter(&screen);
        // The rectangle is in logical pixels on both sides. On this screen of ratio 1 the square
        // lands on pixels 10 to 14, so (12, 12) is red and (9, 9) is white.
        bitmap.copyTo(painter, QRect(8, 8, 10, 10));
    }
    EXPECT_TRUE(near(screen.pixel(12, 12), kRed));
    EXPECT_TRUE(near(screen.pixel(9, 9), kWhite));
    EXPECT_TRUE(near(screen.pixel(20, 20), kBlack, 0)) << "only the rectangle is copied";

    // The request comes to 200 by 20 device pixels; the width grows and the height keeps its 60.
    EXPECT_EQ(bitmap.prepare(QSize(100, 10), 2.0).size(), QSize(200, 60)) << "grows to the larger of each side";
}

TEST_F(DcTest, BorrowedPainterKeepsItsStateAfterwards)
{
    QPainter painter(&image);
    painter.setPen(Qt::green);
    {
        // A Dc made from a painter only borrows it: when the block ends, the pen and clip set here
        // must be gone again.
        Dc dc(painter);
        dc.setPen(kRed);
        dc.setClipRect(QRect(0, 0, 5, 5));
    }
    EXPECT_EQ(painter.pen().color(), QColor(Qt::green));
    EXPECT_FALSE(painter.hasClipping());
}

TEST_F(DcTest, ImageListCutsAStripAndDropsTheMaskColour)
{
    const COLORREF mask = rgb(0, 255, 24);
    // 40 / 16 gives two images, and the 8 columns left over are dropped.
    QImage strip(40, 10, QImage::Format_RGB32);  // two whole images and a partial one
    strip.fill(toQColor(kBlue));
    strip.setPixel(0, 0, toQColor(mask).rgb());
    // Column 16 of the strip is column 0 of the second image, so the hole shows up there at (0,
    // 5).
    strip.setPixel(16, 5, toQColor(mask).rgb());
    const ImageList list(strip, QSize(16, 10), mask);
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(qAlpha(list.image(0).pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(list.image(0).pixel(1, 0)), 255);
    EXPECT_EQ(qAlpha(list.image(1).pixel(0, 5)), 0);
    EXPECT_TRUE(list.image(2).isNull());

    {
        Dc dc(&image);
        dc.fillSolidRect(image.rect(), kRed);
        list.draw(dc, 0, QPoint(10, 10));
        // The pixel at (52, 12) checked below would be covered if any image were drawn here.
        list.draw(dc, 7, QPoint(50, 10));  // out of range: nothing
    }
    EXPECT_TRUE(near(image.pixel(10, 10), kRed, 0)) << "masked pixel shows the background";
    EXPECT_TRUE(near(image.pixel(11, 10), kBlue, 0));
    EXPECT_TRUE(near(image.pixel(52, 12), kRed, 0));

    ImageList missing;
    EXPECT_FALSE(missing.load(QStringLiteral("/nonexistent/tool.bmp"), QSize(16, 16), mask));
    EXPECT_EQ(missing.count(), 0);
}
