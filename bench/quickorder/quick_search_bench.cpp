// The quick-order window's symbol list: a keystroke's search with the list refilled over a demo
// market of 20,000 stocks (a real data centre logged in to quote-sim).
#include "../gui_bench_main.h"

#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/order-entry/dlg_sym_info.h"

#include "simprocess.h"

#include "platform/classtable.h"
#include "platform/dispatch.h"
#include "platform/messagebox.h"
#include "quonda/auxobjects/auxobject.h"
#include "quonda/quondactrl.h"
#include "quonda/quondamsg.h"

#include <QTreeWidget>

#include <filesystem>
#include <memory>

namespace {

using namespace ordaxis;

// A data centre on quote-sim with 20,000 listed stocks.
struct DemoMarket {
    static constexpr int kStocks = 20000;

    bool start()
    {
        const std::filesystem::path root = std::filesystem::temp_directory_path() / "bench-quick-search";
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        setenv("TESSEL_REGISTRY_FILE", (root / "registry.dat").c_str(), 1);
        setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        if (!std::getenv("TESSEL_BIN_DIR"))
            setenv("TESSEL_BIN_DIR", QCoreApplication::applicationDirPath().toLocal8Bit().constData(), 1);
        quonda::RegisterAuxClasses(platform::ClassTable::process());
        if (!sim.start({"--stocks", QString::number(kStocks), "--seed", "3"}))
            return false;
        quote = std::make_unique<quonda::CQuondaCtrl>();
        control = std::make_unique<COrdaxisCtrl>();
        host.on(quonda::kEventQuoteNotice, [this](platform::Args a) {
            if (a[0].toInt64() == quonda::kNoticeLogin && a[1].toInt64() == 25)
                loggedIn = true;
        });
        cookie = quote->advise(&host);
        quote->put(3, platform::Variant(u"127.0.0.1"));
        quote->put(4, platform::Variant(std::uint32_t(sim.port())));
        quote->LogServer(std::u16string(u"demo"), std::u16string(u"demo"), u"TSL", u"1.0", u"0001", std::nullopt);
        control->SetQuoteOcxHandle(
            static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(static_cast<platform::Dispatch*>(quote.get()))));
        return benchsupport::waitFor([this] { return loggedIn && quote->basicsTables().sinfo.GetCount() >= kStocks; },
                                     180000);
    }
    ~DemoMarket()
    {
        if (quote)
            quote->unadvise(cookie);
    }

    quotesim::SimProcess sim;
    platform::MessageBoxRecorder boxes;
    std::unique_ptr<quonda::CQuondaCtrl> quote;
    std::unique_ptr<COrdaxisCtrl> control;
    platform::EventSinkMap host;
    std::uint32_t cookie = 0;
    bool loggedIn = false;
};

// Made once and kept to the end of the program: the data centre's threads outlive its object.
DemoMarket* demoMarket()
{
    static DemoMarket* market = [] {
        auto* m = new DemoMarket;
        if (!m->start()) {
            delete m;
            return static_cast<DemoMarket*>(nullptr);
        }
        return m;
    }();
    return market;
}

void BM_KeystrokeSearchOver20000Stocks(benchmark::State& state)
{
    DemoMarket* market = demoMarket();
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
