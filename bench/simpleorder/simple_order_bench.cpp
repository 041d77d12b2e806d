// The simple-order window's hot paths: Confirm on the stock bar to the order frame on the demo
// order server's socket (orders sent without a confirmation), the stock picker's class tree of
// the demo market and the filling of a class of about 2,000 symbols (a real data centre logged
// in to quote-sim), and the multi-leg window's chain of 2,000 options laid out with its month
// and strike lists.
#include "../gui_bench_main.h"
#include "../ordaxis/demo_market.h"
#include "../ordaxis/order_sim_login.h"
#include "../ordaxis/quote_stand_ins.h"

#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/order_send.h"
#include "ordaxis/order-entry/dlg_simple_order.h"
#include "ordaxis/order-entry/dlg_so_stock.h"
#include "ordaxis/order-entry/dlg_symbol_tree.h"
#include "ordaxis/order-entry/option_chain.h"
#include "ordaxis/order-entry/sym_info.h"

#include "basic/ktregistry.h"
#include "demo_accounts.h"
#include "simprocess.h"

#include "platform/classtable.h"
#include "platform/dispatch.h"
#include "platform/messagebox.h"
#include "platform/quote_notice_record.h"
#include "quonda/auxobjects/auxobject.h"
#include "quonda/auxobjects/symbolaux.h"
#include "quonda/drivers/symbolaux_ids.h"
#include "quonda/quondactrl.h"
#include "quonda/quondamsg.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <filesystem>
#include <memory>

namespace {

using namespace ordaxis;

using benchquotes::QuoteSite;
using benchquotes::SymbolAux;

int newOrders(const ordersim::OrderSimServer& sim)
{
    int n = 0;
    for (const std::string& b : sim.receivedBodies())
        n += b.rfind("1=1;", 0) == 0 && b.find(";6=I;") != std::string::npos;
    return n;
}

// A process holds one class per id, and the bar's benchmark wants a stand-in symbol object
// where the picker's want the data centre's own: the id makes one or the other, as the running
// benchmark asks, whichever of them runs first.
bool g_standInSymbols = false;

void registerSymbolAux()
{
    platform::ClassTable::process().add({quonda::symbolaux::kClsid, quonda::symbolaux::kProgId, []() -> std::unique_ptr<platform::Dispatch> {
        if (g_standInSymbols)
            return std::make_unique<SymbolAux>(std::int16_t{2}, std::uint32_t{1000});
        return std::make_unique<quonda::CSymbolAux>();
    }});
}

struct StandInSymbols {
    StandInSymbols() { g_standInSymbols = true; }
    ~StandInSymbols() { g_standInSymbols = false; }
};

void BM_BarConfirmToTheSocket(benchmark::State& state)
{
    const std::string folder = QDir::tempPath().toStdString() + "/bench-simple-order";
    QDir().mkpath(QString::fromStdString(folder));
    setenv("TESSEL_PROGRAM_DIR", folder.c_str(), 1);
    platform::MessageBoxRecorder boxes;
    registerSymbolAux();
    const StandInSymbols standIn;
    KtRegistry(u"Order").DeleteKey(u"Order\\PreSet");
    KtRegistry(u"Order\\PreSet").WriteInt(u"m_SenB", 1);
    QuoteSite site;
    COrdaxisCtrl control;
    control.SetQuoteOcxHandle(static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&site)));
    control.SetOrderPath(folder.c_str());
    control.Init();
    ordersim::SimOptions options;
    options.heartbeatMs = 0;
    options.matchMs = 0;
    ordersim::OrderSimServer sim(options);
    const std::uint16_t port = sim.start();
    if (!benchorders::logInToOrderSim(control, port)) {
        state.SkipWithError("no login");
        return;
    }
    control.sendMessage(WM_ORDER_PRESETCHANGED);
    sim.sendBody("1=8;2=8;19=20240115;20=93005;263=order-sim;");
    benchorders::waitUntilQuiet(sim);

    COrdaxisApp::instance().loggedIn = true;
    DlgSimpleOrder window(control);
    window.show();
    DlgSOStock& bar = *window.stockBar();
    const _SYMINFO stock{u"2330", 1, 0, u"Demo Electronics", {}, 1000, 0x2330};
    bar.symbolCombo()->addItem(QStringLiteral("2330"), symInfoData(&stock));
    bar.symbolCombo()->setCurrentIndex(0);
    bar.priceEdit()->setText("590");
    bar.quantityEdit()->setText("1");
    int sent = newOrders(sim);
    for (auto _ : state) {
        // The library holds each frame at least 110 ms after the one before: wait that out
        // of the figure.
        state.PauseTiming();
        benchsupport::waitFor([] { return false; }, 250);
        ++sent;
        state.ResumeTiming();
        bar.confirmButton()->click();
        if (!benchsupport::waitFor([&] { return newOrders(sim) >= sent; }, 5000)) {
            state.SkipWithError("the order did not reach the server");
            break;
        }
    }
    control.LognOut();
}

