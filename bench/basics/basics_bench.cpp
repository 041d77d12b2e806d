// The basics cache of 50,000 symbols: saving and loading it, looking symbols up by code and by
// the beginning of their name.
#include "quonda/basics/basicsmerge.h"
#include "quonda/basics/basicstables.h"
#include "quonda/basics/lookups.h"
#include "quonda/basics/nameindex.h"

#include "platform/codepage.h"

#include "../bench_main.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

// Builds one synthetic symbol table with fill and times the work done on it: writing and reading
// the cache file, building its image in memory, lookups by code and by name prefix, building the
// name index, and merging an answer into a table. Each benchmark fills its own tables before its
// loop or with the clock stopped, so the fill is not part of the figures. The lookup runs depend
// on the code, exchange and name patterns that fill produces.
constexpr int kSymbols = 50000;

// 50,000 symbols with the parts a real answer fills: code, Big5 name, commodity, settlement
// months and the record's own text.
void fill(Kt_InfoSave<_SINFO>& t)
{
    // A fixed seed gives the same names on each run, so figures from different runs compare.
    std::mt19937 random(1);
    const std::string names[] = {platform::toNarrow(u"\u53F0\u7A4D\u96FB", 950), platform::toNarrow(u"\u806F\u96FB", 950),
                                 "Amber Robotics Inc", "Summit Energy Corp"};
    t.Reserve(kSymbols);
    for (int i = 0; i < kSymbols; ++i) {
        _SINFO* s = t.Add();
        // Exchanges cycle 1, 2, 3 with the index; BM_FindSymbolByCode repeats this formula, so the
        // two must change together.
        s->Exch = static_cast<uint16_t>(1 + i % 3);
        s->sExch = 0xFFFF;
        s->Eprc = 10 + i % 1000;
        const std::string code = std::to_string(100000 + i);
        t.SetPart(-1, 0, 0, code.c_str());
        t.SetPart(-1, 1, 0, (names[random() % 4] + std::to_string(i)).c_str());
        t.SetPart(-1, 2, 0, "TXF");
        const int32_t months[4] = {202403, 0, 202406, 0};
        // The months are binary and contain zeros, so their size is passed explicitly: 4 values of
        // 4 bytes, 16 in all.
        t.SetPart(-1, 7, sizeof months, months);
        t.SetPart(-1, 9, 0, "exc=1,name=x,comn=TXF,setm=202403-202406-,eprc=12.5,unit=1000,");
    }
    // The table is sorted once after the last Add, not kept in order during the fill.
    t.SortByCode();
    t.SetChanged();
}

std::string cachePath()
{
    // The save and load runs share this path; the load run writes the file itself, so it also
    // works when selected alone.
    return "/tmp/bench_basics_SInfo.dat";
}

void BM_SaveSymbolCache(benchmark::State& state)
{
    Kt_InfoSave<_SINFO> t;
    fill(t);
    for (auto _ : state) {
        // The change mark is set again before each write, so no pass depends on what the previous
        // write did with it.
        t.SetChanged();
        if (!t.WriteFile(cachePath()))
            state.SkipWithError("write failed");
    }
    state.SetItemsProcessed(state.iterations() * kSymbols);
    state.SetBytesProcessed(state.iterations() * t.Header().TotalSize);
}
BENCHMARK(BM_SaveSymbolCache)->Unit(benchmark::kMillisecond);

void BM_BuildSymbolCacheImage(benchmark::State& state)
{
    Kt_InfoSave<_SINFO> t;
    fill(t);
    for (auto _ : state)
        benchmark::DoNotOptimize(t.BuildImage());
    state.SetItemsProcessed(state.iterations() * kSymbols);
}
BENCHMARK(BM_BuildSymbolCacheImage)->Unit(benchmark::kMillisecond);

void BM_LoadSymbolCache(benchmark::State& state)
{
    {
        Kt_InfoSave<_SINFO> t;
        fill(t);
        t.WriteFile(cachePath());
    }
    Kt_InfoSave<_SINFO> t;
    for (auto _ : state) {
        // From the second pass on, the table still holds the previous load when the file is read
        // into it.
        if (!t.ReadFile(cachePath()))
            state.SkipWithError("read failed");
    }
    state.SetItemsProcessed(state.iterations() * kSymbols);
    state.SetBytesProcessed(state.iterations() * t.Header().TotalSize);
}
BENCHMARK(BM_LoadSymbolCache)->Unit(benchmark::kMillisecond);

