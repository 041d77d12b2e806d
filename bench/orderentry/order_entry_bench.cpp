// Order entry: Enter on a stock form to the order on the demo server's socket, a form's first
// paint, queueing fills in the fill pop-up and one tick draining 50 of them.
#include "../gui_bench_main.h"
#include "../ordaxis/order_sim_login.h"
#include "../ordaxis/quote_stand_ins.h"

#include "ordaxis/accounts/dlg_deal_info.h"
#include "ordaxis/core/nm_message_box.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/order-entry/dlg_stock_proxy.h"
#include "ordaxis/order-entry/register_order_entry.h"

#include "basic/ktregistry.h"
#include "demo_accounts.h"

#include "platform/classtable.h"
#include "platform/messagebox.h"

#include <QDir>

#include <memory>

namespace {

using namespace ordaxis;

using benchquotes::QuoteSite;
using benchquotes::SymbolAux;

// Builds the control at the first call and returns that same one afterwards, so the benchmarks
// here share its state. The scratch folder, the cleared presets, the symbol class and the window
// factories are put in place before the control is constructed. It is never deleted, so its
// destructor does not run at exit.
COrdaxisCtrl& control()
{
    static COrdaxisCtrl* made = [] {
        const std::string folder = QDir::tempPath().toStdString() + "/bench-order-entry";
        QDir().mkpath(QString::fromStdString(folder));
        setenv("TESSEL_PROGRAM_DIR", folder.c_str(), 1);
        KtRegistry(u"Order").DeleteKey(u"Order\\PreSet");
        platform::ClassTable::process().add(
            {u"{EB00441B-1A52-4E66-818C-4EB33D2F5697}", u"SymbolAux", [] { return std::make_unique<SymbolAux>(); }, {}});
        RegisterOrderEntryWindows(OrderWindowFactories::process());
        auto* c = new COrdaxisCtrl();
        // Static because the control receives its address as a plain integer: the object must stay
        // in place for as long as the control may use it.
        static QuoteSite site;
        c->SetQuoteOcxHandle(static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&site)));
        c->SetOrderPath(folder.c_str());
        c->Init();
        return c;
    }();
    return *made;
}

tagORDERREPORT fillRow()
{
    tagORDERREPORT row;
    row.BranchNo.Assign("9A95");
    row.Account.Assign("0012345");
    row.Symbol.Assign("2330");
    row.mprice.Assign("1234.5");
    row.OrderSheet.Assign("A0001");
    row.statusstr.Assign("Filled");
    row.mExch = 1;
    row.TranType = 'C';
    row.oType = '0';
    row.BuySell = 'B';
    row.mqty = 1000;
    row.ttime = 93015123;
    return row;
}