// One data centre on quote-sim for the picker's two benchmarks, its notices relayed to the
// trading control as the program relays them. Listed stocks fall into ten industries of about
// 6.4% of the market each: 31,250 stocks make an industry of about 2,000.
benchorders::DemoMarket* demoMarket()
{
    registerSymbolAux();
    return benchorders::demoMarket("bench-stock-picker", 31250, true);
}

void BM_StockClassTree(benchmark::State& state)
{
    benchorders::DemoMarket* market = demoMarket();
    if (!market) {
        state.SkipWithError("the demo market did not load");
        return;
    }
    DlgStockTree picker(*market->control);
    for (auto _ : state)
        picker.BuildTree(u"TWX_O4TGRP");
    state.counters["nodes"] = double(picker.nodes().size());
}
BENCHMARK(BM_StockClassTree)->Unit(benchmark::kMillisecond);

void BM_FillStockClassOf2000(benchmark::State& state)
{
    benchorders::DemoMarket* market = demoMarket();
    if (!market) {
        state.SkipWithError("the demo market did not load");
        return;
    }
    DlgStockTree picker(*market->control);
    picker.BuildTree(u"TWX_O4TGRP");
    QTreeWidgetItem* top = picker.classTree()->topLevelItem(0);
    QTreeWidgetItem* industry = top ? top->child(0) : nullptr;
    if (!industry) {
        state.SkipWithError("no industry class");
        return;
    }
    picker.OnSelectClass(industry);   // the first pick waits for the server's answer
    if (!benchsupport::waitFor([&] { return picker.symbolList()->count() > 0; }, 30000)) {
        state.SkipWithError("the class did not fill within 30 s");
        return;
    }
    const int rows = picker.symbolList()->count();
    for (auto _ : state) {
        picker.OnSelectClass(top);   // a top-level class lists nothing
        picker.OnSelectClass(industry);
        if (!benchsupport::waitFor([&] { return picker.symbolList()->count() == rows; }, 10000)) {
            state.SkipWithError("the class did not fill");
            break;
        }
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_FillStockClassOf2000)->Unit(benchmark::kMillisecond)->Iterations(20);

// Ten months (with a weekly series) of 100 strikes, calls and puts: 2,000 options.
void BM_MultiLegChainOf2000(benchmark::State& state)
{
    std::vector<ChainOption> options;
    std::int64_t handle = 1;
    for (int m = 0; m < 10; ++m)
        for (int k = 0; k < 100; ++k)
            for (bool put : {false, true})
                options.push_back({handle++, 15000.0 + 50 * ((k * 37) % 100), 202401 + m / 2, m % 2 == 0 ? 2 : 0, put});
    QComboBox months, strikes;
    for (auto _ : state) {
        OptionChain chain;
        chain.build(options);
        months.clear();
        for (std::size_t m = 0; m < chain.months().size(); ++m)
            months.addItem(OptionChain::monthText(chain.months()[m]), int(m));
        strikes.clear();
        for (int row = 0; row < int(chain.strikes().size()); ++row)
            if (chain.at(row, 0, false) != 0)
                strikes.addItem(QString::number(chain.strikes()[std::size_t(row)], 'f', 0), row);
        benchmark::DoNotOptimize(strikes.count());
    }
    state.counters["options"] = double(options.size());
}
BENCHMARK(BM_MultiLegChainOf2000)->Unit(benchmark::kMillisecond);
// Last: a data centre made after it in the same process got no answer to its quote login.
BENCHMARK(BM_BarConfirmToTheSocket)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runOffscreenBenchmarks(argc, argv);
}
