// The sub-chart pane: its indicator list, the drawing of every indicator with the element
// that defines it, the caption strip and the cursor value label.

#include "subchart_fixture.h"

#include "platform/tests/image_probe.h"
#include "platform/tests/colours.h"

#include <gtest/gtest.h>

using namespace subtest;
using platform::testing::colourBounds;
using platform::testing::inkBounds;
using platform::testing::near;
using plotrix::Indicators;

using namespace platform::testing::colours;

namespace {

TEST(SubChartPane, OffersTwentyEightIndicatorsInTheUiLanguage)
{
    const uint8_t ids[] = {7, 9, 5, 18, 1, 14, 10, 12, 11, 4, 17, 21, 2, 6, 13, 19, 15, 0, 8, 3,
                           23, 22, 27, 25, 24, 28, 26, 29};
    const struct {
        const char* language;
        std::u16string first, volume, last;
    } cases[] = {
        {"1033", u"BOLL", u"VOLUME", u"Risk"},
        {"2052", u"BOLL(布林线)", u"VOLUME(成交量均线)", u"风险指标"},
        {"3076", u"BOLL(布林線)", u"VOLUME(成交量均線)", u"風險指標"},
        {"1041", u"BOLL", u"VOLUME", u"Risk"}, // an unregistered language reads English
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        UiLanguage language(c.language);
        Indicators pane;
        ASSERT_EQ(pane.m_Captions.size(), std::size(ids));
        for (size_t k = 0; k < std::size(ids); ++k)
            EXPECT_EQ(pane.m_Captions[k].Id, ids[k]) << k;
        EXPECT_EQ(std::u16string(pane.m_Captions[0].Text), c.first);
        EXPECT_EQ(std::u16string(pane.m_Captions[17].Text), c.volume);
        EXPECT_EQ(std::u16string(pane.m_Captions.back().Text), c.last);
    }
}

// 120 day bars over a 600 x 200 pane showing bars 40 .. 119 (slots of 7.5 pixels).
struct Plot : ::testing::Test {
    SubChart sc{QSize(600, 200)};
    std::vector<_KLINEDATA> data = dayBars(120, 30);

    void SetUp() override { sc.load(data, 40, 80); }
    QRect ink(platform::COLORREF c, QRect area = QRect(0, 20, 600, 180)) const
    {
        return colourBounds(sc.image(), area, c, 10);
    }
};

TEST_F(Plot, EveryTechnicalIndicatorDrawsWhatDefinesIt)
{
    // What must show below the caption: the first line's pen (2, 0), the rise and fall colours
    // of price bars and volume sticks, SAR's dots.
    const struct {
        uint8_t id;
        std::vector<platform::COLORREF> inks;
    } cases[] = {
        {plotrix::ScVOL, {kWhite, kRed, kCyan}},  {plotrix::ScDMA, {kWhite}},         {plotrix::ScPSY, {kWhite}},
        {plotrix::ScWR, {kWhite}},                {plotrix::ScMTM, {kWhite}},         {plotrix::ScCCI, {kWhite}},
        {plotrix::ScROC, {kWhite}},               {plotrix::ScBOLL, {kWhite, kRed, kCyan}},
        {plotrix::ScVR, {kWhite}},                {plotrix::ScBRAR, {0x00FFFF}} /* AR over BR: the fixture opens at the last close */,        {plotrix::ScEMV, {kWhite}},
        {plotrix::ScMACD, {kWhite, kRed}},        {plotrix::ScKDJ, {kWhite}},         {plotrix::ScRSI, {kWhite}},
        {plotrix::ScDMI, {kWhite}},               {plotrix::ScTRIX, {kWhite}},        {plotrix::ScFSL, {kWhite}},
        {plotrix::ScOBV, {kWhite}},               {plotrix::ScCR, {kWhite}},          {plotrix::ScSAR, {kRed, kCyan, kGreen}},
        {plotrix::ScAMO, {kWhite, kRed, kCyan}},  {plotrix::ScOSC, {kWhite}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.id));
        sc.show(c.id);
        EXPECT_TRUE(sc.pane.calculated());
        for (platform::COLORREF ink : c.inks)
            EXPECT_TRUE(this->ink(ink).isValid()) << std::hex << ink;
        EXPECT_FALSE(sc.pane.captionItems().empty());
    }
}

