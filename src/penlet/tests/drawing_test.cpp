// Lines placed, selected, moved and painted with the mouse on a real K-line chart of 2,000 day
// bars, checked in the chart's pixels.
#include "penlet/tests/tool_on_chart.h"

#include "platform/memory_dc.h"

#include <gtest/gtest.h>

#include <QDir>

#include <cstdlib>

using namespace penlettest;

namespace {

// Drives the line tool with mouse moves and clicks on a chart and reads the outcome from the
// painted picture, the control's cursor and the line records that GetInfo points to. The fixture
// gives the tool a colour the bare chart does not have, so magenta pixels in the plot can only be
// line work. A test starts a line, clicks its points at offsets from the plot's corner, paints,
// and looks for ink at the positions t.snapped gives for those clicks. Checks for missing ink
// matter as much as those for ink, since they show where a line must stop.
constexpr platform::COLORREF kMagenta = 0xFF00FF;

// The mask drops the alpha byte that QRgb keeps on top. The value compares directly with the
// COLORREF although the two order their bytes differently, because red and blue are equal in
// magenta.
bool isMagenta(QRgb c)
{
    return (c & 0xFFFFFF) == 0xFF00FFu;
}

// Magenta pixels inside r.
int magentaIn(const QImage& image, QRect r)
{
    int n = 0;
    // Clipping keeps the reads inside the image; a rectangle wholly outside becomes empty, its
    // bottom lies above its top, and the count is 0. QRect's right and bottom are inclusive, hence
    // the <= in the loops.
    r = r.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += isMagenta(image.pixel(x, y));
    return n;
}

// Pixels of labels, whose glyphs are smoothed into the background at their edges.
int labelInkIn(const QImage& image, QRect r)
{
    int n = 0;
    r = r.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb c = image.pixel(x, y);
            // Accepts magenta blended into a dark background: half magenta over black is about
            // (128, 0, 128) and counts, while half over white is about (255, 128, 255) and fails
            // on green.
            n += qRed(c) > 120 && qBlue(c) > 120 && qGreen(c) < 90;
        }
    return n;
}

// A magenta pixel within 1 pixel of p.
bool lineAt(const QImage& image, QPoint p)
{
    // For p = (100, 60) this searches x 99 to 101 and y 59 to 61, so EXPECT_FALSE on it demands
    // that all nine pixels are clear.
    return magentaIn(image, QRect(p - QPoint(1, 1), QSize(3, 3))) > 0;
}

struct Drawing : ::testing::Test {
    void SetUp() override
    {
        t.tool->SetWidthCol(1, kMagenta);
        platform::LOGFONTW font{};
        font.lfHeight = -14;
        font.lfWeight = 700;
        platform::setFaceName(font, QStringLiteral("Noto Sans"));
        t.tool->SetFontCol(addr(&font), kMagenta);
        plot = t.plot();
        // The tests use fixed offsets from the plot's corner, so a small plot would push their
        // points outside. A failed ASSERT here keeps the test body from running.
        ASSERT_GT(plot.width(), 300);
        ASSERT_GT(plot.height(), 150);
        ASSERT_EQ(magentaIn(t.paint(), plot), 0) << "the chart itself has no line colour";
    }
    QPoint at(int dx, int dy) const { return plot.topLeft() + QPoint(dx, dy); }
    Qt::CursorShape cursor() const { return t.chart.ctrl->cursor().shape(); }

    ToolOnChart t;
    QRect plot;
};

