// Loading the symbol tables of a full market from their files, and finding rows by key.
#include "brokel/profile_file.h"
#include "brokel/reference_data.h"

#include "../bench_main.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

// Writes the symbol files of one market into a temporary folder through ReferenceData, then times
// reading them back and looking rows up in the loaded table. Both benchmarks call prepare first,
// which creates the files once per program run. Each reader sets the folder, loads the versions
// and then the symbol files, in that order. The load run repeats this with a new object each pass,
// the lookup run does it once before its loop.
constexpr int kRows = 20000; // a full stock market with its odd-lot and warrant rows

std::string prepare() {
    static std::string folder;
    // A non-empty name means the files were already written by an earlier call.
    if (!folder.empty()) return folder;
    folder = (std::filesystem::temp_directory_path() / "bench-reference-load/").string();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder + "Order/Config");
    std::filesystem::create_directories(folder + "Order/Symbols");
    brokel::ReferenceData data;
    data.setFolder(folder);
    data.loadVersions(true);
    for (int i = 0; i < kRows; ++i) {
        // Evaluated as ((i * 7) % kRows) * 3: i = 3000 gives 1000 * 3 and code 103000. As 7 shares
        // no factor with 20,000, the codes are all distinct, though not in ascending order.
        const std::string code = std::to_string(100000 + i * 7 % kRows * 3);
        int position = -1;
        // A failed search leaves in position the place that addSymbolRow is then given.
        if (data.findSymbolRow(1, 0, code, &position)) continue;
        brokel::SymbolRow* row = data.addSymbolRow(position, 1, 0, code, 20240102);
        brokel::setField(row->rec.Name, "Name " + code);
        row->rec.Prices[0] = 10 + i % 500;
    }
    // The version entry must be filled in before the two saves below, the last steps that write
    // data.
    data.serials[1].Serial = "20240102090000";
    data.serials[1].Complete = data.serials[1].Dirty = true;
    std::vector<std::string> problems;
    data.saveSymbolFiles(problems);
    data.saveVersions(true);
    return folder;
}

void BM_LoadFullMarket(benchmark::State& state) {
    const std::string folder = prepare();
    std::size_t rows = 0;
    for (auto _ : state) {
        brokel::ReferenceData data;
        data.setFolder(folder);
        data.loadVersions(true);
        std::vector<std::string> problems;
        data.loadSymbolFiles(problems);
        rows = data.symbols(1).size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rows));
}
BENCHMARK(BM_LoadFullMarket)->Unit(benchmark::kMillisecond);

void BM_FindSymbolRow(benchmark::State& state) {
    const std::string folder = prepare();
    brokel::ReferenceData data;
    data.setFolder(folder);
    data.loadVersions(true);
    std::vector<std::string> problems;
    data.loadSymbolFiles(problems);
    int i = 0;
    for (auto _ : state) {
        const std::string code = std::to_string(100000 + (i++ * 7919) % kRows * 3);
        benchmark::DoNotOptimize(data.findSymbolRow(1, 65535, code));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindSymbolRow);

} // namespace

TESSEL_BENCHMARK_MAIN()
