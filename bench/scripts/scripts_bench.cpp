// A running trading script's cost per quote: the host's call of an empty ALGO_OnQuote (with its
// watchdog), and the script window's whole path for one BUS_QUOTE record (the entry-function
// check, the call and the bus delivery). Items are quotes.
#include "../gui_bench_main.h"

#include "platform/message_bus.h"
#include "quonda/drivers/quote_event.h"
#include "tessel/frame/bus_records.h"
#include "tessel/scripts/dlg_run_script.h"
#include "tessel/scripts/script_host.h"
#include "tessel/shell/tessel_app.h"

namespace {

void BM_EmptyOnQuote(benchmark::State& state)
{
    tessel::ScriptHost host;
    host.SetLanguage(u"JavaScript");
    if (!host.AddCode(u"function ALGO_OnQuote(hSym, Tag) {}")) {
        state.SkipWithError("no code");
        return;
    }
    std::int64_t h = 0x00007F0012345678LL;
    for (auto _ : state)
        benchmark::DoNotOptimize(host.RunOnQuote(h++, 1));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EmptyOnQuote);

void BM_WindowQuoteRecord(benchmark::State& state)
{
    benchsupport::useScratchInstallation("bench_scripts");
    tessel::TesselApp app;
    tessel::Dlg_RunScript window(app, nullptr);
    window.setScriptText(u"function ALGO_Init() {}\nfunction ALGO_OnQuote(hSym, Tag) {}\nfunction ALGO_Stop() {}");
    window.OnCommand(tessel::Dlg_RunScript::ID_RUN);
    if (!window.running()) {
        state.SkipWithError("the script does not run");
        return;
    }
    quonda::QuoteEvent r{1, 0, 0x00007F0012345678LL};
    platform::BusEvent e{platform::BUS_QUOTE, sizeof r, &r};
    for (auto _ : state) {
        app.sendBusEvent(&e, 0, nullptr);
        ++r.hRegQuote;
    }
    state.SetItemsProcessed(state.iterations());
    window.OnCommand(tessel::Dlg_RunScript::ID_STOP);
}
BENCHMARK(BM_WindowQuoteRecord);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runOffscreenBenchmarks(argc, argv);
}
