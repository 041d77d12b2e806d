// The chart facades end to end: a chart control whose facade is created by class id and bound
// to a real data centre logged in to the demo quote server. The host forwards the data
// centre's history and tick events to its facades unchanged, as a terminal window does.
#include "facade_fixture.h"

#include "plotrix/common/tests/live_market.h"
#include "plotrix/crosshair/drawquerybar.h"
#include "plotrix/indicators/overlay.h"
#include "plotrix/indicators/subchart.h"
#include "plotrix/panes/drawdatebar.h"
#include "plotrix/panes/drawind.h"
#include "plotrix/subchart/indicators.h"

#include <QDateTime>
#include <QPainter>

#include <gtest/gtest.h>

using namespace chartauxtest;
using plotrix::BarSeries;
using plotrix::CDrawIndAux;
using plotrix::CDrawKLineAux;
using plotrix::ChartPanes;

namespace {

// The host: each OnHistory to HistoryData and each OnTick to DataChange of every facade it
// holds; each facade takes what belongs to its own registrations.
struct Host {
    std::vector<platform::Dispatch*> facades;
    int records = 0;
    int ticks = 0;
    int64_t tickReg = 0; // the last tick seen of this registration is kept
    _HISDATA lastTick{};

    void attach(plotrixtest::LiveMarket& m)
    {
        m.sink.on(quonda::quondactrl::kOnHistory, [this](platform::Args a) {
            for (platform::Dispatch* f : facades)
                f->call(plotrix::barchart::kHistoryData, {a[0], a[1]});
            records += a[1].toInt64() != 0;
        });
        m.sink.on(quonda::quondactrl::kOnTick, [this](platform::Args a) {
            const int64_t data = a[1].toInt64();
            if (data != 0 && a[0].toInt64() == tickReg) {
                lastTick = *reinterpret_cast<const _HISDATA*>(static_cast<intptr_t>(data));
                ++ticks;
            }
            for (platform::Dispatch* f : facades)
                f->call(plotrix::barchart::kDataChange, {a[0], a[1]});
        });
    }
};

struct Chart {
    std::unique_ptr<plotrix::CPlotrixCtrl> ctrl;
    std::unique_ptr<platform::Dispatch> aux;

    Chart(plotrixtest::LiveMarket& m, int32_t appType, const char16_t* clsid, QSize size)
    {
        plotrix::RegisterPlotrixClasses(platform::ClassTable::process());
        ctrl = std::make_unique<plotrix::CPlotrixCtrl>();
        ctrl->resize(size);
        ctrl->SetAppType(appType);
        ctrl->SetQuoteOcxHandle(m.dataCentreWindow());
        aux = platform::ClassTable::process().create(clsid);
        aux->put(plotrix::barchart::kOcxHandle, Variant(ctrl->GetHandle()));
    }
    ~Chart()
    {
        aux.reset();
        ctrl.reset();
    }
    plotrix::DrawForeg& frame() const { return *ctrl->charts().foreg(); }
    plotrix::_CHARTVIEW& view() const { return *frame().m_View; }
    plotrix::DrawKLine& main() const
    {
        return ctrl->charts().kline() ? *ctrl->charts().kline() : *ctrl->charts().pane(ChartPanes::SubChart);
    }
    const BarSeries& series() const { return dynamic_cast<plotrix::BarChartAux&>(*aux).series(); }
    std::vector<plotrix::_KLINEDATA> shown() const
    {
        return {frame().m_BarData, frame().m_BarData + frame().m_BarCount};
    }
    void setSymbol(int64_t hInfo) { aux->call(plotrix::barchart::kSetSymList, {Variant(addr(&hInfo)), Variant(1)}); }
};

void expectSameBars(const std::vector<plotrix::_KLINEDATA>& a, const std::vector<plotrix::_KLINEDATA>& b, size_t n)
{
    ASSERT_GE(a.size(), n);
    ASSERT_GE(b.size(), n);
    for (size_t i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a[i].Open, b[i].Open);
        EXPECT_EQ(a[i].High, b[i].High);
        EXPECT_EQ(a[i].Low, b[i].Low);
        EXPECT_EQ(a[i].Close, b[i].Close);
        EXPECT_EQ(a[i].Volume, b[i].Volume);
    }
}

int64_t holders(plotrixtest::LiveMarket& m, int64_t reg)
{
    const _REGHIS* r = m.quonda->historyCentre().Find(reg);
    return r != nullptr ? r->Holders : -1;
}

