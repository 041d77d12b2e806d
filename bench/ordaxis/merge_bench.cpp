// The trading control's order path: a day of order reports and deals merged into the report
// rows, groups and detail lists (the same stream the order library's book benchmark merges),
// and one order from the send call to its accepted report on loopback.
#include "../gui_bench_main.h"

#include "basic/ktregistry.h"
#include "demo_accounts.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "sim_server.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>

#include <string>
#include <vector>

namespace {

// The order library's texts for n orders, each accepted and then filled once. Unnumbered: the
// exchange has given them no order sheet and no order number yet (reserve orders before the open).
std::vector<std::pair<std::string, bool>> dayOfOrders(int n, bool unnumbered = false)
{
    std::vector<std::pair<std::string, bool>> texts;
    for (int i = 0; i < n; ++i) {
        const std::string id = std::to_string(i);
        const std::string numbers = unnumbered ? std::string() : ";OrderSheet@S" + id + ";OrderNo@N" + id;
        const std::string head = "BranchNo@B1;Account@A1;lType@T;TranType@C;KeyNo@K" + id + numbers +
                                 ";Symbol@2330;mExch@1;sExch@0;BuySell@B;bdate@20240102;";
        texts.emplace_back(head + "Status@Y;Cdi@I;tqty@10;mqty@0;uqty@10;tprice@600;ReportFlag@3;OrderInfo@H" + id +
                               ";ktime@" + std::to_string(90000000 + i) + ";Msg@OK;",
                           true);
        texts.emplace_back(head + "tqty@10;mqty@4;sqty@4;uqty@6;aprice@600;ReportFlag@4;tmno@-1;tseno@T" + id + ";",
                           false);
    }
    return texts;
}

void BM_MergeReportsAndDeals(benchmark::State& state)
{
    const auto texts = dayOfOrders(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        auto control = std::make_unique<ordaxis::COrdaxisCtrl>();
        ordaxis::TradeKernel& k = control->kernel();
        state.ResumeTiming();
        for (const auto& [text, report] : texts) {
            if (report)
                k.OnOrderReport(text.c_str());
            else
                k.OnOrderDeal(text.c_str());
        }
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

// Pumps events until the server has received nothing new for the given time: the frames the
// library queued (paced 110 ms apart) have all gone out.
bool pumpUntilQuiet(const ordersim::OrderSimServer& sim, int quietMs, int timeoutMs = 10000)
{
    QElapsedTimer total;
    total.start();
    QElapsedTimer quiet;
    quiet.start();
    std::size_t seen = sim.receivedBodies().size();
    while (quiet.elapsed() < quietMs && total.elapsed() < timeoutMs) {
        QApplication::processEvents(QEventLoop::AllEvents, 1);
        const std::size_t now = sim.receivedBodies().size();
        if (now != seen) {
            seen = now;
            quiet.restart();
        }
    }
    return quiet.elapsed() >= quietMs;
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
    const std::string id(ordersim::kDemoLoginId);
    control->PraLogIn(0, "", id.c_str(), "demo1234", "127.0.0.1", port);
    if (!pumpUntil([&] { return control->kernel().AccountList.GetCount() == 3; })) {
        state.SkipWithError("no login to the demo order server");
        return;
    }
    if (!pumpUntilQuiet(sim, 300)) {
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
