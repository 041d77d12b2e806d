// Login to ready against the demo order server on loopback: from MV_OrderLogin to the last
// MainEvent of the login answer (three demo accounts).
#include "brokel/brokel.h"
#include "demo_accounts.h"
#include "sim_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include "../bench_main.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <filesystem>
#include <thread>

namespace {

// Starts an order server inside the program, logs in through the MV_ calls and times each login
// until onMain is told of step 2. The callback sets g_ready, while the timed loop runs Qt events
// until it sees the flag or 10 seconds pass. The folder and the callback are set before
// MV_OrderInit.
std::atomic<bool> g_ready{false};
void onMain(int, int step, int64_t, int) {
    if (step == 2) g_ready = true;
}

void BM_LoginToReady(benchmark::State& state) {
    // QCoreApplication keeps a reference to argc and uses argv, so both must outlive app.
    int argc = 1;
    char name[] = "bench";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    ordersim::SimOptions options;
    options.heartbeatMs = 0;
    options.matchMs = 0;
    ordersim::OrderSimServer sim(options);
    const uint16_t port = sim.start();
    const std::string folder = (std::filesystem::temp_directory_path() / "brokel-bench").string();
    MV_SetOrderPath(folder.c_str());
    MV_SetMainEvent(&onMain);
    MV_OrderInit();
    for (auto _ : state) {
        // Cleared before the login, or the previous login's event would end the wait at once.
        g_ready = false;
        MV_OrderLogin(0, "", std::string(ordersim::kDemoLoginId).c_str(), "demo1234", "127.0.0.1", port);
        QElapsedTimer waited;
        waited.start();
        while (!g_ready && waited.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        if (!g_ready) {
            state.SkipWithError("no ready login from the order server within 10 s");
            break;
        }
        state.PauseTiming();
        // Logging out is not timed; it lets the next pass log in anew.
        MV_OrderLogout();
        state.ResumeTiming();
    }
    MV_OrderClose();
    sim.stop();
}
BENCHMARK(BM_LoginToReady)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

} // namespace

TESSEL_BENCHMARK_MAIN()
