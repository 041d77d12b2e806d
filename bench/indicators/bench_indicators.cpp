// Indicator calculation: every indicator over 100,000 bars (time per bar), the set a chart computes
// on one redraw of 2,000 visible bars, and the box detector in its linear form against the rules as
// written (quadratic in the box length).

#include "plotrix/indicators/indicator_fns.h"
#include "plotrix/indicators/overlay.h"
#include "plotrix/indicators/subchart.h"
#include "plotrix/indicators/tests/fixture.h"
#include "plotrix/indicators/tests/xt_as_written.h"

#include "../bench_main.h"

#include <benchmark/benchmark.h>

using namespace plotrix;

namespace {

const std::vector<_KLINEDATA>& series(int n)
{
    static std::map<int, std::vector<_KLINEDATA>> cache;
    auto it = cache.find(n);
    if (it == cache.end())
        it = cache.emplace(n, test::randomWalk(n, 5)).first;
    return it->second;
}

ChartWindow windowOf(std::vector<_KLINEDATA>& bars, int32_t start, int32_t length)
{
    ChartWindow w;
    w.bars = bars.data();
    w.count = static_cast<int32_t>(bars.size());
    w.start = start;
    w.length = length;
    return w;
}

void perBar(benchmark::State& state, int64_t bars)
{
    state.counters["per_bar"] =
        benchmark::Counter(static_cast<double>(bars), benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}

void BM_Overlay(benchmark::State& state)
{
    const int32_t n = 100000;
    auto bars = series(n);
    OverlayCalc calc;
    calc.m_LineType = static_cast<uint8_t>(state.range(0));
    state.SetLabel(overlayCatalogue()[state.range(0)].Title);
    ValueRange range;
    for (auto _ : state) {
        calc.CalcRange(windowOf(bars, 0, n), &range, true, true);
        benchmark::DoNotOptimize(calc.m_Lines.Lines.data());
    }
    perBar(state, n);
}
BENCHMARK(BM_Overlay)->DenseRange(0, OverlayCount - 1)->Unit(benchmark::kMillisecond);

void BM_SubChart(benchmark::State& state)
{
    const int32_t n = 100000;
    auto bars = series(n);
    SubChartCalc calc;
    calc.m_LineType = static_cast<int32_t>(state.range(0));
    state.SetLabel(subChartCatalogue()[state.range(0)].Title);
    ValueRange range;
    for (auto _ : state) {
        calc.CalcRange(windowOf(bars, 0, n), &range, true);
        benchmark::DoNotOptimize(calc.m_Lines.Lines.data());
    }
    perBar(state, n);
}
BENCHMARK(BM_SubChart)->DenseRange(0, ScOSC)->Unit(benchmark::kMillisecond);

// One redraw of a chart showing the last 2,000 of 10,000 bars: the overlay (MA2, the default) and
// two sub-charts (VOL and MACD).
void BM_RedrawTypical(benchmark::State& state)
{
    auto bars = series(10000);
    OverlayCalc ov;
    SubChartCalc vol, macd;
    macd.m_LineType = ScMACD;
    ValueRange r1, r2, r3;
    for (auto _ : state) {
        ov.CalcRange(windowOf(bars, 8000, 2000), &r1, true, true);
        vol.CalcRange(windowOf(bars, 8000, 2000), &r2, true);
        macd.CalcRange(windowOf(bars, 8000, 2000), &r3, true);
        benchmark::DoNotOptimize(r1);
    }
    perBar(state, 2000);
}
BENCHMARK(BM_RedrawTypical)->Unit(benchmark::kMicrosecond);

// Every indicator of both catalogues once over the same 2,000 visible bars: the most one redraw
// could ask for.
void BM_RedrawEveryIndicator(benchmark::State& state)
{
    auto bars = series(10000);
    OverlayCalc ov;
    SubChartCalc sc;
    ValueRange range;
    for (auto _ : state) {
        for (uint8_t id = 0; id < OverlayCount; ++id) {
            ov.m_LineType = id;
            ov.CalcRange(windowOf(bars, 8000, 2000), &range, true, true);
        }
        for (int32_t id = 0; id <= ScOSC; ++id) {
            sc.m_LineType = id;
            sc.CalcRange(windowOf(bars, 8000, 2000), &range, true);
        }
        benchmark::DoNotOptimize(range);
    }
    perBar(state, 2000);
}
BENCHMARK(BM_RedrawEveryIndicator)->Unit(benchmark::kMicrosecond);

// The box detector over closes of a calm series (0.3 % daily moves), where boxes stay open for
// long stretches: the as-written form re-marks the whole box at every bar.
std::vector<double> calmCloses(int n)
{
    std::vector<double> c;
    uint64_t s = 42;
    double v = 100;
    for (int i = 0; i < n; ++i) {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        v *= 1 + (static_cast<double>(s >> 11) / 9007199254740992.0 - 0.5) * 0.006;
        c.push_back(v);
    }
    return c;
}

template <bool Linear>
void BM_BoxDetector(benchmark::State& state)
{
    const int32_t n = static_cast<int32_t>(state.range(0));
    const std::vector<double> closes = calmCloses(n);
    IndLineSet lines;
    for (auto _ : state) {
        lines.AllocLines(n, 3, -1.0);
        if (Linear)
            ind::boxLines(closes.data(), n, 0, n, 10, lines);
        else
            test::boxLinesAsWritten(closes.data(), n, 0, n, 10, lines);
        benchmark::DoNotOptimize(lines.Lines.data());
    }
    perBar(state, n);
}
BENCHMARK_TEMPLATE(BM_BoxDetector, true)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_BoxDetector, false)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);

} // namespace

TESSEL_BENCHMARK_MAIN()
