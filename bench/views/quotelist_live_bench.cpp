// The quote list under a live quote stream: the data centre logged in to the demo quote server
// (3,000 stocks), a 1280 x 900 chart control listing all 3,000 through its Aux object, for five
// seconds of the event loop. The argument is the server's quote rate: 0 updates every shown
// (registered) row as fast as the link takes, N updates each of them N times a second.
//
// Reported: quote updates per second; the UI thread's share of one core in CPU time, split into
// the list's part (ItemChange and the control's paints, which draw the rows updated since the
// last paint) and the rest (the data centre and the event loop); the UI thread's CPU time per
// update; and the wall time from a quote's event to the end of the paint that shows it (median
// and 99th percentile).
#include "../gui_bench_main.h"

#include "plotrix/common/tests/live_market.h"
#include "plotrix/control/plotrixctrl.h"
#include "plotrix/quotelist/column_catalogue.h"
#include "plotrix/quotelist/quotelistaux.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <ctime>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// CPU time of the calling thread: shares are measured in CPU time, so a busy machine that takes
// the thread off its core does not count against the list.
double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

// The chart control with its paints timed; each paint closes the updates waiting for it.
class TimedCtrl : public plotrix::CPlotrixCtrl {
public:
    std::vector<Clock::time_point> waiting;
    std::vector<double> latencyMs;
    std::vector<double> paintMs;
    double paintSeconds = 0;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        const double cpu = threadCpuSeconds();
        const Clock::time_point begin = Clock::now();
        plotrix::CPlotrixCtrl::paintEvent(e);
        const Clock::time_point end = Clock::now();
        paintSeconds += threadCpuSeconds() - cpu;
        paintMs.push_back(std::chrono::duration<double, std::milli>(end - begin).count());
        for (const Clock::time_point& t : waiting)
            latencyMs.push_back(std::chrono::duration<double, std::milli>(end - t).count());
        waiting.clear();
    }
};

void BM_QuoteListUnderFullStream(benchmark::State& state)
{
    if (qEnvironmentVariableIsEmpty("TESSEL_BIN_DIR"))
        qputenv("TESSEL_BIN_DIR", QCoreApplication::applicationDirPath().toLocal8Bit());
    plotrixtest::LiveMarket session(3000, 11);
    if (!session.start({"--quote-rate", QString::number(state.range(0))}, "registry-bench.dat")) {
        state.SkipWithError("the demo quote server or the data centre did not start");
        return;
    }
    const QString config = plotrixtest::scratchPath("bench-config");
    QDir().mkpath(config);
    plotrix::WriteColumnFiles(config.toStdU16String(), 1033);
    TimedCtrl ctrl;
    TimedCtrl& paints = ctrl;
    plotrix::CQuoteListAux aux;
    session.openPanel(ctrl, aux, plotrix::CPlotrixCtrl::kQuoteList, QSize(1280, 900));
    aux.SetFieldFile((config + "/Field.dat").toStdU16String(), (config + "/FieldT.dat").toStdU16String());
    std::vector<int64_t> all = session.stocks(3000);
    aux.SetSymList(int64_t(reinterpret_cast<intptr_t>(all.data())), int32_t(all.size()), false, false);

    double itemSeconds = 0;
    int updates = 0;
    session.onQuote = [&](uint64_t reg) {
        const Clock::time_point start = Clock::now();
        const double cpu = threadCpuSeconds();
        aux.ItemChange(reg);
        itemSeconds += threadCpuSeconds() - cpu;
        paints.waiting.push_back(start);
        ++updates;
    };
    // The window thread waits asleep in its event loop, as the program's does, woken by
    // nothing of the benchmark's own but a 20 ms timer that moves the data centre's manual
    // clock on to the wall clock (its timers, the send queue's and the link watchdog's, are
    // not on the quote path).
    const auto run = [&session](int ms) {
        QElapsedTimer wall;
        wall.start();
        qint64 stepped = 0;
        QTimer follow;
        QObject::connect(&follow, &QTimer::timeout, [&] {
            const qint64 now = wall.elapsed();
            session.advanceClocks(int(now - stepped));
            stepped = now;
        });
        follow.start(20);
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    };
    for (auto _ : state) {
        run(1000); // warm-up: registrations and first quotes
        updates = 0, itemSeconds = 0, paints.paintSeconds = 0, paints.latencyMs.clear(), paints.paintMs.clear();
        const double cpu0 = threadCpuSeconds();
        QElapsedTimer wall;
        wall.start();
        run(5000);
        const double seconds = double(wall.elapsed()) / 1000;
        const double cpu = threadCpuSeconds() - cpu0;
        state.counters["updates_per_s"] = double(updates) / seconds;
        state.counters["ui_thread_core_pct"] = 100 * cpu / seconds;
        state.counters["list_core_pct"] = 100 * (itemSeconds + paints.paintSeconds) / seconds;
        state.counters["rest_core_pct"] = 100 * (cpu - itemSeconds - paints.paintSeconds) / seconds;
        state.counters["ui_us_per_update"] = updates > 0 ? 1e6 * cpu / updates : 0.0;
        state.counters["latency_p50_ms"] = percentile(paints.latencyMs, 0.5);
        state.counters["latency_p99_ms"] = percentile(paints.latencyMs, 0.99);
        state.counters["paints_per_s"] = double(paints.paintMs.size()) / seconds;
        state.counters["paint_p50_ms"] = percentile(paints.paintMs, 0.5);
        state.counters["paint_p99_ms"] = percentile(paints.paintMs, 0.99);
        state.counters["rows_shown"] = ctrl.quoteList()->rowsPerPage();
    }
    session.onQuote = nullptr;
}
BENCHMARK(BM_QuoteListUnderFullStream)->Arg(0)->Arg(250)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runOffscreenBenchmarks(argc, argv);
}
