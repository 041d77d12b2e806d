// A whole intraday chart: what one live tick repaints, and the chart as a trader sees it.
#include "intraday_fixture.h"

#include <gtest/gtest.h>

using namespace intradaytest;

namespace {

// The pixels that differ between a and b outside every rectangle of `allowed`.
QRect changedOutside(const QImage& a, const QImage& b, const std::vector<QRect>& allowed)
{
    // Starts null and grows to the bounds of all stray pixels, so a result equal to QRect() means
    // that none was found. Both images must have the same size, because the loops run over the
    // first one's.
    QRect out;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) &&
                std::none_of(allowed.begin(), allowed.end(), [&](const QRect& r) { return r.contains(x, y); }))
                out |= QRect(x, y, 1, 1);
    return out;
}

// A whole chart made inside the test application.
struct TestChart : FullChart {
    // The comma expression creates the GUI application before the base class is built and then
    // passes the size on; Qt needs that application before text can be drawn.
    explicit TestChart(QSize client = QSize(960, 540)) : FullChart((platform::testing::ensureGuiApp(), client)) {}
};

// A demo day: the stock and, from the same opening, its market index as the reference.
void loadDemoDay(FullChart& chart, int current)
{
    const int64_t open = localOpen(9, 0);
    chart.mainAux->fields = {{4, 10.0}, {5, 10.05}, {8, 1234567}, {18, -0.05}, {19, -0.5}, {43, 11.05}, {44, 9.05}};
    chart.mainAux->symbol = u"2330";
    chart.mainAux->name = u"Demo Semi";
    chart.mainAux->status = u"Trading:";
    // Minutes 0 to current are traded, which makes current the last one with a price; the rest of
    // the 270 stay empty.
    const std::vector<_HISDATA> mins = minutes(270, current + 1, 10.0, open);
    std::vector<_HISDATA> refs = minutes(270, current + 1, 3200.0, open);
    // The reference gets a path of its own, so its line does not simply cover the price. It begins
    // at 3200, and loading scales it by the ratio of the two first closes, here 10.04 / 3200, so
    // both lines start at the same height.
    for (int i = 0; i <= current; ++i)
        refs[size_t(i)].Close = refs[size_t(i)].High = refs[size_t(i)].Low = 3200 + i * 0.4 - std::sin(i * 0.09) * 30;
    chart.loadDay(mins, current, open + current * 60 + 20, &refs);
    // Brings the quote into line with the last loaded minute, so caption and price line agree. For
    // current = 150 the close is 10.16, a change of 0.11 or about 1.09%.
    const double last = chart.main.m_MinData[current].Close;
    chart.mainAux->fields[4] = last;
    chart.mainAux->fields[18] = last - 10.05;
    chart.mainAux->fields[19] = (last - 10.05) / 10.05 * 100;
}

TEST(IntradayChart, ATickThatWidensNothingRepaintsOnlyItsStripsCaptionAndVolumeAxes)
{
    // Runs the same tick in a tall and in a low client area, which gives the cells different
    // heights.
    for (int volumeHeight : {0, 1}) {
        TestChart chart(volumeHeight ? QSize(960, 250) : QSize(960, 540));
        loadDemoDay(chart, 150);
        chart.paintAll();
        QImage window = chart.screen();
        const QImage before = window;
        platform::Dc dc(&window);
        const int c = chart.main.m_CurMinute;
        _HISDATA trade{};
        // The middle of the present range cannot widen it, and a volume of 1 is meant to leave the
        // volume range alone. The assertion on tick() confirms that the live path was taken.
        trade.Close = (chart.main.m_Range->Max + chart.main.m_Range->Min) / 2;
        trade.TickVol = 1;
        ASSERT_TRUE(chart.tick(dc, trade)) << "the trade widened a range";
        const plotrix::RectL price = chart.priceCell(), vol = *chart.main.m_CellGrid->nestedCell(1, 1);
        const double w = double(price.width()) / chart.main.m_BarCount;
        // The centre column of the current minute. With 270 bars in a cell 810 wide, w is 3 and
        // minute 150 falls at left + 450 + 1.5, cut to left + 451.
        const int x = int(price.left + c * w + w / 2);
        // Built after the tick, so the strip and mark rectangles are those left by this repaint.
        // Added to them are the caption cell and the two volume axis cells, which tick() repaints
        // as a whole.
        const std::vector<QRect> allowed = {
            chart.main.m_StripRect.toQRect(),
            chart.main.m_MarkRect.toQRect(),
            QRect(int(x - 2 * w), price.top, int(2 * w) + 2, price.height()), // the newest average segments
            QRect(x, vol.top, 1, vol.height()),                                // the newest volume bar
            chart.main.m_CellGrid->cell(0, 0)->toQRect(),
            chart.main.m_CellGrid->nestedCell(1, 0)->toQRect(),
            chart.main.m_CellGrid->nestedCell(1, 2)->toQRect(),
        };
        EXPECT_EQ(changedOutside(before, window, allowed), QRect()) << volumeHeight;
        // Without this the test would also pass if the tick had painted nothing at all.
        EXPECT_FALSE(changedArea(before, window).isEmpty());
    }
}

TEST(IntradayChart, ATickThatWidensTheRangeRepaintsTheWholeChart)
{
    TestChart chart;
    loadDemoDay(chart, 150);
    chart.paintAll();
    QImage window = chart.screen();
    platform::Dc dc(&window);
    _HISDATA trade{};
    // Half a unit above the present maximum forces the range to widen, so tick() recalculates,
    // paints all panes and returns false.
    trade.Close = chart.main.m_Range->Max + 0.5;
    trade.TickVol = 1;
    EXPECT_FALSE(chart.tick(dc, trade));
    // The window must equal the memory image over the whole pane: a strip left from the old scale
    // would show up here.
    EXPECT_EQ(window, chart.screen());
}

TEST(IntradayChart, Screenshot)
{
    TestChart chart(QSize(1100, 600));
    chart.main.m_ColList->at(3).at(5) = 0x00C0C0; // a skin's reference-price line and volume bars
    chart.main.m_ColList->at(6).at(0) = 0x00C0FF;
    chart.main.m_ColList->at(5).at(3) = 0xC0C0C0; // and time labels
    // The pens are made from the colour list, so they have to be rebuilt after the entries change
    // and before anything is drawn.
    chart.main.RebuildPens();
    // Set before the day is loaded, because loading also calculates the ranges and the wall fits
    // them to its mode. Feeding the panes does not touch m_LineType.
    for (plotrix::DrawTickWall* pane : {&chart.wall, static_cast<plotrix::DrawTickWall*>(&chart.left), static_cast<plotrix::DrawTickWall*>(&chart.right)})
        pane->m_LineType = plotrix::DrawTickWall::RangeSymmetric;
    loadDemoDay(chart, 150);
    chart.paintAll();
    QImage window = chart.screen();
    platform::Dc dc(&window);
    // Painted straight onto the window copy, after the memory image was taken, so the mark does
    // not enter that image.
    chart.main.DrawCurrentMark(dc);
    saveArtefact(window, "intraday-chart.png");
    // Finds the colour given to the reference-price line above, which shows that the line was
    // drawn inside the price cell.
    EXPECT_FALSE(platform::testing::colourBounds(window, chart.priceCell().toQRect(), 0x00C0C0).isEmpty());
}

} // namespace
