// The quick-order window's symbol list: a keystroke's search with the list refilled over a demo
// market of 20,000 stocks (a real data centre logged in to quote-sim).
#include "../gui_bench_main.h"
#include "../ordaxis/demo_market.h"

#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/order-entry/dlg_sym_info.h"

#include <QTreeWidget>

namespace {

using namespace ordaxis;

// A data centre on quote-sim with 20,000 listed stocks.
benchorders::DemoMarket* demoMarket() { return benchorders::demoMarket("bench-quick-search", 20000, false); }

void BM_KeystrokeSearchOver20000Stocks(benchmark::State& state)
{
    benchorders::DemoMarket* market = demoMarket();
    if (!market) {
        state.SkipWithError("the demo market did not load");
        return;
    }
    Dlg_SymInfo list(*market->control, false, nullptr);
    list.show();
    const std::u16string typed[] = {u"1", u"12"};
    int n = 0;
    for (auto _ : state) {
        std::u16string text = typed[n++ % 2];
        list.FindSymbols(text, 'S');
    }
    state.counters["rows"] = double(list.list()->topLevelItemCount());
}
BENCHMARK(BM_KeystrokeSearchOver20000Stocks)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runOffscreenBenchmarks(argc, argv);
}
