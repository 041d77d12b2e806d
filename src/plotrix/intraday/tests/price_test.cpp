// The intraday price pane: the line and step bars, the reference line, the newest segment
// after a tick, the blinking last price and the cursor cross.
#include "intraday_fixture.h"

#include <gtest/gtest.h>

using namespace intradaytest;
using platform::testing::colourBounds;
using plotrix::DrawTick;

namespace {

constexpr platform::COLORREF kMainLine = 0x00FFFF; // pen (6, 5)
constexpr platform::COLORREF kRefLine = 0xFF0000;  // pen (6, 3)
constexpr platform::COLORREF kMark = platform::rgb(255, 0, 0);

// The x of minute point i and the y of price v in the chart's price cell.
struct Geometry {
    plotrix::RectL cell;
    int points;
    double max, min;
    int x(double i) const { return int(cell.left + i * cell.width() / points + double(cell.width()) / points / 2); }
    int y(double v) const { return int((cell.bottom - 3) - (v - min) * ((cell.bottom - 3) - (cell.top + 3)) / (max - min)); }
};

Geometry geometry(Chart& c, int points = 0)
{
    return {c.priceCell(), points ? points : c.main.m_BarCount, c.main.m_Range->Max, c.main.m_Range->Min};
}

QRect qrect(const plotrix::RectL& r) { return r.toQRect(); }

TEST(IntradayPrice, TheLineRunsToTheLastCompleteMinuteWhileTradingAndThroughTheLastAfter)
{
    Chart chart;
    chart.main.m_TickType = 1;
    // Only minute 0 traded: no line.
    chart.load(minutes(240, 1), 0, kOpen + 30);
    EXPECT_TRUE(colourBounds(chart.paint(), qrect(chart.priceCell()), kMainLine).isEmpty());

    struct Case {
        int current;
        int64_t clock;
        int lastPoint; // the rightmost minute the line reaches
    };
    for (const Case& c : {Case{100, kOpen + 100 * 60 + 20, 99}, Case{239, kOpen + 240 * 60 + 1, 239}}) {
        chart.load(minutes(240, c.current + 1), c.current, c.clock);
        const Geometry g = geometry(chart);
        const QRect ink = colourBounds(chart.paint(), qrect(chart.priceCell()), kMainLine);
        EXPECT_EQ(ink.left(), g.x(0)) << c.current;
        EXPECT_EQ(ink.right(), g.x(c.lastPoint)) << c.current;
        EXPECT_GE(ink.top(), chart.priceCell().top + 3);
        EXPECT_LE(ink.bottom(), chart.priceCell().bottom - 3);
    }
}

TEST(IntradayPrice, AFlatDayRunsAtMidHeight)
{
    Chart chart;
    chart.main.m_TickType = 1;
    std::vector<_HISDATA> mins = minutes(240, 60);
    for (int i = 0; i < 60; ++i)
        mins[size_t(i)].Open = mins[size_t(i)].High = mins[size_t(i)].Low = mins[size_t(i)].Close = 10.0;
    chart.load(mins, 59, kOpen + 59 * 60 + 5);
    const plotrix::RectL cell = chart.priceCell();
    const QRect ink = colourBounds(chart.paint(), qrect(cell), kMainLine);
    EXPECT_EQ(ink.height(), 1);
    EXPECT_EQ(ink.top(), (cell.bottom - 3 + cell.top) / 2);
}

TEST(IntradayPrice, StepBarsRepairTheirRecordsAsTheyDraw)
{
    Chart chart;
    std::vector<_HISDATA> mins = minutes(240, 10);
    mins[4].Close = mins[4].Low - 0.05; // a close below the low
    mins[6].Open = 99;                   // an open that is not the close before
    chart.load(mins, 9, kOpen + 9 * 60 + 5);
    chart.paint();
    const _HISDATA* m = chart.main.m_MinData;
    EXPECT_EQ(m[4].Close, m[4].Low);
    EXPECT_EQ(m[6].Open, m[5].Close);
    for (int i = 1; i < 10; ++i) {
        EXPECT_GE(m[i].High, m[i].Open) << i;
        EXPECT_LE(m[i].Low, m[i].Open) << i;
    }
    const Geometry g = geometry(chart);
    const QRect ink = colourBounds(chart.main.m_MemDC->image(), qrect(chart.priceCell()), kMainLine);
    EXPECT_EQ(ink.right(), g.x(9));
    EXPECT_EQ(ink.left(), g.x(0));
}

TEST(IntradayPrice, AReferenceOpeningEarlierShiftsTheMainLineWithAFlatLeadIn)
{
    Chart chart;
    chart.main.m_TickType = 1;
    const std::vector<_HISDATA> mins = minutes(240, 40, 10.0, kOpen + 15 * 60);
    const std::vector<_HISDATA> refs = minutes(240, 55, 3000.0);
    chart.main.m_ShowLay = 1;
    chart.ref.m_ShowLay = 1;
    chart.load(mins, 39, kOpen + 15 * 60 + 39 * 60 + 30, &refs);
    chart.main.m_ShowLay = 0; // the main line alone first
    const QImage& image = chart.paint();
    const Geometry g = geometry(chart);
    // The lead-in runs flat at the first close from point 0 to point 15, then the line.
    const int y0 = g.y(mins[0].Close);
    for (int x : {g.x(0), g.x(7), g.x(15)})
        EXPECT_TRUE(platform::testing::near(image.pixel(x, y0), kMainLine)) << x;
    EXPECT_TRUE(platform::testing::near(image.pixel(g.x(15 + 20), g.y(mins[20].Close)), kMainLine));
    chart.main.m_ShowLay = 1;
    chart.paint();
    // The reference line starts at the left edge, on a step of 15 more points for a short day.
    const Geometry r = geometry(chart, 240 + 15);
    EXPECT_TRUE(platform::testing::near(image.pixel(r.x(0), r.y(refs[0].Close * chart.main.m_RefRatio)), kRefLine));
    const QRect refInk = colourBounds(image, qrect(chart.priceCell()), kRefLine);
    EXPECT_EQ(refInk.left(), r.x(0));
    EXPECT_EQ(refInk.right(), r.x(39));
}

TEST(IntradayPrice, ATickRepaintsOnlyTheStripOfTheNewestSegment)
{
    Chart chart;
    chart.main.m_TickType = 1;
    chart.load(minutes(240, 121), 120, kOpen + 120 * 60 + 10);
    chart.paint();
    QImage window = chart.screen();
    const QImage before = window;
    // A price inside the range changes the forming minute's close only.
    const double price = (chart.main.m_Range->Max + chart.main.m_Range->Min) / 2;
    _HISDATA tick{};
    tick.Close = price;
    tick.TickVol = 100;
    chart.main.UpdateLastMinute(tick);
    ASSERT_EQ(chart.main.m_RangeChanged, 0);
    {
        platform::Dc dc(&window);
        chart.main.DrawCursorMark(dc);
    }
    const Geometry g = geometry(chart);
    const double w = double(g.cell.width()) / 240;
    const double x = g.cell.left + 120 * w + w / 2;
    const QRect changed = changedArea(before, window);
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_GE(changed.left(), int(x - w));
    EXPECT_LE(changed.right(), int(x + w));
    EXPECT_TRUE(platform::testing::near(window.pixel(int(x), g.y(price)), kMainLine));
    EXPECT_EQ(chart.main.m_StripRect.left, int(x - w));
}

TEST(IntradayPrice, TheLastPriceBlinksAndTheCursorCrossInvertsAway)
{
    Chart chart;
    chart.main.m_TickType = 1;
    chart.load(minutes(240, 61), 60, kOpen + 60 * 60 + 10);
    chart.paint();
    QImage window = chart.screen();
    const QImage clean = window;
    platform::Dc dc(&window);
    chart.main.DrawCurrentMark(dc);
    EXPECT_TRUE(platform::testing::near(window.pixel(chart.main.m_MarkX, chart.main.m_MarkY), kMark));
    EXPECT_EQ(chart.main.m_MarkPhase, 1);
    chart.main.DrawCurrentMark(dc);
    EXPECT_FALSE(platform::testing::near(window.pixel(chart.main.m_MarkX, chart.main.m_MarkY), kMark));
    EXPECT_EQ(chart.main.m_MarkPhase, 0);
    // Before the first minute the mark stays away.
    chart.mainAux->time = kOpen - 60;
    const QImage hidden = window;
    chart.main.DrawCurrentMark(dc);
    EXPECT_EQ(changedArea(hidden, window), QRect());

    const QImage beforeCross = window;
    const plotrix::RectL cell = chart.priceCell();
    const int cx = cell.left + 100, cy = cell.top + 50;
    chart.main.InvertCursor(cx, cy, dc);
    // The vertical line reaches through the volume row.
    const QRect cross = changedArea(beforeCross, window);
    EXPECT_EQ(cross.bottom(), chart.main.m_CellGrid->nestedCell(1, 1)->bottom - 1);
    EXPECT_EQ(cross.left(), cell.left + 2);
    chart.main.InvertCursor(cx + 30, cy + 10, dc); // moved: the old cross goes
    EXPECT_EQ(window.pixel(cx, cy + 40), beforeCross.pixel(cx, cy + 40));
    EXPECT_NE(window.pixel(cx + 30, cy + 40), beforeCross.pixel(cx + 30, cy + 40));
    const QImage moved = window;
    chart.main.InvertCursor(cx + 30, cy + 10, dc); // the same point again: the cross stays put
    EXPECT_EQ(changedArea(moved, window), QRect());
    // A full redraw forgets the cross, so the next one erases nothing it did not draw.
    chart.paint();
    EXPECT_EQ(chart.main.m_CursorDrawnX, 0);
    (void)clean;
}

TEST(IntradayPrice, Screenshot)
{
    Chart chart(QSize(960, 540));
    chart.main.m_TickType = 1;
    chart.main.m_ShowLay = 1;
    const std::vector<_HISDATA> mins = minutes(270, 180, 10.0);
    std::vector<_HISDATA> refs = minutes(270, 180, 3200.0);
    for (int i = 0; i < 180; ++i) // an index drifting up through the day
        refs[size_t(i)].Close = refs[size_t(i)].High = refs[size_t(i)].Low = 3200 + i * 0.4 - std::sin(i * 0.09) * 30;
    chart.load(mins, 179, kOpen + 179 * 60 + 20, &refs);
    chart.paint();
    QImage window = chart.screen();
    platform::Dc dc(&window);
    chart.main.DrawCurrentMark(dc);
    saveArtefact(window, "intraday-price.png");
    EXPECT_FALSE(colourBounds(window, qrect(chart.priceCell()), kMainLine).isEmpty());
}

} // namespace
