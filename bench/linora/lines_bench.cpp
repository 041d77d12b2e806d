// The drawing lines over a 2,000-bar chart at 1920 x 1080: the paint pass of 200 idle lines (20
// Gann fans and 20 Fibonacci lines among them), one mouse move through the line pass over 1,000
// idle lines that it does not hit, and one rubber-band step of a Fibonacci line being moved
// (its nine lines erased and drawn again with NOT-XOR).

#include "../gui_bench_main.h"

#include "linora/library.h"

#include "platform/dc.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace linora;

constexpr int kWidth = 1920, kHeight = 1080;

struct Chart {
    std::vector<BarRecord> bars;
    QImage image{kWidth, kHeight, QImage::Format_RGB32};
    platform::Dc dc{&image};
    DrawContext c{};
    Library& lib = Library::instance();
    std::vector<void*> lines;

    Chart()
    {
        image.fill(Qt::black);
        for (int i = 0; i < 2000; ++i)
            bars.push_back({10, 11, 9, 10.5, 1'000'000 + 86'400LL * i});
        c.dc = &dc;
        c.plot = {60, 30, 1860, 780};
        c.outer = c.plot;
        c.pitch = 0.9;
        c.first = 0;
        c.bars = bars.data();
        c.count = 2000;
        c.top = 20;
        c.bottom = 0;
        c.drawn = {0, 0, -1, -1};
    }
    ~Chart()
    {
        for (void* l : lines) {
            lib.setInfo(l);
            lib.deleteLine();
        }
    }
    int send(void* line, std::uint32_t message, int x, int y)
    {
        lib.setInfo(line);
        c.message = message;
        c.x = x;
        c.y = y;
        return lib.drawLine(&c);
    }
    // A line of tool `index` placed with clicks at the points, then idle.
    void* place(int index, std::initializer_list<QPoint> points)
    {
        lib.createLine(index);
        void* line = lib.getInfo();
        for (QPoint p : points) {
            send(line, WM_MOUSEMOVE, p.x(), p.y());
            send(line, WM_LBUTTONUP, p.x(), p.y());
        }
        const QPoint last = *(points.end() - 1);
        send(line, WM_MOUSEMOVE, last.x() + 1, last.y() + 1);
        lines.push_back(line);
        return line;
    }
    void paintAll()
    {
        for (void* l : lines)
            send(l, WM_PAINT, -1, -1);
    }
};

// 200 lines spread over the plot: 20 fans, 20 Fibonacci lines, the rest the two-point tools.
void fill(Chart& chart, int count)
{
    for (int i = 0; i < count; ++i) {
        const int x = 100 + (i * 37) % 1600, y = 60 + (i * 53) % 600;
        if (i % 10 == 0)
            chart.place(7, {QPoint(x, y + 80), QPoint(x + 120, y)});
        else if (i % 10 == 5)
            chart.place(8, {QPoint(x, y), QPoint(x, y + 90)});
        else
            chart.place(1 + i % 4, {QPoint(x, y), QPoint(x + 150, y + 40)});
    }
    chart.paintAll(); // the hit regions exist from the first paint
}

void BM_PaintTwoHundredLines(benchmark::State& state)
{
    Chart chart;
    fill(chart, 200);
    for (auto _ : state)
        chart.paintAll();
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_PaintTwoHundredLines)->Unit(benchmark::kMillisecond);

void BM_MouseMoveOverAThousandIdleLines(benchmark::State& state)
{
    Chart chart;
    fill(chart, 1000);
    int i = 0;
    for (auto _ : state) {
        // Along the plot's bottom strip, where no line lies.
        const int x = 100 + (i++ % 1600);
        for (void* l : chart.lines)
            benchmark::DoNotOptimize(chart.send(l, WM_MOUSEMOVE, x, 775));
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_MouseMoveOverAThousandIdleLines)->Unit(benchmark::kMicrosecond);

void BM_FibonacciRubberBandStep(benchmark::State& state)
{
    Chart chart;
    void* fib = chart.place(8, {QPoint(800, 300), QPoint(800, 400)});
    chart.send(fib, WM_PAINT, -1, -1);
    // Select it on its base line, then pick the whole line up there: every step moves all nine.
    const QPoint base(900, 300);
    chart.send(fib, WM_LBUTTONUP, base.x(), base.y());
    chart.send(fib, WM_PAINT, -1, -1);
    chart.send(fib, WM_LBUTTONUP, base.x(), base.y());
    if (static_cast<FibonacciLine*>(fib)->l.grabX != base.x())
        state.SkipWithError("the line was not picked up");
    int i = 0;
    for (auto _ : state)
        chart.send(fib, WM_MOUSEMOVE, 900, 420 + (i++ % 50));
}
BENCHMARK(BM_FibonacciRubberBandStep)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runOffscreenBenchmarks(argc, argv);
}
