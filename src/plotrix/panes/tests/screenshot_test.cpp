// A whole K-line chart of 150 day bars as the control paints it: price frame, candles, marks,
// caption, date strip, last-price tag and the cursor labels on the screen image. The picture
// is kept as a build artefact.

#include "chart_fixture.h"

#include "platform/tests/image_probe.h"

#include <gtest/gtest.h>

using namespace panetest;
using platform::testing::colourBounds;

namespace {

TEST(KLineChartPicture, A150BarDayChartShowsEveryPart)
{
    UiLanguage language("2052");
    Chart chart(QSize(900, 480));
    chart.kline.m_LineType = plotrix::DrawKLine::HollowCandles;
    chart.view().PriceFormat.valueRecord.decimals = 2;
    chart.kline.DoCommand(plotrix::panecmd::SetSymbolName, addr(u"台积电 2330"), 0);
    chart.load(dayBars(150, 48), 0, 150);
    chart.paint();
    chart.kline.DrawCaption(nullptr);

    // The cursor over bar 100, half way down the plot.
    chart.kline.SetCursor(chart.view().PlotRect.width() * 100 / 150 + 2, 200, 0);
    QImage screen = chart.screen();
    {
        platform::Dc dc(&screen);
        chart.date.DrawCursorDate(dc, true);
    }
    saveArtefact(screen, "kline_chart_150.png");

    const plotrix::_CHARTVIEW& v = chart.view();
    const QSize probe = chart.frame.m_MemDC->dc().textExtent("-999999");
    EXPECT_EQ(v.PlotRect.right, 900 - probe.width() - 10);
    EXPECT_EQ(v.PlotRect.bottom, 480 - probe.height() - 2);
    EXPECT_EQ(v.CursorIndex, 100);
    // Rising and falling bodies, the grid, the last-price tag and both cursor labels are there.
    const QRect plot = v.PlotRect.toQRect();
    EXPECT_TRUE(colourBounds(screen, plot, 0x0000FF, 10).isValid());
    EXPECT_TRUE(colourBounds(screen, plot, 0xFFFF00, 10).isValid());
    EXPECT_TRUE(colourBounds(screen, QRect(v.PlotRect.right + 1, 0, 100, v.PlotRect.bottom), 0xFFC000, 10).isValid());
    EXPECT_FALSE(chart.date.m_ValueLabelRect.empty());
    EXPECT_FALSE(chart.date.m_DateLabelRect.empty());
    EXPECT_TRUE(colourBounds(screen, chart.date.m_DateLabelRect.toQRect(), 0xFF0000, 10).isValid());
}

} // namespace
