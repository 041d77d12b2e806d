// Live ticks through the facade: what a tick changes on the minute and on the screen (only
// the strips of the newest minute, the caption and the volume axes while no range widens; the
// whole chart when one does; nothing by itself once the minute has ended), a trade of the next
// minute landing in its own minute, and the records the chart does not take.
#include "tick_market.h"

#include "plotrix/datawin/drawdatadlg.h"

#include "platform/tests/image_probe.h"

#include <QRegion>

#include <gtest/gtest.h>

using namespace tickauxtest;
using plotrix::ChartPanes;

namespace {

// A chart of a stock traded up to minute 120, its clock 20 seconds into that minute, painted.
struct LiveChart : TickChart {
    int64_t open = intradaytest::localOpen(9, 0);
    int64_t reg = 0;

    LiveChart() : TickChart(QSize(960, 540))
    {
        controltest::exchangeTime = open + 120 * 60 + 20;
        bind(7801, daySymbol(u"2330", 270, 121));
        reg = main().m_hRegTick;
        ctrl->show();
        screen();
    }
    double mid() const { return (ctrl->charts().tick()->m_Range->Max + ctrl->charts().tick()->m_Range->Min) / 2; }
    // Where two images differ.
    static QRegion changed(const QImage& a, const QImage& b)
    {
        QRegion out;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y))
                    out += QRect(x, y, 1, 1);
        return out;
    }
};

TEST(DrawTickAuxLive, ATickThatWidensNothingRepaintsOnlyTheNewestStripsTheCaptionAndTheVolumeAxes)
{
    LiveChart c;
    plotrix::DrawTick& m = c.main();
    const QImage before = c.screen();
    const QImage baseBefore = m.m_MemDC->image().copy(c.ctrl->rect());
    const double price = c.mid() + 0.01;
    c.trade(c.reg, c.open + 120 * 60 + 30, price, 1); // below the largest minute volume
    EXPECT_EQ(m.m_MinData[120].Close, price);
    EXPECT_EQ(c.ctrl->m_BarCopy[120].Close, price);
    EXPECT_EQ(c.ctrl->m_BarCopy[120].High, m.m_MinData[120].High) << "the minute's high, not the day's";
    const QImage after = c.screen();

    const QRegion moved = LiveChart::changed(before, after);
    ASSERT_FALSE(moved.isEmpty());
    QRegion allowed = m.newestStrip(2)->adjusted(0, 0, 0, 0);
    allowed += QRect(m.newestStrip(2)->left(), 0, m.newestStrip(2)->width(), c.ctrl->height()); // down through the volume
    allowed += m.m_CellGrid->cell(0, 0)->toQRect();
    allowed += m.m_CellGrid->nestedCell(1, 0)->toQRect();
    allowed += m.m_CellGrid->nestedCell(1, 2)->toQRect();
    const auto text = [](const QRegion& r) {
        const QRect b = r.boundingRect();
        return std::to_string(b.x()) + "," + std::to_string(b.y()) + " " + std::to_string(b.width()) + "x" +
               std::to_string(b.height());
    };
    EXPECT_TRUE((moved - allowed).isEmpty()) << "changed outside: " << text(moved - allowed) << " strip "
                                             << text(QRegion(*m.newestStrip(2)));
    EXPECT_FALSE((moved & *m.newestStrip(2)).isEmpty()) << "the newest segment moved";
    // The segment went onto the window only: the base keeps no segment of a forming minute.
    const QRegion baseMoved = LiveChart::changed(baseBefore, m.m_MemDC->image().copy(c.ctrl->rect()));
    EXPECT_TRUE((baseMoved - allowed).isEmpty()) << text(baseMoved - allowed);
    EXPECT_TRUE((baseMoved & *m.newestStrip(2)).isEmpty());
}

