// The intraday time strip and the average-price line.
#include "intraday_fixture.h"

#include "plotrix/intraday/drawtickdatebar.h"
#include "plotrix/intraday/drawtickind.h"
#include "plotrix/common/quotetext.h"

#include <gtest/gtest.h>

using namespace intradaytest;
using panetest::showsText;
using platform::testing::colourBounds;
namespace dt = platform::dt;

namespace {

constexpr platform::COLORREF kAverage = 0xFFFFFF; // pen (6, 1)
constexpr platform::COLORREF kLabel = 0xC0C0C0;   // the default time labels (5, 3): silver on the black strip

struct TimeChart : Chart {
    // As a member the bar is destroyed before the Chart base that it gets attached to, so it does
    // not outlive the chart's grid and image.
    plotrix::DrawTickDateBar bar;
    explicit TimeChart(QSize client) : Chart(client) {}
};

// The expected text uses local time, so it follows the machine's time zone; hour and minute are
// padded to two digits, 9 giving "09".
std::u16string hhmm(int64_t t)
{
    return plotrix::formatText(u"%0.2d:%0.2d", plotrix::DrawTickBase::GetLocalHour(t), plotrix::DrawTickBase::GetLocalMinute(t));
}

TEST(IntradayTimeAxis, LabelsEndAtTheirHalfHourLinesAndThinOutWhenClose)
{
    const int64_t open = localOpen();
    // 2 px per minute: marks 60 px apart, each labelled; 1 px: only every second one.
    for (auto [px, labels] : {std::pair{2, 3}, std::pair{1, 1}}) {
        // The two axis columns take 50 pixels each, which leaves 120 * px for the 120 minutes: a
        // client 340 wide has a price cell of 240, or 2 pixels a minute.
        TimeChart chart(QSize(100 + 120 * px, 300));
        plotrix::DrawTickDateBar& bar = chart.bar;
        chart.load(minutes(120, 120, 10.0, open), 119, open + 121 * 60);
        chart.attach(bar);
        bar.DrawPane(true);
        const QImage& image = chart.main.m_MemDC->image();
        const plotrix::RectL strip = *chart.main.m_CellGrid->cell(2, 0);
        const plotrix::RectL cell = chart.priceCell();
        QFont font = chart.main.m_MemDC->dc().font();
        // The width is measured in the font the memory Dc has after the draw. A label ends at its
        // line, so its left edge is the line's x less cx.
        const int y = strip.top - 2, cx = chart.main.m_MemDC->dc().textExtent(QStringLiteral("09:30")).width();
        const auto ink = kLabel;
        const auto at = [&](int x, const std::u16string& text) {
            const QRect r(x, y, cx + 2, strip.bottom - y);
            // The compared area drops the two spare columns on the right, so it stops one pixel
            // short of the half-hour line, and its top begins one pixel inside the strip.
            return showsText(image, font, text, r, dt::Left | dt::SingleLine, ink, 0, r.adjusted(0, 3, -2, -1));
        };
        // The opening label ends at the price cell's left edge, so it lies under the left axis
        // column.
        EXPECT_TRUE(at(cell.left - cx, hhmm(open))) << px;
        int drawn = 0;
        // A mark less than cx from the left edge is passed over, since its label would run into
        // the opening one.
        for (const auto& mark : bar.halfHourMarks(cell.left, double(cell.width()) / 120))
            if (mark.x > cell.left && mark.x - cx >= cell.left) {
                EXPECT_TRUE(at(mark.x - cx, hhmm(open + mark.slot * 60))) << px << " " << mark.slot;
                ++drawn;
            }
        // The count matters as much as the texts: without it the loop would also pass if there
        // were no marks at all.
        EXPECT_EQ(drawn, labels) << px;
    }
}

TEST(IntradayTimeAxis, TheOpeningLabelFollowsAReferenceThatOpensEarlier)
{
    const int64_t open = localOpen(9, 30);
    TimeChart chart(QSize(580, 300));
    plotrix::DrawTickDateBar& bar = chart.bar;
    // The main day opens at 09:30 and the reference at 09:15; 30 and 45 minutes of data bring both
    // to the same minute, and the axis has to begin at the earlier opening.
    const std::vector<_HISDATA> mins = minutes(240, 30, 10.0, open);
    const std::vector<_HISDATA> refs = minutes(255, 45, 3200.0, open - 15 * 60);
    chart.load(mins, 29, open + 30 * 60, &refs);
    chart.attach(bar);
    bar.DrawPane(true);
    const plotrix::RectL strip = *chart.main.m_CellGrid->cell(2, 0);
    const int cx = chart.main.m_MemDC->dc().textExtent(QStringLiteral("09:15")).width();
    const QRect r(chart.priceCell().left - cx, strip.top - 2, cx + 2, strip.height());
    EXPECT_TRUE(showsText(chart.main.m_MemDC->image(), chart.main.m_MemDC->dc().font(), hhmm(open - 15 * 60), r,
                          dt::Left | dt::SingleLine, kLabel, 0, r.adjusted(0, 3, -2, -1)));
}

TEST(IntradayTimeAxis, TheCursorTimeFollowsTheCursorAndGoesAwayPastTheChart)
{
    const int64_t open = localOpen();
    Chart chart(QSize(580, 300));
    plotrix::DrawTickDateBar bar;
    chart.load(minutes(240, 100, 10.0, open), 99, open + 100 * 60);
    chart.attach(bar);
    bar.DrawPane(true);
    QImage window = chart.screen();
    const QImage clean = window;
    platform::Dc dc(&window);
    const plotrix::RectL cell = chart.priceCell(), strip = *chart.main.m_CellGrid->cell(2, 0);
    plotrix::_CHARTVIEW& view = *chart.main.m_View;
    view.CursorX = cell.left + 200;
    // Position and index are set by hand and must agree: the cell is 480 pixels wide for 240
    // minutes, so 200 pixels from its left is minute 100, one past the current minute.
    view.CursorIndex = 100;
    bar.DrawCursorTime(dc, view.CursorX);
    // Taken as a copy, because the next DrawCursorTime changes the bar's own rectangle.
    const plotrix::RectL label = bar.m_PrevLabelRect;
    EXPECT_EQ(label.top, strip.top + 1);
    EXPECT_EQ(label.bottom, strip.bottom - 1);
    // One pixel of tolerance, as a label of odd width has its centre between two pixels.
    EXPECT_NEAR((label.left + label.right) / 2.0, view.CursorX, 1.0);
    EXPECT_TRUE(label.toQRect().contains(changedArea(clean, window)));
    QFont labelFont = platform::toQFont(plotrix::PanelFont(16));
    EXPECT_TRUE(showsText(window, labelFont, hhmm(open + 100 * 60), label.toQRect(), dt::Center | dt::VCenter | dt::SingleLine,
                          chart.main.m_ColList->at(4).at(0), chart.main.m_ColList->at(4).at(1), label.toQRect().adjusted(1, 1, -1, -1)));
    // Past the chart's right edge: the label is removed, none drawn, and its place pinned to the edge.
    view.CursorX = cell.right + 40;
    // This x is 570 in a client 580 wide: still inside the window, but over the right axis column.
    bar.DrawCursorTime(dc, view.CursorX);
    EXPECT_EQ(changedArea(clean, window), QRect());
    // The sum of the two edges is twice the centre, which compares with the cell's edge without
    // rounding.
    EXPECT_EQ(bar.m_PrevLabelRect.left + bar.m_PrevLabelRect.right, 2 * cell.right);
}

// An average line over a loaded day: averages rise by a cent a minute from 10.00.
struct AverageChart : Chart {
    plotrix::DrawTickInd ind;
    explicit AverageChart(int current)
    {
        load(minutes(240, current + 1), current, kOpen + current * 60 + 5);
        // With current at 60 the averages run from 10.00 to 10.60, the figures the tests below
        // rely on.
        for (int i = 0; i <= current; ++i)
            main.m_AvgData[i] = 10.0 + i * 0.01;
        attach(ind);
        ind.IsShowAve = 1;
    }
    // The maximum lies 3 pixels below the cell's top and the minimum 3 above its bottom, so Max
    // and Min must differ. With the range 9.9 to 10.7 in a cell from 30 to 303, 10.29 falls on
    // 169.
    int y(double v) const
    {
        const plotrix::RectL c = priceCell();
        return int((c.bottom - 3) - (v - main.m_Range->Min) * ((c.bottom - 3) - (c.top + 3)) / (main.m_Range->Max - main.m_Range->Min));
    }
    // A point sits in the middle of its minute's slot, cut to a whole pixel: in a cell from 50 to
    // 750, minute 60 is at 226.
    int x(int i) const
    {
        const plotrix::RectL c = priceCell();
        return int(c.left + i * double(c.width()) / 240 + double(c.width()) / 240 / 2);
    }
    QImage draw()
    {
        // Blackened first, so that the white ink the tests look for can only come from the
        // indicator pane.
        main.m_MemDC->dc().fillSolidRect(QRect(QPoint(0, 0), main.m_MemDC->size()), 0);
        ind.DrawPane(false);
        return main.m_MemDC->image();
    }
};

TEST(IntradayAverage, TheRangeTakesTheAveragesAlsoWhenTheLineIsHidden)
{
    AverageChart chart(60);
    chart.ind.IsShowAve = 0;
    chart.main.m_AvgData[30] = nan();
    *chart.main.m_Range = {10.2, 10.1};
    // The range starts inside the averages, so both ends have to move: to 10.6 from minute 60 and
    // 10.0 from minute 0, with the NaN of minute 30 passed over.
    chart.ind.CalcRange(false);
    EXPECT_DOUBLE_EQ(chart.main.m_Range->Max, 10.6);
    EXPECT_DOUBLE_EQ(chart.main.m_Range->Min, 10.0);
    EXPECT_TRUE(colourBounds(chart.draw(), chart.priceCell().toQRect(), kAverage).isEmpty());
}

TEST(IntradayAverage, AMinuteWithoutAnAverageKeepsTheLineLevel)
{
    AverageChart chart(60);
    chart.main.m_AvgData[30] = nan(); // inside the day
    chart.main.m_AvgData[60] = nan(); // the newest
    *chart.main.m_Range = {10.7, 9.9};
    const QImage image = chart.draw();
    const QRect line = colourBounds(image, chart.priceCell().toQRect(), kAverage);
    EXPECT_EQ(line.left(), chart.x(0));
    EXPECT_EQ(line.right(), chart.x(60));
    // Drawing also writes to the shared averages: the newest minute takes over the 10.59 of the
    // minute before, and the line still reaches its slot.
    EXPECT_EQ(chart.main.m_AvgData[60], chart.main.m_AvgData[59]);
    // The segments into minute 30 and into the newest minute are level.
    for (int i : {30, 60})
        EXPECT_TRUE(platform::testing::near(image.pixel(chart.x(i) - 1, chart.y(chart.main.m_AvgData[i - 1])), kAverage, 30)) << i;
}

TEST(IntradayAverage, ATickDrawsOnlyTheNewestTwoSegments)
{
    AverageChart chart(60);
    *chart.main.m_Range = {10.7, 9.9};
    chart.draw();
    // A separate black window instead of the chart's image, so the ink found is only what
    // DrawCursorMark adds, not the line drawn before.
    QImage window(chart.main.m_MemDC->image().size(), QImage::Format_RGB32);
    window.fill(Qt::black);
    platform::Dc dc(&window);
    chart.ind.DrawCursorMark(dc);
    const QRect ink = colourBounds(window, window.rect(), kAverage);
    // Two segments join three points, minutes 58, 59 and 60, which here is x from 220 to 226.
    EXPECT_EQ(ink.left(), chart.x(58));
    EXPECT_EQ(ink.right(), chart.x(60));
    // A range of no height draws nothing.
    window.fill(Qt::black);
    *chart.main.m_Range = {10.3, 10.3};
    // Maximum and minimum are equal here, so scaling a price by their difference would divide by
    // zero.
    chart.ind.DrawCursorMark(dc);
    EXPECT_TRUE(colourBounds(window, window.rect(), kAverage).isEmpty());
}

} // namespace
