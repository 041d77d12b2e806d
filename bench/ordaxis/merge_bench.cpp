// The trading control's order path: a day of order reports and deals merged into the report
// rows, groups and detail lists (the same stream the order library's book benchmark merges),
// and one order from the send call to its accepted report on loopback.
#include "../gui_bench_main.h"

#include "basic/ktregistry.h"
#include "day_of_orders.h"
#include "order_sim_login.h"
#include "demo_accounts.h"
#include "ordaxis/core/ordaxis_ctrl.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>

#include <string>
#include <vector>

namespace {

void BM_MergeReportsAndDeals(benchmark::State& state)
{
    const auto texts = benchorders::dayOfOrders(static_cast<int>(state.range(0)), {.unnumbered = state.range(1) != 0});
    for (auto _ : state) {
        state.PauseTiming();
        auto control = std::make_unique<ordaxis::COrdaxisCtrl>();
        ordaxis::TradeKernel& k = control->kernel();
        state.ResumeTiming();
        benchorders::mergeInto(k, texts);
        benchmark::DoNotOptimize(k.ReportRows.GetCount());
        state.PauseTiming();
        control.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}
// Second argument 1: the orders are not numbered yet.
BENCHMARK(BM_MergeReportsAndDeals)
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond);

bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs)
        QApplication::processEvents(QEventLoop::AllEvents, 1);
    return done();
}

// From the send call to the accepted report on the bus. The library pauses 100 ms after each
// frame it writes and re-queries positions after each report; those pauses lie outside the
// measured time: the queries that follow the login go out before the first order, and orders
// are 300 ms apart.
void BM_OrderPlacedToAccepted(benchmark::State& state)
{
    KtRegistry(u"Order\\PreSet").WriteInt(u"m_SenB", 1);
    ordersim::SimOptions options;
    options.heartbeatMs = 0;
    options.matchMs = 0;
    ordersim::OrderSimServer sim(options);
    const std::uint16_t port = sim.start();
    auto control = std::make_unique<ordaxis::COrdaxisCtrl>();
    const std::string folder = QDir::tempPath().toStdString() + "/bench-ordaxis-orders/work";
    QDir().mkpath(QString::fromStdString(folder));
    control->SetOrderPath(folder.c_str());
    control->Init();
    if (!benchorders::logInToOrderSim(*control, port)) {
        state.SkipWithError("no login to the demo order server");
        return;
    }
    if (!benchorders::waitUntilQuiet(sim, 300, 10000)) {
        state.SkipWithError("the library kept sending after the login");
        return;
    }
    ordaxis::TradeKernel& k = control->kernel();
    for (auto _ : state) {
        const int before = k.ReportRows.GetCount();
        control->SendStockOrder('T', "9A95", "0012345", 1, 0, "2330", 'C', '0', 'B', "500", 1, "", "LMT", "H", "AT");
        if (!pumpUntil([&] { return k.ReportRows.GetCount() > before; })) {
            state.SkipWithError("no accepted report");
            break;
        }
        state.PauseTiming();
        QThread::msleep(300);
        state.ResumeTiming();
    }
    control.reset();
}
BENCHMARK(BM_OrderPlacedToAccepted)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // The settings and files of a scratch installation, never the user's own.
    const QByteArray scratch = (QDir::tempPath() + "/bench-ordaxis-orders").toUtf8();
    qputenv("XDG_DATA_HOME", scratch + "/data");
    qputenv("XDG_CONFIG_HOME", scratch + "/config");
    return benchsupport::runOffscreenBenchmarks(argc, argv);
}
