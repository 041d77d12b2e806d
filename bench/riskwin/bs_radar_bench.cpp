// A tick through the buy/sell radar at 1920 x 1080, nine positions on nine commodities of the
// data-centre stand-in (a 270-minute day each): the tick record the main frame puts on the bus
// reaches the radar's message window, which hands it to all eighteen Aux objects (nine charts,
// nine strength strips). Only the position of the tick's commodity has work to do; the others
// must return at once. Run three ways: the dispatch alone (the CPU a tick costs the window
// thread), the dispatch and the paint it asks for, and a tick of a commodity no position shows.
#include "../gui_bench_main.h"
#include "plotrix/control/plotrixctrl.h"
#include "plotrix/drivers/contestaux_ids.h"
#include "plotrix/drivers/drawtickaux_ids.h"
#include "plotrix/tickaux/tests/tick_market.h"
#include "tessel/frame/bus_records.h"
#include "tessel/riskwin/dlg_bs_radar.h"
#include "tessel/shell/tessel_app.h"

#include "platform/classtable.h"
#include "platform/wnd.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QWindow>

namespace {

using namespace tickauxtest;

struct BenchRadar {
    platform::ManualClock clock;
    DataCentreStandIn centre;
    tessel::TesselApp app;
    std::unique_ptr<tessel::Dlg_BSRadar> radar;
    int64_t open = intradaytest::localOpen(9, 0);
    std::array<int64_t, 9> handles{};
    std::array<int64_t, 9> regs{};

    BenchRadar()
    {
        static const bool registered = [] {
            benchsupport::useScratchInstallation("bench_bs_radar");
            plotrix::RegisterPlotrixClasses(platform::ClassTable::process());
            return true;
        }();
        (void)registered;
        registerStandIns();
        controltest::exchangeTime = open + 200 * 60 + 20;
        radar = std::make_unique<tessel::Dlg_BSRadar>(app, controltest::addr(static_cast<platform::Dispatch*>(&centre)), nullptr);
        radar->resize(1920, 1080);
        for (int k = 0; k < 9; ++k) {
            handles[std::size_t(k)] = 9101 + k;
            Symbol s = daySymbol(u"23" + std::u16string(1, char16_t(u'0' + k)) + u"0", 270, 201, 10.0 + k);
            s.minutes[200].Volume = 1;
            market().symbols[handles[std::size_t(k)]] = std::move(s);
            const platform::Variant list(controltest::addr(&handles[std::size_t(k)])), one(int32_t(1));
            radar->tickAux(k)->call(plotrix::drawtickaux::kSetSymList, {list, one});
            radar->contestAux(k)->call(plotrix::contestaux::kSetSymList, {list, one});
            for (plotrix::CDPlotrix* c : {radar->chart(k), radar->strip(k)})
                static_cast<plotrix::CPlotrixCtrl*>(c->control())->timerWindow().setClock(&clock);
            regs[std::size_t(k)] = ctrl(k).charts().tick()->m_hRegTick;
        }
        radar->show();
        while (radar->windowHandle() == nullptr || !radar->windowHandle()->isExposed())
            QCoreApplication::processEvents();
        radar->repaint();
    }
    plotrix::CPlotrixCtrl& ctrl(int k) const { return *static_cast<plotrix::CPlotrixCtrl*>(radar->chart(k)->control()); }
    _HISDATA tick(int k, int n) const
    {
        const auto* range = ctrl(k).charts().tick()->m_Range;
        _HISDATA t{};
        t.Time = open + 200 * 60 + 30;
        t.Open = t.High = t.Low = std::nan("");
        t.Close = (range->Max + range->Min) / 2 + (n % 2 ? 0.01 : -0.01);
        t.TickVol = 1;
        return t;
    }
    void send(int64_t reg, _HISDATA& t) const
    {
        tessel::HisRecord r{reg, controltest::addr(&t)};
        platform::BusEvent event{platform::BUS_TICK, sizeof r, &r};
        platform::sendMessage(radar->busWindow(), platform::WM_BUSEVENT, 0,
                              static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(&event)));
    }
};

// Ticks of position 4's commodity that widen no range; `paint` lets the event loop paint too.
void radarTicks(benchmark::State& state, bool paint, bool shown)
{
    BenchRadar b;
    const int64_t reg = shown ? b.regs[4] : 999999;
    int n = 0;
    for (auto _ : state) {
        _HISDATA t = b.tick(4, n++);
        b.send(reg, t);
        if (paint)
            QCoreApplication::processEvents();
    }
    if (b.ctrl(4).charts().tick()->m_RangeChanged)
        state.SkipWithError("a tick widened a range");
}

void BM_RadarTickDispatch(benchmark::State& state) { radarTicks(state, false, true); }
void BM_RadarTickPainted(benchmark::State& state) { radarTicks(state, true, true); }
void BM_RadarTickOfNoPosition(benchmark::State& state) { radarTicks(state, false, false); }

BENCHMARK(BM_RadarTickDispatch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RadarTickPainted)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RadarTickOfNoPosition)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return benchsupport::runOffscreenBenchmarks(argc, argv); }
