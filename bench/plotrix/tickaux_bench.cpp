// The intraday chart's live path at 1920 x 1080 through its facade (application type
// 0xFFC08, a 270-minute day with the index line): one tick that widens no range (the minute
// update, the newest segments onto the window, the caption's changed stretch and the volume
// axes, the strips sent to the screen and painted), with the quote's last price, change and
// volume moving as the data centre's do, one that widens the range (the ranges fitted again and the
// whole chart painted), and a full paint of the chart, in the same run.
#include "../gui_bench_main.h"
#include "plotrix/tickaux/tests/tick_market.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QWindow>

namespace {

using namespace tickauxtest;

struct BenchChart : TickChart {
    int64_t open = intradaytest::localOpen(9, 0);
    int64_t reg = 0;

    BenchChart() : TickChart(QSize(1920, 1080))
    {
        controltest::exchangeTime = open + 200 * 60 + 20;
        aux->put(14, Variant(true));
        aux->put(16, Variant(uint8_t(1)));
        Symbol s = daySymbol(u"2330", 270, 201);
        s.minutes[200].Volume = 1; // the forming minute stays below the largest volume
        bind(9001, s);
        bindReference(9002, daySymbol(u"999999", 270, 201, 16000.0));
        reg = main().m_hRegTick;
        ctrl->show();
        while (ctrl->windowHandle() == nullptr || !ctrl->windowHandle()->isExposed())
            QCoreApplication::processEvents();
        ctrl->repaint();
    }
    double mid() const { return (ctrl->charts().tick()->m_Range->Max + ctrl->charts().tick()->m_Range->Min) / 2; }
    // A trade of the symbol at the current minute, its quote moved first.
    void quotedTrade(double price)
    {
        std::map<int, double>& f = market().symbols[9001].fields;
        f[4] = price;
        f[18] = price - f[5];
        f[19] = f[18] / f[5] * 100;
        f[8] += 1;
        trade(reg, open + 200 * 60 + 30, price, 0);
    }
    // What the screen gets: the control's pending paints (only the region marked), as the
    // event loop runs them.
    void paint() { QCoreApplication::processEvents(); }
};

void BM_TickAuxQuietTick(benchmark::State& state)
{
    BenchChart c;
    const double mid = c.mid();
    int n = 0;
    for (auto _ : state) {
        c.quotedTrade(mid + (n++ % 2 ? 0.01 : -0.01));
        c.paint();
    }
    if (c.main().m_RangeChanged || c.main().m_VolRangeChanged)
        state.SkipWithError("a tick widened a range");
}

void BM_TickAuxWideningTick(benchmark::State& state)
{
    BenchChart c;
    double price = c.main().m_Range->Max;
    for (auto _ : state) {
        price += 0.01;
        c.quotedTrade(price);
        c.paint();
    }
}

void BM_TickAuxFullPaint(benchmark::State& state)
{
    BenchChart c;
    for (auto _ : state) {
        c.ctrl->Invalidate();
        c.paint();
    }
}

BENCHMARK(BM_TickAuxQuietTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickAuxWideningTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickAuxFullPaint)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return benchsupport::runOffscreenBenchmarks(argc, argv); }
