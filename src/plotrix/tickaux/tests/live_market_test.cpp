// A live intraday chart on a real data centre logged in to the demo quote server: the facade
// binds a stock and the market index, every tick event of the data centre goes to TickChange,
// and the chart follows the day, its minute rolling over on the exchange clock.
#include "plotrix/common/address.h"
#include "plotrix/common/tests/live_market.h"
#include "plotrix/control/plotrixctrl.h"
#include "plotrix/intraday/drawtick.h"
#include "plotrix/panes/tests/chart_fixture.h"
#include "plotrix/tickaux/drawtickaux.h"

#include "platform/tests/image_probe.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(DrawTickAuxLiveMarket, ALiveStockChartWithTheIndexLineFollowsTheTicksAndRollsItsMinute)
{
    plotrixtest::LiveMarket market(20, 11);
    // Two market minutes a second, so a few seconds make a morning's line; the clock runs on the
    // market's trading date, as the demo's does.
    ASSERT_TRUE(market.start({"--quote-rate", "20", "--clock-speed", "120", "--market-day"}, "registry-tickaux.dat"));
    const int64_t stock = market.stocks(1).at(0);
    const int64_t index = market.handleOf("999999", 1);
    ASSERT_NE(index, 0);

    platform::ManualClock timers;
    plotrix::CPlotrixCtrl ctrl;
    ctrl.timerWindow().setClock(&timers);
    market.flashClock = &timers;
    ctrl.resize(1100, 600);
    ctrl.SetAppType(0xFFC08);
    ctrl.SetQuoteOcxHandle(market.dataCentreWindow());
    ctrl.show();
    plotrix::CDrawTickAux aux;
    aux.PutOcxHandle(ctrl.GetHandle());
    aux.put(plotrix::drawtickaux::kIsShowLay, platform::Variant(true)); // the index line shows
    aux.put(plotrix::drawtickaux::kDrawTickType, platform::Variant(uint8_t(1))); // a line through the closes
    int ticks = 0;
    market.sink.on(quonda::quondactrl::kOnTick, [&](platform::Args a) {
        aux.TickChange(a[0].toInt64(), a[1].toInt64());
        ticks += a[1].toInt64() != 0 ? 1 : 0;
    });
    market.sim.command("quotes start");
    aux.SetSymList(plotrix::addressOf(&stock), 1);
    aux.SetMaketSymList(plotrix::addressOf(&index), 1);
    plotrix::DrawTick& main = *ctrl.charts().tick();
    ASSERT_NE(main.m_hRegTick, 0);
    ASSERT_TRUE(market.pump([&] { return ticks > 20 && main.m_MinData != nullptr && main.m_CurMinute >= 5; }, 30000))
        << ticks << " ticks, minutes " << (main.m_MinData != nullptr) << " at " << main.m_CurMinute << " of "
        << main.m_BarCount;

    // The control reads the exchange clock from the data centre's own SymbolAux: a time of the
    // chart's day, not 0.
    const int64_t now = ctrl.exchangeTime();
    EXPECT_GE(now, main.m_MinData[0].Time);
    EXPECT_LT(now, main.m_MinData[0].Time + 24 * 3600);

    // The minute rolls over on the exchange clock while the ticks keep coming.
    const int minute = main.m_CurMinute;
    ASSERT_TRUE(market.pump([&] { return main.m_CurMinute > minute + 1; }, 30000));
    // A few more minutes for the picture.
    ASSERT_TRUE(market.pump([&] { return main.m_CurMinute >= minute + 4; }, 30000));
    const int c = main.m_CurMinute;
    EXPECT_FALSE(std::isnan(main.m_MinData[c - 1].Close));
    EXPECT_EQ(ctrl.m_BarCopy[size_t(c - 1)].Close, main.m_MinData[c - 1].Close);
    EXPECT_NE(ctrl.charts().reference()->m_RefRatio, 0) << "the index line is scaled to the stock";
    ASSERT_NE(main.m_RefMinData, nullptr);

    const QImage shot = ctrl.grab().toImage();
    panetest::saveArtefact(shot, "tickaux-live.png");
    // The stock's line in the price cell (colour 6, 5 of the default palette).
    const plotrix::RectL cell = *main.m_CellGrid->nestedCell(0, 1);
    EXPECT_FALSE(platform::testing::colourBounds(shot, cell.toQRect(), main.m_ColList->at(6).at(5)).isEmpty());
    market.sink.on(quonda::quondactrl::kOnTick, nullptr);
}

} // namespace
