// The overlay indicator pane: its caption list in the three languages, the caption line with
// titles, parameters and values at the cursor bar, the line segments and SAR dots, the MA
// cursor triangles on the screen image, and a day chart with MA as a picture artefact.

#include "chart_fixture.h"

#include "plotrix/panes/drawind.h"

#include "platform/dc_shapes.h"
#include "platform/tests/image_probe.h"
#include "platform/tests/colours.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace panetest;
using platform::testing::colourBounds;
using platform::testing::near;
using plotrix::DrawInd;

using namespace platform::testing::colours;

namespace {

// An overlay pane wired to a chart's master as the control wires it.
struct OverlayChart {
    Chart chart;
    DrawInd ind;

    explicit OverlayChart(QSize client) : chart(client)
    {
        using namespace plotrix::panecmd;
        share(chart.frame, GetMemDc, ind, ShareMemDc);
        share(chart.frame, GetView, ind, ShareView);
        share(chart.frame, GetRange, ind, ShareRange);
        share(chart.frame, GetColors, ind, ShareColors);
        share(chart.frame, GetPens, ind, SharePens);
        share(chart.frame, GetBrushes, ind, ShareBrushes);
        share(chart.frame, GetFonts, ind, ShareFonts);
        chart.view().PriceFormat.valueRecord.decimals = 2;
    }

    void load(const std::vector<_KLINEDATA>& bars, int start, int length)
    {
        chart.load(bars, start, length);
        share(chart.frame, GetBarDataCmd, ind, plotrix::panecmd::ShareBarData);
        const int32_t count = int32_t(bars.size());
        ind.DoCommand(plotrix::panecmd::SetBarCount, addr(&count), 0);
        ind.m_TotalCount = count;
    }
    static constexpr uint32_t GetBarDataCmd = plotrix::panecmd::GetBarData;

