// The detail quote's hot paths: a quote update that changes every cell, a day of ticks loaded
// into either list, and a new tick (one row scrolled and drawn) against a full redraw.
#include "plotrix/detailquote/detailquote_engine.h"

#include "../gui_bench_main.h"

#include <benchmark/benchmark.h>

#include <vector>

using plotrix::DetailQuoteEngine;

namespace {

std::vector<_HISDATA> dayOfTicks(int n)
{
    std::vector<_HISDATA> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        _HISDATA& t = v[size_t(i)];
        t.Time = 1700000000 + i;
        t.Close = 100 + (i * 7 % 41) * 0.05;
        t.F6 = t.Close - 0.05;
        t.F7 = t.Close + 0.05;
        t.TickVol = uint32_t(1 + i % 17);
        t.Volume = uint32_t(20 * (i + 1));
        t.Flags = uint8_t(i % 2);
    }
    return v;
}

void BM_ItemChangeAllCells(benchmark::State& state)
{
    DetailQuoteEngine e;
    e.iType = DetailQuoteEngine::kBook | DetailQuoteEngine::kStatistics | DetailQuoteEngine::kDerived;
    e.SetSize(420, 400);
    e.Draw(false);
    double base = 100;
    for (auto _ : state) {
        base += 0.05;
        for (int i = DetailQuoteEngine::kCellCount - 1; i >= 0; --i)
            if (e.StoreCell(i, DetailQuoteEngine::IsIntegerCell(i) ? double(int(base * 10) + i) : base + i * 0.05))
                e.DrawItem(i, true);
    }
    state.SetItemsProcessed(state.iterations() * DetailQuoteEngine::kCellCount);
}
BENCHMARK(BM_ItemChangeAllCells)->Unit(benchmark::kMicrosecond);

void BM_SetTicks(benchmark::State& state)
{
    const std::vector<_HISDATA> ticks = dayOfTicks(20000);
    DetailQuoteEngine e;
    e.iType = state.range(0) == 0 ? DetailQuoteEngine::kTickList : DetailQuoteEngine::kPriceList;
    e.SetSize(420, 600);
    for (auto _ : state)
        e.SetTicks(ticks.data(), int32_t(ticks.size()));
    state.SetItemsProcessed(state.iterations() * int64_t(ticks.size()));
    state.SetLabel(state.range(0) == 0 ? "tick list" : "price-volume list");
}
BENCHMARK(BM_SetTicks)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A new tick: one row scrolled by a copy inside the bitmap and one row drawn.
void BM_AppendTick(benchmark::State& state)
{
    std::vector<_HISDATA> ticks = dayOfTicks(2000);
    DetailQuoteEngine e;
    e.iType = DetailQuoteEngine::kTickList;
    e.SetSize(420, 600);
    e.SetTicks(ticks.data(), int32_t(ticks.size()));
    e.Draw(false);
    _HISDATA next = ticks.back();
    for (auto _ : state) {
        next.Volume += 5;
        next.Time += 1;
        e.AppendTick(next, true);
    }
}
BENCHMARK(BM_AppendTick)->Unit(benchmark::kMicrosecond);

// What the one-row scroll saves: the whole list drawn again.
void BM_FullDrawTickList(benchmark::State& state)
{
    std::vector<_HISDATA> ticks = dayOfTicks(2000);
    DetailQuoteEngine e;
    e.iType = DetailQuoteEngine::kTickList;
    e.SetSize(420, 600);
    e.SetTicks(ticks.data(), int32_t(ticks.size()));
    for (auto _ : state)
        e.Draw(true);
}
BENCHMARK(BM_FullDrawTickList)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runOffscreenBenchmarks(argc, argv);
}
