// A new tick to the painted intraday view at 1920 x 1080 (a 270-minute day, the index line
// shown, the contest gauge in its strip): the tick record the main frame puts on the bus reaches
// the view's message window, the view hands it to the chart's and the gauge's Aux objects, and
// the event loop paints what they marked. Beside it the same tick given straight to the chart's
// Aux object, as the chart benchmark does: what the view adds is the difference.
#include "../gui_bench_main.h"
#include "plotrix/control/plotrixctrl.h"
#include "plotrix/drivers/contestaux_ids.h"
#include "plotrix/drivers/drawtickaux_ids.h"
#include "plotrix/tickaux/tests/tick_market.h"
#include "tessel/frame/bus_records.h"
#include "tessel/views/tick_view.h"

#include "platform/classtable.h"
#include "platform/wnd.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWindow>

namespace {

using namespace tickauxtest;

// The view in a window of its own, on the data-centre stand-in, in the edition with the gauge.
struct BenchView {
    QTemporaryDir program;
    platform::ManualClock clock;
    DataCentreStandIn centre;
    QWidget window;
    tessel::TickView* view = nullptr;
    int64_t open = intradaytest::localOpen(9, 0);
    int64_t hInfo = 9101;
    int64_t reg = 0;

    BenchView()
    {
        static const bool registered = [] {
            plotrix::RegisterPlotrixClasses(platform::ClassTable::process());
            return true;
        }();
        (void)registered;
        registerStandIns();
        QFile ini(QDir(program.path()).filePath("Config.ini"));
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[MenuInfo]\r\nType=ZQ-Prime\r\n");
        ini.close();
        qputenv("TESSEL_PROGRAM_DIR", program.path().toLocal8Bit());
        controltest::exchangeTime = open + 200 * 60 + 20;

        tessel::ViewContext context;
        context.quondaWindow = controltest::addr(static_cast<platform::Dispatch*>(&centre));
        window.resize(1920, 1080);
        view = new tessel::TickView(&window, context);
        view->resize(1920, 1080);
        view->OnInitialUpdate();
        for (plotrix::CDPlotrix* chart : {view->chart(), view->contestChart()})
            static_cast<plotrix::CPlotrixCtrl*>(chart->control())->timerWindow().setClock(&clock);
        Symbol s = daySymbol(u"2330", 270, 201);
        s.minutes[200].Volume = 1; // the forming minute stays below the largest volume
        market().symbols[hInfo] = std::move(s);
        int64_t index = 9102;
        market().symbols[index] = daySymbol(u"999999", 270, 201, 16000.0);
        view->tickAux()->put(plotrix::drawtickaux::kIsShowLay, platform::Variant(true));
        view->tickAux()->call(plotrix::drawtickaux::kSetSymList, {platform::Variant(controltest::addr(&hInfo)), platform::Variant(int32_t(1))});
        view->tickAux()->call(plotrix::drawtickaux::kSetMaketSymList, {platform::Variant(controltest::addr(&index)), platform::Variant(int32_t(1))});
        view->contestAux()->call(plotrix::contestaux::kSetSymList, {platform::Variant(controltest::addr(&hInfo)), platform::Variant(int32_t(1))});
        reg = ctrl().charts().tick()->m_hRegTick;
        window.show();
        while (window.windowHandle() == nullptr || !window.windowHandle()->isExposed())
            QCoreApplication::processEvents();
        window.repaint();
    }
    plotrix::CPlotrixCtrl& ctrl() const { return *static_cast<plotrix::CPlotrixCtrl*>(view->chart()->control()); }
    double mid() const { return (ctrl().charts().tick()->m_Range->Max + ctrl().charts().tick()->m_Range->Min) / 2; }
    _HISDATA tick(double price) const
    {
        _HISDATA t{};
        t.Time = open + 200 * 60 + 30;
        t.Open = t.High = t.Low = std::nan("");
        t.Close = price;
        return t;
    }
};

// Ticks that widen no range, alternately just above and below the middle of the range, each
// delivered by `deliver` and painted by the event loop.
template <class Deliver>
void quietTicks(benchmark::State& state, Deliver deliver)
{
    BenchView b;
    const double mid = b.mid();
    int n = 0;
    for (auto _ : state) {
        _HISDATA t = b.tick(mid + (n++ % 2 ? 0.01 : -0.01));
        deliver(b, t);
        QCoreApplication::processEvents();
    }
    if (b.ctrl().charts().tick()->m_RangeChanged)
        state.SkipWithError("a tick widened a range");
}

void BM_TickViewQuietTick(benchmark::State& state)
{
    quietTicks(state, [](BenchView& b, _HISDATA& t) {
        tessel::HisRecord r{b.reg, controltest::addr(&t)};
        platform::BusEvent event{platform::BUS_TICK, sizeof r, &r};
        platform::sendMessage(b.view->handle(), platform::WM_BUSEVENT, 0,
                              static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(&event)));
    });
}

void BM_TickViewFacadeOnlyQuietTick(benchmark::State& state)
{
    quietTicks(state, [](BenchView& b, _HISDATA& t) {
        b.view->tickAux()->call(plotrix::drawtickaux::kTickChange, {platform::Variant(b.reg), platform::Variant(controltest::addr(&t))});
    });
}

BENCHMARK(BM_TickViewQuietTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickViewFacadeOnlyQuietTick)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return benchsupport::runOffscreenBenchmarks(argc, argv); }
