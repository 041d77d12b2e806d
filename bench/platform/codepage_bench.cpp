// Names and records cross between the program's UTF-16 and the peers' Big5 many times a second
// (every commodity name of a quote list, every order record): the cost of one short conversion.
#include "platform/codepage.h"

#include "../bench_main.h"

#include <benchmark/benchmark.h>

namespace {

void BM_NameToBig5(benchmark::State& state)
{
    const std::u16string name = u"台積電 2330";
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::toNarrow(name, 950));
}
BENCHMARK(BM_NameToBig5);

void BM_NameFromBig5(benchmark::State& state)
{
    const std::string big5 = platform::toNarrow(u"台積電 2330", 950);
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::toWide(big5, 950));
}
BENCHMARK(BM_NameFromBig5);

} // namespace

TESSEL_BENCHMARK_MAIN()
