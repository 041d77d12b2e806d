// Pens, ellipses, polylines, rectangle copies and narrowed fonts over a Dc.
#include "platform/dc_shapes.h"
#include "platform/rop2.h"

#include "platform/tests/gui_test_app.h"
#include "platform/tests/image_probe.h"
#include "platform/tests/colours.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>

#include <map>

using namespace platform;
using platform::testing::inkBounds;
using platform::testing::near;

using namespace platform::testing::colours;

namespace {

// Each test starts on its own white 200 by 100 image, so ink from one cannot turn up in another.
// pixel() reports the unused top byte of RGB32 as 0xFF, which is why exact comparisons mask with
// 0xFFFFFF.
struct DcShapes : ::testing::Test {
    void SetUp() override
    {
        platform::testing::ensureGuiApp();
        image = QImage(200, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
    }
    QImage image;
};

TEST_F(DcShapes, EllipsesPolylinesAndDottedPensStayInsideTheirPoints)
{
    {
        // The block ends the Dc, and with it the painting, before any pixel is read.
        Dc dc(&image);
        dc.painter().setPen(makePen(kRed));
        dc.setBrush(kRed);
        ellipse(dc, QRect(10, 10, 6, 6));
        const QPoint points[] = {{40, 10}, {60, 10}, {60, 30}};
        dc.painter().setPen(makePen(kBlue));
        polyline(dc, points, 3);
        dc.painter().setPen(makePen(kBlue, 2, Qt::DotLine));
        dc.line(QPoint(100, 50), QPoint(160, 50));
    }
    EXPECT_EQ(inkBounds(image, QRect(0, 0, 30, 30), kWhite), QRect(10, 10, 6, 6));
    // A QRect made from two points includes both, so the last point of the polyline, (60, 30), has
    // to be painted too.
    EXPECT_EQ(inkBounds(image, QRect(30, 0, 40, 40), kWhite), QRect(QPoint(40, 10), QPoint(60, 30)));
    // A dotted pen of width 2: dots two pixels wide across the line, gaps between them.
    int dots = 0;
    // Counts only blue pixels whose left neighbour is not blue, so a dot counts once whatever its
    // width. A solid line would give 1.
    for (int x = 100; x <= 160; ++x)
        dots += near(image.pixel(x, 50), kBlue, 60) && !near(image.pixel(x - 1, 50), kBlue, 60);
    EXPECT_GE(dots, 8);
    EXPECT_EQ(inkBounds(image, QRect(90, 40, 80, 20), kWhite).height(), 2);
}

TEST_F(DcShapes, CopyRectPutsBackARectangleOfAnotherImagePixelForPixel)
{
    QImage memory(200, 100, QImage::Format_RGB32);
    memory.fill(Qt::green);
    memory.setPixel(20, 20, qRgb(1, 2, 3));
    {
        Dc dc(&image);
        copyRect(dc, memory, QRect(15, 15, 10, 10));
        copyRect(dc, memory, QRect(190, 90, 50, 50)); // clipped to the source
    }
    EXPECT_EQ(image.pixel(20, 20), qRgb(1, 2, 3));
    // The second copy asks for 50 by 50 pixels at (190, 90), but the source ends at column 199 and
    // row 99, which leaves 10 by 10. The tolerance of 0 makes any changed pixel count as ink.
    EXPECT_EQ(inkBounds(image, image.rect(), kWhite, 0), QRect(15, 15, 10, 10).united(QRect(190, 90, 10, 10)));
}

TEST_F(DcShapes, NotXorPenShowsTheComplementOnBlackAndASecondDrawingErasesIt)
{
    image.fill(Qt::black);
    image.setPixel(30, 50, qRgb(0, 0, 255)); // a blue pixel the line crosses
    Dc dc(&image);
    dc.setPen(kRed);
    EXPECT_EQ(setRop2(dc, R2_NOTXORPEN), R2_COPYPEN);
    dc.line(QPoint(10, 50), QPoint(60, 50));
    // NOT (red XOR black) is cyan; NOT (red XOR blue) is green.
    EXPECT_EQ(image.pixel(20, 50) & 0xFFFFFF, 0x00FFFFu);
    EXPECT_EQ(image.pixel(30, 50) & 0xFFFFFF, 0x00FF00u);
    // The same line again undoes the first: NOT (red XOR cyan) is 000000, and NOT (red XOR green)
    // is 0000FF, the blue pixel as it was.
    dc.line(QPoint(10, 50), QPoint(60, 50));
    EXPECT_EQ(image.pixel(20, 50) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(image.pixel(30, 50) & 0xFFFFFF, 0x0000FFu);
    // setRop2 returns the mode it replaces, so a caller can put it back. The next line uses a
    // fresh row, where plain red shows that copying is in force again.
    EXPECT_EQ(setRop2(dc, R2_COPYPEN), R2_NOTXORPEN);
    dc.line(QPoint(10, 60), QPoint(60, 60));
    EXPECT_EQ(image.pixel(20, 60) & 0xFFFFFF, 0xFF0000u);
}

TEST_F(DcShapes, ANotXorLineOnAnImageInvertsAgainstThePenAndASecondOneErasesIt)
{
    image.fill(Qt::black);
    image.setPixel(30, 50, qRgb(0, 0, 255));
    // A deep copy, taken before anything is drawn, for the comparison of the whole image below.
    const QImage before = image.copy();
    Dc dc(&image);
    // Keeps columns 0 to 149, so the pixel at column 160 must stay black although the line runs
    // through it.
    dc.intersectClipRect(QRect(0, 0, 150, 100));
    // Far beyond the image on both sides, 3 pixels wide: clipped, and every pixel once.
    notXorLine(dc, QPoint(-5000, 50), QPoint(9000, 50), kRed, 3);
    // Width 3 around row 50 covers rows 49 to 51 and leaves row 52 alone. A pixel visited twice in
    // one drawing would be black again, so cyan also shows that each of these was visited once.
    EXPECT_EQ(image.pixel(20, 50) & 0xFFFFFF, 0x00FFFFu);
    EXPECT_EQ(image.pixel(20, 49) & 0xFFFFFF, 0x00FFFFu);
    EXPECT_EQ(image.pixel(20, 51) & 0xFFFFFF, 0x00FFFFu);
    EXPECT_EQ(image.pixel(20, 52) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(image.pixel(30, 50) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(image.pixel(160, 50) & 0xFFFFFF, 0x000000u) << "outside the clip";
    // Each drawing XORs a pixel with the inverse of the pen, so the order of drawings does not
    // matter. The blue pair cancels itself even where it crosses the red line, and the last red
    // drawing cancels the first.
    notXorLine(dc, QPoint(10, 90), QPoint(140, 5), kBlue);
    notXorLine(dc, QPoint(10, 90), QPoint(140, 5), kBlue);
    notXorLine(dc, QPoint(-5000, 50), QPoint(9000, 50), kRed, 3);
    EXPECT_EQ(image, before);
    ropLine(dc, QPoint(10, 10), QPoint(10, 40), kRed, 1, R2_COPYPEN);
    EXPECT_EQ(image.pixel(10, 25) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(image.pixel(11, 25) & 0xFFFFFF, 0x000000u);
}

TEST_F(DcShapes, ACopiedLineOnAnImageSetsWidthPixelsAtEveryStepInEveryDirection)
{
    const struct {
        QPoint from, to;
        int width;
        QRect clip;        // empty: the whole image
        // Both ends count: (10, 10) to (190, 60) takes 190 - 10 + 1 = 181 steps. With a clip only
        // the steps inside it count, such as rows 20 to 79 in the last case, which makes 60.
        int steps;         // pixels along the major axis
    } cases[] = {
        {{10, 20}, {150, 20}, 1, {}, 141},      // a row, left to right
        {{150, 30}, {10, 30}, 1, {}, 141},      // and right to left
        {{20, 5}, {20, 95}, 2, {}, 91},         // a column, down
        {{30, 95}, {30, 5}, 1, {}, 91},         // and up
        {{10, 10}, {190, 60}, 1, {}, 181},      // shallow
        {{190, 60}, {10, 10}, 3, {}, 181},
        {{40, 90}, {70, 10}, 1, {}, 81},        // steep, upwards
        {{100, 90}, {180, 10}, 1, {}, 81},      // diagonal
        {{-5000, 40}, {9000, 40}, 3, {0, 0, 150, 100}, 150},
        {{120, -400}, {60, 700}, 1, {50, 20, 100, 60}, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from.x() << "," << c.from.y() << " to " << c.to.x() << "," << c.to.y());
        image.fill(Qt::black);
        Dc dc(&image);
        if (!c.clip.isEmpty())
            dc.intersectClipRect(c.clip);
        ropLine(dc, c.from, c.to, kRed, c.width, R2_COPYPEN);
        const bool xMajor = std::abs(c.to.x() - c.from.x()) >= std::abs(c.to.y() - c.from.y());
        // Maps each step, a column for a line wider than tall and otherwise a row, to its number
        // of red pixels. Width is therefore measured straight along the other axis, not at right
        // angles to the line.
        std::map<int, int> perStep;
        int inked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) == 0xFF0000u) {
                    ++inked;
                    ++perStep[xMajor ? x : y];
                    if (!c.clip.isEmpty()) {
                        EXPECT_TRUE(c.clip.contains(x, y)) << x << "," << y;
                    }
                }
        // The total alone could hide a gap made up for by a doubled pixel, so the number of steps
        // and the count at each one are checked as well. The shallow line of width 3 gives 181 * 3
        // = 543.
        EXPECT_EQ(inked, c.steps * c.width);
        EXPECT_EQ(int(perStep.size()), c.steps);
        for (const auto& [at, count] : perStep)
            EXPECT_EQ(count, c.width) << at;
        // The clipped lines start and end outside the image, where there is no pixel to read.
        if (c.clip.isEmpty()) {
            EXPECT_EQ(image.pixel(c.from) & 0xFFFFFF, 0xFF0000u);
            EXPECT_EQ(image.pixel(c.to) & 0xFFFFFF, 0xFF0000u);
        }
    }
}

TEST(DcShapesFont, AGivenCharacterWidthNarrowsTheFontToIt)
{
    platform::testing::ensureGuiApp();
    LOGFONTW lf;
    lf.lfHeight = 16;
    setFaceName(lf, QStringLiteral("arial"));
    // Measured before a width is set, as the yardstick for the narrowed font. The equal heights
    // below show that only the horizontal direction changes.
    const QFontMetricsF plain(toQFontWithCharWidth(lf));
    lf.lfWidth = 4;
    const QFontMetricsF narrow(toQFontWithCharWidth(lf));
    EXPECT_EQ(narrow.height(), plain.height());
    EXPECT_NEAR(narrow.averageCharWidth(), 4, 1.0);
    EXPECT_LT(narrow.horizontalAdvance(QStringLiteral("12345.67")), plain.horizontalAdvance(QStringLiteral("12345.67")) * 0.8);
}

TEST(DcShapesFont, WidthsOfDamagedRecordsStretchAsFarAsAFontGoes)
{
    platform::testing::ensureGuiApp();
    // Extremes for the arithmetic: the magnitude of INT32_MIN does not fit in 32 bits, and
    // 21474837 * 100 is 2147483700, just above INT32_MAX, so a percentage worked out in 32 bits
    // would overflow. 4000 is the largest stretch a QFont takes.
    for (std::int32_t width : {INT32_MIN, INT32_MAX, 21474837}) {
        LOGFONTW lf;
        lf.lfHeight = 16;
        lf.lfWidth = width;
        setFaceName(lf, QStringLiteral("arial"));
        EXPECT_EQ(toQFontWithCharWidth(lf).stretch(), 4000) << width;
    }
}

} // namespace