void BM_FindSymbolByCode(benchmark::State& state)
{
    Kt_InfoSave<_SINFO> t;
    fill(t);
    std::vector<std::pair<std::string, uint16_t>> keys;
    std::mt19937 random(2);
    for (int i = 0; i < 1024; ++i) {
        const int n = static_cast<int>(random() % kSymbols);
        // The exchange has to match the one fill gave this index: n = 4 gives code 100004 and
        // exchange 1 + 4 % 3 = 2.
        keys.emplace_back(std::to_string(100000 + n), static_cast<uint16_t>(1 + n % 3));
    }
    size_t k = 0;
    for (auto _ : state) {
        // 1024 keys are a power of two, so the mask wraps the index: k = 1024 starts again at key
        // 0.
        const auto& [code, exch] = keys[k++ & 1023];
        benchmark::DoNotOptimize(basics::FindSymbolInfo(t, code.c_str(), exch, basics::kAnySubExchange));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindSymbolByCode);

void BM_FindSymbolByNamePrefix(benchmark::State& state)
{
    Kt_InfoSave<_SINFO> t;
    fill(t);
    basics::NameIndex index;
    index.Build(t, 1028, {});
    // Names end in the symbol's index, so "Amber Robotics Inc12" fits only Amber names whose index
    // begins with 12, while the other three prefixes each fit a whole name family, about a quarter
    // of the table.
    const std::u16string prefixes[] = {u"\u53F0\u7A4D", u"\u806F", u"Amber Robotics Inc12", u"Summit"};
    size_t k = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(index.FindPrefix(prefixes[k++ & 3]));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindSymbolByNamePrefix);

void BM_BuildNameIndex(benchmark::State& state)
{
    Kt_InfoSave<_SINFO> t;
    fill(t);
    basics::NameIndex index;
    for (auto _ : state) {
        // The index of the previous pass is marked stale first, so it cannot stand in for the one
        // being timed.
        index.MarkStale();
        index.Build(t, 1028, {});
    }
    state.SetItemsProcessed(state.iterations() * kSymbols);
}
BENCHMARK(BM_BuildNameIndex)->Unit(benchmark::kMillisecond);

// A full symbol answer (every symbol sent again, as after a full refresh) merged into a table
// that holds them all: one lookup and one record replacement per symbol.
void BM_MergeFullSymbolAnswer(benchmark::State& state)
{
    Kt_InfoSave<_SINFO> incoming;
    fill(incoming);
    incoming.Add(); // the closing record
    for (auto _ : state) {
        // The merge changes its target, so each pass gets a freshly filled table, made with the
        // clock stopped.
        state.PauseTiming();
        Kt_InfoSave<_SINFO> working;
        fill(working);
        state.ResumeTiming();
        benchmark::DoNotOptimize(basics::MergeSymbols(working, incoming));
    }
    state.SetItemsProcessed(state.iterations() * kSymbols);
}
BENCHMARK(BM_MergeFullSymbolAnswer)->Unit(benchmark::kMillisecond);

// A first answer: every symbol is new and appended, then the table is sorted once.
void BM_MergeFirstSymbolAnswer(benchmark::State& state)
{
    Kt_InfoSave<_SINFO> incoming;
    fill(incoming);
    // Added after fill has sorted, so this closing record stays last; the answer holds 50,001
    // records while the item count below uses 50,000.
    incoming.Add();
    for (auto _ : state) {
        Kt_InfoSave<_SINFO> working;
        benchmark::DoNotOptimize(basics::MergeSymbols(working, incoming));
        // Clearing the merged table is kept out of the merge time.
        state.PauseTiming();
        working.RemoveAll(true);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kSymbols);
}
BENCHMARK(BM_MergeFirstSymbolAnswer)->Unit(benchmark::kMillisecond);

} // namespace

TESSEL_BENCHMARK_MAIN()
