// The chart views of a technical-analysis window, hosted as the window hosts them.
//
// - BM_KLineViewFullPaint: a K-line view at 1920 x 1080 with 2,000 day bars and its default
//   style and indicator (filled candles, moving averages): every pane drawn into the memory
//   image and copied to the screen.
// - BM_LinkedCursorMove: a K-line view and two indicator views of one window, 2,000 bars each;
//   one pointer move over the K-line chart goes out as its OnData, through the bus (type 8) into
//   the other two charts' SetData, and all three repaint what it dirtied.
// - BM_SymbolChangeToFirstPaint: the data centre logged in to the demo quote server; a K-line
//   view is handed another symbol (bus type 5) and the time runs until its chart is painted with
//   the new symbol's day bars (history request, answer, load, paint).
#include "../gui_bench_main.h"
#include "../plotrix/chart_bench_bars.h"

#include "plotrix/chartaux/barchartaux.h"
#include "plotrix/common/tests/live_market.h"
#include "plotrix/control/plotrixctrl.h"
#include "plotrix/panes/drawforeg.h"
#include "quonda/drivers/dispids.h"
#include "quonda/quondactrl.h"
#include "quonda/quondamsg.h"
#include "tessel/frame/bus_records.h"
#include "tessel/shell/tessel_app.h"
#include "tessel/views/ind_view.h"
#include "tessel/views/kline_view.h"

#include "platform/classtable.h"
#include "platform/msg_wnd.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace tessel;
using benchbars::addr;
using platform::Variant;

constexpr int kBars = 2000;
constexpr platform::DISPID kSetKLineData = 24, kSetStartLength = 25;

plotrix::CPlotrixCtrl& control(ChartView* view) { return *static_cast<plotrix::CPlotrixCtrl*>(view->chart()->control()); }

// The settings of the run go to a scratch registry and folder, never to the user's.
void privateSettings()
{
    const QString scratch = QDir::tempPath() + "/tessel-bench-kline";
    QDir().mkpath(scratch + "/Quote/Config");
    qputenv("TESSEL_REGISTRY_FILE", (scratch + "/registry.dat").toLocal8Bit());
    QDir::setCurrent(scratch);
    static const bool registered = [] {
        plotrix::RegisterPlotrixClasses(platform::ClassTable::process());
        return true;
    }();
    (void)registered;
}

// A technical-analysis window's charts without a market: each view's Aux object is handed the
// same 2,000 day bars, all shown.
struct Window {
    TesselApp app;
    platform::MsgWnd top{nullptr, {}};
    QWidget host;
    std::vector<plotrix::_KLINEDATA> bars = benchbars::makeBars(kBars);
    std::vector<BarChartView*> views;

    Window() { host.resize(1920, 1080); }

    template <class View>
    View* add(QSize size, std::int64_t dataCentre = 0)
    {
        ViewContext c;
        c.app = &app;
        c.techKey = 0;
        c.topWindow = top.handle();
        c.quondaWindow = dataCentre;
        auto* view = new View(&host, c);
        view->resize(size);
        view->OnInitialUpdate();
        if (dataCentre == 0) {
            view->aux()->call(kSetKLineData, {Variant(addr(bars.data())), Variant(kBars)});
            view->aux()->call(kSetStartLength, {Variant(0), Variant(kBars)});
        }
        views.push_back(view);
        return view;
    }
    void show()
    {
        host.show();
        QCoreApplication::processEvents();
    }
};

void BM_KLineViewFullPaint(benchmark::State& state)
{
    privateSettings();
    Window w;
    KLineView* view = w.add<KLineView>(QSize(1920, 1080));
    w.show();
    QImage screen(1920, 1080, QImage::Format_RGB32);
    plotrix::CPlotrixCtrl& c = control(view);
    for (auto _ : state) {
        c.Invalidate();
        c.render(&screen);
        benchmark::DoNotOptimize(screen.constBits());
    }
    state.SetItemsProcessed(state.iterations() * kBars);
}
BENCHMARK(BM_KLineViewFullPaint)->Unit(benchmark::kMillisecond);

void BM_LinkedCursorMove(benchmark::State& state)
{
    privateSettings();
    Window w;
    KLineView* kline = w.add<KLineView>(QSize(1920, 600));
    IndView* first = w.add<IndView>(QSize(1920, 240));
    IndView* second = w.add<IndView>(QSize(1920, 240));
    first->move(0, 600);
    second->move(0, 840);
    w.show();
    plotrix::CPlotrixCtrl& c = control(kline);
    int step = 0;
    for (auto _ : state) {
        const int n = step++;
        const QPointF at(400 + (n % 2) * 600, 200 + (n % 3) * 100);
        QMouseEvent move(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&c, &move);
        for (BarChartView* v : w.views)
            QCoreApplication::sendPostedEvents(v->chart()->control() ? static_cast<QWidget*>(&control(v)) : nullptr,
                                               QEvent::UpdateRequest);
        QCoreApplication::sendPostedEvents(w.host.window(), QEvent::UpdateRequest);
    }
    if (control(first).charts().foreg()->m_View->CursorIndex != c.charts().foreg()->m_View->CursorIndex)
        state.SkipWithError("the linked charts did not follow the cursor");
}
BENCHMARK(BM_LinkedCursorMove)->Unit(benchmark::kMicrosecond);

void BM_SymbolChangeToFirstPaint(benchmark::State& state)
{
    if (qEnvironmentVariableIsEmpty("TESSEL_BIN_DIR"))
        qputenv("TESSEL_BIN_DIR", QCoreApplication::applicationDirPath().toLocal8Bit());
    plotrixtest::LiveMarket market(200, 34);
    if (!market.start({}, "registry-bench-kline.dat")) {
        state.SkipWithError("the demo quote server or the data centre did not start");
        return;
    }
    static const bool registered = [] {
        plotrix::RegisterPlotrixClasses(platform::ClassTable::process());
        return true;
    }();
    (void)registered;
    Window w;
    // The data centre's history answers reach the views as the main frame relays them.
    market.sink.on(quonda::quondactrl::kOnHistory, [&w](platform::Args a) {
        HisRecord r{a[0].toInt64(), a[1].toInt64()};
        platform::BusEvent e{platform::BUS_HISTORY, sizeof r, &r};
        w.app.sendBusEvent(&e, 0, nullptr);
    });
    KLineView* view = w.add<KLineView>(QSize(1920, 1080), market.dataCentreWindow());
    w.show();
    auto& aux = dynamic_cast<plotrix::BarChartAux&>(*view->aux());
    plotrix::CPlotrixCtrl& c = control(view);
    const std::vector<int64_t> stocks = market.stocks(50);
    std::size_t next = 0;
    for (auto _ : state) {
        const std::int64_t hInfo = stocks[next++ % stocks.size()];
        QElapsedTimer t;
        t.start();
        SymbolChangeRecord r{hInfo, 0};
        platform::BusEvent e{platform::BUS_SYMBOLCHANGE, sizeof r, &r};
        w.app.sendBusEvent(&e, static_cast<platform::WPARAM>(platform::handleToInt(w.top.handle())), nullptr);
        if (!market.pump([&] { return aux.historyLoaded() && aux.series().count() > 0; }, 10000)) {
            state.SkipWithError("no history arrived");
            break;
        }
        c.repaint();
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_SymbolChangeToFirstPaint)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return benchsupport::runOffscreenBenchmarks(argc, argv); }
