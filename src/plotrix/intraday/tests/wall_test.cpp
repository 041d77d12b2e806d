// The intraday price wall: the range in its three axis modes, the grid step, the half-hour
// marks, the reference line and the wall's cursor cross.
#include "intraday_fixture.h"

#include "plotrix/intraday/drawtickwall.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <tuple>

using namespace intradaytest;
using plotrix::DrawTickWall;

namespace {

// A wall wired to the chart's shared data.
struct WallChart : Chart {
    DrawTickWall wall;
    explicit WallChart(QSize client = QSize(800, 480)) : Chart(client) { wire(wall); }
    void loadWall(const std::vector<_HISDATA>& mins, int current, int64_t clock,
                  const std::vector<_HISDATA>* refs = nullptr)
    {
        load(mins, current, clock, refs);
        feed(wall);
    }
};

TEST(IntradayWall, TheRangeFollowsTheAxisMode)
{
    WallChart chart;
    chart.loadWall(minutes(240, 20), 19, kOpen + 19 * 60 + 5);
    DrawTickWall& wall = chart.wall;
    chart.mainAux->fields = {{5, 10.20}, {43, 11.22}, {44, 9.18}};
    struct Case {
        uint8_t mode;
        uint8_t tickType;
        double max, min;
        double wantMax, wantMin;
    };
    const Case cases[] = {
        {DrawTickWall::RangeSymmetric, 0, 10.50, 10.00, 10.531, 9.869},
        {DrawTickWall::RangeLimits, 0, 10.50, 10.00, 11.22, 9.18},
        {DrawTickWall::RangeNormal, 0, 10.50, 10.30, 10.50, 10.20}, // widened to the reference
        {DrawTickWall::RangeNormal, 1, 10.50, 10.30, 10.50, 10.30}, // a line chart keeps its range
    };
    for (const Case& c : cases) {
        wall.m_LineType = c.mode;
        wall.m_TickType = c.tickType;
        *wall.m_Range = {c.max, c.min};
        wall.CalcRange(false);
        EXPECT_NEAR(wall.m_Range->Max, c.wantMax, 5e-4) << int(c.mode);
        EXPECT_NEAR(wall.m_Range->Min, c.wantMin, 5e-4) << int(c.mode);
        EXPECT_EQ(wall.m_RangeMargin, 3.0);
        EXPECT_EQ(wall.m_RefPrice, 10.20);
    }
    // A limit that is not a number leaves its side alone.
    chart.mainAux->fields = {{5, 10.20}, {43, nan()}, {44, 9.18}};
    wall.m_LineType = DrawTickWall::RangeLimits;
    *wall.m_Range = {10.5, 10.0};
    wall.CalcRange(false);
    EXPECT_EQ(wall.m_Range->Max, 10.5);
    EXPECT_EQ(wall.m_Range->Min, 9.18);
}

TEST(IntradayWall, GridStepsAndHalfHourMarks)
{
    DrawTickWall wall;
    for (auto [height, step] : {std::pair{200.0, 200.0 / 7}, {45.0, 15.0}, {15.0, 30.0}}) {
        wall.CalcGridStep(height);
        EXPECT_NEAR(wall.m_GridStep, step, 1e-9) << height;
    }

    // Minutes from a local half hour: marks every 30 slots, kept only 45 pixels apart and
    // measured from x = 0, so the opening mark itself is too close.
    std::tm t{};
    t.tm_year = 124, t.tm_mon = 5, t.tm_mday = 18, t.tm_hour = 9, t.tm_min = 30, t.tm_isdst = -1;
    const int64_t start = std::mktime(&t);
    for (auto [slot, every, count] : {std::tuple{1.4, 2, 3}, {1.5, 1, 7}}) {
        WallChart chart(QSize(100 + int(240 * slot), 480));
        chart.loadWall(minutes(240, 240, 10.0, start), 239, start + 241 * 60);
        // The cell is exactly 240 slots wide.
        chart.wall.m_View->StartIndex = 0;
        const auto marks = chart.wall.halfHourMarks(0, slot);
        ASSERT_FALSE(marks.empty());
        EXPECT_EQ(marks.size(), size_t(count)) << slot;
        for (size_t k = 1; k < marks.size(); ++k)
            EXPECT_NEAR(marks[k].x - marks[k - 1].x, 30 * slot * every, 1.0) << slot;
    }
}

TEST(IntradayWall, TheWallDrawsGridAndAThickReferenceLine)
{
    WallChart chart;
    chart.mainAux->fields = {{5, 10.0}};
    chart.loadWall(minutes(240, 60), 59, kOpen + 59 * 60 + 5);
    chart.wall.m_LineType = DrawTickWall::RangeSymmetric;
    chart.wall.CalcRange(false);
    chart.wall.DrawPane(true);
    const QImage& image = chart.main.m_MemDC->image();
    const plotrix::RectL cell = chart.priceCell();
    // Symmetric around the reference: its line runs through the middle, two pixels thick.
    const int mid = cell.bottom - int((10.0 - chart.wall.m_Range->Min) * cell.height() /
                                      (chart.wall.m_Range->Max - chart.wall.m_Range->Min));
    // The default reference line is silver on the black wall.
    const QRect line = platform::testing::colourBounds(image, QRect(cell.left + 5, cell.top, 1, cell.height()), 0xC0C0C0);
    EXPECT_EQ(line.height(), 2);
    EXPECT_EQ(line.top(), mid);
}

TEST(IntradayWall, TheCrossSpansPriceAndVolumeAndSetsTheCursorSlot)
{
    WallChart chart;
    chart.loadWall(minutes(240, 60), 59, kOpen + 59 * 60 + 5);
    chart.main.DrawPane(true);
    QImage window = chart.screen();
    const QImage before = window;
    platform::Dc dc(&window);
    const plotrix::RectL cell = chart.priceCell();
    const plotrix::RectL volume = *chart.main.m_CellGrid->nestedCell(1, 1);
    chart.wall.InvertCursor(cell.left + 350, cell.top + 40, false, dc);
    const QRect cross = changedArea(before, window);
    EXPECT_EQ(cross.bottom(), volume.bottom - 1);
    EXPECT_EQ(chart.wall.m_View->CursorIndex, int((350 - 1 + 1) / (double(cell.width() - 2) / 240)));
    chart.wall.InvertCursor(cell.left + 350, volume.bottom - 1, false, dc); // below the chart: no cross
    EXPECT_EQ(changedArea(before, window), QRect());
}

} // namespace

