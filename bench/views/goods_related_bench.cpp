// The related-goods window on the data centre logged in to the demo quote server (3,000 stocks):
// a Refresh that lists a commodity with 200 related commodities (the list and the detail quote
// take all 201, alternately two such commodities), and one quote record through the window's
// bus handler (the quote list and the detail quote take the update).
#include "../gui_bench_main.h"

#include "plotrix/common/tests/live_market.h"
#include "plotrix/control/plotrixctrl.h"
#include "quonda/auxobjects/symbolaux.h"
#include "quonda/drivers/quote_event.h"
#include "tessel/frame/bus_records.h"
#include "tessel/views/dlg_goods_related.h"

#include "platform/wnd.h"

#include <vector>

namespace {

constexpr int kRelated = 200;

std::vector<int64_t>& allStocks()
{
    static std::vector<int64_t> stocks;
    return stocks;
}

// The data centre's SymbolAux, whose related list of a stock is the kRelated stocks after it.
class ManyRelated : public quonda::CSymbolAux {
public:
    ManyRelated()
    {
        addMethod(23, u"GetRsno", 1, [this](platform::Args a) {
            const std::vector<int64_t>& stocks = allStocks();
            const auto at = std::find(stocks.begin(), stocks.end(), Handle());
            if (auto* count = static_cast<int32_t*>(a[0].toPointer()))
                *count = at == stocks.end() || stocks.end() - at <= kRelated ? 0 : kRelated;
            return platform::Variant(at == stocks.end() ? int64_t(0) : int64_t(reinterpret_cast<intptr_t>(&*(at + 1))));
        });
    }
};

struct Session {
    plotrixtest::LiveMarket market{3000, 11};
    bool started = false;
    Session()
    {
        if (qEnvironmentVariableIsEmpty("TESSEL_BIN_DIR"))
            qputenv("TESSEL_BIN_DIR", QCoreApplication::applicationDirPath().toLocal8Bit());
        // Before the data centre's own classes: the first class of an id stays.
        platform::ClassTable::process().add(
            {quonda::CSymbolAux::kClsid, u"SymbolAux", [] { return std::make_unique<ManyRelated>(); }, {}});
        plotrix::RegisterPlotrixClasses(platform::ClassTable::process());
        started = market.start({}, "registry-goods-bench.dat");
        if (started)
            allStocks() = market.stocks(3000);
    }
};

std::unique_ptr<tessel::Dlg_GoodsRelated> openWindow(Session& s)
{
    tessel::ViewContext context;
    context.quondaWindow = s.market.dataCentreWindow();
    auto window = std::make_unique<tessel::Dlg_GoodsRelated>(context);
    window->setCommodity(allStocks()[0]);
    window->show();
    s.market.pump([&] { return window->listed().size() == kRelated + 1; }, 5000);
    return window;
}

void BM_GoodsRelatedRefresh(benchmark::State& state)
{
    Session s;
    if (!s.started) {
        state.SkipWithError("the demo quote server or the data centre did not start");
        return;
    }
    auto window = openWindow(s);
    int i = 0;
    for (auto _ : state) {
        window->setCommodity(allStocks()[i++ % 2 == 0 ? 1000 : 0]);
        window->Refresh();
    }
    state.counters["listed"] = double(window->listed().size());
}
BENCHMARK(BM_GoodsRelatedRefresh)->Unit(benchmark::kMillisecond);

void BM_GoodsRelatedQuote(benchmark::State& state)
{
    Session s;
    if (!s.started) {
        state.SkipWithError("the demo quote server or the data centre did not start");
        return;
    }
    auto window = openWindow(s);
    // The registrations of the listed commodities, as their quotes come.
    std::vector<int64_t> registrations;
    s.market.onQuote = [&](uint64_t reg) {
        if (registrations.size() < 64 && std::find(registrations.begin(), registrations.end(), int64_t(reg)) == registrations.end())
            registrations.push_back(int64_t(reg));
    };
    s.market.sim.command("quotes start");
    s.market.pump([&] { return registrations.size() >= 16; }, 10000);
    s.market.onQuote = nullptr;
    if (registrations.empty()) {
        state.SkipWithError("no quote came");
        return;
    }
    quonda::QuoteEvent record{1, 0, 0};
    platform::BusEvent event{platform::BUS_QUOTE, sizeof record, &record};
    std::size_t i = 0;
    for (auto _ : state) {
        record.hRegQuote = registrations[i++ % registrations.size()];
        platform::sendMessage(window->busWindow(), platform::WM_BUSEVENT, 0,
                              static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(&event)));
    }
}
BENCHMARK(BM_GoodsRelatedQuote)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runOffscreenBenchmarks(argc, argv);
}
