// The intraday chart at 1920x1080: a full repaint of every pane for a 270-minute day and for
// 1,140 minutes of day-and-night trading, beside the work of one live tick that widens no
// range (the minute update, the newest segments, the caption and the volume axes).
#include "plotrix/intraday/tests/intraday_chart.h"

#include "../gui_bench_main.h"

#include <benchmark/benchmark.h>

using namespace intradaytest;

namespace {

// A chart of `count` minutes traded up to the last but one, with its reference index.
struct BenchChart : FullChart {
    explicit BenchChart(int count) : FullChart(QSize(1920, 1080))
    {
        const int current = count - 2;
        mainAux->fields = {{4, 10.0}, {5, 10.05}, {8, 1234567}, {18, -0.05}, {19, -0.5}, {43, 11.05}, {44, 9.05}};
        std::vector<_HISDATA> mins = minutes(count, current + 1, 10.0, localOpen(9, 0));
        mins[size_t(current)].Volume = 1; // the forming minute stays below the largest volume
        const std::vector<_HISDATA> refs = minutes(count, current + 1, 3200.0, localOpen(9, 0));
        loadDay(mins, current, localOpen(9, 0) + current * 60 + 20, &refs);
        paintAll();
    }
};

void BM_IntradayFullRepaint(benchmark::State& state)
{
    BenchChart chart(int(state.range(0)));
    for (auto _ : state) {
        chart.ranges();
        benchmark::DoNotOptimize(chart.paintAll().constBits());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_IntradayTick(benchmark::State& state)
{
    BenchChart chart(int(state.range(0)));
    QImage window = chart.screen();
    platform::Dc dc(&window);
    const double mid = (chart.main.m_Range->Max + chart.main.m_Range->Min) / 2;
    _HISDATA trade{};
    trade.TickVol = 0;
    int n = 0;
    for (auto _ : state) {
        trade.Close = mid + (n++ % 2 ? 0.01 : -0.01); // each tick moves the line
        if (!chart.tick(dc, trade))
            state.SkipWithError("a tick widened a range");
    }
}

BENCHMARK(BM_IntradayFullRepaint)->Arg(270)->Arg(1140)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IntradayTick)->Arg(270)->Arg(1140)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return benchsupport::runOffscreenBenchmarks(argc, argv); }
