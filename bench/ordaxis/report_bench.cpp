// The problem report's packing: ZipFolder over a 100 MB order folder of logs (bytes per second),
// and how long the UI thread goes without turning its event loop while a send packs that folder
// (the worker packs; the UI thread only starts it and takes the result).
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/report/dlg_user.h"
#include "ordaxis/report/question_report_dlg.h"
#include "ordaxis/report/zip_folder.h"

#include "platform/messagebox.h"

#include "../gui_bench_main.h"

#include <QElapsedTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

constexpr int kFiles = 100;
constexpr std::size_t kFileBytes = 1 << 20;

// A scratch installation: program folder, registry and user data of its own.
void useScratchInstallation()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    const fs::path root = fs::temp_directory_path() / "bench-problem-report";
    fs::remove_all(root);
    fs::create_directories(root / "program");
    std::ofstream(root / "program/Config.ini") << "[MenuInfo]\nType=\n";
    setenv("TESSEL_PROGRAM_DIR", (root / "program").c_str(), 1);
    setenv("TESSEL_REGISTRY_FILE", (root / "registry.dat").c_str(), 1);
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
}

// 100 files of 1 MB of order-library log lines, below folder.
std::size_t fillOrderFolder(const fs::path& folder)
{
    fs::create_directories(folder / "Log/Routine/Sent");
    std::size_t total = 0;
    for (int file = 0; file < kFiles; ++file) {
        std::ofstream out(folder / "Log/Routine/Sent" / ("20240102-0" + std::to_string(80000 + file) + ".log"),
                          std::ios::binary);
        std::string text;
        for (unsigned line = 0; text.size() < kFileBytes; ++line) {
            const unsigned mix = (line * 2654435761u) ^ static_cast<unsigned>(file);
            text += "<09:" + std::to_string(10 + line / 60 % 50) + ":" + std::to_string(10 + line % 50) +
                    ">8=FIX4.3,9=00171,35=D,34=" + std::to_string(line) + ",49=MVRA,52=093005,11=" +
                    std::to_string(mix % 1000000) + ",55=" + std::to_string(1101 + mix % 900) + ",44=" +
                    std::to_string(mix % 9000 / 100.0).substr(0, 5) + ",38=" + std::to_string(1 + mix % 50) +
                    ",10=" + std::to_string(mix % 256) + ",\r\n";
        }
        text.resize(kFileBytes);
        out << text;
        total += text.size();
    }
    return total;
}

void BM_ZipFolder100MB(benchmark::State& state)
{
    const fs::path root = fs::temp_directory_path() / "bench-zip-folder";
    static std::size_t bytes = 0;
    if (bytes == 0) {
        fs::remove_all(root);
        bytes = fillOrderFolder(root / "Order");
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(ordaxis::ZipFolder((root / "out.zip").string(), (root / "Order/").string()));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
    state.counters["archive_MB"] = static_cast<double>(fs::file_size(root / "out.zip")) / (1 << 20);
}
BENCHMARK(BM_ZipFolder100MB)->Unit(benchmark::kMillisecond)->Iterations(3);

// The longest gap between two turns of the UI thread's event loop from the click on send until
// the report ends (here without a data centre, so it ends once the archive is packed).
void BM_SendKeepsTheUiThreadFree(benchmark::State& state)
{
    useScratchInstallation();
    ordaxis::COrdaxisCtrl control;
    control.kernel().Connected = 1;
    ordaxis::tagSETACCOUNTEVENT* account = control.kernel().AccountList.Add();
    account->BranchNo.Assign("9800");
    account->Id.Assign("A000777");
    fillOrderFolder(control.dataRoot() + "Order");
    platform::MessageBoxRecorder boxes;
    ordaxis::DlgUser dlg(control, nullptr);
    double worstMs = 0;
    for (auto _ : state) {
        QElapsedTimer since;
        since.start();
        qint64 last = 0, worst = 0;
        dlg.send();
        while (dlg.report() && dlg.report()->running()) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            const qint64 now = since.nsecsElapsed();
            worst = std::max(worst, now - last);
            last = now;
        }
        worstMs = std::max(worstMs, static_cast<double>(worst) / 1e6);
    }
    state.counters["ui_gap_max_ms"] = worstMs;
}
BENCHMARK(BM_SendKeepsTheUiThreadFree)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runOffscreenBenchmarks(argc, argv);
}