namespace {

TEST(IntradayWall, Screenshot)
{
    WallChart chart(QSize(960, 540));
    chart.main.m_TickType = 1;
    chart.main.m_ShowLay = 1;
    chart.mainAux->fields = {{5, 10.05}};
    std::tm t{};
    t.tm_year = 124, t.tm_mon = 5, t.tm_mday = 18, t.tm_hour = 9, t.tm_min = 30, t.tm_isdst = -1;
    const int64_t open = std::mktime(&t);
    const std::vector<_HISDATA> mins = minutes(270, 180, 10.0, open);
    std::vector<_HISDATA> refs = minutes(270, 180, 3200.0, open);
    for (int i = 0; i < 180; ++i)
        refs[size_t(i)].Close = refs[size_t(i)].High = refs[size_t(i)].Low = 3200 + i * 0.4 - std::sin(i * 0.09) * 30;
    chart.loadWall(mins, 179, open + 179 * 60 + 20, &refs);
    chart.wall.m_LineType = DrawTickWall::RangeSymmetric;
    chart.wall.CalcRange(false);
    chart.ref.CalcRefRange();
    chart.wall.m_ColList->at(3).at(5) = 0x00C0C0; // the skin's reference-price line
    chart.wall.RebuildPens();
    chart.wall.DrawPane(true);
    chart.main.DrawPane(false);
    chart.ref.DrawMarketLine();
    QImage window = chart.screen();
    platform::Dc dc(&window);
    chart.main.DrawCurrentMark(dc);
    saveArtefact(window, "intraday-wall.png");
    EXPECT_FALSE(platform::testing::colourBounds(window, chart.priceCell().toQRect(), 0x00FFFF).isEmpty());
}

} // namespace