    // The K-line pane's range widened by the indicator, as the facades compute it.
    void calcShared(uint8_t id)
    {
        ind.m_LineType = id;
        ind.m_ShareRange = 1;
        chart.kline.CalcRange(true);
        ind.CalcRange(false);
    }
    const QImage& image() const { return chart.frame.m_MemDC->image(); }
};

// Rising closes 5, 5.5, 6, ... with a small spread.
std::vector<_KLINEDATA> ramp(int count)
{
    std::vector<_KLINEDATA> bars;
    for (int i = 0; i < count; ++i) {
        const double c = 5 + 0.5 * i;
        bars.push_back(bar(2024, 4, 1 + i % 28, c - 0.2, c + 0.3, c - 0.3, c));
    }
    return bars;
}

TEST(OverlayPane, CaptionListOffersFifteenIndicatorsInTheUiLanguage)
{
    const uint8_t ids[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 13, 14, 15, 16};
    const struct {
        const char* language;
        std::u16string first, last;
    } cases[] = {
        {"1033", u"MA", u"SAR"},
        {"2052", u"MA(MA均线)", u"SAR(抛物线)"},
        {"3076", u"MA(MA均線)", u"SAR(拋物線)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        UiLanguage language(c.language);
        DrawInd ind;
        ASSERT_EQ(ind.m_Captions.size(), std::size(ids));
        for (size_t k = 0; k < std::size(ids); ++k)
            EXPECT_EQ(ind.m_Captions[k].Id, ids[k]);
        EXPECT_EQ(std::u16string(ind.m_Captions.front().Text), c.first);
        EXPECT_EQ(std::u16string(ind.m_Captions.back().Text), c.last);
        EXPECT_EQ(ind.m_LineType, plotrix::OvMA2);
    }
}

TEST(OverlayPane, CaptionTitlesShowTheParameters)
{
    UiLanguage language("1033");
    OverlayChart oc(QSize(1600, 300));
    oc.load(dayBars(150, 48), 0, 150);
    oc.chart.view().CursorIndex = 149;
    const struct {
        uint8_t id;
        std::u16string title;
        std::vector<std::u16string> labels;
    } cases[] = {
        {plotrix::OvBBI, u"BBI(3,6,12,24)", {u" BBI:"}},
        {plotrix::OvPBX, u"PBX(4,6,9,13,18,24)", {u" PBX1:", u" PBX2:", u" PBX3:", u" PBX4:", u" PBX5:", u" PBX6:"}},
        {plotrix::OvXSII, u"XSII(4,4)", {u" Channel1:", u" Channel2:"}},
        {plotrix::OvCDP, u"CDP(4,4,4,4)", {u" CDP:", u" AH:", u" AL:", u" NH:", u" NL:"}},
        {plotrix::OvSAR, u"SAR(20)", {u" SAR:"}},
        {plotrix::OvXT, u"XT(10)", {u" 【Box Top】:", u" 【Box Bottom】:", u" 【Box Height】:"}},
        {plotrix::OvBOLL_M, u"BOOLL_M(26,2)", {u" BOLL:", u" UB:", u" LB:"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.id));
        oc.calcShared(c.id);
        oc.ind.DrawPane(false);
        const auto items = oc.ind.captionItems();
        ASSERT_EQ(items.size(), c.labels.size() + 1);
        EXPECT_EQ(items[0].label, c.title);
        EXPECT_TRUE(items[0].value.empty());
        for (size_t k = 0; k < c.labels.size(); ++k) {
            EXPECT_EQ(items[k + 1].label, c.labels[k]);
            if (c.id != plotrix::OvXT) { // the box lines hold values only inside a box
                EXPECT_NE(items[k + 1].value, u"--") << k;
            }
        }
    }
}

TEST(OverlayPane, MaCaptionShowsDashesBeforeTheWarmUpAndOutsideTheOwnRange)
{
    UiLanguage language("1033");
    OverlayChart oc(QSize(1200, 300));
    const auto bars = dayBars(150, 48);
    oc.load(bars, 0, 100);
    oc.chart.view().CursorIndex = 40;
    oc.calcShared(plotrix::OvMA);
    oc.ind.DrawPane(false);
    auto items = oc.ind.captionItems();
    ASSERT_EQ(items.size(), 4u);
    const int periods[] = {5, 10, 20, 60};
    for (int k = 0; k < 3; ++k) {
        double sum = 0;
        for (int i = 40 - periods[k] + 1; i <= 40; ++i)
            sum += bars[i].Close;
        EXPECT_EQ(items[k].label, u" MA" + QString::number(periods[k]).toStdU16String() + u":");
        EXPECT_EQ(items[k].value, QString::number(sum / periods[k], 'f', 2).toStdU16String()) << k;
    }
    EXPECT_EQ(items[3].label, u" MA60:");
    EXPECT_EQ(items[3].value, u"--");
    EXPECT_EQ(items[1].ink, kYellow);

    // The cursor outside the window shows the last visible bar; an own range that does not hold
    // a value shows "--".
    oc.chart.view().CursorIndex = 120;
    EXPECT_NE(oc.ind.captionItems()[3].value, u"--");
    oc.ind.m_OwnMax = oc.ind.m_OwnMin = 1;
    EXPECT_EQ(oc.ind.captionItems()[0].value, u"--");

    // The caption line is drawn into the memory image in the lines' colours.
    const QRect strip(0, 0, 1200, 20);
    EXPECT_TRUE(colourBounds(oc.image(), strip, kYellow, 10).isValid());
    EXPECT_TRUE(colourBounds(oc.image(), strip, 0xFF00FF, 10).isValid());
}

// A 400 x 200 plot of 10 slots (40 pixels each) over the range 0 .. 20: bar j of the window
// is centred at x = 40 j + 20 and a value v lies at y = 200 - 10 v.
struct OverlayPlot : ::testing::Test {
    OverlayChart oc{QSize(400, 200)};

    void show(const std::vector<_KLINEDATA>& bars, uint8_t id, int start)
    {
        oc.load(bars, start, 10);
        oc.chart.range() = {20, 0};
        oc.ind.m_LineType = id;
        oc.ind.m_ShareRange = 0;
        oc.ind.CalcRange(false);
        oc.ind.DrawPane(true);
    }
    QRect ink(platform::COLORREF c, QRect area) const { return colourBounds(oc.image(), area, c, 10); }
};

TEST_F(OverlayPlot, SegmentsStartAtTheSecondBarWithPointsExceptExpmaBeforeTheWindow)
{
    const auto bars = ramp(30);
    // Below the caption line: rows 30 .. 199.
    const QRect firstSlotLeftHalf(0, 30, 20, 170);
    const struct {
        uint8_t id;
        int start;
        bool leftOfFirstCentre;
    } cases[] = {
        {plotrix::OvMA, 10, false},
        {plotrix::OvEXPMA, 10, true},
        {plotrix::OvEXPMA, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.id) << " from " << c.start);
        show(bars, c.id, c.start);
        EXPECT_EQ(ink(kWhite, firstSlotLeftHalf).isValid(), c.leftOfFirstCentre);
        EXPECT_TRUE(ink(kWhite, QRect(20, 30, 380, 170)).isValid());
    }
    // From the first bar of the window, MA5 has points from bar 4 on: its first segment joins
    // the centres of bars 4 and 5 (x 180 .. 220).
    show(bars, plotrix::OvMA, 0);
    const QRect ma5 = ink(kWhite, QRect(0, 30, 400, 170));
    EXPECT_EQ(ma5.left(), 180);
    // MA10 (yellow) starts at bar 9's centre, the last slot: no segment at all.
    EXPECT_FALSE(ink(kYellow, QRect(0, 30, 400, 170)).isValid());
}

TEST_F(OverlayPlot, SarDotsTakeTheirBrushFromTheLowAndTheirSizeFromTheBarWidth)
{
    auto bars = ramp(10);
    show(bars, plotrix::OvSAR, 0);
    const auto& sar = oc.ind.lines().Lines[0];
    // Bar 6 gets a low exactly at its SAR, bar 7 a low below it.
    bars[6].Low = sar[6].PtValue;
    bars[7].Low = sar[7].PtValue - 1;
    ASSERT_NE(sar[6].PtValue, -1.0);
    ASSERT_NE(sar[7].PtValue, -1.0);
    const auto centre = [&](int j) { return QPoint(40 * j + 20, int(200 - 10 * sar[j].PtValue)); };
    for (double width : {4.0, 5.0}) {
        SCOPED_TRACE(width);
        oc.load(bars, 0, 10);
        oc.chart.range() = {20, 0};
        oc.chart.view().BarWidth = width;
        oc.ind.DrawPane(true);
        const QPoint at = centre(6);
        EXPECT_TRUE(near(oc.image().pixel(at), kRed));
        EXPECT_TRUE(near(oc.image().pixel(centre(7)), kGreen));
        // The small dot is 3 pixels across, the large one 6.
        EXPECT_EQ(near(oc.image().pixel(at + QPoint(-3, 0)), kRed), width > 4);
        EXPECT_FALSE(near(oc.image().pixel(at + QPoint(-4, 0)), kRed));
    }
}

TEST_F(OverlayPlot, MaCursorTrianglesGoOnTheScreenAndTheirStripsComeBackFromMemory)
{
    show(ramp(30), plotrix::OvMA, 0);
    QImage screen = oc.chart.screen();
    const QImage memory = screen;
    platform::Dc dc(&screen);
    auto& ind = oc.ind;
    ind.m_IsShowDown = 1;
    oc.chart.view().CursorX = 8 * 40 + 5;
    ind.DrawCursor(325, 100, dc, true);
    EXPECT_EQ(oc.chart.view().CursorIndex, 8);
    // MA5's window starts at bar 4: its column 160 .. 200, a triangle 34 pixels high.
    EXPECT_FALSE(ind.m_BottomStrip.empty());
    EXPECT_EQ(ind.m_BottomStrip.top, 200 - 34);
    const QRect marks = colourBounds(screen, QRect(0, 150, 400, 50), kWhite, 10);
    ASSERT_TRUE(marks.isValid());
    EXPECT_EQ(marks.left(), 160);
    EXPECT_EQ(marks.right(), 200);
    EXPECT_EQ(marks.top(), 166);
    EXPECT_TRUE(colourBounds(screen, ind.m_TopStrip.toQRect(), kWhite, 10).isValid());
    // The memory image carries no mark.
    EXPECT_FALSE(colourBounds(oc.image(), QRect(150, 160, 60, 40), kWhite, 10).isValid());

    // Cursor off: the strips are copied back and the screen is the memory image again.
    ind.m_IsShowDown = 0;
    ind.DrawCursor(325, 100, dc, false);
    EXPECT_EQ(screen, memory);
    EXPECT_TRUE(ind.m_TopStrip.empty());
}

TEST(OverlayPicture, DayChartWithMovingAverages)
{
    UiLanguage language("2052");
    OverlayChart oc(QSize(900, 480));
    auto& chart = oc.chart;
    chart.kline.m_LineType = plotrix::DrawKLine::HollowCandles;
    chart.kline.DoCommand(plotrix::panecmd::SetSymbolName, addr(u"台积电"), 0);
    oc.ind.DoCommand(plotrix::panecmd::SetSymbolName, addr(u"台积电"), 0);
    std::copy_n(u"2330", 5, oc.ind.m_SymbolCode);
    oc.load(dayBars(250, 48), 100, 150);
    chart.view().CursorIndex = 200;
    oc.calcShared(plotrix::OvMA);
    chart.frame.AdjustRange(-1, 1);
    chart.frame.DrawPane(true);
    oc.ind.DrawPane(false);
    chart.kline.DrawPane(false);
    chart.date.m_LastValid = chart.kline.m_LastValid;
    chart.date.DrawPane(false);
    const QImage screen = chart.screen();
    saveArtefact(screen, "overlay-ma-day-chart.png");

    // Every one of the four averages has points in the window and is drawn.
    const QRect plot(0, 30, chart.view().PlotRect.right, chart.view().PlotRect.bottom - 30);
    for (platform::COLORREF c : {kWhite, kYellow, 0xFF00FFu, kGreen})
        EXPECT_TRUE(colourBounds(screen, plot, c, 10).isValid()) << std::hex << c;
}

} // namespace
