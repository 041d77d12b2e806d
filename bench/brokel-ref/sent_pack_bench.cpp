// Packing and unpacking a day of sent logs.
#include "brokel/sent_log_pack.h"

#include "../bench_main.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// A trading day: 12 starts of the library, 4000 sent frames each (about 1 MB per file).
fs::path prepare() {
    // Kept between calls, so the second benchmark reuses the files the first one wrote.
    static fs::path root;
    if (!root.empty()) return root;
    root = fs::temp_directory_path() / "bench-sent-pack";
    fs::remove_all(root);
    fs::create_directories(root / "Sent");
    for (int file = 0; file < 12; ++file) {
        // File 0 becomes 20240102-080000.log and file 11 becomes 20240102-081100.log. Binary mode
        // keeps the line ends byte for byte.
        std::ofstream out(root / "Sent" / ("20240102-0" + std::to_string(80000 + file * 100) + ".log"), std::ios::binary);
        for (int line = 0; line < 4000; ++line)
            out << "<09:" << (10 + line / 100 % 50) << ":" << (10 + line % 50)
                << ">8=FIX4.3,9=00171,35=B,34=1,49=MVRA,52=093005,347=MVR0002,354=00098,355=Qx7;kLz0=Pq_2.ab;"
                << line * 7919 % 100000 << "Rt=Ve;Wn9=Za;Y" << line << "=Bc,10=" << line % 256 << ",\r\r\n";
    }
    return root;
}

std::size_t dayBytes(const fs::path& root) {
    std::size_t total = 0;
    // Counts the Sent folder only; the package and the unpacked output lie beside it and stay out
    // of the total.
    for (const auto& e : fs::directory_iterator(root / "Sent")) total += e.file_size();
    return total;
}

void BM_PackDay(benchmark::State& state) {
    const fs::path root = prepare();
    for (auto _ : state) benchmark::DoNotOptimize(brokel::packSentLog((root / "Sent").string(), (root / "Sent.pak").string()));
    // Both benchmarks rate by the size of the unpacked logs, so packing and unpacking speeds share
    // one base; the package size is shown as a separate counter.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(dayBytes(root)));
    state.counters["package_bytes"] = static_cast<double>(fs::file_size(root / "Sent.pak"));
}
BENCHMARK(BM_PackDay)->Unit(benchmark::kMillisecond);

void BM_UnpackDay(benchmark::State& state) {
    const fs::path root = prepare();
    // Packs here, before timing, so this run does not need BM_PackDay to have run first.
    brokel::packSentLog((root / "Sent").string(), (root / "Sent.pak").string());
    // Made once; each pass unpacks into this same folder, over the results of the pass before.
    fs::create_directories(root / "out");
    for (auto _ : state) benchmark::DoNotOptimize(brokel::unpackSentLog((root / "Sent.pak").string(), (root / "out").string()));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(dayBytes(root)));
}
BENCHMARK(BM_UnpackDay)->Unit(benchmark::kMillisecond);

} // namespace

TESSEL_BENCHMARK_MAIN()
