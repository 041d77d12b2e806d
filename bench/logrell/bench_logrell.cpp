// Log lines per second: to the daily log file, and to a log server on loopback whose callback
// counts them.

#include "logrell/logrell.h"
#include "logrell/logrellserver.h"

#include "../bench_main.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <filesystem>
#include <thread>

namespace {

// Atomic because the server's callback adds to it while the benchmark thread reads it. It is not
// reset between runs, so a reader must work with differences.
std::atomic<int64_t> delivered{0};
void CountRecord(const void*, int, uint32_t)
{
    ++delivered;
}

std::string BenchFolder()
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "bench_logrell";
    std::filesystem::create_directories(folder);
    return folder.string() + "/";
}

void BM_LogLineToFile(benchmark::State& state)
{
    Logrell logger;
    logger.SetLogPath(BenchFolder().c_str());
    // The benchmark's argument is the text length, 40 or 400 characters.
    const std::string text(static_cast<size_t>(state.range(0)), 'x');
    for (auto _ : state)
        logger.WriteLine(text.c_str());
    state.SetItemsProcessed(state.iterations());
    logger.SetLogPath(BenchFolder().c_str()); // empties the folder again
}
BENCHMARK(BM_LogLineToFile)->Arg(40)->Arg(400);

void BM_LogLineToServer(benchmark::State& state)
{
    LogrellServer server;
    server.SetRecordCallback(CountRecord, 0);
    if (!server.Start(0)) {
        state.SkipWithError("the log server did not start");
        return;
    }
    Logrell logger;
    logger.SetLogPath(BenchFolder().c_str());
    // Port 0 was passed to Start, so the port to connect to has to be asked of the running server.
    if (logger.ConnectServer("127.0.0.1", server.LocalPort()) != 0) {
        state.SkipWithError("the logger did not connect");
        return;
    }
    const std::string text(static_cast<size_t>(state.range(0)), 'x');
    // The library may call this function several times, and the count carries over. With 1000
    // lines from earlier runs and 500 iterations now, the wait below ends when the count reaches
    // 1500.
    const int64_t before = delivered.load();
    for (auto _ : state)
        logger.WriteLine(text.c_str());
    // Counted only once the server's callback has seen every line.
    while (delivered.load() - before < static_cast<int64_t>(state.iterations()))
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    state.SetItemsProcessed(state.iterations());
    // Reached only after the wait, so every line of this run has been counted before the link
    // closes and the server stops.
    logger.Disconnect();
    server.Stop();
}
// Real time makes the rate follow the wall clock; the benchmark thread's CPU time would leave out
// any time it spends blocked.
BENCHMARK(BM_LogLineToServer)->Arg(40)->Arg(400)->UseRealTime();

} // namespace

TESSEL_BENCHMARK_MAIN()
