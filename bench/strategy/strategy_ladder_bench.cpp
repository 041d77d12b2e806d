// The strategy window's price ladder, offscreen. BM_BuildLadder: BuildLadder's rows from a tick
// table and a quote, FillLadder included, for a 600-row ladder (limits 3% around the last
// price) and for the largest one (no limits: 9,999 prices each way). BM_QuoteSameLastPrice: a
// quote whose last price formats as before, which costs the five-level refresh only.

#include "../gui_bench_main.h"
#include "basic/controls/kt_listctrl.h"
#include "ordaxis/strategy/strategy_ladder.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>

namespace {

using ordaxis::StrategyLadder;

struct Quote {
    std::map<std::int16_t, double> fields;
    ordaxis::QuoteFieldReader reader()
    {
        return [this](std::int16_t f) {
            const auto it = fields.find(f);
            return it == fields.end() ? std::nan("") : it->second;
        };
    }
};

void BM_BuildLadder(benchmark::State& state)
{
    const bool limited = state.range(0) != 0;
    basic::KtListCtrl list;
    list.resize(900, 500);
    StrategyLadder ladder(list);
    ladder.setPriceFormat(ordaxis::PriceRecordOf(2, 0, ordaxis::kDecimalDecp), 2);
    Quote quote;
    quote.fields = {{StrategyLadder::kLast, 100.0}};
    if (limited) {   // 3% each way at 0.01: 600 rows
        quote.fields[StrategyLadder::kLimitUp] = 102.995;
        quote.fields[StrategyLadder::kLimitDown] = 97.005;
    }
    const std::vector<double> steps = {0, 100000, 0.01};
    for (auto _ : state)
        benchmark::DoNotOptimize(ladder.Build(steps, quote.reader()));
    state.counters["rows"] = list.GetItemCount();
}
BENCHMARK(BM_BuildLadder)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_QuoteSameLastPrice(benchmark::State& state)
{
    basic::KtListCtrl list;
    list.resize(900, 500);
    list.show();
    StrategyLadder ladder(list);
    ladder.setPriceFormat(ordaxis::PriceRecordOf(2, 0, ordaxis::kDecimalDecp), 2);
    Quote quote;
    quote.fields = {{StrategyLadder::kLast, 100.0}, {StrategyLadder::kLimitUp, 102.995}, {StrategyLadder::kLimitDown, 97.005}};
    const std::vector<double> steps = {0, 100000, 0.01};
    ladder.Build(steps, quote.reader());
    for (std::int16_t i = 0; i < 5; ++i) {
        quote.fields[std::int16_t(StrategyLadder::kBid1 + i)] = 99.99 - 0.01 * i;
        quote.fields[std::int16_t(StrategyLadder::kAsk1 + i)] = 100.01 + 0.01 * i;
    }
    int tick = 0;
    for (auto _ : state) {
        ++tick;
        for (std::int16_t i = 0; i < 5; ++i) {
            quote.fields[std::int16_t(StrategyLadder::kBidVolume1 + i)] = 10 + (tick + i) % 50;
            quote.fields[std::int16_t(StrategyLadder::kAskVolume1 + i)] = 20 + (tick * 3 + i) % 50;
        }
        quote.fields[StrategyLadder::kLast] = 100.0 + 0.001 * (tick % 4);   // "100.00" every time
        const ordaxis::QuoteFieldReader read = quote.reader();
        ladder.RefreshFiveLevels(read);
        benchmark::DoNotOptimize(ladder.ApplyLastPrice(read, steps));
    }
}
BENCHMARK(BM_QuoteSameLastPrice)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runOffscreenBenchmarks(argc, argv);
}