TEST(ChartFacadeLive, KLineChartLoadsDayBarsFollowsLiveRecordsAndChangesCycles)
{
    plotrixtest::LiveMarket market(20, 11);
    ASSERT_TRUE(market.start({"--quote-rate", "20"}, "registry-chartaux-day.dat"));
    Host host;
    host.attach(market);
    Chart k(market, kKLineChart, CDrawKLineAux::kClsid, QSize(1000, 480));
    Chart ind(market, kIndicatorChart, CDrawIndAux::kClsid, QSize(1000, 200));
    host.facades = {k.aux.get(), ind.aux.get()};
    market.sim.command("quotes start");
    const int64_t hInfo = market.stocks(1).at(0);

    // A new facade shows day bars.
    k.setSymbol(hInfo);
    ind.setSymbol(hInfo);
    uint8_t cycle = 0, gap = 0;
    k.aux->call(plotrix::drawklineaux::kGetCycleType, {Variant::byRef(&cycle), Variant::byRef(&gap)});
    EXPECT_EQ(cycle, BarSeries::DayCycle);
    EXPECT_EQ(k.ctrl->charts().querybar()->m_LineType, plotrix::DrawDateBar::Days);
    ASSERT_TRUE(market.pump([&] { return k.series().count() > 20 && ind.series().count() > 20; }, 20000));
    const int32_t cur = k.series().curBarCount;
    EXPECT_EQ(k.view().StartIndex, std::max(cur - 150, 0));
    EXPECT_EQ(k.view().Length, 150);
    EXPECT_EQ(k.view().CursorIndex, k.view().StartIndex + 149);
    EXPECT_EQ(k.ctrl->m_BarCopy.size(), size_t(k.series().count())) << "the drawing lines see the bars";
    auto* overlay = static_cast<plotrix::DrawInd*>(k.ctrl->charts().pane(ChartPanes::Overlay));
    const std::u16string code = overlay->m_SymbolCode;
    EXPECT_FALSE(code.empty());
    auto* sub = static_cast<plotrix::Indicators*>(ind.ctrl->charts().pane(ChartPanes::SubChart));
    EXPECT_EQ(std::u16string(sub->m_SymbolCode), code);
    EXPECT_EQ(sub->m_MarketData.count(), ind.series().count()) << "one day of market data per bar";
    EXPECT_NE(ind.frame().m_BarData, k.frame().m_BarData) << "each chart has its own bars";

    // Live records keep the last bar; once they stop, a reload gives the same bars, and a
    // DrdType reload keeps a window that does not start at bar 0.
    const int records = host.records;
    ASSERT_TRUE(market.pump([&] { return host.records >= records + 10; }, 20000));
    market.sim.command("quotes stop");
    ASSERT_FALSE(market.sim.waitForLine("quotes stop").isEmpty());
    market.pump([] { return false; }, 800);
    k.aux->call(plotrix::drawklineaux::kInterValBig, {Variant(10), Variant(80)});
    k.ctrl->grab();
    const std::vector<plotrix::_KLINEDATA> live = k.shown();
    k.aux->put(plotrix::drawklineaux::kDrdType, Variant(uint16_t(0)));
    EXPECT_EQ(k.view().StartIndex, 10);
    EXPECT_EQ(k.view().Length, 80);
    expectSameBars(live, k.shown(), size_t(k.series().count()));

    // The screen a trader sees: the K-line chart with MA over it, the VOLUME sub-chart below.
    k.aux->call(plotrix::drawklineaux::kSetLineType, {Variant(uint8_t(plotrix::DrawKLine::HollowCandles)), Variant(uint8_t(plotrix::OvMA))});
    ind.aux->call(plotrix::drawindaux::kSetLineType, {Variant(uint8_t(plotrix::ScVOL))});
    k.aux->call(plotrix::drawklineaux::kInterValBig, {Variant(std::max(cur - 120, 0)), Variant(120)});
    ind.aux->call(plotrix::drawindaux::kInterValBig, {Variant(std::max(cur - 120, 0)), Variant(120)});
    QImage screen(1000, 680, QImage::Format_RGB32);
    {
        QPainter p(&screen);
        p.drawImage(0, 0, k.ctrl->grab().toImage());
        p.drawImage(0, 480, ind.ctrl->grab().toImage());
    }
    panetest::saveArtefact(screen, "chartaux-kline-ma-volume.png");
    ASSERT_GT(overlay->captionItems().size(), 2u);
    EXPECT_TRUE(sub->calculated());

    // Each cycle change ends the registrations it replaces.
    struct CycleCase {
        uint8_t cycle, gap, dateType;
    };
    for (CycleCase c : {CycleCase{17, 1, plotrix::DrawDateBar::Weeks}, CycleCase{18, 1, plotrix::DrawDateBar::Months},
                        CycleCase{15, 5, plotrix::DrawDateBar::Minutes}}) {
        SCOPED_TRACE(int(c.cycle));
        // (The indicator chart still holds the day registration.)
        const int64_t old = k.main().m_hRegHis;
        const int64_t held = holders(market, old);
        ASSERT_GT(held, 0);
        k.aux->call(plotrix::drawklineaux::kSetCycleType, {Variant(c.cycle), Variant(c.gap)});
        EXPECT_EQ(holders(market, old), held - 1);
        EXPECT_NE(k.main().m_hRegHis, 0);
        EXPECT_EQ(k.main().m_hRegTick != 0, c.cycle == 15);
        EXPECT_EQ(k.ctrl->charts().dateBar()->m_LineType, c.dateType);
        ASSERT_TRUE(market.pump([&] { return k.series().cycle() == c.cycle && k.series().count() > 0; }, 20000));
        EXPECT_EQ(k.view().StartIndex, std::max(k.series().curBarCount - 150, 0));
        k.aux->call(plotrix::drawklineaux::kGetCycleType, {Variant::byRef(&cycle), Variant::byRef(&gap)});
        EXPECT_EQ(cycle, c.cycle);
        EXPECT_EQ(gap, c.gap);
    }
    EXPECT_EQ(k.ctrl->charts().dateBar()->m_SubLineType, 5);
}

