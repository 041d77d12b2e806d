// The hot paths of the small quote panels: the price ladder's rows for limits 500 apart at a
// step of 0.01 (50,000 rows) and its row search per quote; one quote update on an easy quote
// board of 1,000 tiles (tile search, values in, the tile drawn); one forex price change (the
// button and the spread box drawn).

#include "../gui_bench_main.h"
#include "plotrix/common/tests/map_source.h"
#include "plotrix/easyquote/easyquote_engine.h"
#include "plotrix/forexquote/forexquote_engine.h"
#include "plotrix/snatchprice/price_ladder.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <random>

namespace {

using namespace plotrix;

const double kTicks[] = {0, 100000, 0.01};

void BM_LadderRows(benchmark::State& state)
{
    PriceLadder l;
    l.SetPriceTable(kTicks, 3, 2);
    double upper = 1000;
    for (auto _ : state) {
        upper = upper == 1000 ? 1000.01 : 1000; // new limits every time: a full walk
        l.BuildRows(upper, upper - 500);
        benchmark::DoNotOptimize(l.rowCount());
    }
    state.counters["rows"] = l.rowCount();
    state.SetItemsProcessed(state.iterations() * l.rowCount());
}
BENCHMARK(BM_LadderRows)->Unit(benchmark::kMillisecond);

void BM_LadderRowSearch(benchmark::State& state)
{
    PriceLadder l;
    l.SetPriceTable(kTicks, 3, 2);
    l.BuildRows(1000, 500);
    std::mt19937 random(7);
    std::vector<double> prices(4096);
    for (double& p : prices)
        p = 500 + int(random() % 50000) * 0.01;
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(l.FindRow(prices[i++ & 4095]));
}
BENCHMARK(BM_LadderRowSearch);

// A tile's values, code and name.
class Source : public plotrixtest::MapSource {
public:
    Source()
    {
        values = {{2, 12.5}, {3, 11}, {5, 12}, {6, 11.9}, {7, 12}};
        texts = {{0, u"Alpha Industries"}, {331, u"2330"}};
    }
};

void BM_EasyQuoteItemChange(benchmark::State& state)
{
    EasyQuoteEngine board;
    board.setClient(QRect(0, 0, 300, 900));
    for (int i = 0; i < 1000; ++i)
        board.AddTile(1000 + i, 50000 - 7 * i);
    board.RebuildIndex();
    board.setPageSize(6);
    board.SetFirst(0, false);
    Source src;
    int n = 0;
    for (auto _ : state) {
        const int64_t reg = 50000 - 7 * (n % 6); // a tile on the page
        src.values[7] = 12 + 0.01 * (++n % 50);
        const int index = board.FindTile(reg);
        if (board.tile(index).Update(src, [](CellSource& s) { s.decimals = 2; }))
            board.RedrawTile(index, false);
    }
}
BENCHMARK(BM_EasyQuoteItemChange)->Unit(benchmark::kMicrosecond);

void BM_ForexPriceChange(benchmark::State& state)
{
    ForExcQuoteEngine panel;
    panel.setClient(QRect(0, 0, 360, 420));
    panel.SetSymbol(u"EURUSD", 5);
    panel.DrawParts(0, false);
    int n = 0;
    for (auto _ : state)
        panel.SetPrice(1.23456 + 0.00001 * (++n % 20), ForExcQuoteEngine::kSell, true);
}
BENCHMARK(BM_ForexPriceChange)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runOffscreenBenchmarks(argc, argv);
}