TEST_F(Drawing, ASegmentIsPlacedSelectedDraggedByAHandleAndDroppedOnBarsAndPrices)
{
    // The mouse is sent the raw positions; p1 and p2 are where the finished line is expected after
    // snapping.
    const QPoint p1 = t.snapped(at(100, 60)), p2 = t.snapped(at(250, 120));
    t.tool->CreatLine(1);
    t.move(at(100, 60));
    EXPECT_EQ(cursor(), Qt::BitmapCursor) << "the pen while placing";
    t.click(at(100, 60));
    // The rubber band goes on the chart's picture (NOT-XOR: the screen copies it from there).
    const QImage before = t.chart.frame().m_MemDC->image().copy();
    t.move(at(200, 100));
    // While the second point is open the band runs from the snapped first point to the raw mouse
    // position, so the middle is taken between those two.
    const QPoint middle = (t.snapped(at(100, 60)) + at(200, 100)) / 2;
    const QImage& picture = t.chart.frame().m_MemDC->image();
    // Counts changed pixels, not magenta ones, because NOT-XOR makes the colour depend on what
    // lies below: a magenta pen over black leaves green.
    int changed = 0;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            changed += picture.pixel(middle + QPoint(dx, dy)) != before.pixel(middle + QPoint(dx, dy));
    EXPECT_GT(changed, 0);
    t.click(at(250, 120));
    EXPECT_EQ(t.state(0), linora::kIdle);
    EXPECT_TRUE(t.tool->PutIsDef());
    QImage screen = t.paint();
    EXPECT_TRUE(lineAt(screen, (p1 + p2) / 2));
    // The line falls 60 pixels over 150, so 20 pixels further right it would be 8 lower; the probe
    // sits exactly on the segment's extension.
    EXPECT_FALSE(lineAt(screen, p2 + QPoint(20, 8))) << "a segment ends at its second point";

    // Over the line: the hand, for one set-cursor step only.
    t.move((p1 + p2) / 2 + QPoint(0, 3));
    EXPECT_EQ(cursor(), Qt::PointingHandCursor);
    // takeCursorKind hands the kind out once and resets it to -1. The move above used it up, so a
    // second set-cursor step has nothing from the tool to show.
    EXPECT_FALSE(t.tool->subclass()->setCursorMessage());
    EXPECT_NE(cursor(), Qt::PointingHandCursor);

    // Selected: handles appear, the four-way arrow over the line, the cross over a handle.
    t.click((p1 + p2) / 2);
    EXPECT_EQ(t.state(0), linora::kSelected);
    EXPECT_FALSE(t.tool->PutIsDef());
    screen = t.paint();
    // The handle lies below and to the right of its point, which is why the probe is 6 pixels off
    // and the clicks below are 8 off.
    EXPECT_EQ(screen.pixel(p2 + QPoint(6, 6)) & 0xFFFFFF, 0xFFFFFFu) << "white handle";
    t.move((p1 + p2) / 2);
    EXPECT_EQ(cursor(), Qt::SizeAllCursor);
    t.move(p2 + QPoint(8, 8));
    EXPECT_EQ(cursor(), Qt::CrossCursor);
    t.click(p2 + QPoint(8, 8));
    // Points at the tool's own record of the first shown line, so the later checks see its changes
    // without fetching it again.
    const auto* l = reinterpret_cast<const linora::Line*>(t.tool->GetInfo(0, 3).toInt64());
    // grabX has two uses: a constant names the handle that was taken, while a grab of the whole
    // line stores the mouse's x, as checked further down.
    EXPECT_EQ(l->grabX, linora::kGrabSecond);
    const QPoint target = at(300, 30);
    t.move(target);
    t.click(target);
    EXPECT_EQ(l->grabX, linora::kNotGrabbed);
    EXPECT_EQ(t.state(0), linora::kIdle);
    screen = t.paint();
    const QPoint moved = t.snapped(target);
    EXPECT_TRUE(lineAt(screen, (p1 + moved) / 2));
    EXPECT_FALSE(lineAt(screen, (p1 + p2) / 2)) << "nothing left where it was";
    const linora::Mapping map(t.geometry());
    EXPECT_EQ(l->time2, map.timeAtX(target.x()));
    EXPECT_NEAR(l->price2, map.priceAtY(target.y()), 1e-9);

    // The whole line moves with the mouse.
    t.click((p1 + moved) / 2);
    // The first click selects the idle line and the second takes hold of it; a third, after the
    // move, drops it.
    t.click((p1 + moved) / 2);
    EXPECT_EQ(l->grabX, ((p1 + moved) / 2).x());
    t.move((p1 + moved) / 2 + QPoint(40, 30));
    t.click((p1 + moved) / 2 + QPoint(40, 30));
    screen = t.paint();
    EXPECT_TRUE(lineAt(screen, t.snapped(p1 + QPoint(40, 30))));
    EXPECT_EQ(t.state(0), linora::kIdle);
}

TEST_F(Drawing, ARayRunsToThePlotsEdgeAndAnArrowHasItsHead)
{
    // Both lines are horizontal, so the ray's extension keeps a.y at any x and the arrow's head
    // strokes lie evenly 5 pixels above and below the shaft, 10 pixels behind the tip.
    const QPoint a = t.snapped(at(60, 50));
    t.place(3, {at(60, 50), at(90, 50)});
    const QPoint h = t.snapped(at(120, 140)), tip = t.snapped(at(320, 140));
    t.place(4, {at(120, 140), at(320, 140)});
    const QImage screen = t.paint();
    EXPECT_TRUE(lineAt(screen, QPoint(plot.right() - 1, a.y())));
    EXPECT_FALSE(lineAt(screen, QPoint(plot.right() + 4, a.y()))) << "clipped to the plot";
    EXPECT_FALSE(lineAt(screen, QPoint(a.x() - 20, a.y()))) << "a ray starts at its first point";
    EXPECT_TRUE(lineAt(screen, (h + tip) / 2));
    EXPECT_TRUE(lineAt(screen, tip + QPoint(-10, -5)));
    EXPECT_TRUE(lineAt(screen, tip + QPoint(-10, 5)));
}

