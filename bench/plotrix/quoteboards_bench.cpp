// The quote boards' hot paths: the intensity bars of 200 commodities drawn whole against one
// changed value inside the range, which redraws only its column strip.

#include "../gui_bench_main.h"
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

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runOffscreenBenchmarks(argc, argv);
}
