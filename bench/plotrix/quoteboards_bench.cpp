// The quote boards' hot paths: the intensity bars of 200 commodities drawn whole against one
// changed value inside the range, which redraws only its column strip; the distinct quote
// board's update when all 66 values changed, and when none did.

#include "../gui_bench_main.h"
#include "plotrix/common/tests/map_source.h"
#include "plotrix/distinct/distinct_engine.h"
#include "plotrix/intensity/intensity_engine.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace plotrix;

// 200 commodities on a board wide enough to show them all, drawn once.
void fillIntensity(IntensityEngine& e)
{
    std::vector<int64_t> regs;
    std::vector<std::u16string> names;
    std::vector<double> values;
    for (int i = 0; i < 200; ++i) {
        regs.push_back(1000 + i);
        names.push_back(u"S" + std::u16string(1, char16_t(u'A' + i % 26)));
        values.push_back(std::sin(i * 0.37) * 5);
    }
    values[0] = 9;
    values[1] = -9; // the range ends, which the updates below never reach
    e.SetItems(regs, names, values);
    e.setClient(QSize(200 * e.columnWidth() + 400, 600));
    e.Draw(false);
}

void BM_IntensityDraw(benchmark::State& state)
{
    IntensityEngine e;
    fillIntensity(e);
    for (auto _ : state)
        e.Draw(true);
    state.counters["columns"] = e.page();
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_IntensityDraw)->Unit(benchmark::kMicrosecond);

void BM_IntensityUpdateItem(benchmark::State& state)
{
    IntensityEngine e;
    fillIntensity(e);
    double v = 1;
    for (auto _ : state) {
        v = v == 1 ? 2 : 1;
        e.SetValue(100, v, true);
    }
}
BENCHMARK(BM_IntensityUpdateItem)->Unit(benchmark::kMicrosecond);

// A futures day whose every field moves by `step`.
plotrixtest::MapSource distinctDay(double step)
{
    plotrixtest::MapSource s;
    const int16_t codes[] = {1, 2, 3, 4, 5, 8, 9, 10, 18, 19, 27, 28, 31, 32, 40, 41, 43, 44, 48, 50, 51, 53, 55, 56};
    for (int16_t c : codes)
        s.values[c] = 100 + step + c * 0.01;
    for (int16_t c = 256; c <= 275; ++c)
        s.values[c] = 100 + step + (c - 256) * 0.1;
    for (int16_t c : {306, 307, 308, 309, 334, 523, 524, 525, 526})
        s.values[c] = 50 + step;
    return s;
}

void BM_DistinctItemChangeAll(benchmark::State& state)
{
    DistinctQuoteEngine e;
    e.SetSize(600, 360);
    e.show = [](const QRect&) {};
    plotrixtest::MapSource a = distinctDay(0), b = distinctDay(1);
    e.Update(a, 2, 2, true);
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        e.Update(flip ? b : a, 2, 2, true);
    }
    state.SetItemsProcessed(state.iterations() * DistinctQuoteEngine::kItemCount);
}
BENCHMARK(BM_DistinctItemChangeAll)->Unit(benchmark::kMicrosecond);

void BM_DistinctItemChangeNone(benchmark::State& state)
{
    DistinctQuoteEngine e;
    e.SetSize(600, 360);
    e.show = [](const QRect&) {};
    plotrixtest::MapSource a = distinctDay(0);
    e.Update(a, 2, 2, true);
    for (auto _ : state)
        e.Update(a, 2, 2, true);
}
BENCHMARK(BM_DistinctItemChangeNone)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runOffscreenBenchmarks(argc, argv);
}
