// MD5 throughput over 100 MB, beside the system's md5sum over the same bytes.
#include "basic/md5.h"

#include "../bench_main.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t kBytes = 100u * 1024 * 1024;

const std::vector<unsigned char>& data()
{
    static const std::vector<unsigned char> bytes = [] {
        std::vector<unsigned char> v(kBytes);
        uint32_t x = 2463534242u;
        for (auto& b : v) { // xorshift: no pattern to exploit
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            b = static_cast<unsigned char>(x);
        }
        return v;
    }();
    return bytes;
}

void BM_MD5(benchmark::State& state)
{
    const auto& d = data();
    uint8_t digest[16];
    for (auto _ : state) {
        MD5Compute(d.data(), d.size(), digest);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}
BENCHMARK(BM_MD5)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same 100 MB in a file (in the page cache after the first read), hashed by md5sum.
void BM_Md5sumTool(benchmark::State& state)
{
    const std::string path = "/tmp/bench_md5_" + std::to_string(getpid()) + ".bin";
    {
        FILE* f = std::fopen(path.c_str(), "wb");
        if (f == nullptr || std::fwrite(data().data(), data().size(), 1, f) != 1) {
            state.SkipWithError("cannot write the sample file");
            if (f)
                std::fclose(f);
            return;
        }
        std::fclose(f);
    }
    const std::string cmd = "md5sum '" + path + "' > /dev/null";
    if (std::system(cmd.c_str()) != 0) // warm the page cache
        state.SkipWithError("md5sum failed");
    for (auto _ : state) {
        if (std::system(cmd.c_str()) != 0)
            state.SkipWithError("md5sum failed");
    }
    std::remove(path.c_str());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}
BENCHMARK(BM_Md5sumTool)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

TESSEL_BENCHMARK_MAIN()