TEST(ChartFacadeLive, FiveMinuteChartFromTicksOpensFlatBarsAndMatchesAReload)
{
    plotrixtest::LiveMarket market(20, 5);
    // One market minute a wall second from the open: a five-minute bar every five seconds.
    ASSERT_TRUE(market.start({"--quote-rate", "20", "--clock", "09:00:00", "--clock-speed", "60", "--market-day"},
                             "registry-chartaux-minute.dat"));
    Host host;
    host.attach(market);
    Chart k(market, kKLineChart, CDrawKLineAux::kClsid, QSize(1000, 480));
    host.facades = {k.aux.get()};
    const int64_t hInfo = market.stocks(1).at(0);
    k.aux->call(plotrix::drawklineaux::kSetCycleType, {Variant(uint8_t(15)), Variant(uint8_t(5))});
    EXPECT_EQ(k.main().m_hRegHis, 0) << "no symbol yet";
    k.setSymbol(hInfo);
    host.tickReg = k.main().m_hRegTick;
    ASSERT_NE(host.tickReg, 0);
    market.sim.command("quotes start");
    ASSERT_TRUE(market.pump([&] { return k.series().count() > 0 && host.ticks > 20; }, 20000));
    const int32_t early = k.series().curBarCount;
    // Two more five-minute bars of trading, however slowly the server runs on a loaded machine.
    ASSERT_TRUE(market.pump([&] { return k.series().curBarCount >= early + 2; }, 30000))
        << "bars opened as the market clock ran: " << k.series().curBarCount << " from " << early;

    // The current bar closes at the last trade, and the bars between trades are flat.
    const BarSeries& s = k.series();
    EXPECT_EQ(k.ctrl->m_CurBarCount, s.curBarCount);
    const plotrix::_KLINEDATA& current = s.bars()[size_t(s.curBarCount - 1)];
    EXPECT_EQ(current.Close, host.lastTick.Close);
    EXPECT_EQ(k.frame().m_BarData[s.curBarCount - 1].Close, current.Close) << "the panes see it";
    for (int32_t i = 1; i < s.curBarCount; ++i) {
        const plotrix::_KLINEDATA& b = s.bars()[size_t(i)];
        EXPECT_GE(b.High, b.Low) << i;
        if (b.Volume == 0) {
            EXPECT_EQ(b.Trend, plotrix::TrendFlat) << i;
            EXPECT_EQ(b.Open, b.Close) << i;
        }
    }

    // Without trades the bar clock opens flat bars at the last close as the market clock passes
    // them, and the chart scrolls with them.
    market.sim.command("quotes stop");
    ASSERT_FALSE(market.sim.waitForLine("quotes stop").isEmpty());
    market.pump([] { return false; }, 1500);
    const int32_t stopped = s.curBarCount;
    const double close = s.bars()[size_t(stopped - 1)].Close;
    // The market clock jumps to 10 s into the third period after the current bar's and stands.
    const int64_t jump = s.barStart(stopped - 1) + 3 * s.period() + 10;
    market.sim.command("clock " + QDateTime::fromSecsSinceEpoch(jump).time().toString("HH:mm:ss").toLatin1() + " 0");
    ASSERT_TRUE(market.pump([&] { return s.curBarCount >= stopped + 3; }, 20000));
    market.pump([] { return false; }, 500);
    EXPECT_EQ(s.curBarCount, stopped + 3) << "one bar per period passed";
    for (int32_t i = stopped; i < s.curBarCount; ++i) {
        const plotrix::_KLINEDATA& b = k.frame().m_BarData[i];
        EXPECT_EQ(b.Open, close) << i;
        EXPECT_EQ(b.High, close) << i;
        EXPECT_EQ(b.Close, close) << i;
        EXPECT_EQ(b.Volume, 0u) << i;
        EXPECT_EQ(b.Trend, plotrix::TrendFlat) << i;
    }
    EXPECT_EQ(k.view().CursorIndex, s.curBarCount - 1) << "the cursor follows the newest bar";

    // A rebuild from the data centre's minutes gives the same bars.
    const int32_t done = s.curBarCount;
    const std::vector<plotrix::_KLINEDATA> live = k.shown();
    k.aux->put(plotrix::drawklineaux::kMinInfo, Variant(uint32_t(0)));
    expectSameBars(live, k.shown(), size_t(done));
    k.ctrl->grab();
    panetest::saveArtefact(k.ctrl->grab().toImage(), "chartaux-five-minute.png");
}

} // namespace
