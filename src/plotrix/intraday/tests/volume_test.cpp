// The intraday volume chart and its axes: grid steps, the volume range and bars, "MAX" and
// "LMV" by cell height, the volume at the cursor and the newest bar after a tick.
#include "intraday_fixture.h"

#include "plotrix/intraday/drawtickvolaxes.h"

#include <gtest/gtest.h>

#include <cfloat>

using namespace intradaytest;
using panetest::showsText;
using platform::testing::colourBounds;
namespace dt = platform::dt;

namespace {

constexpr platform::COLORREF kBar = 0x00FFFF; // the default bar colour (6, 0): yellow over the black wall
// This volume value stands for a minute without a volume: it gets no bar, and the axis writes "--"
// for it.
constexpr uint32_t kMissing = 0xFFFFFFFF;

// Wires the wall, the bars and both axes to one fixture chart. They share its main pane's minute
// data, volume range and memory image, so a test can change m_MinData or m_VolRange there and see
// the effect in whichever pane it draws next.
struct VolumeChart : Chart {
    plotrix::DrawTickVolWall wall;
    plotrix::DrawTickVol vol;
    plotrix::DrawTickVolLBar left;
    plotrix::DrawTickVolRBar right;

    // `current` is the index of the newest minute, so current + 1 minutes are loaded and the clock
    // stands five seconds into the newest: 59 gives 60 minutes and kOpen + 3545. A volumeHeight of
    // 0 skips the search and keeps the fixture's own size.
    explicit VolumeChart(int volumeHeight = 0, int current = 59)
    {
        // The client height whose volume cell is `volumeHeight` pixels high.
        for (int h = 100; volumeHeight && h < 2000; ++h) {
            // The volume row takes 35 % of what the two 30-pixel rows leave, so a cell of 150
            // pixels needs a client about 489 high. Trying the heights in turn leaves the rounding
            // to the grid itself.
            resize(QSize(800, h));
            if (main.m_CellGrid->nestedCell(1, 1)->height() == volumeHeight)
                break;
        }
        load(minutes(240, current + 1), current, kOpen + current * 60 + 5);
        for (plotrix::DrawTickBase* pane : std::initializer_list<plotrix::DrawTickBase*>{&wall, &vol, &left, &right})
            attach(*pane);
        left.m_PricePane = right.m_PricePane = &main;
    }
    plotrix::RectL cell(int column) const { return *main.m_CellGrid->nestedCell(1, column); }
    double volume(int i) const { return main.m_MinData[i].Volume; }
    int x(int i) const
    {
        // The cell is split into 240 equal slots and a bar stands in the middle of its slot. In a
        // cell 700 wide a slot is 2.917 pixels, so minute 58 lies at 169.17 + 1.46 = 170.63, cut
        // to 170 pixels from the left edge.
        const plotrix::RectL c = cell(1);
        return int(c.left + double(c.width()) / 240 * i + double(c.width()) / 240 / 2);
    }
    const QImage& paint()
    {
        // The range has to be set first because the drawing below is scaled by it, and the wall
        // goes before the bars because its repaint wipes them. The returned reference is the live
        // memory image, so later drawing shows in it too.
        vol.CalcRange(true);
        wall.DrawPane(true);
        vol.DrawPane(false);
        left.DrawPane(true);
        right.DrawPane(true);
        return main.m_MemDC->image();
    }
    std::u16string text(double v)
    {
        char16_t out[64] = {};
        main.FormatVolume(nullptr, v, out);
        return out;
    }
    QFont font() const { return main.m_MemDC->dc().font(); }
    int cy() const { return main.m_MemDC->dc().textExtent(QStringLiteral("%0.2f")).height(); }
    // Whether `s` is written at (x, y) in the axis colour, `width` wide.
    bool written(const std::u16string& s, int x, int y, int width, unsigned flags = dt::SingleLine)
    {
        const QRect r(x, y, width, main.m_MemDC->dc().textExtent(QString::fromStdU16String(s)).height());
        return showsText(main.m_MemDC->image(), font(), s, r, flags, main.m_ColList->at(6).at(4), 0, r.adjusted(0, 0, -1, -1));
    }
};

TEST(IntradayVolume, GridStepsFollowTheRangeAndTheHeight)
{
    VolumeChart chart;
    struct Case {
        double max, min, height, step;
    };
    // The expected step cuts the height into equal parts: a range of 3 over 90 pixels gives three
    // of 30, a range of 2 gives two of 45. With a maximum that is not a number the whole height is
    // one step.
    const Case cases[] = {
        {3, 0, 90, 30}, {2, 0, 90, 45}, {5000, 0, 50, 25}, {5000, 0, 20, 10},
        {10, -5, 90, 30}, {10, -5, 20, 20}, {nan(), 0, 70, 70},
    };
    for (const Case& c : cases) {
        // Index 0 holds the maximum and index 1 the minimum.
        chart.main.m_VolRange[0] = c.max;
        chart.main.m_VolRange[1] = c.min;
        EXPECT_DOUBLE_EQ(chart.wall.VolGridStep(c.height), c.step) << c.max << " " << c.min << " " << c.height;
    }
}

TEST(IntradayVolume, BarsLeaveOutAMissingVolumeAndAnEmptyRangeDrawsNone)
{
    VolumeChart chart;
    chart.main.m_MinData[59].Volume = kMissing;
    const QImage& image = chart.paint();
    // Only minutes 0 to 58 count. If the marker in minute 59 were read as a volume it would become
    // the maximum and flatten the other bars.
    double max = 0, min = DBL_MAX;
    for (int i = 0; i < 59; ++i)
        max = std::max(max, chart.volume(i)), min = std::min(min, chart.volume(i));
    EXPECT_EQ(chart.main.m_VolRange[0], max);
    EXPECT_EQ(chart.main.m_VolRange[1], min);
    const plotrix::RectL cell = chart.cell(1);
    const QRect bars = colourBounds(image, cell.toQRect(), kBar, 10);
    EXPECT_EQ(bars.left(), chart.x(0));
    // Bars are one pixel wide, so the last ink is exactly the column of minute 58.
    EXPECT_EQ(bars.right(), chart.x(58));
    EXPECT_EQ(bars.top(), cell.top + 2); // the largest volume reaches the plot's top
    EXPECT_EQ(bars.bottom(), cell.bottom - 1);

    // With maximum equal to minimum there is no span to scale by. The panes are drawn directly
    // because paint() would first work the range out again from the data.
    chart.main.m_VolRange[0] = chart.main.m_VolRange[1] = 0;
    chart.wall.DrawPane(true);
    chart.vol.DrawPane(false);
    EXPECT_TRUE(colourBounds(image, cell.toQRect(), kBar, 10).isEmpty());
}

TEST(IntradayVolume, ATickDrawsOnlyTheNewestBar)
{
    VolumeChart chart;
    chart.paint();
    QImage window(chart.main.m_MemDC->image().size(), QImage::Format_RGB32);
    platform::Dc dc(&window);
    for (uint32_t newest : {5000u, kMissing}) {
        window.fill(Qt::black);
        // Only the data changes here; the range stays as paint() left it. The checks therefore
        // cover the bar's column and foot, not its height.
        chart.main.m_MinData[59].Volume = newest;
        chart.vol.DrawCursorMark(dc);
        const QRect ink = colourBounds(window, window.rect(), kBar, 10);
        if (newest == kMissing) {
            EXPECT_TRUE(ink.isEmpty());
            continue;
        }
        // The window was filled with black, so ink in this one column alone shows that the 59
        // older bars were not drawn again.
        EXPECT_EQ(ink.left(), chart.x(59));
        EXPECT_EQ(ink.right(), chart.x(59));
        EXPECT_EQ(ink.bottom(), chart.cell(1).bottom - 1);
    }
}

TEST(IntradayVolume, ATallCellShowsMaxAndLmvLeftAndGridLabelsRight)
{
    VolumeChart chart(150);
    chart.paint();
    const plotrix::RectL l = chart.cell(0), r = chart.cell(2);
    const int cy = chart.cy(), w = l.width() - 5;
    // The left axis stacks four lines, each one text height below the last. With cy = 20 they
    // start 1, 21, 41 and 61 pixels below the cell's top.
    EXPECT_TRUE(chart.written(u"MAX", l.left + 5, l.top + 1, w));
    EXPECT_TRUE(chart.written(chart.text(chart.main.m_VolRange[0]), l.left + 5, l.top + cy + 1, w));
    EXPECT_TRUE(chart.written(u"LMV", l.left + 5, l.top + 2 * cy + 1, w));
    EXPECT_TRUE(chart.written(chart.text(chart.volume(59)), l.left + 5, l.top + 3 * cy + 1, w));
    EXPECT_EQ(chart.left.m_LmvShown, 1);
    EXPECT_EQ(chart.right.m_LmvShown, 0);
    // The right axis labels grid line 1 with the volume at its height.
    const double step = chart.right.VolGridStep(r.height());
    const double span = chart.main.m_VolRange[0] - chart.main.m_VolRange[1];
    const std::u16string label = chart.text((r.height() - step) * span / r.height() + chart.main.m_VolRange[1]);
    // Half the text height is taken off so that the label is centred on its grid line.
    const int y = int(r.top + step - chart.main.m_MemDC->dc().textExtent(QString::fromStdU16String(label)).height() / 2);
    EXPECT_TRUE(chart.written(label, r.left + 3, y, r.width() - 6, dt::SingleLine | dt::Right));
}

TEST(IntradayVolume, ALowCellShowsMaxLeftAndTheNewestVolumeRight)
{
    VolumeChart chart(50);
    chart.main.m_MinData[59].Volume = kMissing;
    const QImage& image = chart.paint();
    const plotrix::RectL l = chart.cell(0), r = chart.cell(2);
    const int cy = chart.cy();
    EXPECT_TRUE(chart.written(u"MAX", l.left + 5, l.top + 1, l.width() - 5));
    // Below "MAX" and its value the left axis must hold no text. The searched area starts under
    // those two lines and leaves out a one-pixel edge at the sides and the bottom.
    EXPECT_TRUE(colourBounds(image, QRect(l.left + 1, l.top + 2 * cy + 1, l.width() - 2, l.bottom - l.top - 2 * cy - 2),
                             chart.main.m_ColList->at(6).at(4), 10)
                    .isEmpty());
    EXPECT_TRUE(chart.written(u"LMV", r.left + 5, r.top + 1, r.width() - 5));
    EXPECT_TRUE(chart.written(u"--", r.left + 5, r.top + cy + 1, r.width() - 5));
    EXPECT_EQ(chart.right.m_LmvShown, 1);
}

TEST(IntradayVolume, TheCursorVolumeShowsInsideTheRightAxisOnly)
{
    VolumeChart chart(150);
    chart.paint();
    QImage window = chart.screen();
    // QImage copies on write, so this one keeps the picture from before the label is drawn.
    const QImage clean = window;
    platform::Dc dc(&window);
    const plotrix::RectL r = chart.cell(2);
    const int y = r.top + r.height() / 2;
    chart.right.DrawCursorValue(y, false, dc);
    ASSERT_EQ(chart.right.m_LabelShown, 1);
    const QRect label = chart.right.m_PrevLabelRect.toQRect();
    EXPECT_EQ(label.left(), r.left);
    EXPECT_NEAR(label.center().y(), y, 1);
    EXPECT_TRUE(label.contains(changedArea(clean, window)));
    EXPECT_FALSE(changedArea(clean, window).isEmpty());
    // Five pixels above the cell the label must vanish, and the window must match the earlier
    // picture again, so this call has to put back what the first label covered.
    chart.right.DrawCursorValue(r.top - 5, false, dc);
    EXPECT_EQ(chart.right.m_LabelShown, 0);
    EXPECT_EQ(changedArea(clean, window), QRect());
}

} // namespace
