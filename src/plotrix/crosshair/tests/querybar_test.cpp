// The cross-hair query pane: inverted lines through the cursor, removed by drawing them again.
#include "plotrix/crosshair/drawquerybar.h"
#include "plotrix/panes/tests/chart_fixture.h"

#include <gtest/gtest.h>

using namespace plotrix;

namespace {

struct QueryChart : panetest::Chart {
    DrawQuerybar query;

    QueryChart() : panetest::Chart(QSize(400, 300))
    {
        using namespace panecmd;
        for (auto [get, put] : {std::pair{GetView, ShareView}, {GetRange, ShareRange}, {GetColors, ShareColors},
                                {GetFonts, ShareFonts}})
            panetest::share(frame, get, query, put);
        load(panetest::dayBars(40), 0, 40);
        query.m_BarCount = 40;
        query.m_CrossLine = 1;
        paint();
        view().PlotRect = {0, 0, 360, 280}; // the frame's plot, pinned for the expectations
        view().CursorIndex = 5;
    }

    // A fresh copy of the chart with the cross-hair drawn by the pane at each point in turn.
    QImage drawn(std::initializer_list<QPoint> points)
    {
        query.DrawPane(true); // the copy holds no cross-hair yet
        QImage image = screen();
        platform::Dc dc(&image);
        for (QPoint p : points)
            query.DrawCrossHair(dc, p.x(), p.y());
        return image;
    }
};

// The base with the given strips inverted.
QImage inverted(QImage image, const std::vector<QRect>& strips)
{
    for (const QRect& r : strips)
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                image.setPixel(x, y, image.pixel(x, y) ^ 0x00FFFFFF);
    return image;
}

} // namespace

TEST(QueryBar, DrawingTwiceAtOnePointLeavesOneCrossHair)
{
    QueryChart c;
    const QImage base = c.screen();
    const std::vector<QRect> cross = {QRect(2, 120, 357, 1), QRect(100, 17, 1, 263)};
    EXPECT_EQ(c.query.CrossHairRects(100, 120), cross);
    EXPECT_EQ(c.drawn({{100, 120}, {100, 120}}), inverted(base, cross));
    // A move takes the old cross-hair away.
    EXPECT_EQ(c.drawn({{100, 120}, {150, 200}}), inverted(base, c.query.CrossHairRects(150, 200)));
}

TEST(QueryBar, MarginsAndSwitchesDecideWhatIsDrawn)
{
    QueryChart c;
    const QImage base = c.screen();
    const int textHeight = QFontMetrics(c.frame.m_FontList->front().font).height();
    // Inside the top margin (the text line) and at the bottom only the vertical line shows.
    for (int y : {textHeight, 279})
        EXPECT_EQ(c.drawn({{100, y}}), inverted(base, {QRect(100, 17, 1, 263)})) << y;
    // With the high and low markers the margins grow by a marker's height: 7 pixels for bars 9
    // pixels wide.
    c.query.m_IsShowDown = 1;
    for (int y : {textHeight + 7, 272})
        EXPECT_EQ(c.drawn({{100, y}}), inverted(base, {QRect(100, 17, 1, 263)})) << y;
    EXPECT_EQ(c.query.CrossHairRects(100, 271).size(), 2u);
    c.query.m_IsShowDown = 0;
    // Outside the plot, with the switch off, or with the cursor's bar outside the data: nothing.
    EXPECT_EQ(c.drawn({{365, 100}}), base);
    c.query.m_CrossLine = 0;
    EXPECT_EQ(c.drawn({{100, 100}}), base);
    EXPECT_DOUBLE_EQ(c.view().BarWidth, 360.0 / 40) << "the bar width is renewed whatever the switch";
    c.query.m_CrossLine = 1;
    c.view().CursorIndex = 40;
    EXPECT_EQ(c.drawn({{100, 100}}), base);
}
