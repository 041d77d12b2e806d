// The configuration backup of a large installation: "bak" and "recover" of 500 files of 40 KB
// (about 20 MB) in nine folders with a settings tree of 5,000 values, and the export and import
// of that tree alone. Everything lies in a temporary folder with its own registry store, data,
// cache and program folders.
#include "basic/ktregistry.h"
#include "platform/registry.h"
#include "restorix/backup_job.h"

#include <QString>
#include <QTemporaryDir>

#include "../bench_main.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr int kFiles = 500;
constexpr std::size_t kFileBytes = 40 * 1024;
constexpr int kKeys = 50;
constexpr int kValuesPerKey = 100;
constexpr std::int64_t kNow = 1'800'000'000;

// The constructor points the environment at the temporary folder, then writes Config.ini, the data
// files and the registry tree. dir must stay declared before root, which is initialised from its
// path; its destructor removes the folder.
struct Installation {
    QTemporaryDir dir;
    std::string root;
    std::u16string treeFile;

    // The variables are set before the first KtRegistry is made, so that the registry store and
    // the folders are looked up inside the temporary folder.
    Installation() : root(dir.path().toStdString())
    {
        ::setenv("TESSEL_REGISTRY_FILE", (root + "/registry.dat").c_str(), 1);
        ::setenv("TESSEL_PROGRAM_DIR", (root + "/program").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (root + "/cache").c_str(), 1);
        std::filesystem::create_directories(root + "/program");
        std::ofstream ini(root + "/program/Config.ini", std::ios::binary);
        ini << "[Registry]\r\nDefPath=Bench\\\r\n[UpDateBak]\r\nItem[0]=Bench/tessel/Order/QuickSym/*.*\r\n";
        // Item[0] is taken by QuickSym, so each set sits one index higher: Set0 is Item[1] and
        // Set7 is Item[8]. These patterns must match the folders the file loop below fills, or the
        // files stay out of the list.
        for (int set = 0; set < 8; ++set)
            ini << "Item[" << set + 1 << "]=Bench/tessel/Quote/Config/Set" << set << "/*.*\r\n";
        ini.close();

        // One block serves for all files. The byte values run from 0 to 250 and repeat every 251
        // bytes: i = 1 gives 138, i = 2 gives 15838 % 251 = 25.
        std::string content(kFileBytes, '\0');
        for (std::size_t i = 0; i < content.size(); ++i)
            content[i] = static_cast<char>(i * 7919 % 251);
        const std::string data = root + "/data/Haldmere/Bench/tessel/";
        for (int i = 0; i < kFiles; ++i) {
            // Every fifth file goes to QuickSym, 100 in all; the other 400 spread over the eight
            // sets by i % 8. File 10 lands in QuickSym, file 11 in Set3.
            const std::string folder = data + (i % 5 == 0 ? "Order/QuickSym/" : "Quote/Config/Set" + std::to_string(i % 8) + "/");
            std::filesystem::create_directories(folder);
            std::ofstream(folder + "file" + std::to_string(i) + ".dat", std::ios::binary) << content;
        }

        KtRegistry user(u"Tessel\\UserData");
        std::vector<platform::RegFileKey> keys;
        // Builds Key0 to Key49 in memory, each value 16 bytes that all equal its index v, and
        // hands them to the registry in one call instead of 5,000 single writes.
        for (int k = 0; k < kKeys; ++k) {
            platform::RegFileKey key;
            key.path = user.KeyPath() + u"\\Key" + QString::number(k).toStdU16String();
            for (int v = 0; v < kValuesPerKey; ++v)
                key.values.push_back({u"Value" + QString::number(v).toStdU16String(), platform::REG_BINARY,
                                      std::vector<uint8_t>(16, uint8_t(v))});
            keys.push_back(std::move(key));
        }
        platform::registry::applyKeys(keys);
        treeFile = QString::fromStdString(root + "/tree.ureg").toStdU16String();
    }
};

// The static is built on the first call and shared by the benchmarks after that. Each one calls
// this before its loop, so the set-up is never timed and any of them can run alone.
Installation& installation()
{
    static Installation install;
    return install;
}

void BM_Bak(benchmark::State& state)
{
    // Called only for its effects: the job takes no paths and depends on the environment and files
    // set up here.
    installation();
    std::ostringstream out, err;
    for (auto _ : state)
        benchmark::DoNotOptimize(restorix::runBackupJob(restorix::Job::Backup, kNow, out, err));
    // Errors gather in one stream over all passes and are checked once, after the timing.
    if (!err.str().empty())
        state.SkipWithError(err.str().c_str());
    state.SetBytesProcessed(state.iterations() * kFiles * static_cast<int64_t>(kFileBytes));
    state.counters["files"] = kFiles;
}
BENCHMARK(BM_Bak)->Unit(benchmark::kMillisecond);

void BM_Recover(benchmark::State& state)
{
    installation();
    std::ostringstream out, err;
    // An untimed backup gives the restore its input, so this benchmark does not depend on BM_Bak
    // having run.
    restorix::runBackupJob(restorix::Job::Backup, kNow, out, err);
    for (auto _ : state)
        benchmark::DoNotOptimize(restorix::runBackupJob(restorix::Job::Restore, kNow + 1, out, err));
    // Stricter than BM_Bak: text on out counts as failure too, including what the backup before
    // the loop printed.
    if (!err.str().empty() || !out.str().empty())
        state.SkipWithError((out.str() + err.str()).c_str());
    // One pass counts 500 * 40,960 = 20,480,000 bytes; the settings tree is not included.
    state.SetBytesProcessed(state.iterations() * kFiles * static_cast<int64_t>(kFileBytes));
    state.counters["files"] = kFiles;
}
BENCHMARK(BM_Recover)->Unit(benchmark::kMillisecond);

void BM_ExportTree(benchmark::State& state)
{
    Installation& install = installation();
    KtRegistry user(u"Tessel\\UserData");
    for (auto _ : state)
        benchmark::DoNotOptimize(user.ExportToFile(install.treeFile));
    state.counters["values"] = kKeys * kValuesPerKey;
}
BENCHMARK(BM_ExportTree)->Unit(benchmark::kMillisecond);

// Each import finds one value changed since the export, so it stores the tree (an import of an
// unchanged tree skips the write).
void BM_ImportTree(benchmark::State& state)
{
    Installation& install = installation();
    KtRegistry user(u"Tessel\\UserData");
    // Writes the file that every pass imports, before the value below is first changed.
    user.ExportToFile(install.treeFile);
    KtRegistry changed(u"Tessel\\UserData\\Key0");
    std::uint8_t round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Writes a single byte where the export holds sixteen, so the value still differs when
        // round wraps from 255 to 0. The pause keeps this write out of the figure.
        changed.WriteBinary(u"Value0", &++round, 1);
        state.ResumeTiming();
        if (!user.ImportFromFile(install.treeFile))
            state.SkipWithError(user.LastError().c_str());
    }
    state.counters["values"] = kKeys * kValuesPerKey;
}
BENCHMARK(BM_ImportTree)->Unit(benchmark::kMillisecond);

} // namespace

TESSEL_BENCHMARK_MAIN()