TEST_F(Plot, VolumeSticksStandOnZeroAndAMissingVolumeDrawsNone)
{
    data[100].Volume = plotrix::kMissingVolume;
    sc.load(data, 40, 80);
    sc.show(plotrix::ScVOL);
    EXPECT_EQ(sc.bars()[100].Volume, 0u); // stored back as 0 for every pane
    EXPECT_EQ(sc.range().Min, 0);
    // Bar 100 is visible bar 60 (x 450 .. 457): no stick there; its neighbours reach the bottom.
    const QRect slot(451, 20, 5, 180);
    EXPECT_FALSE(ink(kRed, slot).isValid());
    EXPECT_FALSE(ink(kCyan, slot).isValid());
    const QRect next = inkBounds(sc.image(), QRect(458, 20, 7, 180), 0);
    ASSERT_TRUE(next.isValid());
    EXPECT_EQ(next.bottom(), 199);
}

TEST_F(Plot, MacdSticksTakeTheirPenFromTheSign)
{
    // Distinct colours for the two stick pens.
    (*sc.frame.m_ColList)[2][6] = 0x00FF00;
    (*sc.frame.m_ColList)[2][7] = 0xFF00FF;
    sc.frame.RebuildPens();
    // Closes of 0 give a MACD of exactly 0 everywhere; falling ones a negative MACD.
    for (bool falling : {false, true}) {
        SCOPED_TRACE(falling);
        std::vector<_KLINEDATA> bars;
        for (int i = 0; i < 60; ++i) {
            const double c = falling ? 50 - 0.3 * i : 0;
            bars.push_back(bar(2024, 5, 1 + i % 28, c, c + 1, c - 1, c));
        }
        sc.load(bars, 20, 40);
        sc.pane.m_LineType = plotrix::ScMACD;
        sc.pane.CalcRange(true);
        if (!falling)
            sc.range() = {1, -1}; // all lines are 0: a range around them
        sc.pane.DrawPane(true);
        EXPECT_EQ(ink(0x00FF00).isValid(), !falling);
        EXPECT_EQ(ink(0xFF00FF).isValid(), falling);
    }
}

TEST_F(Plot, SarDotsAreSmallAtBarWidthFourAndPriceBarsStayOnePixelInNarrowSlots)
{
    sc.show(plotrix::ScSAR);
    const auto& sar = sc.pane.lines().Lines[0];
    int bar = 100; // a bar whose low lies on or above its SAR: a red dot
    while (bar < 120 && (sar[bar].PtValue == -1 || sc.bars()[bar].Low < sar[bar].PtValue))
        ++bar;
    ASSERT_LT(bar, 120);
    sc.bars()[bar].Trend = plotrix::TrendDown; // its price bar in the fall colour
    for (double width : {4.0, 5.0}) {
        SCOPED_TRACE(width);
        sc.frame.m_MemDC->dc().fillSolidRect(QRect(0, 0, 600, 200), 0);
        sc.view().BarWidth = width;
        sc.pane.DrawBar(&sc.bars()[bar]);
        const QRect dot = ink(kRed, QRect(0, 0, 600, 200));
        ASSERT_TRUE(dot.isValid());
        EXPECT_EQ(dot.width(), width > 4 ? 6 : 3);
    }

    // 600 bars in 600 pixels: a bar with high = low is still one pixel tall.
    std::vector<_KLINEDATA> flat = dayBars(600, 30);
    for (auto& b : flat) {
        b.High = b.Low = b.Open = b.Close;
        b.Trend = plotrix::TrendFlat;
    }
    flat[300].High += 5;
    sc.load(flat, 0, 600);
    sc.show(plotrix::ScBOLL);
    const QRect column = inkBounds(sc.image(), QRect(100, 20, 1, 180), 0);
    ASSERT_TRUE(column.isValid());
    EXPECT_GE(column.height(), 1);
}

TEST_F(Plot, PsyJoinsTheFirstVisibleBarOnlyWhenTheWindowStartsAtItsThreshold)
{
    // PSY's threshold is N = 12; the segment into the first visible bar lies left of its centre.
    for (int start : {12, 13}) {
        SCOPED_TRACE(start);
        sc.load(data, start, 80);
        sc.show(plotrix::ScPSY);
        EXPECT_EQ(ink(kWhite, QRect(0, 20, 3, 180)).isValid(), start == 12);
    }
}

