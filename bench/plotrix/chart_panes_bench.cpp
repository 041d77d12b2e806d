// Drawing a K-line chart into a 1920 x 1080 memory image: the whole paint (price frame,
// candles, date axis), the K-line pane alone, and beside them a raw QPainter loop that draws
// the same candles (wick and body per bar) with nothing else, as the yardstick. A cursor move
// (two labels erased from the memory image and drawn again on the screen image) last. The
// raw loop is timed alone (beside the K-line pane) and after clearing the screen (beside the
// whole paint, which clears it with the background).

#include "../gui_bench_main.h"
#include "plotrix/panes/drawdatebar.h"
#include "plotrix/panes/drawforeg.h"
#include "chart_bench_bars.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace plotrix;
using benchbars::addr;
using benchbars::makeBars;

constexpr int kWidth = 1920, kHeight = 1080;


// A chart wired as the chart control lays it out, showing every bar.
struct Chart {
    DrawForeg frame;
    DrawKLine kline;
    DrawDateBar date;

    explicit Chart(int count)
    {
        frame.DoCommand(panecmd::DoCreateMemDc, 0, 0);
        frame.DoCommand(panecmd::DoCreateView, 0, 0);
        frame.m_MemDC->ensureSize(QSize(kWidth, kHeight));
        const std::vector<_KLINEDATA> bars = makeBars(count);
        frame.SetBars(count, bars.data());
        for (DrawKLine* pane : {static_cast<DrawKLine*>(&kline), static_cast<DrawKLine*>(&date)}) {
            benchbars::shareResources(frame, *pane);
        }
        for (DrawKLine* pane : {static_cast<DrawKLine*>(&frame), static_cast<DrawKLine*>(&kline), static_cast<DrawKLine*>(&date)}) {
            pane->m_BarCount = count;
            pane->m_TotalCount = count;
        }
        frame.m_LineType = DrawKLine::FrameWithDateLine;
        kline.m_LineType = DrawKLine::FilledCandles;
        date.m_LineType = DrawDateBar::Days;
        _CHARTVIEW& v = *frame.m_View;
        v.PaneRect = {0, 0, kWidth, kHeight};
        v.StartIndex = 0;
        v.Length = count;
        v.PriceFormat.valueRecord.decimals = 2;
        frame.DrawPane(true); // lays out the plot rectangle
        kline.CalcRange(true);
        frame.AdjustRange(-1, 1);
    }

    void paint()
    {
        frame.DrawPane(true);
        kline.DrawPane(false);
        date.m_LastValid = kline.m_LastValid;
        date.DrawPane(false);
    }
};

void BM_ChartPaint(benchmark::State& state)
{
    Chart chart(int(state.range(0)));
    for (auto _ : state)
        chart.paint();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ChartPaint)->Arg(150)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_KLinePane(benchmark::State& state)
{
    Chart chart(int(state.range(0)));
    for (auto _ : state)
        chart.kline.DrawPane(false);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_KLinePane)->Arg(150)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_PriceFrame(benchmark::State& state)
{
    Chart chart(int(state.range(0)));
    for (auto _ : state)
        chart.frame.DrawPane(true);
}
BENCHMARK(BM_PriceFrame)->Arg(150)->Unit(benchmark::kMicrosecond);

void BM_DateAxis(benchmark::State& state)
{
    Chart chart(int(state.range(0)));
    chart.kline.DrawPane(false);
    chart.date.m_LastValid = chart.kline.m_LastValid;
    for (auto _ : state)
        chart.date.DrawPane(false);
}
BENCHMARK(BM_DateAxis)->Arg(150)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The yardstick: the same candles with a bare QPainter, colours and coordinates precomputed.
void rawCandles(benchmark::State& state, bool clear)
{
    const int count = int(state.range(0));
    const std::vector<_KLINEDATA> bars = makeBars(count);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::black);
    double max = -1e300, min = 1e300;
    for (const _KLINEDATA& b : bars) {
        max = std::max(max, b.High);
        min = std::min(min, b.Low);
    }
    const double slot = double(kWidth - 70) / count;
    const auto y = [&](double v) { return int(1050 - (v - min) / (max - min) * 1040); };
    for (auto _ : state) {
        QPainter p(&image);
        if (clear)
            p.fillRect(QRect(0, 0, kWidth, kHeight), Qt::black);
        for (int i = 0; i < count; ++i) {
            const _KLINEDATA& b = bars[size_t(i)];
            const int x = int(slot * i + slot / 2);
            const QColor c = b.Close >= b.Open ? QColor(255, 0, 0) : QColor(0, 255, 255);
            p.fillRect(QRect(x, y(b.High), 1, std::max(1, y(b.Low) - y(b.High))), c);
            if (slot >= 4) {
                const int top = y(std::max(b.Open, b.Close)), bottom = y(std::min(b.Open, b.Close));
                const int half = int(slot * 0.4);
                p.fillRect(QRect(x - half + 1, top, 2 * half, std::max(1, bottom - top)), c);
            }
        }
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_RawQPainterCandles(benchmark::State& state) { rawCandles(state, false); }
BENCHMARK(BM_RawQPainterCandles)->Arg(150)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The same with the screen cleared first, as every full chart paint must.
void BM_RawQPainterClearAndCandles(benchmark::State& state) { rawCandles(state, true); }
BENCHMARK(BM_RawQPainterClearAndCandles)->Arg(150)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_CursorMove(benchmark::State& state)
{
    Chart chart(150);
    chart.paint();
    QImage screen = chart.frame.m_MemDC->image().copy(0, 0, kWidth, kHeight);
    platform::Dc dc(&screen);
    _CHARTVIEW& v = *chart.frame.m_View;
    int step = 0;
    for (auto _ : state) {
        v.CursorX = 400 + (step++ % 2) * 300;
        v.CursorY = 300;
        chart.date.DrawCursorDate(dc, true);
    }
}
BENCHMARK(BM_CursorMove)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return benchsupport::runOffscreenBenchmarks(argc, argv); }
