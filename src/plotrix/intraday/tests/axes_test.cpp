// The intraday price axes: the single label of a flat or empty range, the limit boxes, the
// labelling from the reference price or from the top, and the price label at the cursor.
#include "intraday_fixture.h"

#include "plotrix/intraday/drawtickaxes.h"

#include <gtest/gtest.h>

#include <cfloat>

using namespace intradaytest;
using panetest::showsText;
using plotrix::DrawTickLBar;
using plotrix::DrawTickRBar;
using plotrix::DrawTickWall;
namespace dt = platform::dt;
namespace probe = platform::testing;

namespace {

// Label comparisons need the flags the pane draws with, because alignment moves the glyphs. Axis
// prices and percents are compared right-aligned, while the limit boxes and the cursor label are
// compared centred.
constexpr unsigned kRight = dt::Right | dt::VCenter | dt::SingleLine;
constexpr unsigned kCentre = dt::Center | dt::VCenter | dt::SingleLine;

// An intraday chart with its wall and both price axes; the background is the default black.
struct AxisChart : Chart {
    // drawAxes sets this pane's mode but does not draw it, so images from drawAxes hold axis ink
    // without the wall's grid lines. Screenshot is the test that paints it.
    DrawTickWall wall;
    DrawTickLBar left;
    DrawTickRBar right;
    AxisChart() : Chart(QSize(800, 480))
    {
        // The casts give the braced list one element type, which a range-for over it needs. Wiring
        // hands each pane the master's drawing resources, grid and drivers before it is fed
        // minutes or drawn.
        for (plotrix::DrawTickBase* pane : {static_cast<plotrix::DrawTickBase*>(&wall), static_cast<plotrix::DrawTickBase*>(&left),
                                            static_cast<plotrix::DrawTickBase*>(&right)})
            wire(*pane);
        // Minutes 0 to 59 are traded and 59 is the current one, with the clock five seconds into
        // it. Feeding has to follow the load, because it copies m_BarCount and m_TickType by
        // value; a later change to the master's fields does not reach the panes.
        load(minutes(240, 60), 59, kOpen + 59 * 60 + 5);
        for (plotrix::DrawTickBase* pane : {static_cast<plotrix::DrawTickBase*>(&wall), static_cast<plotrix::DrawTickBase*>(&left),
                                            static_cast<plotrix::DrawTickBase*>(&right)})
            feed(*pane);
        // Field 4 is the last price and 5 the reference price that the labels are coloured and
        // counted from. Two decimals make the reference print as "10.20".
        mainAux->fields = {{4, 10.30}, {5, 10.20}};
        main.m_View->PriceFormat.valueRecord.decimals = 2;
    }
    plotrix::RectL leftCell() const { return *main.m_CellGrid->nestedCell(0, 0); }
    plotrix::RectL rightCell() const { return *main.m_CellGrid->nestedCell(0, 2); }
    // Draws both axes for a chosen mode and range. The range is written straight into the shared
    // object, replacing what load() calculated, and drawing may settle it further, as the
    // flat-range test shows. The result refers to the live memory image, so later drawing changes
    // it too; copy it to keep a state.
    const QImage& drawAxes(uint8_t mode, double max, double min)
    {
        for (DrawTickWall* pane : {&wall, static_cast<DrawTickWall*>(&left), static_cast<DrawTickWall*>(&right)})
            pane->m_LineType = mode;
        *main.m_Range = {max, min};
        left.DrawPane(true);
        right.DrawPane(true);
        return main.m_MemDC->image();
    }
    QFont font() const { return main.m_MemDC->dc().font(); }
    // Measures in whatever font the memory Dc holds at the time, so the tests call it after
    // drawAxes. The format string is measured as literal text, not filled in.
    int cy() const { return main.m_MemDC->dc().textExtent(QStringLiteral("%0.2f")).height(); }
    // The row of the single label, a little above the true middle. For top 20 and bottom 303 it is
    // int(150 + 10) = 160, where the plain middle would be 161.5.
    static int mid(const plotrix::RectL& c) { return int((c.bottom - 3) * 0.5 + c.top * 0.5); }
    // Takes one pixel off each side so that the cell's frame is not mistaken for label ink.
    static QRect inner(const plotrix::RectL& c) { return c.toQRect().adjusted(1, 1, -1, -1); }
};

TEST(IntradayAxes, AnEmptyOrFlatRangeShowsOneReferenceLabelAtMidHeight)
{
    // The first pair has max below min, the state of a range no price has entered yet; the second
    // has no height to divide by. Both must end in the same picture.
    for (const auto& [max, min] : {std::pair{-DBL_MAX, DBL_MAX}, std::pair{10.20, 10.20}}) {
        AxisChart chart;
        const QImage& image = chart.drawAxes(DrawTickWall::RangeNormal, max, min);
        // Drawing writes the reference price back into the shared range, so panes that read it
        // afterwards see 10.20 at both ends.
        EXPECT_EQ(chart.main.m_Range->Max, 10.20);
        EXPECT_EQ(chart.main.m_Range->Min, 10.20);
        const int y = AxisChart::mid(chart.leftCell()), cy = chart.cy();
        const plotrix::RectL l = chart.leftCell(), r = chart.rightCell();
        const auto white = chart.main.m_ColList->at(3).at(2);
        EXPECT_TRUE(showsText(image, chart.font(), u"10.20", plotrix::ltrb(l.left, y - cy / 2, l.right, y + cy / 2), kRight,
                              white, 0, AxisChart::inner(l)));
        // The right axis shows the change from the reference, and the reference differs from
        // itself by 0.00%.
        EXPECT_TRUE(showsText(image, chart.font(), u"0.00%", plotrix::ltrb(r.left, y - cy / 2, r.right, y + cy / 2), kRight,
                              white, 0, AxisChart::inner(r)));
    }
}

TEST(IntradayAxes, LimitsModeBoxesTheLimitsAndKeepsTheirRowsFree)
{
    AxisChart chart;
    // The limits are ten percent either side of the reference: 10.20 * 1.1 = 11.22 and 10.20 * 0.9
    // = 9.18. The range below is set to the same two prices, so they fall on the cell's top and
    // bottom edges.
    chart.mainAux->fields = {{4, 10.30}, {5, 10.20}, {43, 11.22}, {44, 9.18}};
    const QImage& image = chart.drawAxes(DrawTickWall::RangeLimits, 11.22, 9.18);
    const plotrix::RectL l = chart.leftCell();
    const int cy = chart.cy();
    const auto& colours = chart.main.m_ColList->at(3);
    const QRect top = plotrix::ltrb(l.left, l.top, l.right, l.top + cy);
    const QRect bottom = plotrix::ltrb(l.left, l.bottom - cy, l.right, l.bottom);
    // A pixel just inside a corner lies clear of the centred text, so it shows the box's fill.
    // QRect::bottom() is the last row inside the rectangle, hence no minus one in the lower check.
    EXPECT_TRUE(probe::near(image.pixel(top.left() + 1, top.top() + 1), colours.at(1)));
    EXPECT_TRUE(probe::near(image.pixel(bottom.left() + 1, bottom.bottom()), colours.at(3)));
    // The same colour entry that the chart's background is filled with: the limit prices are cut
    // out of their coloured boxes in the background colour.
    const auto ink = chart.main.m_ColList->at(0).at(3);
    EXPECT_TRUE(showsText(image, chart.font(), u"11.22", top, kCentre, ink, colours.at(1)));
    EXPECT_TRUE(showsText(image, chart.font(), u"9.18", bottom, kCentre, ink, colours.at(3)));
    // Between the boxes: labels above the reference in the rise colour, below in the fall colour.
    const QRect between = plotrix::ltrb(l.left + 1, l.top + cy, l.right - 1, l.bottom - cy);
    const QRect rise = probe::colourBounds(image, between, colours.at(1), 10);
    const QRect fall = probe::colourBounds(image, between, colours.at(3), 10);
    ASSERT_FALSE(rise.isEmpty());
    ASSERT_FALSE(fall.isEmpty());
    EXPECT_LT(rise.bottom(), fall.top());
}

TEST(IntradayAxes, ReferenceLabellingCentresOnTheReferenceRow)
{
    AxisChart chart;
    const QImage& image = chart.drawAxes(DrawTickWall::RangeNormal, 10.60, 10.00);
    const plotrix::RectL l = chart.leftCell(), r = chart.rightCell();
    const int h = l.height(), cy = chart.cy();
    // The reference lies 0.20 above the bottom of a 0.60 range, so its row is about a third of the
    // cell's height up, with the distance truncated to whole pixels.
    const int refY = l.bottom - int((10.20 - 10.00) * h / 0.60);
    const auto& colours = chart.main.m_ColList->at(3);
    // The rectangle reaches a full line below the row, so vertically centred text sits slightly
    // under it: with cy = 16 it spans refY - 11 to refY + 16 and is centred 2.5 rows below refY.
    // The right axis starts one row higher.
    EXPECT_TRUE(showsText(image, chart.font(), u"10.20", plotrix::ltrb(l.left, refY - cy / 2 - 3, l.right, refY + cy), kRight,
                          colours.at(2), 0, plotrix::ltrb(l.left + 1, refY - cy / 2 - 3, l.right - 1, refY + cy / 2)));
    EXPECT_TRUE(showsText(image, chart.font(), u"0.00%", plotrix::ltrb(r.left, refY - cy / 2 - 4, r.right, refY + cy), kRight,
                          colours.at(2), 0, plotrix::ltrb(r.left + 1, refY - cy / 2 - 4, r.right - 1, refY + cy / 2)));
    // One grid step up on the right axis is the step's change in percent of the reference; one step
    // down is the same change below it, with its minus sign.
    const int step = int(chart.right.m_GridStep);
    // The label's value comes from the unrounded grid step, while its row uses the truncated one.
    // For a height of 300, a reference row 100 above the bottom and a step of 30, d = 10.00 + 130
    // * 0.002 - 10.20 = 0.06, which prints as 0.59%.
    const double d = 10.00 + (l.bottom - refY + chart.right.m_GridStep) * 0.60 / h - 10.20;
    const std::u16string up = plotrix::formatText(u"%0.2f%%", d / 10.20 * 100);
    EXPECT_TRUE(showsText(image, chart.font(), up, plotrix::ltrb(r.left + 2, refY - step - cy / 2, r.right, refY - step - cy / 2 + cy),
                          kRight, colours.at(1)));
    EXPECT_TRUE(showsText(image, chart.font(), u"-" + up,
                          plotrix::ltrb(r.left + 2, refY + step - cy / 2, r.right, refY + step - cy / 2 + cy), kRight, colours.at(3)));
}

TEST(IntradayAxes, PlainLabelsRunFromTheTopColouredAgainstTheReference)
{
    AxisChart chart;
    // Set after the constructor has fed the panes, since feeding would overwrite it. Type 1
    // together with RangeNormal is what makes plainLabels() true.
    for (plotrix::DrawTickBase* pane : {static_cast<plotrix::DrawTickBase*>(&chart.left), static_cast<plotrix::DrawTickBase*>(&chart.right)})
        pane->m_TickType = 1;
    const QImage& image = chart.drawAxes(DrawTickWall::RangeNormal, 10.60, 10.00);
    const plotrix::RectL l = chart.leftCell();
    const auto& colours = chart.main.m_ColList->at(3);
    const int step = int(chart.left.m_GridStep), cy = chart.cy();
    const QRect rise = probe::colourBounds(image, AxisChart::inner(l), colours.at(1), 10);
    const QRect fall = probe::colourBounds(image, AxisChart::inner(l), colours.at(3), 10);
    ASSERT_FALSE(rise.isEmpty());
    ASSERT_FALSE(fall.isEmpty());
    // The first label is centred one whole step below the top, so its ink starts within half a
    // line above that row and none stands at the cell's top edge.
    EXPECT_GE(rise.top(), l.top + step - cy / 2);
    EXPECT_LE(rise.top(), l.top + step);
    EXPECT_LT(rise.bottom(), fall.top());
    EXPECT_TRUE(probe::colourBounds(image, AxisChart::inner(l), colours.at(2), 10).isEmpty()); // no reference label
}

// An index's prices ("17,827.65") are wider than the left axis: their narrower font keeps
// every label whole inside the cell, off its left frame, and as wide as that room allows, in
// both labellings.
TEST(IntradayAxes, WidePricesNarrowUntilTheyFitTheLeftAxis)
{
    // Type 0 labels outward from the reference and type 1 from the top; the narrower font has to
    // hold in both.
    for (uint8_t tickType : {0, 1}) {
        SCOPED_TRACE(int(tickType));
        AxisChart chart;
        chart.left.m_TickType = tickType;
        // The reference is the middle of the range drawn below, 0.74 from either end, so labels
        // appear in both the rise and the fall colour.
        chart.mainAux->fields = {{4, 17826.91}, {5, 17826.91}};
        const QImage& image = chart.drawAxes(DrawTickWall::RangeNormal, 17827.65, 17826.17);
        const plotrix::RectL l = chart.leftCell();
        // Guards the premise: if the text fitted at its normal width, the checks below would pass
        // without any narrowing.
        ASSERT_GE(chart.main.m_MemDC->dc().textExtent(QStringLiteral("17,827.65")).width(), l.right) << "wider than the axis";
        const auto& colours = chart.main.m_ColList->at(3);
        const QRect rise = probe::colourBounds(image, AxisChart::inner(l), colours.at(1), 10);
        const QRect fall = probe::colourBounds(image, AxisChart::inner(l), colours.at(3), 10);
        ASSERT_FALSE(rise.isEmpty());
        ASSERT_FALSE(fall.isEmpty());
        const auto frame = chart.main.m_ColList->at(6).at(6);
        int touched = 0;
        // The left frame column lies outside inner(), so the colour bounds above cannot see a
        // digit running into it. It is scanned here with zero tolerance: a single altered pixel
        // counts.
        for (int y = l.top; y < l.bottom; ++y)
            touched += !probe::near(image.pixel(l.left, y), frame, 0);
        EXPECT_EQ(touched, 0) << "a label's first digit reaches the frame: cut";
        EXPECT_GT(rise.left(), l.left + 1);
        EXPECT_GT(fall.left(), l.left + 1);
        // ... and no narrower than it needs be: the widest label reaches near the frame.
        EXPECT_LE(std::min(rise.left(), fall.left()), l.left + 4) << "labels narrowed further than their room asks";
        if (tickType == 0)
            saveArtefact(image, "intraday-axes-wide-prices.png");
    }
}

TEST(IntradayAxes, CursorPriceLabelFollowsTheCursorInsideTheLeftAxis)
{
    AxisChart chart;
    chart.drawAxes(DrawTickWall::RangeNormal, 10.60, 10.00);
    const plotrix::RectL l = chart.leftCell();
    const int refY = l.bottom - int((10.20 - 10.00) * l.height() / 0.60);
    QImage window = chart.screen();
    // QImage shares its pixels until one copy is written to, so this stays as it was while the Dc
    // paints on the window.
    const QImage clean = window;
    platform::Dc dc(&window);
    // The right axis pane draws this label, yet it lands in the left axis cell. The pane remembers
    // the rectangle in m_PrevLabelRect, which lets the next call take the label away again.
    chart.right.DrawCursorValue(refY, dc);
    const plotrix::RectL& label = chart.right.m_PrevLabelRect;
    ASSERT_FALSE(label.empty());
    EXPECT_EQ(label.left, l.left);
    EXPECT_EQ(label.right, l.right);
    // The two checks complement each other: something was painted at the label, and nothing was
    // painted outside it.
    EXPECT_TRUE(changedArea(clean, window).intersects(label.toQRect()));
    EXPECT_TRUE(label.toQRect().contains(changedArea(clean, window)));
    EXPECT_TRUE(showsText(window, dc.font(), u"10.20", label.toQRect(), kCentre, chart.main.m_ColList->at(4).at(0),
                          chart.main.m_ColList->at(4).at(1), label.toQRect().adjusted(1, 1, -1, -1)));
    // At the top edge, or below the cell, the label is removed and none drawn.
    for (int y : {l.top + 2, l.bottom + 10}) {
        // Drawing at the reference row first puts a label on the window in both rounds, so the
        // clean window afterwards proves a removal and not merely that nothing was drawn.
        chart.right.DrawCursorValue(refY, dc);
        chart.right.DrawCursorValue(y, dc);
        EXPECT_EQ(changedArea(clean, window), QRect()) << y;
    }
}

TEST(IntradayAxes, Screenshot)
{
    AxisChart chart;
    chart.main.m_TickType = 1;
    chart.wall.m_LineType = DrawTickWall::RangeSymmetric;
    chart.left.m_LineType = chart.right.m_LineType = DrawTickWall::RangeSymmetric;
    // The master sets the range from the minutes first, and the wall then fits that range to the
    // symmetric mode. All drawing comes after both, since the panes read the one shared range.
    chart.main.CalcRange(true);
    chart.wall.CalcRange(false);
    chart.wall.DrawPane(true);
    chart.left.DrawPane(true);
    chart.right.DrawPane(true);
    // Drawn without erasing, because the wall has already painted this cell's background and grid.
    chart.main.DrawPane(false);
    QImage window = chart.screen();
    platform::Dc dc(&window);
    chart.right.DrawCursorValue(chart.priceCell().top + 120, dc);
    saveArtefact(window, "intraday-axes.png");
    // Looks for any ink on the right axis apart from the black background; the picture itself is
    // left to the eye.
    EXPECT_FALSE(probe::inkBounds(window, AxisChart::inner(chart.rightCell()), 0).isEmpty());
}

} // namespace
