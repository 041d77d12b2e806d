// The "全部" page of the line list filled with 1,000 stored lines of ten charts (code, period and
// the two button cells; no commodity names, which need the data centre).

#include "../gui_bench_main.h"

#include "tessel/views/draw_line_edit.h"
#include "tessel/views/drawline_aux_record.h"

#include "linora/lineinfo.h"
#include "penlet/linora_tool.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::int64_t addr(const void* p)
{
    return std::int64_t(reinterpret_cast<std::intptr_t>(p));
}

void BM_FillTheAllLinesPage(benchmark::State& state)
{
    penlet::LinoraTool tool;
    for (int i = 0; i < 1000; ++i) {
        tessel::DrawLineAuxRecord aux{};
        const std::u16string code = u"23" + std::u16string(1, char16_t(u'0' + i % 10)) + u"0";
        std::copy(code.begin(), code.end(), aux.code);
        aux.exch = 1;
        aux.periodKind = 15;
        aux.multiplier = 5;
        tool.SetAuxInfo(addr(&aux), sizeof aux);
        tool.CreatLine(std::uint32_t(i % 9));
        reinterpret_cast<linora::LineHeader*>(tool.GetInfo(std::uint32_t(tool.GetLineCount(3) - 1), 3).toInt64())->state =
            linora::kIdle;
    }
    const penlet::LinoraToolDriver driver(&tool);
    tessel::DrawLinePage page(tessel::DrawLinePage::All, driver, {});
    if (page.list()->GetItemCount() != 1001)
        state.SkipWithError("not every line listed");
    for (auto _ : state)
        page.fill();
}
BENCHMARK(BM_FillTheAllLinesPage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runOffscreenBenchmarks(argc, argv);
}
