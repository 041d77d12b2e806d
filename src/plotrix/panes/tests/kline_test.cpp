// The K-line pane: bars in every line type, the value range and its margins, the high and
// low marks, the last-close line, the hook, the drag and the volume text.

#include "chart_fixture.h"

#include "platform/tests/image_probe.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>

using namespace panetest;
using platform::testing::colourBounds;
using platform::testing::near;
using plotrix::DrawKLine;

namespace {

constexpr platform::COLORREF kRising = 0x0000FF, kFalling = 0xFFFF00, kWhite = 0xFFFFFF, kBlack = 0,
                             kLastClose = 0xFFC000;

// A K-line pane alone over a 400 x 200 plot of 10 slots (40 pixels each) and the range 0 .. 20,
// so bar j is centred at x = 40 j + 20 and a price v lies at y = 200 - 10 v.
struct PlotFixture : ::testing::Test {
    Chart chart{QSize(400, 200)};
    DrawKLine& kline = chart.kline;

    void show(const std::vector<_KLINEDATA>& bars, uint8_t lineType, int length = 10, int start = 0)
    {
        chart.load(bars, start, length);
        chart.range() = {20, 0};
        kline.m_LineType = lineType;
        kline.DrawPane(true);
    }
    QRgb at(int x, int y) const { return chart.frame.m_MemDC->image().pixel(x, y); }
    QRect ink(platform::COLORREF c, QRect area = QRect(0, 0, 400, 200)) const
    {
        return colourBounds(chart.frame.m_MemDC->image(), area, c, 10);
    }
};

TEST_F(PlotFixture, CandlesAreHollowOrFilledWhenRisingAndFilledWhenFalling)
{
    std::vector<_KLINEDATA> bars = {bar(2024, 3, 4, 10, 12, 8, 10), bar(2024, 3, 5, 5, 18, 2, 15),
                                    bar(2024, 3, 6, 15, 17, 3, 5)};
    bars[1].Trend = plotrix::TrendFlat; // drawing sets it from open and close
    for (uint8_t type : {DrawKLine::HollowCandles, DrawKLine::FilledCandles}) {
        SCOPED_TRACE(int(type));
        show(bars, type);
        // The flat bar is one row across its body, in the text colour.
        EXPECT_TRUE(near(at(10, 100), kWhite));
        EXPECT_TRUE(near(at(10, 105), kBlack));
        // Rising body from y(15) = 50 to y(5) = 150, columns 45 .. 76 around x = 60.
        EXPECT_TRUE(near(at(45, 120), kRising));
        EXPECT_TRUE(near(at(76, 120), kRising));
        EXPECT_TRUE(near(at(44, 120), kBlack));
        EXPECT_TRUE(near(at(52, 120), type == DrawKLine::HollowCandles ? kBlack : kRising));
        EXPECT_TRUE(near(at(60, 30), kRising)); // the wick above the body
        // Falling body filled in both types.
        EXPECT_TRUE(near(at(92, 120), kFalling));
        EXPECT_EQ(chart.frame.m_BarData[1].Trend, plotrix::TrendUp);
    }
}

TEST_F(PlotFixture, BarsDrawOpenTickLeftAndCloseTickRight)
{
    // The later bar holds the extremes, so its marks and the last-close line stay off bar 0.
    show({bar(2024, 3, 4, 5, 18, 2, 15), bar(2024, 3, 5, 5, 19, 1, 6)}, DrawKLine::Bars);
    EXPECT_TRUE(near(at(10, 150), kRising)); // open tick left of the centre
    EXPECT_TRUE(near(at(30, 150), kBlack));
    EXPECT_TRUE(near(at(30, 50), kRising));  // close tick right of it
    EXPECT_TRUE(near(at(10, 50), kBlack));
    EXPECT_EQ(ink(kRising, QRect(0, 0, 40, 200)), QRect(QPoint(5, 20), QPoint(35, 179)));
}

TEST_F(PlotFixture, NarrowSlotsDrawOneHighLowLineOfAtLeastOnePixel)
{
    // 200 slots: 2 pixels each, so every candle is a single line.
    std::vector<_KLINEDATA> bars = {bar(2024, 3, 4, 5, 18, 2, 15), bar(2024, 3, 5, 10, 10, 10, 10.02),
                                    bar(2024, 3, 6, 10, 19, 1, 10.5)};
    show(bars, DrawKLine::FilledCandles, 200);
    EXPECT_EQ(ink(kRising, QRect(0, 0, 2, 200)), QRect(QPoint(1, 20), QPoint(1, 179)));
    // High and low on one pixel row still leave a mark one pixel tall.
    EXPECT_EQ(ink(kRising, QRect(2, 0, 2, 200)).size(), QSize(1, 1));
}

TEST_F(PlotFixture, CloseLinesJoinClosesAndDotsMarkThem)
{
    const std::vector<_KLINEDATA> bars = {bar(2024, 3, 4, 5, 6, 4, 5), bar(2024, 3, 5, 5, 16, 4, 15),
                                          bar(2024, 3, 6, 15, 16, 9, 10)};
    show(bars, DrawKLine::CloseLine);
    EXPECT_TRUE(near(at(30, 125), kRising)); // a quarter of the way from (20, 150) to (60, 50)
    EXPECT_TRUE(near(at(20, 153), kBlack));  // no dots
    show(bars, DrawKLine::CloseDots);
    EXPECT_TRUE(near(at(18, 150), kRising)); // dot on the first close
    EXPECT_TRUE(near(at(99, 98), kRising)); // and on the last bar of a chart shorter than the window
}

TEST_F(PlotFixture, ASingleBarCloseLineIsABox)
{
    show({bar(2024, 3, 4, 5, 16, 4, 10)}, DrawKLine::CloseLine);
    EXPECT_EQ(ink(kRising), QRect(QPoint(17, 97), QPoint(22, 102)));
}

TEST_F(PlotFixture, TowerLineSkipsTheFirstTwoVisibleBarsAndColoursBlocksByDirection)
{
    std::vector<_KLINEDATA> bars;
    const double closes[] = {10, 11, 12, 14, 13, 8};
    for (double c : closes)
        bars.push_back(bar(2024, 3, 4, c, c + 0.5, c - 0.5, c));
    show(bars, DrawKLine::TowerLine);
    EXPECT_FALSE(ink(kRising, QRect(0, 0, 80, 200)).isValid());
    EXPECT_FALSE(ink(kFalling, QRect(0, 0, 80, 200)).isValid());
    // Bar 3: up step (p1 = 11, p2 = 10), close 14: a rising block from 11 to 14 (y 60 .. 90;
    // 90 comes out a hair short of whole, so the last row may be 88).
    const QRect block = ink(kRising, QRect(120, 0, 40, 200));
    EXPECT_EQ(block.topLeft(), QPoint(125, 60));
    EXPECT_EQ(block.right(), 156);
    EXPECT_NEAR(block.bottom(), 89, 1);
    // Bar 5: up step (p1 = 14, p2 = 12), close 8 below both: rising 14 -> 12, falling 12 -> 8.
    EXPECT_EQ(ink(kRising, QRect(200, 0, 40, 200)), QRect(QPoint(205, 60), QPoint(236, 79)));
    EXPECT_EQ(ink(kFalling, QRect(200, 0, 40, 200)), QRect(QPoint(205, 80), QPoint(236, 119)));
}

TEST_F(PlotFixture, ANaNCloseEndsTheDrawingAndTheLastCloseLineShowsTheSeriesEnd)
{
    std::vector<_KLINEDATA> bars = dayBars(12, 10);
    for (auto& b : bars)
        b = bar(b.Time.Year, b.Time.Month, b.Time.Day, 5, 18, 2, 15);
    bars[10].Close = NAN;
    bars[9].Close = 12; // the last valid close, outside the window below
    show(bars, DrawKLine::FilledCandles, 5, 0);
    EXPECT_EQ(kline.m_LastValid, 10);
    // The last-close line runs across the plot at y(12) = 80 although bar 9 is not shown.
    EXPECT_TRUE(near(at(399, 80), kLastClose));
    EXPECT_TRUE(near(at(250, 80), kLastClose));

    show(bars, DrawKLine::FilledCandles, 10, 8);
    EXPECT_TRUE(ink(kRising, QRect(0, 0, 80, 200)).isValid()); // bars 8 and 9
    EXPECT_FALSE(ink(kRising, QRect(80, 0, 320, 200)).isValid()); // nothing from the NaN on
}

TEST_F(PlotFixture, AZeroSpanDrawsNothingAndGetsNoMargin)
{
    std::vector<_KLINEDATA> bars(3, bar(2024, 3, 4, 10, 10, 10, 10));
    chart.load(bars, 0, 10);
    EXPECT_EQ(chart.range().Max, 10);
    EXPECT_EQ(chart.range().Min, 10);
    kline.DrawPane(true);
    EXPECT_FALSE(ink(kWhite).isValid());
}

TEST_F(PlotFixture, RangeCoversTheVisibleBarsInFractionNotationToo)
{
    // Quarters in 32nds: 99.16 is 99 16/32 = 99.5, 99.08 = 99.25, 100.24 = 100.75.
    std::vector<_KLINEDATA> bars = {bar(2024, 3, 4, 99.16, 100.24, 99.08, 99.16), bar(2024, 3, 5, 99.16, 99.24, 99.16, 99.20),
                                    bar(2024, 3, 6, 1, 200, 0.5, 150)};
    chart.view().PriceFormat.valueRecord = {4, 0, 2, 0, 32};
    chart.load(bars, 0, 2);
    chart.kline.CalcRange(true);
    EXPECT_DOUBLE_EQ(chart.range().Max, 100.24);
    EXPECT_DOUBLE_EQ(chart.range().Min, 99.08);
    // Compared as stored, the close 99.16 would have passed for a minimum below 99.25; in
    // decimal only a close truly below the low (99 4/32) becomes the minimum.
    bars[1].Close = 99.04; // 99 4/32 = 99.125
    chart.load(bars, 0, 2);
    chart.kline.CalcRange(true);
    EXPECT_DOUBLE_EQ(chart.range().Min, 99.04);
}

TEST_F(PlotFixture, AdjustRangeAddsATextLinePlusEightAboveAndOnePixelBelow)
{
    chart.load(dayBars(5), 0, 5);
    chart.range() = {20, 10};
    chart.frame.AdjustRange(-1, 1);
    const int h = 200 - (chart.frame.m_TextHeight + 2);
    EXPECT_DOUBLE_EQ(chart.range().Max, 20 + 10.0 / h * (chart.frame.m_TextHeight + 8));
    EXPECT_DOUBLE_EQ(chart.range().Min, 10 - 10.0 / h);
}

TEST_F(PlotFixture, HighMarkPointsAtTheFirstHighestBarAndSitsRightOrLeft)
{
    std::vector<_KLINEDATA> bars;
    for (int i = 0; i < 10; ++i)
        bars.push_back(bar(2024, 3, 4 + i, 8, 12, 6, 10));
    bars[2].High = 15;
    bars[6].High = 15; // same high later: the mark stays on bar 2
    show(bars, DrawKLine::FilledCandles);
    const QSize label = chart.frame.m_MemDC->dc().textExtent(QStringLiteral("15"));
    // Leader from (100, 50) to (115, 50), label right of it.
    EXPECT_TRUE(near(at(110, 50), kWhite));
    const QRect text = ink(kWhite, QRect(116, 30, 100, 40));
    ASSERT_TRUE(text.isValid());
    EXPECT_GE(text.left(), 115);
    EXPECT_LE(text.right(), 115 + label.width());
    EXPECT_FALSE(ink(kWhite, QRect(262, 30, 60, 40)).isValid()); // nothing at bar 6

    // The highest bar in the last slot: no room right, so the label goes left.
    bars[6].High = 12;
    bars[2].High = 12;
    bars[9].High = 15;
    show(bars, DrawKLine::FilledCandles);
    EXPECT_TRUE(near(at(370, 50), kWhite));
    EXPECT_TRUE(ink(kWhite, QRect(380 - 15 - label.width(), 30, label.width(), 40)).isValid());
}

TEST_F(PlotFixture, AHighNearTheTopGetsASlantedLeaderLevelWithTheBar)
{
    std::vector<_KLINEDATA> bars(3, bar(2024, 3, 4, 8, 12, 6, 10));
    bars[1].High = 19.9; // y = 1
    show(bars, DrawKLine::FilledCandles);
    const int cy = chart.frame.m_MemDC->dc().textExtent(QStringLiteral("20")).height();
    // Right of the arrow strokes only the leader runs, slanting down towards (75, 1 + cy/2).
    const QRect leader = ink(kWhite, QRect(66, 0, 4, 30));
    ASSERT_TRUE(leader.isValid());
    EXPECT_GT(leader.top(), 2);
    const QRect text = ink(kWhite, QRect(76, 0, 80, 40));
    ASSERT_TRUE(text.isValid());
    EXPECT_LT(text.top(), cy); // level with the bar, not centred above it
}

TEST_F(PlotFixture, TheLowMarkSitsBelowItsLeaderOrSlantsUpNearTheBottom)
{
    std::vector<_KLINEDATA> bars(3, bar(2024, 3, 4, 8, 12, 6, 10));
    bars[1].Low = 5; // y = 150: normal case, label centred on the leader
    show(bars, DrawKLine::FilledCandles);
    const int cy = chart.frame.m_MemDC->dc().textExtent(QStringLiteral("5")).height();
    EXPECT_TRUE(near(at(70, 150), kWhite)); // horizontal leader from (60, 150)
    QRect text = ink(kWhite, QRect(76, 100, 80, 100));
    ASSERT_TRUE(text.isValid());
    EXPECT_GE(text.top(), 150 - cy / 2);
    EXPECT_LE(text.bottom(), 150 - cy / 2 + cy);

    bars[1].Low = 0.1; // y = 198: the leader slants up and the label ends level with the bar
    show(bars, DrawKLine::FilledCandles);
    const QRect leader = ink(kWhite, QRect(66, 150, 4, 50));
    ASSERT_TRUE(leader.isValid());
    EXPECT_LT(leader.bottom(), 197);
    text = ink(kWhite, QRect(76, 100, 80, 100));
    ASSERT_TRUE(text.isValid());
    EXPECT_LE(text.bottom(), 198);
    EXPECT_GE(text.top(), 198 - cy);
}

TEST_F(PlotFixture, AMarkWithoutRoomOnEitherSideIsNotDrawn)
{
    chart.resize(QSize(30, 200));
    show({bar(2024, 3, 4, 5, 18, 2, 15)}, DrawKLine::FilledCandles, 1);
    EXPECT_FALSE(ink(kWhite, QRect(0, 0, 30, 200)).isValid());
    EXPECT_TRUE(ink(kRising, QRect(0, 0, 30, 200)).isValid());
}

TEST_F(PlotFixture, AHookCanSkipBarsAndSeesTheirRecord)
{
    struct Seen {
        std::vector<double> xs;
        std::vector<uint64_t> bars;
        std::function<bool()> firstBarDrawn;
        bool firstBarDrawnAtThird = false;
    };
    static Seen* seen;
    Seen record;
    record.firstBarDrawn = [this] { return near(at(20, 100), kRising); };
    seen = &record;
    kline.m_DrawItemData = 7;
    kline.m_DrawItemProc = [](plotrix::DrawItemInfo* info, uint64_t data) {
        EXPECT_EQ(data, 7u);
        seen->xs.push_back(info->X);
        seen->bars.push_back(info->Bar);
        // A hook draws between the bars: the bars before it are in the image already.
        if (seen->xs.size() == 3)
            seen->firstBarDrawnAtThird = seen->firstBarDrawn();
        return seen->xs.size() != 2; // skip the second bar
    };
    const std::vector<_KLINEDATA> bars(3, bar(2024, 3, 4, 5, 18, 2, 15));
    show(bars, DrawKLine::FilledCandles);
    ASSERT_EQ(record.xs.size(), 3u);
    EXPECT_TRUE(record.firstBarDrawnAtThird);
    EXPECT_DOUBLE_EQ(record.xs[1], 60);
    EXPECT_EQ(record.bars[1], uint64_t(addr(&chart.frame.m_BarData[1])));
    EXPECT_EQ(kline.m_DrawItem.Length, 10);
    EXPECT_EQ(kline.m_DrawItem.PlotRect, chart.view().PlotRect);
    EXPECT_TRUE(near(at(20, 100), kRising));
    EXPECT_TRUE(near(at(60, 100), kBlack));
    EXPECT_TRUE(near(at(100, 100), kRising));
}

TEST_F(PlotFixture, ADragByOneBarWidthMovesTheWindowByOneBarAndStopsAtTheFirst)
{
    chart.load(dayBars(50), 20, 10);
    kline.SetCursor(200, 100, 0);
    const double barWidth = 40 * double(0.8f);
    kline.SetCursor(200 - int(std::ceil(barWidth)), 100, 1);
    EXPECT_EQ(chart.view().StartIndex, 21);
    kline.SetCursor(200 + int(std::ceil(barWidth)), 100, 1);
    EXPECT_EQ(chart.view().StartIndex, 19);
    kline.SetCursor(200 + 40 * 30, 100, 1);
    EXPECT_EQ(chart.view().StartIndex, 0);
    // The cursor index follows the cursor and stops at the last bar that may be reached.
    kline.m_TotalCount = 24;
    kline.SetCursor(390, 100, 0);
    EXPECT_EQ(chart.view().CursorIndex, 9);
    chart.view().StartIndex = 20;
    kline.SetCursor(390, 100, 0);
    EXPECT_EQ(chart.view().CursorIndex, 23);
}

TEST(KLineVolumeText, UnitsFollowTheLanguage)
{
    struct Case {
        const char* language;
        double value;
        bool x1000;
        std::u16string text;
    } cases[] = {
        {"2052", 123456789, false, u"1.2亿"}, {"1033", 123456789, false, u"1.2"}, {"2052", 12345, false, u"1.2万"},
        {"2052", 999, false, u"999"},       {"1033", 12345, true, u"1234.5"},   {"2052", 12345, true, u"1234.5万"},
        {"1028", 123456789, false, u"1.2億"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        UiLanguage language(c.language);
        Chart chart;
        chart.kline.m_VolumeX1000 = c.x1000 ? 1 : 0;
        char16_t text[64];
        QSize size;
        const QSize extent = chart.kline.FormatVolume(&size, c.value, text);
        EXPECT_EQ(std::u16string(text), c.text);
        EXPECT_EQ(extent, chart.frame.m_MemDC->dc().textExtent(QString::fromStdU16String(c.text)));
        EXPECT_EQ(size, extent);
    }
}

TEST(KLineCaption, PricesTakeThePriceFormatAndVolumeAndAmountAreWholeAmounts)
{
    UiLanguage language("1033");
    Chart chart;
    chart.view().PriceFormat.valueRecord.decimals = 2;
    _KLINEDATA bar{};
    bar.Open = 32.5;
    bar.Close = 32.3;
    bar.Volume = 32300;
    bar.Amount = 1043290.0;
    const std::u16string label4(chart.kline.m_LangText.GetText(4)), label5(chart.kline.m_LangText.GetText(5));
    const std::u16string label3(chart.kline.m_LangText.GetText(3));
    EXPECT_EQ(chart.kline.captionItem(3, bar), label3 + u"32.30");
    EXPECT_EQ(chart.kline.captionItem(4, bar), label4 + u"32,300");
    EXPECT_EQ(chart.kline.captionItem(5, bar), label5 + u"1,043,290");
    bar.Volume = 0xFFFFFFFF; // no volume
    EXPECT_EQ(chart.kline.captionItem(4, bar), label4 + u"--");
}

} // namespace

namespace {

TEST(KLineFitText, ShrinksTheFontUntilTheTextFitsOrGivesUp)
{
    Chart chart;
    platform::Dc& dc = chart.frame.m_MemDC->dc();
    const QFont before = dc.font();
    const int full = dc.textExtent(QStringLiteral("1,234,567")).width();
    dc.fillSolidRect(QRect(0, 0, 300, 40), 0);
    dc.setTextColor(0xFFFFFF);
    EXPECT_EQ(chart.kline.FitText(dc, 10, 5, u"1,234,567", full - 8, platform::dt::Left | platform::dt::SingleLine), 0);
    const QRect ink = colourBounds(chart.frame.m_MemDC->image(), QRect(0, 0, 300, 40), 0xFFFFFF, 60);
    ASSERT_TRUE(ink.isValid());
    EXPECT_LE(ink.right(), 10 + full - 8);
    EXPECT_EQ(dc.font(), before); // the caller's font is back
    EXPECT_EQ(chart.kline.FitText(dc, 10, 5, u"1,234,567", 3, platform::dt::Left | platform::dt::SingleLine), -1);
    EXPECT_EQ(dc.font(), before);
}

} // namespace
