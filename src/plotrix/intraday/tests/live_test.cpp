// An intraday chart on a real data centre logged in to the demo quote server: a TickAux's
// minutes and averages loaded into the panes and shared with the pane commands, then every
// live tick applied to the current minute, and the chart drawn as the day goes on.
#include "intraday_fixture.h"

#include "plotrix/common/tests/live_market.h"
#include "quonda/quotes/quoteregistry.h"

#include <gtest/gtest.h>

using namespace intradaytest;

namespace {

// Where a loaded day's minutes with prices begin and end.
struct LoadedDay {
    bool loaded = false;
    int first = 0, current = 0, count = 0;
};

// Loads a TickAux's minutes and averages of a tick registration into the chart's main pane and
// every other pane, as the facade does, in a skin's colours, and sets the ranges. The minutes
// before the first trade have no price; the current one is the last that has.
LoadedDay loadMinutes(FullChart& chart, quonda::TickAuxDriver& aux, int64_t reg)
{
    LoadedDay day;
    chart.main.m_ColList->at(5).at(3) = 0xC0C0C0; // a skin's time labels and volume bars
    chart.main.m_ColList->at(6).at(0) = 0x00C0FF;
    chart.main.RebuildPens();
    if (aux.object() == nullptr)
        return day;
    aux.SetHandle(reg);
    aux.UpDate();
    aux.MakeMinute(60, 0);
    day.count = aux.MinuteCount();
    const auto* minutes = reinterpret_cast<const _HISDATA*>(static_cast<intptr_t>(aux.MinutePtr()));
    const auto* averages = reinterpret_cast<const double*>(static_cast<intptr_t>(aux.AvgPtr()));
    if (day.count <= 0 || minutes == nullptr || averages == nullptr)
        return day;
    plotrix::DrawTick& main = chart.main;
    main.m_MainTick = aux;
    main.CopyMinutes(day.count, minutes);
    main.CopyAverages(day.count, averages);
    main.m_BarCount = day.count;
    day.current = day.count - 1;
    while (day.first < day.count && std::isnan(minutes[day.first].Close))
        ++day.first;
    while (day.current > day.first && std::isnan(minutes[day.current].Close))
        --day.current;
    main.m_CurMinute = day.current;
    for (plotrix::DrawTickBase* pane : chart.panes()) {
        chart.share(plotrix::tickcmd::GetMainTick, plotrix::tickcmd::SetMainTick, pane);
        chart.feed(*pane);
    }
    chart.ranges();
    chart.paintAll();
    day.loaded = true;
    return day;
}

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
    quonda::TickAuxDriver aux = quonda::TickAuxDriver::create();
    const LoadedDay day = loadMinutes(*chart, aux, reg);
    ASSERT_TRUE(day.loaded);
    plotrix::DrawTick& main = chart->main;
    ASSERT_GE(day.current - day.first, 5) << "the day has traded for some minutes";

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

TEST(IntradayLive, AStocksChartStartsAtTheOpenWhenTheWholeMarketStreams)
{
    // As the demo runs: the session clock, every symbol with the day's trades from the open, and
    // the terminal's windows registering the whole market. The clock stands at 12:00, so the
    // day so far is three hours.
    constexpr int kStocks = 2500;
    plotrixtest::LiveMarket market(kStocks, 7);
    ASSERT_TRUE(market.start({"--session", "--clock", "12:00:00", "--clock-speed", "0", "--quote-rate", "0"},
                             "registry-intraday-open.dat"));
    const std::vector<int64_t> stocks = market.stocks(kStocks);
    ASSERT_GT(stocks.size(), 1500u);
    for (const int64_t hInfo : stocks)
        ASSERT_NE(market.quonda->RegSymbol2(hInfo, quotes::kBothKinds), 0);
    market.sim.command("quotes start");
    // The live stream runs on while the registrations' days are filled and streamed.
    ASSERT_TRUE(market.pump([&] { return market.quotes > 200000; }, 120000)) << market.quotes << " quotes";

    bool completed = false;
    int64_t reg = 0;
    market.sink.on(quonda::quondactrl::kOnTick, [&](platform::Args a) {
        if (a[0].toInt64() == reg && a[1].toInt64() == 0)
            completed = true;
    });
    reg = market.quonda->RegTick2(stocks.front());
    ASSERT_NE(reg, 0);
    ASSERT_TRUE(market.pump([&] { return completed; }, 60000));
    FullChart chart(QSize(1100, 600));
    quonda::TickAuxDriver aux = quonda::TickAuxDriver::create();
    const LoadedDay day = loadMinutes(chart, aux, reg);
    ASSERT_TRUE(day.loaded);
    EXPECT_EQ(day.first, 0) << "the first minute with a price is the open's, 09:00";
    EXPECT_GE(day.current, 175) << "and the minutes run on to the clock's, 12:00";
    for (int i = day.first; i <= day.current; ++i)
        ASSERT_FALSE(std::isnan(chart.main.m_MinData[i].Close)) << "no minute of the day without a price: " << i;
    const QImage window = chart.screen();
    saveArtefact(window, "intraday-from-the-open.png");
    // The line runs from the price pane's left edge: the open's minute is drawn.
    const QRect line = platform::testing::colourBounds(window, chart.priceCell().toQRect(), 0x00FFFF);
    ASSERT_FALSE(line.isEmpty());
    EXPECT_LT(line.left() - chart.priceCell().toQRect().left(), 10);
    market.quonda->CloseHistoryData(reg);
}

TEST(IntradayLive, AChartOpenedOnAStreamingStockStartsAtTheOpen)
{
    // As a trader meets it: a quote window has the stock streaming for a while, then its
    // intraday chart opens. The session clock stands at 12:00 with the day's trades from the open.
    plotrixtest::LiveMarket market(20, 7);
    ASSERT_TRUE(market.start({"--session", "--clock", "12:00:00", "--clock-speed", "0", "--quote-rate", "20"},
                             "registry-intraday-streaming.dat"));
    const int64_t hInfo = market.stocks(1).at(0);
    ASSERT_NE(market.quonda->RegSymbol2(hInfo, quotes::kBothKinds), 0);
    market.sim.command("quotes start");
    ASSERT_TRUE(market.pump([&] { return market.quotes > 100; }, 30000)) << market.quotes << " quotes";

    bool completed = false;
    int64_t reg = 0;
    market.sink.on(quonda::quondactrl::kOnTick, [&](platform::Args a) {
        if (a[0].toInt64() == reg && a[1].toInt64() == 0)
            completed = true;
    });
    reg = market.quonda->RegTick2(hInfo);
    ASSERT_NE(reg, 0);
    ASSERT_TRUE(market.pump([&] { return completed; }, 30000));
    FullChart chart(QSize(1100, 600));
    quonda::TickAuxDriver aux = quonda::TickAuxDriver::create();
    const LoadedDay day = loadMinutes(chart, aux, reg);
    ASSERT_TRUE(day.loaded);
    EXPECT_EQ(day.first, 0) << "the first minute with a price is the open's, 09:00";
    EXPECT_GE(day.current, 175);
    saveArtefact(chart.screen(), "intraday-streaming-from-the-open.png");
    market.quonda->CloseHistoryData(reg);
}

} // namespace
