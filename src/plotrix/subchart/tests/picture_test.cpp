// A K-line chart with VOLUME and MACD sub-charts under it, as a trader sees them: the picture
// is kept as a build artefact.

#include "subchart_fixture.h"


#include "platform/tests/image_probe.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace subtest;
using platform::testing::colourBounds;

namespace {

// An indicator chart: the frame draws its grid and axis around the sub-chart.
QImage paintSubChart(SubChart& sc, uint8_t id)
{
    sc.frame.m_LineType = plotrix::DrawKLine::FrameAlone;
    sc.pane.m_LineType = id;
    sc.pane.CalcRange(true);
    sc.frame.AdjustRange(-1, 1); // room for the caption above the highest value
    sc.frame.DrawPane(true);
    sc.pane.DrawPane(false);
    const plotrix::RectL& pane = sc.view().PaneRect;
    return sc.image().copy(0, 0, pane.right, pane.bottom);
}

TEST(SubChartPicture, KLineChartWithVolumeAndMacd)
{
    UiLanguage language("2052");
    const auto bars = dayBars(250, 48);
    Chart chart(QSize(900, 330));
    chart.kline.m_LineType = plotrix::DrawKLine::HollowCandles;
    chart.view().PriceFormat.valueRecord.decimals = 2;
    chart.kline.DoCommand(plotrix::panecmd::SetSymbolName, addr(u"台积电 2330"), 0);
    chart.load(bars, 130, 120);
    chart.paint();
    chart.kline.DrawCaption(nullptr);
    const QImage price = chart.screen();

    SubChart volume(QSize(900, 130)), macd(QSize(900, 150));
    for (SubChart* sc : {&volume, &macd}) {
        sc->load(bars, 130, 120);
        std::copy_n(u"2330", 5, sc->pane.m_SymbolCode);
    }
    const QImage volumeImage = paintSubChart(volume, plotrix::ScVOL);
    const QImage macdImage = paintSubChart(macd, plotrix::ScMACD);

    QImage screen(900, 330 + 130 + 150, QImage::Format_RGB32);
    {
        QPainter p(&screen);
        p.drawImage(0, 0, price);
        p.drawImage(0, 330, volumeImage);
        p.drawImage(0, 460, macdImage);
    }
    saveArtefact(screen, "kline-volume-macd.png");

    // Volume sticks in both colours, MACD's lines and sticks of both signs, both captions.
    const QRect volumePlot(0, 350, volume.view().PlotRect.right, 110);
    EXPECT_TRUE(colourBounds(screen, volumePlot, 0x0000FF, 10).isValid());
    EXPECT_TRUE(colourBounds(screen, volumePlot, 0xFFFF00, 10).isValid());
    const QRect macdPlot(0, 480, macd.view().PlotRect.right, 130);
    EXPECT_TRUE(colourBounds(screen, macdPlot, 0xFFFFFF, 10).isValid());
    EXPECT_TRUE(colourBounds(screen, macdPlot, 0x0000FF, 10).isValid());
    EXPECT_TRUE(colourBounds(screen, macdPlot, 0xFFFF00, 10).isValid());
    EXPECT_EQ(volume.pane.captionItems().front().text.substr(0, 4), u"VOL:");
    EXPECT_EQ(macd.pane.captionItems().front().text, u"MACD(");
}

} // namespace