TEST_F(Drawing, AGannFanHasElevenRaysAndNothingWhenItOpensLeft)
{
    t.place(7, {at(60, 150), at(160, 60)});
    const QPoint p1 = t.snapped(at(60, 150)), p2 = t.snapped(at(160, 60));
    QImage screen = t.paint();
    // The expected ray ends come from the library's own geometry for the same snapped points; the
    // middle of each ray is probed, away from the labels at the ends.
    const linora::GannFan fan = linora::gannFan(p1, p2);
    for (const QPoint& target : fan.targets)
        EXPECT_TRUE(lineAt(screen, (p1 + target) / 2)) << target.x() << "," << target.y();
    EXPECT_GT(labelInkIn(screen, QRect(fan.targets[3] + QPoint(2, 2), QSize(20, 9))), 6) << "label 8:1";
    EXPECT_GT(labelInkIn(screen, QRect(fan.targets[4] + QPoint(2, 2), QSize(20, 9))), 6) << "label 1:8";

    // The first fan has to go, or its ink would hide whether the second draws anything. The second
    // goes from x 260 back to 160, which is to the left.
    t.tool->DeleteLine(3, 0);
    t.place(7, {at(260, 150), at(160, 60)});
    screen = t.paint();
    EXPECT_EQ(magentaIn(screen, plot), 0);
}

TEST_F(Drawing, FibonacciLevelsFallBelowTheBaseAtTheirRatios)
{
    const QPoint base = t.snapped(at(150, 40));
    t.tool->CreatLine(8);
    t.click(at(150, 40));
    // With the second point exactly 100 pixels below the base, ratios read as pixels: 0.618 gives
    // 61.8, listed as 61, and lineAt accepts 60 to 62.
    t.move(QPoint(base.x(), base.y() + 100));
    t.click(QPoint(base.x(), base.y() + 100));
    t.move(QPoint(base.x() + 5, base.y() + 100));
    ASSERT_EQ(t.state(0), linora::kIdle);
    const QImage screen = t.paint();
    const int x = plot.left() + 250;
    EXPECT_TRUE(lineAt(screen, QPoint(x, base.y()))) << "base";
    for (int offset : {23, 38, 50, 61, 80, 100, 138, 161}) {
        const int y = base.y() + offset;
        // A level below the plot is clipped and cannot be checked: in a plot 180 pixels high,
        // offset 161 from a base at 40 would fall at 201.
        if (y > plot.bottom())
            continue;
        EXPECT_TRUE(lineAt(screen, QPoint(x, y))) << offset;
        EXPECT_GT(labelInkIn(screen, QRect(plot.left(), y + 2, 30, 9)), 6) << "label of " << offset;
    }
    // 70 lies between the levels at 61 and 80, so ink here would mean a stray line.
    EXPECT_FALSE(lineAt(screen, QPoint(x, base.y() + 70)));
}

TEST_F(Drawing, ADoubleParallelMirrorsItsParallelAcrossTheBase)
{
    const QPoint p1 = t.snapped(at(100, 80)), p2 = t.snapped(at(220, 80));
    t.place(6, {at(100, 80), at(220, 80), at(220, 110)});
    ASSERT_EQ(t.state(0), linora::kIdle);
    const QImage screen = t.paint();
    const int x = (p1.x() + p2.x()) / 2;
    EXPECT_TRUE(lineAt(screen, QPoint(x, p1.y())));
    // The parallel through the third click, 30 pixels below; the mirror as far above.
    const int below = t.snapped(at(220, 110)).y() - p1.y();
    // Snapping may shift the third point by a pixel, so the measured distance, not 30, is used for
    // the parallel and its mirror.
    EXPECT_NEAR(below, 30, 1);
    EXPECT_TRUE(lineAt(screen, QPoint(x, p1.y() + below)));
    EXPECT_TRUE(lineAt(screen, QPoint(x, p1.y() - below)));
    EXPECT_FALSE(lineAt(screen, QPoint(x, p1.y() - below / 2)));
}