TEST_F(Plot, CaptionShowsTitleParametersAndValuesOrDashes)
{
    UiLanguage language("1033");
    Indicators fresh; // never calculated: background only, no caption
    EXPECT_TRUE(fresh.captionItems().empty());

    sc.view().CursorIndex = 200; // outside the window: the last visible bar
    sc.show(plotrix::ScMACD);
    auto items = sc.pane.captionItems();
    ASSERT_EQ(items.size(), 7u);
    EXPECT_EQ(items[0].text, u"MACD(");
    EXPECT_EQ(items[1].text, u"12,");
    EXPECT_EQ(items[3].text, u"9)");
    const double dif = sc.pane.lines().Lines[0][119].PtValue;
    EXPECT_EQ(items[4].text, u" DIF: " + QString::number(dif, 'f', 2).toStdU16String());
    EXPECT_EQ(items[6].text.substr(0, 6), u" MACD:");

    // Before the warm-up of P[0]: RSI's lines show ":--"; MACD still shows its values.
    sc.load(data, 0, 80);
    sc.view().CursorIndex = 3;
    sc.show(plotrix::ScRSI);
    items = sc.pane.captionItems();
    EXPECT_EQ(items.back().text, u" RSI3:--");
    sc.show(plotrix::ScMACD);
    EXPECT_NE(sc.pane.captionItems()[4].text, u" DIF:--");

    // VOLUME: the bar's volume first, then the averages from their period on.
    sc.view().CursorIndex = 7;
    sc.show(plotrix::ScVOL);
    items = sc.pane.captionItems();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].text, u"VOL:" + QString::number(data[7].Volume).toStdU16String());
    EXPECT_NE(items[1].text, u" VOL5:--");
    EXPECT_EQ(items[2].text, u" VOL10:--");
    EXPECT_GT(sc.pane.m_CaptionRight, 0);
    // An index's volume (in thousands) and its averages are whole amounts, grouped, whatever
    // decimals its prices show.
    sc.view().PriceFormat.valueRecord.decimals = 2;
    std::u16string_view index = u"999999";
    std::copy(index.begin(), index.end(), sc.pane.m_SymbolCode);
    items = sc.pane.captionItems();
    EXPECT_EQ(items[0].text, u"VOL:" + KtNumberFormat::FormatFixed(0, double(data[7].Volume) * 1000));
    EXPECT_EQ(items[0].text.find(u'.'), std::u16string::npos);
    EXPECT_EQ(items[1].text.substr(0, 6), u" VOL5:");
    EXPECT_EQ(items[1].text.find(u'.'), std::u16string::npos) << QString::fromStdU16String(items[1].text).toStdString();
    EXPECT_TRUE(ink(0xFFFFFF, QRect(0, 0, 600, 20)).isValid());
}

TEST_F(Plot, CursorLabelGoesOnTheScreenAndComesBackFromMemory)
{
    sc.show(plotrix::ScRSI);
    sc.view().PlotRect.right = 540; // a price column at the right
    QImage screen = sc.image().copy(0, 0, 600, 200);
    const QImage memory = screen;
    {
        platform::Dc dc(&screen);
        sc.pane.DrawCursorInfo(dc, 300, 100, 0);
        // The bar under the pointer.
        EXPECT_EQ(sc.view().CursorIndex, sc.view().StartIndex + int(300 / (540.0 / sc.view().Length)));
        ASSERT_FALSE(sc.pane.m_CursorLabel.empty());
        EXPECT_EQ(sc.pane.m_CursorLabel.left, 540);
        EXPECT_EQ(sc.pane.m_CursorLabel.bottom, 101);
        EXPECT_NE(screen.copy(sc.pane.m_CursorLabel.toQRect()), memory.copy(sc.pane.m_CursorLabel.toQRect()));
        // Mode 0 again at another height: the old label is gone, the new one is drawn.
        sc.pane.DrawCursorInfo(dc, 300, 150, 0);
        EXPECT_EQ(screen.copy(0, 80, 600, 22), memory.copy(0, 80, 600, 22));
    }
    // A drag moves the window by whole bar widths from where it started, never past the last
    // bar the chart holds.
    sc.pane.m_TotalCount = 60;
    platform::Dc dc(&screen);
    sc.pane.DrawCursorInfo(dc, 300 - 6 * 20, 150, 1);
    EXPECT_EQ(sc.view().StartIndex, 59);
}

} // namespace
