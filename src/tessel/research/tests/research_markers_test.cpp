// The research markers: the price axis raised once, and the circles of a day's items above its
// bar on a real K chart drawn offscreen, found by their colours.
#include "tessel/research/research_markers.h"

#include "plotrix/chartaux/tests/facade_fixture.h"

#include "platform/tests/image_probe.h"

#include <gtest/gtest.h>

using namespace tessel::research;
using platform::testing::colourBounds;

namespace {

TEST(ResearchMarkers, ThePriceAxisIsRaisedBySixthOnceForEachNewRange)
{
    // Carries the raised range from one call to the next, which is how a second call can tell a
    // range already raised from a fresh one.
    PriceAxisRange stored;
    // The height is 100 - 40 = 60 and a sixth of it is 10, so the top goes to 110 while the bottom
    // stays.
    plotrix::ValueRange range{100, 40};
    EXPECT_TRUE(RaisePriceAxis(range, stored));
    EXPECT_DOUBLE_EQ(range.Max, 110);
    EXPECT_DOUBLE_EQ(range.Min, 40);
    EXPECT_FALSE(RaisePriceAxis(range, stored)) << "the chart reports the raised range: left alone";
    EXPECT_DOUBLE_EQ(range.Max, 110);

    plotrix::ValueRange recomputed{100, 40}; // a chart that works its range out again
    EXPECT_TRUE(RaisePriceAxis(recomputed, stored));
    EXPECT_DOUBLE_EQ(recomputed.Max, 110) << "raised from the chart's own top, not piled up";

    // A sixth of no height is nothing, so the top stays at 50. Such a range would also mean a
    // division by zero when a price is turned into a row.
    plotrix::ValueRange flat{50, 50};
    RaisePriceAxis(flat, stored);
    EXPECT_DOUBLE_EQ(flat.Max, 50);
    plotrix::DrawItemInfo info;
    info.PlotRect = {0, 10, 100, 110};
    EXPECT_FALSE(MarkerRow(info, flat, 50)) << "a range without height places nothing";
    // The price 60 lies halfway between 10 and 110, so its row is halfway up the plot from 110 to
    // 10: 110 - 50 / 100 * 100 = 60.
    EXPECT_EQ(MarkerRow(info, plotrix::ValueRange{110, 10}, 60), 60);
}

// The K chart's OnDrawItem handed to the markers, as the research window's K-line tab does.
class MarkerSink : public platform::EventSink {
public:
    // Keeps a reference, so the feed must outlive the sink.
    explicit MarkerSink(const ResearchFeed& feed) : feed_(feed) {}
    void invokeEvent(platform::DISPID id, platform::Args args) override
    {
        if (id != plotrix::plotrixctrl::event::kOnDrawItem)
            return;
        // The event carries the address of the draw information as an integer, so it is cast back
        // to the structure here.
        const auto& info = *reinterpret_cast<const plotrix::DrawItemInfo*>(intptr_t(args[0].toInt64()));
        const int32_t classType = int32_t(args[1].toInt64());
        // Class type 1 is counted as a frame, and class type 0 is a bar's own call. The test needs
        // both to know that drawing took place.
        frames += classType == 1;
        if (classType == 0 && info.Bar != 0)
            xs[DayKey(reinterpret_cast<const plotrix::_KLINEDATA*>(info.Bar)->Time)] = info.X;
        // Calls of other class types are passed on too; the conditions above serve just the test's
        // own records.
        markers.OnDrawItem(info, classType, feed_);
    }
    ResearchMarkers markers;
    // The x at which the chart drew a bar, by its day key. It gives the test a position to compare
    // the circles with, without working out the chart's layout again.
    std::map<int32_t, double> xs;
    int frames = 0;

private:
    const ResearchFeed& feed_;
};

TEST(ResearchMarkers, ADayWithOneSellAndTwoBuysShowsS1BelowB2AboveItsBar)
{
    chartauxtest::FacadeChart<plotrix::CDrawKLineAux> chart(chartauxtest::kKLineChart);
    const std::vector<plotrix::_KLINEDATA> bars = panetest::dayBars(60);
    const plotrix::_KLINEDATA& marked = bars[45];
    const int32_t day = DayKey(marked.Time);

    ResearchFeed feed;
    feed.SetCode(u"2330");
    // The second record gives bar 10 a buy as well. That bar is outside the view, so its circle
    // must not widen the colour bounds measured below.
    feed.ParseAnswer("((req=tchart.sun,sno=2330,td=" + std::to_string(day) +
                     ",bs=0930-A01-L|1015-B17-S|1100-C02-L|,))((req=tchart.sun,sno=2330,td=" +
                     std::to_string(DayKey(bars[10].Time)) + ",bs=0930-A01-L|,))");
    MarkerSink sink(feed);
    // The sink is attached before loading and painting, since the positions and the stored range
    // come from events raised while the chart draws.
    const uint32_t cookie = chart.ctrl->advise(&sink);
    chart.load(60, 20, 40);
    const QImage image = chart.paint();
    panetest::saveArtefact(image, "67-test-kchart-markers.png");

    EXPECT_GE(sink.frames, 1);
    EXPECT_GT(sink.markers.storedRange().top, sink.markers.storedRange().bottom) << "the frame's range was stored";
    // Checked before the lookup by [], which would add a missing day with x 0.
    ASSERT_TRUE(sink.xs.contains(day));
    const int x = int(sink.xs[day]);

    const QRect sell = colourBounds(image, image.rect(), kSellFill, 4);
    const QRect buy = colourBounds(image, image.rect(), kBuyFill, 4);
    ASSERT_FALSE(sell.isEmpty());
    ASSERT_FALSE(buy.isEmpty());
    EXPECT_NEAR(sell.center().x(), x, 2) << "above the marked bar only (bar 10 is scrolled away)";
    EXPECT_NEAR(buy.center().x(), x, 2);
    // The fill is measured without its outline, so it may be somewhat narrower than the circle's
    // box but not wider.
    EXPECT_GE(sell.width(), 18);
    EXPECT_LE(sell.width(), kMarkerSize);
    EXPECT_LT(buy.bottom(), sell.top() + 2) << "the buy circle sits above the sell circle";
    // The two boxes are stacked without a gap, so their tops are one box size apart.
    EXPECT_NEAR(sell.top() - buy.top(), kMarkerSize, 2);

    // The outlines and the texts: black in the green circle, yellow in the red one.
    EXPECT_FALSE(colourBounds(image, sell.adjusted(-1, -1, 1, 1), kSellPen, 4).isEmpty());
    // The bounds cover the fill alone; one more pixel on every side reaches the outline.
    EXPECT_FALSE(colourBounds(image, buy.adjusted(-1, -1, 1, 1), kBuyPen, 4).isEmpty());
    // The search stays inside the circle, so the same colour elsewhere on the chart cannot pass
    // for its text.
    const QRect black = colourBounds(image, sell, kSellText, 60);
    const QRect yellow = colourBounds(image, buy, kBuyText, 60);
    ASSERT_FALSE(black.isEmpty()) << "S1";
    ASSERT_FALSE(yellow.isEmpty()) << "B2";
    EXPECT_NEAR(black.center().x(), sell.center().x(), 3) << "centred";
    EXPECT_NEAR(yellow.center().y(), buy.center().y(), 3);

    // The circles end on the row of the bar's high in the range the frame raised.
    const plotrix::_CHARTVIEW& view = chart.view();
    const PriceAxisRange& r = sink.markers.storedRange();
    // The high's share of the range, measured up from the plot's bottom. It uses the stored range,
    // whose top is the raised one; the chart's range before that would give a different row.
    const double row = view.PlotRect.bottom - (marked.High - r.bottom) / (r.top - r.bottom) * view.PlotRect.height();
    // Fill and outline together give the whole circle, whose lowest row is compared next.
    const QRect sellCircle = sell | colourBounds(image, sell.adjusted(-2, -2, 2, 2), kSellPen, 4);
    EXPECT_NEAR(sellCircle.bottom(), row - 1, 1) << "the last row of the box is the high's row less one";
    // The sink was made after the chart and is destroyed before it, so it is detached first.
    chart.ctrl->unadvise(cookie);
}

TEST(ResearchMarkers, OnlyTheSidesADayHasGetACircle)
{
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the drawing before the image's pixels are read.
        platform::Dc dc(&image);
        // No sells and three buys. With no sell circle below it, the buy circle takes the lower
        // place, and its box ends on row 89 for the given row 90.
        DrawDayMarkers(dc, QPoint(50, 90), SideCounts{0, 3});
        DrawDayMarkers(dc, QPoint(20, 90), SideCounts{0, 0});
    }
    const QRect buy = colourBounds(image, image.rect(), kBuyFill, 4);
    EXPECT_TRUE(colourBounds(image, image.rect(), kSellFill, 4).isEmpty());
    ASSERT_FALSE(buy.isEmpty());
    EXPECT_NEAR(buy.bottom(), 89, 1) << "a buy circle alone sits right on the row";
    // Columns 0 to 34 hold the place of the second call at x 20 and leave out the circle around x
    // 50.
    EXPECT_TRUE(colourBounds(image, QRect(0, 0, 35, 100), platform::rgb(0, 0, 0), 60).isEmpty()) << "no S0, no B0";
}

} // namespace