TEST(DrawTickAuxLive, ATickThatWidensTheRangeRefitsAndRepaintsTheChart)
{
    LiveChart c;
    plotrix::DrawTick& m = c.main();
    c.aux->SetLineType(1);
    const double high = m.m_Range->Max;
    const QImage before = c.screen();
    c.trade(c.reg, c.open + 120 * 60 + 30, high + 1.0);
    EXPECT_GE(m.m_Range->Max, high + 1.0);
    const QImage after = c.screen();
    // The price axis labels moved: far from the newest minute, the left axis changed.
    const QRect leftAxis = m.m_CellGrid->nestedCell(0, 0)->toQRect();
    EXPECT_FALSE((LiveChart::changed(before, after) & leftAxis).isEmpty());

    // Without DrawDef the range widens but nothing is repainted.
    c.aux->SetDrawDef(0);
    const QImage still = c.screen();
    c.trade(c.reg, c.open + 120 * 60 + 40, m.m_Range->Max + 1.0);
    EXPECT_TRUE(LiveChart::changed(still, c.screen()).isEmpty());
}

TEST(DrawTickAuxLive, RecordsTheChartDoesNotTakeAndTicksAfterTheMinuteRepaintNothing)
{
    LiveChart c;
    plotrix::DrawTick& m = c.main();
    const double close = m.m_MinData[120].Close;
    c.trade(c.reg, c.open + 120 * 60 + 30, c.mid(), 100, 4);
    EXPECT_EQ(m.m_MinData[120].Close, close) << "a flagged record is ignored";
    c.trade(c.reg + 1000, c.open + 120 * 60 + 30, c.mid());
    EXPECT_EQ(m.m_MinData[120].Close, close) << "another registration's tick";

    // The exchange clock has passed the minute (the roll-over is due): the tick lands but
    // nothing is repainted until the minute clock rolls the chart over.
    controltest::exchangeTime = c.open + 121 * 60 + 1;
    const QImage before = c.screen();
    c.trade(c.reg, c.open + 120 * 60 + 59, c.mid() + 0.02);
    EXPECT_EQ(m.m_MinData[120].Close, c.mid() + 0.02);
    EXPECT_TRUE(LiveChart::changed(before, c.screen()).isEmpty());
}

TEST(DrawTickAuxLive, ATradeOfTheNextMinuteRollsTheChartOverBeforeItIsApplied)
{
    LiveChart c;
    plotrix::DrawTick& m = c.main();
    const double close = m.m_MinData[120].Close;
    const double price = c.mid() - 0.02;
    c.trade(c.reg, c.open + 121 * 60 + 2, price, 700);
    EXPECT_EQ(m.m_CurMinute, 121);
    EXPECT_EQ(m.m_MinData[120].Close, close) << "the ended minute keeps its close";
    EXPECT_EQ(m.m_MinData[121].Close, price);
    EXPECT_EQ(m.m_MinData[121].Open, close);
    EXPECT_EQ(m.m_MinData[121].Volume, 700u);
    EXPECT_EQ(c.pane<plotrix::DrawTickBase>(ChartPanes::TickVol).m_CurMinute, 121) << "every pane moved on";
}

TEST(DrawTickAuxLive, TheShownDataWindowFollowsEveryTick)
{
    LiveChart c;
    c.ctrl->OnLButtonDblClk(0, 0);
    plotrix::DrawDataDlg* dlg = c.ctrl->tickDataDlg();
    ASSERT_NE(dlg, nullptr);
    c.main().m_View->CursorIndex = 269; // past the traded minutes: the newest one
    const auto shows = [&](double price) {
        const std::u16string text = QString::number(price, 'f', 2).toStdU16String();
        for (const plotrix::DrawDataDlg::Line& line : dlg->lines())
            if (line.text.find(text) != std::u16string::npos)
                return true;
        return false;
    };
    const double price = c.mid() + 0.03;
    ASSERT_FALSE(shows(price));
    c.trade(c.reg, c.open + 120 * 60 + 30, price, 1);
    EXPECT_TRUE(shows(price));
}

} // namespace
