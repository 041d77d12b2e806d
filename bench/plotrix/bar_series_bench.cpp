// Chart bars from the data centre's records: a full load into bars and the draw-line table,
// and one live tick on a minute chart, whose cost must not grow with the number of bars.
#include "plotrix/bars/livebars.h"

#include "../bench_main.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace plotrix;

namespace {

struct FixedQuotes : BarQuoteSource {
    int64_t clock = 0;
    double field(int16_t f) override { return f == quotefield::TotalVolume ? 123456 : 50.0; }
    bool isTrueVol(int64_t) override { return true; }
    int64_t exchangeTime() override { return clock; }
};

// n five-minute records from 2026-12-01 09:00 local time; the last `empty` have no trades.
std::vector<ChartHisRecord> records(int n, int empty)
{
    BarTime start;
    start.Year = 2026, start.Month = 12, start.Day = 1, start.Hour = 9;
    const int64_t t0 = barTimeToTime64(start);
    std::vector<ChartHisRecord> out(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        ChartHisRecord& r = out[size_t(i)];
        r = ChartHisRecord{};
        r.Time = t0 + int64_t(i) * 300;
        const double c = 50 + std::sin(i * 0.01);
        if (i < n - empty)
            r.Open = c - 0.1, r.High = c + 0.2, r.Low = c - 0.2, r.Close = c, r.Volume = 100 + uint32_t(i % 50);
        else
            r.Open = r.High = r.Low = r.Close = NAN, r.Volume = kMissingVolume;
    }
    return out;
}

void BM_FullLoad(benchmark::State& state)
{
    const auto recs = records(int(state.range(0)), 0);
    FixedQuotes q;
    BarSeries s;
    s.setSymbol(1000, false);
    for (auto _ : state) {
        s.loadHistory(recs.data(), int32_t(recs.size()), 0, 100, q);
        benchmark::DoNotOptimize(s.bars().data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FullLoad)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_LiveTick(benchmark::State& state)
{
    const int n = int(state.range(0));
    const auto recs = records(n, 20);
    FixedQuotes q;
    BarSeries s;
    s.setCycle(BarSeries::MinuteCycle, 5);
    s.setSymbol(1000, false);
    q.clock = recs[size_t(n - 20)].Time + 10;
    s.loadMinutes(recs.data(), n, q);
    LiveBars live(s);
    ChartHisRecord tick{};
    tick.Time = q.clock;
    tick.TickVolume = 1;
    double p = 50;
    for (auto _ : state) {
        tick.Close = (p += 0.01);
        benchmark::DoNotOptimize(live.applyTick(tick, q));
    }
}
BENCHMARK(BM_LiveTick)->Arg(1000)->Arg(100000);

} // namespace

TESSEL_BENCHMARK_MAIN()
