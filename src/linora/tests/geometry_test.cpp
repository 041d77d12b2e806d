// Where chart points fall and the shapes the painters draw, as a table of cases.
#include "linora/geometry.h"

#include "linora/handles.h"

#include <gtest/gtest.h>

#include <vector>

using namespace linora;

namespace {

// A 400 x 300 plot at (100, 50) over 50 bars from bar 10, 8 pixels a slot, prices 10 to 40.
struct Chart {
    // The context points into this vector, so it must not grow once the constructor has set the
    // pointer.
    std::vector<BarRecord> bars;
    DrawContext c{};
    Chart()
    {
        for (int i = 0; i < 50; ++i)
            bars.push_back({1, 2, 0.5, 1.5, 1'000'000 + 86'400LL * i});
        c.plot = {100, 50, 500, 350};
        c.outer = c.plot;
        // The 400 pixels hold 50 slots, but only bars 10 to 49 remain to be shown. The last ten
        // slots are empty, which is what the far-right case relies on.
        c.pitch = 8;
        c.first = 10;
        c.bars = bars.data();
        c.count = int(bars.size());
        // 30 price units over 300 pixels make 10 pixels a unit: price 25 lies 15 units below the
        // top, at 50 + 150 = 200.
        c.top = 40;
        c.bottom = 10;
    }
};

TEST(LineGeometry, BarTimesAndPricesMapToPixelsAndBack)
{
    Chart chart;
    const Mapping map(chart.c);
    const std::int64_t t12 = chart.bars[12].time;
    // Bar 12 is the third shown slot: 100 + 2 x 8 + 4.
    EXPECT_EQ(map.xOfTime(t12), 120);
    EXPECT_EQ(map.xOfTime(t12 + 1), 0) << "a time that is no bar's maps to column 0";
    // Slot 2 covers columns 116 to 123, and each of them gives bar 12; 115 is the last column of
    // slot 1. The way back is therefore exact only for a slot's centre.
    EXPECT_EQ(map.timeAtX(120), t12);
    EXPECT_EQ(map.timeAtX(123), t12) << "within the slot";
    EXPECT_EQ(map.timeAtX(116), t12) << "the slot's left edge";
    EXPECT_EQ(map.timeAtX(115), chart.bars[11].time);
    EXPECT_EQ(map.timeAtX(-500), chart.bars[10].time) << "left of the plot: the first shown bar";
    EXPECT_EQ(map.timeAtX(100000), chart.bars[49].time) << "far right: the last bar";
    EXPECT_EQ(map.yOfPrice(40), 50);
    EXPECT_EQ(map.yOfPrice(10), 350);
    EXPECT_EQ(map.yOfPrice(25), 200);
    EXPECT_DOUBLE_EQ(map.priceAtY(200), 25);
    // Equal to the plot's width plus its height, 400 + 300.
    EXPECT_EQ(map.reach(), 700);
}

TEST(LineGeometry, ExtendedLinesReachAsFarAsTheirFactorSays)
{
    // A ray from (100, 100) through (110, 100) in a 400 x 300 plot: e = 100 x 700 / 10.
    EXPECT_EQ(scaleFrom({100, 100}, {110, 100}, 100.0 * 700 / spanOf({100, 100}, {110, 100})), QPoint(70100, 100));
    // Here the reach is the distance itself, 100 + 700, not a factor on the span as in the ray
    // above.
    EXPECT_EQ(extendForward({100, 100}, {110, 100}, 700), QPoint(800, 100));
    const QLine both = extendBoth({100, 100}, {110, 100}, 700);
    EXPECT_EQ(both.p2(), QPoint(800, 100));
    EXPECT_EQ(both.p1(), QPoint(-600, 100));
    // The painted straight line reaches back as far as the plot, not only forward.
    const QLine straight = extendStraight({100, 100}, {110, 110}, 700);
    // Forward, the step of 10 is multiplied by 100 x 700 / 10 = 7000. The diagonal's span counts
    // as 10, not as its true length of about 14.1. Backward the line goes only the plain 700.
    EXPECT_EQ(straight.p2(), QPoint(70100, 70100));
    EXPECT_EQ(straight.p1(), QPoint(-600, -600));
}

TEST(LineGeometry, HitPolygonsReachFivePixelsOrHalfAWidePen)
{
    struct Case {
        std::int32_t width, half;
    };
    // Half of 9 is below the minimum of 5, half of 10 just meets it, and half of 20 exceeds it.
    // The probes lie one pixel inside and one outside the edge; the edge itself is left open.
    for (const Case c : {Case{1, 5}, Case{5, 5}, Case{9, 5}, Case{10, 5}, Case{20, 10}}) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(hitHalfWidth(c.width), c.half);
        PolygonRegion horizontal;
        horizontal.add(lineRegion({100, 100}, {200, 100}, c.width));
        EXPECT_TRUE(horizontal.contains({150, 100 + c.half - 1}));
        EXPECT_TRUE(horizontal.contains({150, 100 - c.half + 1}));
        EXPECT_FALSE(horizontal.contains({150, 100 + c.half + 1}));
        EXPECT_FALSE(horizontal.contains({150, 100 - c.half - 1}));
        EXPECT_FALSE(horizontal.contains({210, 100})) << "no caps beyond the ends";
        PolygonRegion vertical;
        vertical.add(lineRegion({100, 100}, {100, 0}, c.width));
        EXPECT_TRUE(vertical.contains({100 + c.half - 1, 50}));
        EXPECT_FALSE(vertical.contains({100 + c.half + 1, 50}));
    }
    // A diagonal's polygon lies across the segment, on both sides.
    PolygonRegion diagonal;
    diagonal.add(lineRegion({0, 0}, {100, 100}, 1));
    // (52, 48) is 4 / 1.41, about 2.8 pixels, from the line and so within 5; (60, 40) is about 14
    // away.
    EXPECT_TRUE(diagonal.contains({52, 48}));
    EXPECT_TRUE(diagonal.contains({48, 52}));
    EXPECT_FALSE(diagonal.contains({60, 40}));
    // A falling diagonal too.
    PolygonRegion falling;
    falling.add(lineRegion({0, 100}, {100, 0}, 1));
    EXPECT_TRUE(falling.contains({52, 52}));
    EXPECT_FALSE(falling.contains({60, 60}));
}

TEST(LineGeometry, ArrowHeadStrokesStartTenBackAndFiveAside)
{
    // The tip comes first, then the point the arrow comes from; both strokes end at the tip.
    const auto strokes = arrowHead({100, 100}, {0, 100});
    EXPECT_EQ(strokes[0].p2(), QPoint(100, 100));
    EXPECT_EQ(strokes[1].p2(), QPoint(100, 100));
    EXPECT_EQ(strokes[0].p1(), QPoint(90, 95));
    EXPECT_EQ(strokes[1].p1(), QPoint(90, 105));
    // Pointing up, back means down the screen: y is 60, and the sides are x 45 and 55.
    const auto up = arrowHead({50, 50}, {50, 150});
    EXPECT_EQ(up[0].p1(), QPoint(45, 60));
    EXPECT_EQ(up[1].p1(), QPoint(55, 60));
}

TEST(LineGeometry, GannFanRaysGoThroughTheNthPoints)
{
    // x2 - x1 = 100, y2 - y1 = -90.
    const QPoint p1(200, 300), p2(300, 210);
    // The offsets are divided as integers, toward zero: 100 / 8 gives 12 and -90 / 8 gives -11.
    // Rounding down instead would put the 1:4 target at 277.
    const GannFan fan = gannFan(p1, p2);
    EXPECT_EQ(fan.targets[0], p2);
    EXPECT_EQ(fan.targets[1], QPoint(200, 210)) << "vertical ray";
    EXPECT_EQ(fan.targets[2], QPoint(300, 300)) << "horizontal ray";
    EXPECT_EQ(fan.targets[3], QPoint(212, 210)) << "8:1 at (x1 + 12, y2)";
    EXPECT_EQ(fan.targets[4], QPoint(300, 289)) << "1:8 at (x2, y1 - 11)";
    EXPECT_EQ(fan.targets[5], QPoint(225, 210)) << "4:1";
    EXPECT_EQ(fan.targets[6], QPoint(300, 278)) << "1:4 (-90 / 4 truncates to -22)";
    EXPECT_EQ(fan.targets[7], QPoint(250, 210)) << "2:1";
    EXPECT_EQ(fan.targets[8], QPoint(300, 255)) << "1:2";
    EXPECT_EQ(fan.targets[9], QPoint(233, 210)) << "3:1";
    EXPECT_EQ(fan.targets[10], QPoint(300, 270)) << "1:3";
    // The labels begin with the fourth target: label 0 belongs to targets[3], since the first
    // three rays have none of these ratios.
    EXPECT_STREQ(reinterpret_cast<const char*>(QString::fromUtf16(kGannLabels[0]).toUtf8().constData()), "8:1");
}

TEST(LineGeometry, FibonacciLevelsFallAtTheirRatiosOfTheDistance)
{
    // The mouse 100 pixels below the base.
    const auto rows = fibonacciRows(200, 300);
    // The offset is truncated before it is added to the base: 23.6 becomes 23, giving 223.
    const std::array<std::int32_t, 7> expected = {223, 238, 250, 261, 280, 338, 361};
    EXPECT_EQ(rows, expected);
    // Above the base the levels go up.
    const auto up = fibonacciRows(200, 100);
    // 200 - 23 = 177; truncating the finished position, 176.4, would give 176.
    EXPECT_EQ(up[0], 177);
    EXPECT_EQ(up[6], 39);
    EXPECT_EQ(QString::fromUtf16(kFibonacciLabels[4]), QStringLiteral("80.9%"));
}

} // namespace
