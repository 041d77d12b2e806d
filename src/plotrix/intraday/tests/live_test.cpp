// An intraday chart on a real data centre logged in to the demo quote server: a TickAux's
// minutes and averages loaded into the panes and shared with the pane commands, then every
// live tick applied to the current minute, and the chart drawn as the day goes on.
#include "intraday_fixture.h"

#include "plotrix/common/tests/live_market.h"

#include <gtest/gtest.h>

using namespace intradaytest;

namespace {

TEST(IntradayLive, ARealTickAuxsMinutesDrawAndLiveTicksMoveTheCurrentMinute)
{
    plotrixtest::LiveMarket market(20, 7);
    // Two market minutes a wall second, so a few seconds make a morning's line.
    ASSERT_TRUE(market.start({"--quote-rate", "20", "--clock-speed", "120"}, "registry-intraday.dat"));
    const int64_t hInfo = market.stocks(1).at(0);
    std::vector<std::pair<int64_t, int64_t>> ticks;
    bool completed = false;
    int64_t reg = 0;
    std::unique_ptr<FullChart> chart;
    int applied = 0;
    _HISDATA lastTick{};
    int64_t firstTime = 0, lastTime = 0; // of the live ticks, in market seconds
    market.sink.on(quonda::quondactrl::kOnTick, [&](platform::Args a) {
        if (a[0].toInt64() != reg)
            return;
        if (a[1].toInt64() == 0) {
            completed = true;
            return;
        }
        // The record lives only during the call.
        lastTick = *reinterpret_cast<const _HISDATA*>(static_cast<intptr_t>(a[1].toInt64()));
        lastTime = lastTick.Time;
        if (firstTime == 0)
            firstTime = lastTime;
        if (!chart)
            return;
        // The facade's live path: the trade onto the current minute.
        chart->main.UpdateLastMinute(lastTick);
        ++applied;
    });
    reg = market.quonda->RegTick2(hInfo);
    ASSERT_NE(reg, 0);
    market.sim.command("quotes start");
    ASSERT_TRUE(market.pump([&] { return completed; }, 20000));
    // Trades over six market minutes, however slowly the server runs on a loaded machine.
    ASSERT_TRUE(market.pump([&] { return market.quotes > 20 && lastTime - firstTime >= 6 * 60; }, 30000))
        << market.quotes << " quotes, " << lastTime - firstTime << " market seconds of ticks";

    // The full load: the TickAux's minutes and averages into the main pane, as the facade does.
    chart = std::make_unique<FullChart>(QSize(1100, 600));
    chart->main.m_ColList->at(5).at(3) = 0xC0C0C0; // a skin's time labels and volume bars
    chart->main.m_ColList->at(6).at(0) = 0x00C0FF;
    chart->main.RebuildPens();
    plotrix::TickAuxDriver aux = plotrix::TickAuxDriver::create();
    ASSERT_NE(aux.object(), nullptr);
    aux.SetHandle(reg);
    aux.UpDate();
    aux.MakeMinute(60, 0);
    const int32_t count = aux.MinuteCount();
    const auto* minutes = reinterpret_cast<const _HISDATA*>(static_cast<intptr_t>(aux.MinutePtr()));
    const auto* averages = reinterpret_cast<const double*>(static_cast<intptr_t>(aux.AvgPtr()));
    ASSERT_GT(count, 0);
    ASSERT_NE(minutes, nullptr);
    ASSERT_NE(averages, nullptr);
    plotrix::DrawTick& main = chart->main;
    main.m_MainTick = aux;
    main.CopyMinutes(count, minutes);
    main.CopyAverages(count, averages);
    main.m_BarCount = count;
    // The live ticks begin wherever the market clock stood when the server was ready (later on
    // a loaded machine): the minutes before have no price, and the current one is the last that has.
    int first = 0, current = count - 1;
    while (first < count && std::isnan(minutes[first].Close))
        ++first;
    while (current > first && std::isnan(minutes[current].Close))
        --current;
    main.m_CurMinute = current;
    ASSERT_GE(current - first, 5) << "the day has traded for some minutes";
    for (plotrix::DrawTickBase* pane : chart->panes()) {
        chart->share(plotrix::tickcmd::GetMainTick, plotrix::tickcmd::SetMainTick, pane);
        chart->feed(*pane);
    }
    chart->ranges();
    chart->paintAll();

    // Live ticks land on the current minute: its close is the last trade's price.
    const int before = applied;
    ASSERT_TRUE(market.pump([&] { return applied >= before + 5; }, 20000));
    EXPECT_EQ(main.m_MinData[main.m_CurMinute].Close, lastTick.Close);
    EXPECT_EQ(main.m_MinData[main.m_CurMinute].Close, aux.GetData(4));
    EXPECT_FALSE(std::isnan(main.m_AvgData[main.m_CurMinute]));
    chart->ranges();
    QImage window = chart->screen();
    chart->paintAll();
    window = chart->screen();
    saveArtefact(window, "intraday-live.png");
    EXPECT_FALSE(platform::testing::colourBounds(window, chart->priceCell().toQRect(), 0x00FFFF).isEmpty());
    market.quonda->CloseHistoryData(reg);
}

} // namespace
