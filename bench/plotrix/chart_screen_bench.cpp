// One 1920 x 1080 chart screen as a trader keeps it open: the K-line chart (price frame,
// candles, MA overlay, date axis) over 2,000 visible bars, and under it the VOLUME and MACD
// sub-charts, each chart with its own memory image as the control keeps them. Timed: the
// full redraw with every calculation, and one live tick that changes the last close (ranges
// and indicators recomputed, every chart repainted). The raw QPainter yardstick for the ratio
// is bench_chart_panes' BM_RawQPainterClearAndCandles (2,000 candles on a cleared screen).

#include "../gui_bench_main.h"
#include "plotrix/indicators/overlay.h"
#include "plotrix/panes/drawdatebar.h"
#include "plotrix/panes/drawforeg.h"
#include "plotrix/panes/drawind.h"
#include "plotrix/subchart/indicators.h"
#include "chart_bench_bars.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using namespace plotrix;
using benchbars::addr;
using benchbars::makeBars;

constexpr int kWidth = 1920, kPriceHeight = 620, kVolumeHeight = 200, kMacdHeight = 260;

// Wires a pane to its chart's master as the control does.
void wire(DrawKLine& master, DrawKLine& pane)
{
    benchbars::shareResources(master, pane);
    pane.m_BarCount = master.m_BarCount;
    pane.m_TotalCount = master.m_BarCount;
}

void setUpMaster(DrawForeg& frame, const std::vector<_KLINEDATA>& bars, int height, uint8_t lineType)
{
    const int count = int(bars.size());
    frame.DoCommand(panecmd::DoCreateMemDc, 0, 0);
    frame.DoCommand(panecmd::DoCreateView, 0, 0);
    frame.m_MemDC->ensureSize(QSize(kWidth, height));
    frame.SetBars(count, bars.data());
    frame.m_BarCount = frame.m_TotalCount = count;
    frame.m_LineType = lineType;
    _CHARTVIEW& v = *frame.m_View;
    v.PaneRect = {0, 0, kWidth, height};
    v.StartIndex = 0;
    v.Length = count;
    v.PriceFormat.valueRecord.decimals = 2;
}

struct SubChart {
    DrawForeg frame;
    Indicators pane;

    SubChart(const std::vector<_KLINEDATA>& bars, int height, uint8_t id)
    {
        setUpMaster(frame, bars, height, DrawKLine::FrameAlone);
        wire(frame, pane);
        pane.m_LineType = id;
    }
    void draw()
    {
        pane.CalcRange(true);
        frame.DrawPane(true);
        pane.DrawPane(false);
    }
};

struct Screen {
    std::vector<_KLINEDATA> bars;
    DrawForeg frame;
    DrawKLine kline;
    DrawInd overlay;
    DrawDateBar date;
    SubChart volume, macd;

    explicit Screen(int count)
        : bars(makeBars(count)), volume(bars, kVolumeHeight, ScVOL), macd(bars, kMacdHeight, ScMACD)
    {
        setUpMaster(frame, bars, kPriceHeight, DrawKLine::FrameWithDateLine);
        for (DrawKLine* pane : {static_cast<DrawKLine*>(&kline), static_cast<DrawKLine*>(&overlay),
                                static_cast<DrawKLine*>(&date)})
            wire(frame, *pane);
        kline.m_LineType = DrawKLine::FilledCandles;
        date.m_LineType = DrawDateBar::Days;
        overlay.m_LineType = OvMA;
        overlay.m_ShareRange = 1;
        frame.DrawPane(true); // lays out the plot rectangle
        redraw();
    }

    void redraw()
    {
        kline.CalcRange(true);
        overlay.CalcRange(false);
        frame.AdjustRange(-1, 1);
        frame.DrawPane(true);
        overlay.DrawPane(false);
        kline.DrawPane(false);
        date.m_LastValid = kline.m_LastValid;
        date.DrawPane(false);
        volume.draw();
        macd.draw();
    }

    // A live tick on the last bar of every chart's copy.
    void tick(double close)
    {
        for (DrawKLine* master : {static_cast<DrawKLine*>(&frame), static_cast<DrawKLine*>(&volume.frame),
                                  static_cast<DrawKLine*>(&macd.frame)}) {
            _KLINEDATA& last = master->m_BarData[master->m_BarCount - 1];
            last.Close = close;
            last.High = std::max(last.High, close);
            last.Low = std::min(last.Low, close);
            last.Volume += 1;
        }
        redraw();
    }
};

void BM_ScreenFullRedraw(benchmark::State& state)
{
    Screen screen(int(state.range(0)));
    for (auto _ : state)
        screen.redraw();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ScreenFullRedraw)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_ScreenLiveTick(benchmark::State& state)
{
    Screen screen(int(state.range(0)));
    int step = 0;
    for (auto _ : state)
        screen.tick(50 + (step++ % 7) * 0.05);
}
BENCHMARK(BM_ScreenLiveTick)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The K-line chart alone with MA: a tick that changes the close, ranges recomputed, repainted.
void BM_KLineWithMaTick(benchmark::State& state)
{
    Screen screen(int(state.range(0)));
    int step = 0;
    for (auto _ : state) {
        _KLINEDATA& last = screen.frame.m_BarData[screen.frame.m_BarCount - 1];
        last.Close = 50 + (step++ % 7) * 0.05;
        screen.kline.CalcRange(true);
        screen.overlay.CalcRange(false);
        screen.frame.AdjustRange(-1, 1);
        screen.frame.DrawPane(true);
        screen.overlay.DrawPane(false);
        screen.kline.DrawPane(false);
        screen.date.m_LastValid = screen.kline.m_LastValid;
        screen.date.DrawPane(false);
    }
}
BENCHMARK(BM_KLineWithMaTick)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The parts, to see where the time goes.
void BM_OverlayMaPane(benchmark::State& state)
{
    Screen screen(int(state.range(0)));
    for (auto _ : state) {
        screen.overlay.CalcRange(false);
        screen.overlay.DrawPane(false);
    }
}
BENCHMARK(BM_OverlayMaPane)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_SubChart(benchmark::State& state)
{
    Screen screen(2000);
    SubChart& sc = state.range(0) == 0 ? screen.volume : screen.macd;
    for (auto _ : state)
        sc.draw();
}
BENCHMARK(BM_SubChart)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return benchsupport::runOffscreenBenchmarks(argc, argv); }
