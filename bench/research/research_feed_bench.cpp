// The research feed's hot paths: ParseAnswer of a 5 MB answer (records of the asked code and of
// another code, one day each), and the K chart of 2,000 day bars at 1920 x 1080 repainted
// without the markers' hooks (0), with a bare hook that does nothing (3: the chart then draws
// bar by bar instead of in one batch), with the hooks and no day carrying items (1), and with
// three days of four carrying one to three items of each side (2): the markers' share is the
// difference between 2 and 0.

#include "../gui_bench_main.h"
#include "chart_bench_control.h"

#include "tessel/research/research_feed.h"
#include "tessel/research/research_markers.h"

#include "plotrix/panes/drawforeg.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace tessel::research;

std::string answerOf(size_t bytes)
{
    std::string answer;
    for (int i = 0; answer.size() < bytes; ++i) {
        const std::string code = i % 3 == 2 ? "2317" : "2330";
        answer += "((mt=1,st=0,req=tchart.sun,sno=" + code + ",td=" + std::to_string(19000101 + i) +
                  ",cnt=3,bs=0930-A01-L|1015-B17-S|1100-C02-L|1230-D08-S|,))\r\n";
    }
    return answer;
}

void BM_ParseAnswer5MB(benchmark::State& state)
{
    const std::string answer = answerOf(5'000'000);
    size_t days = 0;
    for (auto _ : state) {
        ResearchFeed feed;
        feed.SetCode(u"2330");
        feed.ParseAnswer(answer);
        days = feed.dayCount();
        benchmark::DoNotOptimize(days);
    }
    state.SetBytesProcessed(int64_t(state.iterations() * answer.size()));
    state.counters["days"] = double(days);
}
BENCHMARK(BM_ParseAnswer5MB)->Unit(benchmark::kMillisecond);

// The K chart's OnDrawItem handed to the markers, as the research window does.
struct MarkerSink : platform::EventSink {
    ResearchFeed feed;
    ResearchMarkers markers;
    void invokeEvent(platform::DISPID id, platform::Args args) override
    {
        if (id == plotrix::plotrixctrl::event::kOnDrawItem)
            markers.OnDrawItem(*reinterpret_cast<const plotrix::DrawItemInfo*>(intptr_t(args[0].toInt64())),
                               int32_t(args[1].toInt64()), feed);
    }
};

// The hooks the K-line facade puts in: each bar and each frame drawing becomes OnDrawItem.
bool reportBar(plotrix::DrawItemInfo* info, uint64_t control)
{
    reinterpret_cast<plotrix::CPlotrixCtrl*>(control)->FireDrawItem(*info, 0);
    return true;
}
bool reportFrame(plotrix::DrawItemInfo* info, uint64_t control)
{
    reinterpret_cast<plotrix::CPlotrixCtrl*>(control)->FireDrawItem(*info, 1);
    return true;
}

void BM_KChartRepaintWithMarkers(benchmark::State& state)
{
    benchbars::Control c(benchbars::makeBars(2000), 2000);
    MarkerSink sink;
    if (state.range(0) == 3) {
        c.ctrl->charts().kline()->m_DrawItemProc = [](plotrix::DrawItemInfo*, uint64_t) { return true; };
    } else if (state.range(0) >= 1) {
        const uint64_t data = uint64_t(reinterpret_cast<uintptr_t>(c.ctrl.get()));
        c.ctrl->charts().foreg()->m_DrawItemProc = reportFrame;
        c.ctrl->charts().foreg()->m_DrawItemData = data;
        c.ctrl->charts().kline()->m_DrawItemProc = reportBar;
        c.ctrl->charts().kline()->m_DrawItemData = data;
        c.ctrl->advise(&sink);
    }
    sink.feed.SetCode(u"2330");
    if (state.range(0) == 2) {
        std::string answer;
        for (size_t i = 0; i < c.bars.size(); ++i) {
            if (i % 4 == 0)
                continue;
            std::string items;
            for (size_t k = 0; k <= i % 3; ++k)
                items += "0930-A01-L|1015-B17-S|";
            answer += "((req=tchart.sun,sno=2330,td=" + std::to_string(DayKey(c.bars[i].Time)) + ",bs=" + items + ",))";
        }
        sink.feed.ParseAnswer(answer);
    }
    QImage screen(benchbars::kWidth, benchbars::kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        c.ctrl->Invalidate();
        c.ctrl->render(&screen);
        benchmark::DoNotOptimize(screen.constBits());
    }
    state.counters["days"] = double(sink.feed.dayCount());
}
BENCHMARK(BM_KChartRepaintWithMarkers)->Arg(0)->Arg(3)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return benchsupport::runOffscreenBenchmarks(argc, argv); }