TEST_F(Drawing, AParallelsHandlesMoveItsFirstPointOrItsParallel)
{
    t.place(5, {at(100, 80), at(220, 80), at(220, 120)});
    const QPoint p1 = t.snapped(at(100, 80)), p2 = t.snapped(at(220, 80)), p4 = t.snapped(at(220, 120));
    t.paint();
    t.click((p1 + p2) / 2);
    ASSERT_EQ(t.state(0), linora::kSelected);
    t.paint();
    const auto* l = reinterpret_cast<const linora::ParallelLine*>(t.tool->GetInfo(0, 3).toInt64());

    // P4's handle carries the parallel: dropped 20 pixels lower, the base stays.
    t.click(p4 + QPoint(6, 6));
    EXPECT_EQ(l->l.grabX, linora::kGrabThird);
    t.move(p4 + QPoint(0, 20));
    // The handle was taken 6 pixels off its point, yet the parallel is expected through the drop
    // point itself: the offset of the grab is not carried along.
    t.click(p4 + QPoint(0, 20));
    QImage screen = t.paint();
    const int x = (p1.x() + p2.x()) / 2;
    EXPECT_TRUE(lineAt(screen, QPoint(x, p1.y())));
    EXPECT_TRUE(lineAt(screen, QPoint(x, t.snapped(p4 + QPoint(0, 20)).y())));
    EXPECT_FALSE(lineAt(screen, QPoint(x, p4.y())));

    // P1's handle moves the first point and the parallel's first point with it.
    t.click((p1 + p2) / 2);
    t.paint();
    t.click(p1 + QPoint(6, 6));
    EXPECT_EQ(l->l.grabX, linora::kGrabFirst);
    t.move(p1 + QPoint(0, -30));
    t.click(p1 + QPoint(0, -30));
    EXPECT_EQ(t.state(0), linora::kIdle);
    screen = t.paint();
    const QPoint moved1 = t.snapped(p1 + QPoint(0, -30));
    // Raising one end by 30 pixels lifts the middle by 15, well beyond lineAt's one-pixel
    // tolerance.
    EXPECT_TRUE(lineAt(screen, (moved1 + p2) / 2)) << "the base now rises to P2";
}

TEST_F(Drawing, ATextLabelIsPlacedAndSelectedWithTheTextBeam)
{
    t.tool->CreatLine(0);
    // A text label needs a single point, so this one click already leaves it idle.
    t.click(at(120, 60));
    ASSERT_EQ(t.state(0), linora::kIdle);
    const QPoint anchor = t.snapped(at(120, 60));
    QImage screen = t.paint();
    EXPECT_GT(magentaIn(screen, QRect(anchor, QSize(120, 20))), 20);
    t.click(anchor + QPoint(40, 6));
    EXPECT_EQ(t.state(0), linora::kSelected);
    t.move(anchor + QPoint(40, 6));
    EXPECT_EQ(cursor(), Qt::IBeamCursor);
    t.move(anchor + QPoint(3, 3));
    EXPECT_EQ(cursor(), Qt::SizeAllCursor) << "the move box";
    EXPECT_TRUE(t.tool->PtInLine());
}

TEST_F(Drawing, TheChartsOwnPaintGetsNoLineAndACapturedMouseLeftOfTheWindowIsAtMinusOne)
{
    t.place(1, {at(100, 60), at(250, 120)});
    t.chart.ctrl->Invalidate();
    // Read after Invalidate and before the paint, so that the difference below counts the passes
    // of this one paint.
    const int passes = t.tool->subclass()->passes();
    const QImage screen = t.paint();
    // The full paint handed the tool its geometry from inside the chart's paint: that repaint
    // request drew nothing on the picture; the lines are drawn over the finished paint.
    EXPECT_EQ(magentaIn(t.chart.frame().m_MemDC->image(), plot), 0);
    EXPECT_GT(magentaIn(screen, plot), 50);
    EXPECT_EQ(t.tool->subclass()->passes(), passes + 1) << "only the paint's own pass";

    t.tool->CreatLine(1);
    // Both coordinates must arrive as signed numbers; -1 read as an unsigned 16-bit value would be
    // 65535.
    t.send(QEvent::MouseMove, QPoint(-1, -3), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(t.tool->lastMouse(), QPoint(-1, -3));
}

TEST_F(Drawing, OneLineOfEachToolOnTheChart)
{
    t.place(0, {at(30, 20)});
    t.place(1, {at(40, 150), at(140, 100)});
    t.place(2, {at(160, 160), at(220, 130)});
    t.place(3, {at(240, 30), at(300, 60)});
    t.place(4, {at(300, 170), at(380, 140)});
    t.place(5, {at(60, 60), at(140, 40), at(140, 75)});
    t.place(6, {at(420, 120), at(500, 110), at(500, 135)});
    t.place(7, {at(330, 180), at(420, 120)});
    t.tool->CreatLine(8);
    t.click(at(520, 40));
    t.click(at(520, 140));
    t.move(at(521, 141));
    EXPECT_EQ(t.tool->GetLineCount(3), 9);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(t.state(std::uint32_t(i)), linora::kIdle) << i;
    const QImage screen = t.paint();
    const char* scratch = std::getenv("TESSEL_TEST_SCRATCH");
    // The test fails without this variable. The picture is saved before the ink is counted, so it
    // is there to look at when that count fails.
    ASSERT_NE(scratch, nullptr);
    QDir().mkpath(QString::fromLocal8Bit(scratch));
    EXPECT_TRUE(screen.save(QString::fromLocal8Bit(scratch) + QStringLiteral("/kline_lines.png")));
    EXPECT_GT(magentaIn(screen, plot), 500);
}

} // namespace
