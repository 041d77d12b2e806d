// The intraday pane base: ticks applied to the current minute, the shared pointers of the
// pane commands, and the layout grid.
#include "intraday_fixture.h"

#include <gtest/gtest.h>

#include <cfloat>

using namespace intradaytest;
using plotrix::DrawTick;

namespace {

_HISDATA trade(double price, uint32_t volume)
{
    _HISDATA t{};
    t.Close = price;
    t.TickVol = volume;
    return t;
}

TEST(IntradayTicks, ATickUpdatesTheCurrentMinuteItsAverageAndTheRanges)
{
    Chart chart;
    std::vector<_HISDATA> mins = minutes(240, 3);
    mins[2].Open = mins[2].High = mins[2].Low = mins[2].Close = nan(); // minute 2 has had no trade
    mins[2].Volume = 0;
    chart.load(mins, 2, kOpen + 150);
    chart.main.m_VolRange[0] = 20000;
    chart.main.m_VolRange[1] = 0;
    DrawTick& p = chart.main;
    const double max = p.m_Range->Max;

    // The first tick of an empty minute sets all four prices; then the open is the close before.
    p.UpdateLastMinute(trade(max, 300));
    const _HISDATA& m = p.m_MinData[2];
    EXPECT_EQ(m.Open, p.m_MinData[1].Close);
    EXPECT_EQ(m.High, max);
    EXPECT_EQ(m.Low, max);
    EXPECT_EQ(m.Close, max);
    EXPECT_EQ(m.Volume, 300u);
    EXPECT_EQ(p.m_RangeChanged, 0) << "a price equal to the maximum widens nothing";
    EXPECT_DOUBLE_EQ(p.m_AvgData[2], max);
    EXPECT_TRUE(std::isnan(p.m_PrevClose));

    p.UpdateLastMinute(trade(max + 0.5, 100));
    EXPECT_EQ(p.m_RangeChanged, 1);
    EXPECT_EQ(p.m_Range->Max, max + 0.5);
    EXPECT_EQ(m.High, max + 0.5);
    EXPECT_EQ(m.Low, max);
    EXPECT_EQ(p.m_PrevClose, max);
    EXPECT_DOUBLE_EQ(p.m_AvgData[2], (max * 300 + (max + 0.5) * 100) / 400);
    EXPECT_EQ(p.m_VolRangeChanged, 0);

    // Minute 0 keeps its open whatever the tick.
    chart.load(minutes(240, 1), 0, kOpen + 10);
    const double open0 = chart.main.m_MinData[0].Open;
    chart.main.UpdateLastMinute(trade(open0 + 1, 50000));
    EXPECT_EQ(chart.main.m_MinData[0].Open, open0);
    EXPECT_EQ(chart.main.m_VolRangeChanged, 1);

    // Nothing without minutes or before the first minute.
    DrawTick empty;
    empty.UpdateLastMinute(trade(1, 1));
    chart.main.m_CurMinute = -1;
    chart.main.UpdateLastMinute(trade(99, 1));
    EXPECT_NE(chart.main.m_MinData[0].Close, 99);
}

TEST(IntradayTicks, AReferenceTickMovesItsMinuteAndTheSharedRangeByTheRatio)
{
    Chart chart;
    std::vector<_HISDATA> mins = minutes(240, 5), refs = minutes(240, 5, 2000.0);
    chart.load(mins, 0, kOpen + 30, &refs);
    DrawTick& r = chart.ref;
    const double open = r.m_RefMinData[0].Open;
    r.UpdateRefLastMinute(trade(2500, 10));
    EXPECT_EQ(r.m_RefMinData[0].Open, open);
    EXPECT_EQ(r.m_RefMinData[0].High, 2500);
    EXPECT_EQ(r.m_RangeChanged, 1);
    EXPECT_DOUBLE_EQ(r.m_Range->Max, 2500 * r.m_RefRatio);
}

TEST(IntradayCommands, PanesShareTheOwnersDataAndCopyTheCurrentMinute)
{
    Chart chart;
    chart.load(minutes(240, 30), 29, kOpen + 1800);
    EXPECT_EQ(chart.ref.m_MinData, chart.main.m_MinData);
    EXPECT_EQ(chart.ref.m_CellGrid, chart.main.m_CellGrid);
    EXPECT_EQ(chart.ref.m_VolRange, chart.main.m_VolRange);
    EXPECT_EQ(chart.ref.m_MainTick.object(), chart.main.m_MainTick.object());
    // The current minute travels as a copy: a later change is seen only after the next set.
    EXPECT_EQ(chart.ref.m_CurMinute, 29);
    chart.main.m_CurMinute = 30;
    EXPECT_EQ(chart.ref.m_CurMinute, 29);
    // A code in the gaps of the intraday table goes to the common commands and writes nothing.
    int64_t untouched = 77;
    chart.main.DoCommand(0x20000008, 0, addr(&untouched));
    EXPECT_EQ(untouched, 77);
}

TEST(IntradayGrid, ResetGridLaysOutCaptionPriceVolumeAndTimeRows)
{
    Chart chart(QSize(800, 480));
    plotrix::TickGrid& g = *chart.main.m_CellGrid;
    ASSERT_NE(g.GetSubGrid(), nullptr);
    EXPECT_EQ(g.GetSubGrid()->rows(), 2);
    EXPECT_EQ(g.GetSubGrid()->columns(), 3);
    EXPECT_EQ(*g.cell(0, 0), (plotrix::RectL{0, 0, 800, 30}));
    EXPECT_EQ(*g.cell(2, 0), (plotrix::RectL{0, 450, 800, 480}));
    // Middle 420 pixels: price row 65 %, volume row the rest; axis columns of 50 pixels.
    EXPECT_EQ(*g.nestedCell(0, 0), (plotrix::RectL{0, 30, 50, 303}));
    EXPECT_EQ(*g.nestedCell(0, 1), (plotrix::RectL{50, 30, 750, 303}));
    EXPECT_EQ(*g.nestedCell(1, 2), (plotrix::RectL{750, 303, 800, 450}));
    EXPECT_FALSE(g.nestedCell(2, 0));
    EXPECT_FALSE(g.nestedCell(0, 3));
    g.SetNestedRows(1);
    g.Layout({0, 0, 800, 480});
    EXPECT_EQ(*g.nestedCell(0, 1), (plotrix::RectL{50, 30, 750, 450}));
    EXPECT_FALSE(g.nestedCell(1, 1));
}

TEST(IntradayTime, LocalHourAndMinuteRejectBadTimes)
{
    EXPECT_EQ(plotrix::DrawTickBase::GetLocalHour(-5), -1);
    EXPECT_EQ(plotrix::DrawTickBase::GetLocalMinute(-1), -1);
    EXPECT_GE(plotrix::DrawTickBase::GetLocalHour(kOpen), 0);
    EXPECT_EQ(plotrix::DrawTickBase::GetLocalMinute(kOpen + 60) - plotrix::DrawTickBase::GetLocalMinute(kOpen), 1);
}

} // namespace