// Each pass sends an order that stops at its confirmation form, waits for the form to be ready,
// and then times from the Enter command until the server holds the frame.
void BM_EnterToTheSocket(benchmark::State& state)
{
    platform::MessageBoxRecorder boxes;
    COrdaxisCtrl& c = control();
    ordersim::SimOptions options;
    options.heartbeatMs = 0;
    options.matchMs = 0;
    ordersim::OrderSimServer sim(options);
    const std::uint16_t port = sim.start();
    if (!benchorders::logInToOrderSim(c, port)) {
        state.SkipWithError("no login");
        return;
    }
    sim.sendBody("1=8;2=8;19=20240115;20=93005;263=order-sim;");
    // With the default arguments this returns after 500 ms without a new body, or after 30 s at
    // the latest.
    benchorders::waitUntilQuiet(sim);
    int sent = 0;
    for (auto _ : state) {
        state.PauseTiming();
        c.SendStockOrder('T', "9A95", "0012345", 1, 0, "2330", 'C', '0', 'B', "590", 1000, "ROD", "LMT", "H", "AT");
        // The cast gives null when no confirmation is open or it is of another type, so form is
        // tested before confirmEnabled() is polled.
        auto* form = dynamic_cast<DlgStockProxy*>(c.confirmationOf(kConfirmStock));
        if (!form || !benchsupport::waitFor([form] { return form->confirmEnabled(); }, 5000)) {
            state.SkipWithError("no confirmation ready for its OK");
            break;
        }
        // The first paint asks for the symbol's risk grade, which goes to the server only when
        // the library does not hold the grade already (it keeps those it was sent); a query
        // sent holds the next frame for the library's send pause (frames leave at least 110 ms
        // apart). Both stay out of the figure.
        const std::size_t before = sim.receivedBodies().size();
        form->grabForm();
        // Running into the 300 ms limit is no error: it means that the paint caused no query.
        benchsupport::waitFor([&sim, before] { return sim.receivedBodies().size() > before; }, 300);
        // The condition is never true, so this is a plain wait of 250 ms, more than twice the 110
        // ms between frames.
        benchsupport::waitFor([] { return false; }, 250);
        ++sent;
        state.ResumeTiming();
        platform::sendMessage(form->handle(), WM_COMMAND, COrdaxisApp::kCmdEnter, 0);
        QCoreApplication::processEvents();   // the posted hand-over: the control sends
        // Counts the new-order frames since the server started, not those of this pass. Hence the
        // comparison with the running total: the third pass is done when n reaches 3. Both counts
        // start at zero together, as sim and sent are local to this function.
        const auto arrived = [&sim, sent] {
            int n = 0;
            for (const std::string& b : sim.receivedBodies())
                n += b.rfind("1=1;", 0) == 0 && b.find(";6=I;") != std::string::npos;
            return n >= sent;
        };
        if (!benchsupport::waitFor(arrived, 5000)) {
            state.SkipWithError("the order did not reach the server");
            break;
        }
    }
    // The control outlives this function but the server does not, so the session is ended while
    // sim still exists.
    c.LognOut();
}
// Real time, because much of the interval is spent waiting for the socket, which CPU time would
// leave out.
BENCHMARK(BM_EnterToTheSocket)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

void BM_FirstPaintOfAForm(benchmark::State& state)
{
    COrdaxisCtrl& c = control();
    OrderStrRecordEx order;
    order.BranchNo.Assign("9A95");
    order.Account.Assign("0012345");
    order.Symbol.Assign("2330");
    order.Price.Assign("1234.5");
    order.StockFordt.Assign("ROD");
    order.Tran = 'C';
    order.oType = '0';
    order.BuySell = 'B';
    order.Qty = 1000;
    order.mExch = 1;
    for (auto _ : state) {
        state.PauseTiming();
        // A new form in each pass, since a form that was already painted would no longer show the
        // cost of a first paint. Constructing and opening it happen with the clock stopped.
        DlgStockProxy form(c, order);
        form.Open(241, 0);
        state.ResumeTiming();
        benchmark::DoNotOptimize(form.grabForm());
        state.PauseTiming();
        form.OnReject();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstPaintOfAForm)->Unit(benchmark::kMillisecond);

void BM_Queue10000Fills(benchmark::State& state)
{
    COrdaxisCtrl& c = control();
    const tagORDERREPORT row = fillRow();
    for (auto _ : state) {
        state.PauseTiming();
        // The pop-up has to exist before the broadcasts, as the fills go out on the control's bus
        // and not straight to it. A new one each time starts with an empty queue instead of one
        // that grows by 10000 per pass.
        auto popup = std::make_unique<Dlg_DealInfo>(c);
        state.ResumeTiming();
        for (int i = 0; i < 10000; ++i)
            c.BroadcastBus(BUS_ORD_DEALSPECIAL, sizeof row, static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&row)));
        state.PauseTiming();
        popup.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Queue10000Fills)->Unit(benchmark::kMillisecond);

void BM_DrainTickOf50(benchmark::State& state)
{
    COrdaxisCtrl& c = control();
    // One pop-up serves all passes, so whatever a Drain left queued would be added to the 50 of
    // the next pass. The fills are queued directly, without the bus, while the clock is stopped.
    Dlg_DealInfo popup(c);
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 50; ++i)
            popup.QueueDeal(fillRow());
        state.ResumeTiming();
        popup.Drain();
    }
}
BENCHMARK(BM_DrainTickOf50)->Unit(benchmark::kMillisecond);

} // namespace

// Needs no scratch settings of its own: control() sets the program folder and clears the presets
// when a benchmark first calls it.
int main(int argc, char** argv)
{
    return benchsupport::runOffscreenBenchmarks(argc, argv);
}
