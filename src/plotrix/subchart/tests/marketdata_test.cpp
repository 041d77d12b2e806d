// The market-data series of the sub-chart: the risk-light text, the balance lines and their
// bridged gaps, the buy and sell columns, the risk marks and the captions, over a fixture of
// daily statistics.

#include "subchart_fixture.h"

#include "plotrix/subchart/risklight.h"

#include "platform/tests/image_probe.h"
#include "platform/tests/colours.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace subtest;
using platform::testing::colourBounds;
using plotrix::kNoStatValue;

using namespace platform::testing::colours;

namespace {

constexpr platform::COLORREF kRise = 0x0000FF, kFall = 0xFFFF00;

_NHISDATA stats(int day)
{
    _NHISDATA r{};
    r.TMb = 100 + day;
    r.TMa = 80 + day;
    r.TMl = 5000 + 40 * day;
    r.TSb = 20;
    r.TSa = 30;
    r.TSl = 900 - day;
    r.Cbv = 300 + 10 * (day % 5);
    r.Cav = 250;
    r.Sbv = r.Sav = r.Fbv = r.Fav = 10;
    r.Tiss = 1000000;
    r.Cish = 250000;
    r.Fhsh = 700000 + day;
    std::memcpy(r.Rsk, "L:0-255-0", 10);
    r.Rsk0 = 0;
    return r;
}

TEST(RiskLight, ReadsLevelAndColourWithinItsTwentyBytes)
{
    const struct {
        const char* text;
        size_t length; // bytes copied; the rest stay 0
        std::string level;
        uint8_t r, g, b;
    } cases[] = {
        {"MH:255-0-0", 10, "MH", 255, 0, 0},
        {"L:0-128-64", 10, "L", 0, 128, 64},
        {"MH:999-x-", 9, "MH", 255, 0, 0},
        {"H", 1, "H", 0, 0, 0},                   // no colon
        {"", 0, "", 0, 0, 0},                      // empty
        {"ML:1-2-3-4-5-6-7-8-9-1", 20, "ML", 1, 2, 3}, // no terminator
        {"AAAAAAAAAAAAAAAAAAAA", 20, "AAAAAAAAAAAAAAAAAAAA", 0, 0, 0},
        {"M:12345678901234567", 19, "M", 255, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        char text[20] = {};
        std::memcpy(text, c.text, c.length);
        const plotrix::RiskLight light = plotrix::parseRiskLight(text);
        EXPECT_EQ(light.level, c.level);
        EXPECT_EQ(int(light.r), c.r);
        EXPECT_EQ(int(light.g), c.g);
        EXPECT_EQ(int(light.b), c.b);
    }
}

// 30 day bars over a 300 x 200 pane (10-pixel slots), all visible, with one record per day.
struct Market : ::testing::Test {
    UiLanguage english{"1033"}; // the pane's texts take the language it is made in
    SubChart sc{QSize(300, 200)};
    std::vector<_KLINEDATA> bars = dayBars(30, 50);
    std::vector<_NHISDATA> records;

    void SetUp() override
    {
        for (int day = 0; day < 30; ++day)
            records.push_back(stats(day));
    }
    const QImage& show(uint8_t id, int recordCount = -1)
    {
        sc.load(bars, 0, 30);
        sc.pane.m_MarketData.Set(records.data(), recordCount < 0 ? int32_t(records.size()) : recordCount);
        return sc.show(id);
    }
    std::vector<std::u16string> caption(int bar)
    {
        sc.view().CursorIndex = bar;
        std::vector<std::u16string> texts;
        for (const auto& item : sc.pane.captionItems())
            texts.push_back(item.text);
        return texts;
    }
    QRect ink(platform::COLORREF c, QRect area) const { return colourBounds(sc.image(), area, c, 10); }
};

TEST_F(Market, MissingBalancesAreBridgedFromTheThirdVisibleBarAndTheLastBarHasNoSegment)
{
    records[1].TMl = kNoStatValue;
    records[5].TMl = kNoStatValue;
    show(plotrix::MsMarginBalance);
    const auto& line = sc.pane.lines().Lines[0];
    EXPECT_TRUE(std::isnan(line[1].PtValue)); // the second visible bar keeps its gap
    EXPECT_EQ(line[5].PtValue, line[4].PtValue);
    // No segment into bars 1 and 2 (the gap), none into the last bar (x 285 .. 299).
    EXPECT_FALSE(ink(kWhite, QRect(6, 20, 18, 180)).isValid());
    EXPECT_TRUE(ink(kWhite, QRect(30, 20, 240, 180)).isValid());
    EXPECT_FALSE(ink(kWhite, QRect(286, 20, 14, 180)).isValid());
    EXPECT_EQ(caption(1)[0], u"Margin balance:--");
    EXPECT_EQ(caption(3), (std::vector<std::u16string>{u"Margin balance:5120", u"Bid:103", u"Ask:83", u"Diff:20"}));
}

TEST_F(Market, TradeColumnsTurnMissingSellsIntoZeroAndDrawNoSellColumn)
{
    records[10].Cav = kNoStatValue;
    records[12].Cav = records[12].Cbv; // buy equal to sell
    show(plotrix::MsTrust);
    // Bar 10's sell became 0 in the pane's copy (so the difference is the buy); its slot
    // (100 .. 109) has a buy column only.
    EXPECT_EQ(caption(10), (std::vector<std::u16string>{u"Fund/Trusted Buy/Sell", u"Bid:300", u"Ask:--", u"Diff:300"}));
    const double hi = sc.range().Max, lo = sc.range().Min;
    const int zero = int(200 - (0 - lo) / (hi - lo) * 200);
    EXPECT_TRUE(ink(kRise, QRect(100, 20, 10, zero - 21)).isValid());
    EXPECT_FALSE(ink(kFall, QRect(100, zero + 2, 10, 198 - zero)).isValid());
    EXPECT_TRUE(ink(kFall, QRect(110, zero + 2, 10, 198 - zero)).isValid());
    EXPECT_EQ(caption(12).back(), u"Diff:--");
    EXPECT_EQ(caption(13).back(), u"Diff:80");
    // The last bar has no columns.
    EXPECT_FALSE(ink(kRise, QRect(290, 20, 10, 180)).isValid());
}

TEST_F(Market, RiskLightShowsItsLevelAndMark)
{
    std::memcpy(records[20].Rsk, "MH:255-0-0", 11);
    records[21].Rsk0 = -1;
    {
        UiLanguage language("2052");
        SubChart chinese(QSize(300, 200));
        chinese.load(bars, 0, 30);
        chinese.pane.m_MarketData.Set(records.data(), int32_t(records.size()));
        chinese.show(plotrix::MsRiskLight);
        chinese.view().CursorIndex = 20;
        EXPECT_EQ(chinese.pane.captionItems().back().text, u"中高");
        chinese.view().CursorIndex = 21;
        EXPECT_EQ(chinese.pane.captionItems().back().text, u"--");
    }
    show(plotrix::MsRiskLight);
    EXPECT_EQ(caption(20), (std::vector<std::u16string>{u"RiskLight:", u"MH"}));
    // A red mark in bar 20's slot, none in bar 21's; bar 22 has the green light.
    EXPECT_TRUE(ink(kRise, QRect(200, 0, 10, 200)).isValid());
    EXPECT_FALSE(ink(kRise, QRect(210, 0, 10, 200)).isValid());
    EXPECT_FALSE(ink(0x00FF00, QRect(210, 0, 10, 200)).isValid());
    EXPECT_TRUE(ink(0x00FF00, QRect(220, 0, 10, 200)).isValid());
}

TEST_F(Market, BarsWithoutARecordShowNoValue)
{
    show(plotrix::MsForeignHoldings, 10);
    const auto& line = sc.pane.lines().Lines[0];
    EXPECT_EQ(line[9].PtValue, 700009);
    EXPECT_EQ(line[10].PtValue, 700009); // no record: no value, bridged by the drawing
    EXPECT_EQ(caption(25), (std::vector<std::u16string>{u"Foreign investor balance:--", u"Release Lots:--", u"%:--", u"Limit:--"}));
    EXPECT_EQ(caption(5)[2], u"%:75");
    // No records at all: nothing computed, "--" where values stand.
    sc.pane.m_MarketData.Clear();
    sc.pane.CalcRange(true);
    EXPECT_EQ(caption(5)[0], u"Foreign investor balance:--");
}

TEST_F(Market, TheNoValueMarkerIsAllSixtyFourBits)
{
    // Caption and calculation agree: all bits set is no value, the low half alone is a value.
    records[4].Fhsh = kNoStatValue;
    records[6].Fhsh = 0xFFFFFFFFll;
    show(plotrix::MsForeignHoldings);
    const auto& line = sc.pane.lines().Lines[0];
    EXPECT_EQ(line[4].PtValue, line[3].PtValue); // no value: bridged
    EXPECT_EQ(line[6].PtValue, 4294967295.0);
    EXPECT_EQ(caption(4)[0], u"Foreign investor balance:--");
    EXPECT_EQ(caption(6)[0], u"Foreign investor balance:4294967295");
}

TEST_F(Market, OpenInterestComesFromTheBarsExtra)
{
    for (size_t i = 0; i < bars.size(); ++i)
        bars[i].Extra = uint32_t(1000 + i);
    bars[29].Extra = plotrix::kNoOpenInterest;
    show(plotrix::MsOpenInterest);
    EXPECT_EQ(sc.pane.lines().Lines[0][28].PtValue, 1028);
    EXPECT_EQ(caption(28)[0], u"OI:1028");
    EXPECT_EQ(caption(29)[0], u"OI:--");
    EXPECT_TRUE(ink(kWhite, QRect(20, 20, 260, 180)).isValid());
}

} // namespace
