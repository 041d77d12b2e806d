// The settings package of a large installation: 500 files of 40 KB (about 20 MB) below
// Quote/Config and Order/QuickSym, exported with the four registry subtrees, then loaded and
// restored into a fresh data root. Everything lies in a temporary folder, with its own registry
// store.
#include "tessel/shell/app_paths.h"
#include "tessel/shell/settings_package.h"

#include <QString>
#include <QTemporaryDir>

#include "../bench_main.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kFiles = 500;
constexpr std::size_t kFileBytes = 40 * 1024;

// Holds the folder, the paths derived from it and the package file's name. The data files are
// written below paths.dataRoot, so paths must be made before the loop that fills it.
struct Installation {
    QTemporaryDir dir;
    tessel::AppPaths paths;
    std::string package;

    Installation()
    {
        const std::string root = dir.path().toStdString();
        ::setenv("TESSEL_REGISTRY_FILE", (root + "/registry.dat").c_str(), 1);
        paths = tessel::AppPaths::make(root + "/program/tessel", root + "/program/", root + "/data", u"Bench\\");
        // All files share this content, a pattern of the values 0 to 250 that repeats every 251
        // bytes.
        std::string content(kFileBytes, '\0');
        for (std::size_t i = 0; i < content.size(); ++i)
            content[i] = static_cast<char>(i * 7919 % 251);
        for (int i = 0; i < kFiles; ++i) {
            // Multiples of five go to QuickSym (100 files), the rest to Set0 to Set7 by i % 8:
            // file 12 lands in Set4.
            const std::string folder = paths.dataRoot + (i % 5 == 0 ? "Order/QuickSym/" : "Quote/Config/Set" + std::to_string(i % 8) + "/");
            std::filesystem::create_directories(folder);
            std::ofstream(folder + "file" + std::to_string(i) + ".dat", std::ios::binary) << content;
        }
        package = root + "/carry.osf";
    }
};

// Built once, on the first call, and shared by both benchmarks, outside their timed loops.
Installation& installation()
{
    static Installation install;
    return install;
}

void BM_ExportPackage(benchmark::State& state)
{
    Installation& install = installation();
    for (auto _ : state)
        benchmark::DoNotOptimize(tessel::exportSettingsPackage(install.paths, install.package));
    state.SetBytesProcessed(state.iterations() * kFiles * static_cast<int64_t>(kFileBytes));
    state.counters["files"] = kFiles;
}
BENCHMARK(BM_ExportPackage)->Unit(benchmark::kMillisecond);

// Times loading and restoring together. The package is exported first, untimed, so the benchmark
// can run without BM_ExportPackage.
void BM_LoadAndRestorePackage(benchmark::State& state)
{
    Installation& install = installation();
    tessel::exportSettingsPackage(install.paths, install.package);
    // Every pass restores into this same folder, and nothing here clears it between passes.
    const std::string target = install.dir.path().toStdString() + "/restored/";
    // The key comes from the defPath of the same paths the export was given.
    const std::u16string key = tessel::settingsPackageKey(install.paths.defPath);
    const std::u16string path = QString::fromStdString(install.package).toStdU16String();
    for (auto _ : state) {
        // A new object for each pass, so nothing loaded earlier is carried over. The key length is
        // passed in bytes, two for each UTF-16 unit: 16 units give 32.
        tessel::SettingsManage package;
        package.LoadWithKey(path.c_str(), key.data(), static_cast<int>(key.size() * 2));
        benchmark::DoNotOptimize(package.Restore(target));
    }
    // Counts the size of the source files, not that of the package.
    state.SetBytesProcessed(state.iterations() * kFiles * static_cast<int64_t>(kFileBytes));
    state.counters["files"] = kFiles;
}
BENCHMARK(BM_LoadAndRestorePackage)->Unit(benchmark::kMillisecond);

} // namespace

TESSEL_BENCHMARK_MAIN()
