// The line file of 10,000 lines (segments, Gann fans and Fibonacci lines in turn, each with a
// 96-byte chart record; about 4.7 MB): one save (temporary file, fsync, rename) and one load
// into a fresh tool.

#include "../gui_bench_main.h"

#include "linora/lineinfo.h"
#include "penlet/linora_tool.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>

namespace {

constexpr int kLines = 10'000;
constexpr std::uint32_t kTools[] = {1, 7, 8}; // segment, Gann fan, Fibonacci line

std::int64_t addr(const void* p)
{
    return std::int64_t(reinterpret_cast<std::intptr_t>(p));
}

// A tool with the lines drawn, as the mouse leaves them.
std::unique_ptr<penlet::LinoraTool> filledTool()
{
    auto tool = std::make_unique<penlet::LinoraTool>();
    std::array<std::uint8_t, 96> aux{};
    for (int i = 0; i < kLines; ++i) {
        aux[0] = std::uint8_t('A' + i % 20); // twenty charts
        tool->SetAuxInfo(addr(aux.data()), 96);
        tool->CreatLine(kTools[i % 3]);
        auto* l = reinterpret_cast<linora::Line*>(tool->GetInfo(std::uint32_t(tool->GetLineCount(3) - 1), 3).toInt64());
        l->h.state = linora::kIdle;
        l->time1 = 1'000'000 + i;
        l->time2 = 1'000'100 + i;
        l->price1 = 10 + i % 7;
        l->price2 = 12 + i % 5;
    }
    return tool;
}

std::u16string fileIn(const QTemporaryDir& dir)
{
    return (dir.path() + QStringLiteral("/KLineDraw[0-1].dat")).toStdU16String();
}

void BM_SaveTenThousandLines(benchmark::State& state)
{
    const QTemporaryDir dir;
    const std::unique_ptr<penlet::LinoraTool> tool = filledTool();
    if (tool->GetLineCount(2) != kLines)
        state.SkipWithError("the library was not loaded");
    const std::u16string file = fileIn(dir);
    for (auto _ : state)
        if (!tool->SaveFile(file))
            state.SkipWithError("not saved");
    state.counters["bytes"] = double(QFileInfo(QString::fromStdU16String(file)).size());
}
BENCHMARK(BM_SaveTenThousandLines)->Unit(benchmark::kMillisecond);

void BM_LoadTenThousandLines(benchmark::State& state)
{
    const QTemporaryDir dir;
    const std::u16string file = fileIn(dir);
    if (!filledTool()->SaveFile(file))
        state.SkipWithError("not saved");
    for (auto _ : state) {
        state.PauseTiming();
        auto tool = std::make_unique<penlet::LinoraTool>();
        state.ResumeTiming();
        if (!tool->LoadFile(file) || tool->GetLineCount(2) != kLines)
            state.SkipWithError("not loaded");
        state.PauseTiming();
        tool.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadTenThousandLines)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runOffscreenBenchmarks(argc, argv);
}
