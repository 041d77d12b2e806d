// The JSON console's side of the service's stream: cutting it into objects over reads of 64 KiB
// (bytes per second), and merging a backlog of 10,000 queued answers and writing the answer file
// (one figure per backlog). Run it beside bench_json_push: the cut must keep up with the
// service's pushes to one client (BM_PushQuote/1/1, lines of about 75 bytes).
#include "quonda/json/jsonrequestscanner.h"
#include "tessel/jsonconsole/json_merger.h"

#include "../bench_main.h"

#include <benchmark/benchmark.h>


#include <deque>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Quote lines as the service writes them: ten fields of each of 50 symbols.
std::string quoteLine(int k)
{
    return "{\"1-65535-" + std::to_string(1100 + k % 50) + "\":[502.5,502,503,1234,501.5,12,500,505,499,498.5]}\n";
}

void BM_CutStream(benchmark::State& state)
{
    std::string stream;
    for (int k = 0; stream.size() < (8u << 20); ++k)
        stream += quoteLine(k);
    std::uint64_t objects = 0;
    for (auto _ : state) {
        jsonsvc::JsonRequestScanner s;
        for (std::size_t at = 0; at < stream.size(); at += 65536)
            s.Feed(std::string_view(stream).substr(at, 65536), [&](std::string_view o) { objects += o.size() > 0; });
    }
    benchmark::DoNotOptimize(objects);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_CutStream);

void BM_MergeAndWriteBacklog(benchmark::State& state)
{
    std::deque<std::string> backlog;
    for (int k = 0; k < 10000; ++k) {
        std::string line = quoteLine(k);
        line.pop_back();
        backlog.push_back(line);
    }
    const std::string path = (std::filesystem::temp_directory_path() / "bench_json_console.json").string();
    for (auto _ : state) {
        tessel::JsonMerger merger;
        const int merged = merger.mergeAll(backlog);
        if (merged == 0 || !merger.write(path))
            state.SkipWithError("nothing merged");
    }
    std::filesystem::remove(path);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_MergeAndWriteBacklog)->Unit(benchmark::kMillisecond);

} // namespace

TESSEL_BENCHMARK_MAIN()
