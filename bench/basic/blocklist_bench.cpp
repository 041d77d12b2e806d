// Block list: appending and reading back a million records by position.
#include "basic/ktbaselist.h"

#include "../bench_main.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

// Times a KtBaseList of 24-byte records in three ways: a million single Add calls with each field
// written, one AddItems call followed by writes through GetAt, and a read pass over a filled list.
// Both append runs construct and destroy the list inside the timed loop, so its set-up and release
// count towards their figures. The read run fills its list once, before timing starts.
struct Bar {
    int64_t time;
    double price;
    int64_t volume;
};

constexpr int kRecords = 1'000'000;

void BM_BlockListAppend(benchmark::State& state)
{
    for (auto _ : state) {
        KtBaseList<Bar> list;
        for (int i = 0; i < kRecords; ++i) {
            Bar* b = list.Add();
            b->time = i;
            b->price = i * 0.5;
            b->volume = i;
        }
        benchmark::DoNotOptimize(list.GetAt(kRecords - 1));
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_BlockListAppend)->Unit(benchmark::kMillisecond);

void BM_BlockListAppendBatch(benchmark::State& state)
{
    for (auto _ : state) {
        KtBaseList<Bar> list;
        // One call makes positions 0 to 999,999 valid, which the GetAt writes below rely on.
        list.AddItems(kRecords);
        for (int i = 0; i < kRecords; ++i)
            list.GetAt(i)->time = i;
        benchmark::DoNotOptimize(list.GetAt(kRecords - 1));
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_BlockListAppendBatch)->Unit(benchmark::kMillisecond);

void BM_BlockListIndexedRead(benchmark::State& state)
{
    KtBaseList<Bar> list;
    for (int i = 0; i < kRecords; ++i)
        list.Add()->volume = i;
    for (auto _ : state) {
        int64_t sum = 0;
        for (int i = 0; i < kRecords; ++i)
            sum += list.GetAt(i)->volume;
        // Using the sum here keeps the compiler from dropping the read loop.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_BlockListIndexedRead)->Unit(benchmark::kMillisecond);

} // namespace

TESSEL_BENCHMARK_MAIN()
