// The quick-order window's hot paths: binding a symbol whose ladder has about 10,000 prices,
// marking a symbol with 10,000 reports of one account (through the control's order-group
// index) and a ladder click to the order frame on the demo order server's socket (orders sent
// without a confirmation). The data centre's objects are stand-ins in the class table; the
// symbol search against a real data centre is bench_quick_search.
#include "../gui_bench_main.h"
#include "../ordaxis/order_sim_login.h"

#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/report_index.h"
#include "ordaxis/order-entry/dlg_quick_order.h"
#include "ordaxis/order-entry/lot_stepper.h"
#include "ordaxis/order-entry/ticket_panel.h"

#include "basic/ktregistry.h"
#include "demo_accounts.h"

#include "platform/classtable.h"
#include "platform/dispatch.h"
#include "platform/messagebox.h"

#include <QComboBox>
#include <QDir>

#include <limits>
#include <memory>

namespace {

using namespace ordaxis;

constexpr std::int64_t kSymbol = 0x2330;
constexpr std::int64_t kRegistration = 0x7001;

// The data centre as the window reads it: one stock, 2330, whose quote is 500.00 between the
// limits 450.00 and 550.00 at a step of 0.01 (10,001 prices).
class QuoteSite : public platform::Dispatch {
public:
    // Each method ignores its arguments and returns a constant, so whatever symbol the window asks
    // for resolves to kSymbol and kRegistration.
    QuoteSite()
    {
        addMethod(24, u"GetHandle", 0, [](platform::Args) { return platform::Variant(std::int64_t{1}); });
        addMethod(18, u"GetHInfo", 4, [](platform::Args) { return platform::Variant(kSymbol); });
        addMethod(21, u"RegSymbol2", 2, [](platform::Args) { return platform::Variant(kRegistration); });
        addMethod(20, u"CloseSymbol", 2, [](platform::Args) { return platform::Variant(true); });
    }
};

class SymbolAux : public platform::Dispatch {
public:
    SymbolAux()
    {
        // Accepts a write and drops it. The getters return constants, so a fresh object describes
        // the same stock whichever handle is assigned to it.
        auto none = [](const platform::Variant&) { return true; };
        addProperty(1, u"OcxHandle", [] { return platform::Variant(std::int64_t{1}); }, none);
        addProperty(2, u"Handle", [] { return platform::Variant(kSymbol); }, none);
        addProperty(4, u"Exch", [] { return platform::Variant(std::uint16_t{1}); }, nullptr);
        addProperty(5, u"sExch", [] { return platform::Variant(std::uint16_t{0}); }, nullptr);
        addProperty(6, u"Symbol", [] { return platform::Variant(std::u16string(u"2330")); }, nullptr);
        addProperty(7, u"Name", [] { return platform::Variant(std::u16string(u"Demo Electronics")); }, nullptr);
        addProperty(11, u"Poc", [] { return platform::Variant(std::u16string()); }, nullptr);
        addProperty(15, u"Unit", [] { return platform::Variant(std::uint32_t{1000}); }, nullptr);
        addProperty(24, u"DeciamlPoint", [] { return platform::Variant(std::int16_t{2}); }, nullptr);
        addProperty(41, u"Decp", [] { return platform::Variant(std::int32_t{10}); }, nullptr);
        // The caller passes the address of a 64-bit slot, which receives the address of steps_.
        // The return value is the number of doubles there. Nothing is copied, so the table can be
        // read only while this SymbolAux lives.
        addMethod(25, u"GetFmtprc", 1, [this](platform::Args a) {
            *static_cast<std::int64_t*>(a[0].toPointer()) = static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(steps_));
            return platform::Variant(std::int32_t{3});
        });
    }

private:
    // Start, end and step of one price band. Between the limits 450 and 550 the step of 0.01 gives
    // 100 / 0.01 + 1 = 10,001 prices.
    double steps_[3] = {0, 100000, 0.01};
};

class QuoteAux : public platform::Dispatch {
public:
    QuoteAux()
    {
        auto none = [](const platform::Variant&) { return true; };
        addProperty(1, u"Handle", [] { return platform::Variant(kRegistration); }, none);
        addProperty(2, u"OcxHandle", [] { return platform::Variant(std::int64_t{1}); }, none);
        addProperty(7, u"DeciamlPoint", [] { return platform::Variant(std::int16_t{2}); }, nullptr);
        // Fields without a case return NaN rather than 0, so a reader can tell a missing value
        // from a real zero. Cases 43 and 44 hold the upper and lower limits that bound the ladder.
        addMethod(3, u"GetData", 1, [](platform::Args a) {
            switch (a[0].toInt64()) {
            case 1: case 2: case 3: case 4: case 5: return platform::Variant(500.0);
            case 8: return platform::Variant(1234.0);
            case 43: return platform::Variant(550.0);
            case 44: return platform::Variant(450.0);
            default: return platform::Variant(std::numeric_limits<double>::quiet_NaN());
            }
        });
    }
};

// The class table belongs to the process, not to one benchmark. Each setup adds the same two class
// ids again, and each factory call makes a new object.
void registerStandIns()
{
    platform::ClassTable::process().add(
        {u"{EB00441B-1A52-4E66-818C-4EB33D2F5697}", u"SymbolAux", [] { return std::make_unique<SymbolAux>(); }, {}});
    platform::ClassTable::process().add(
        {u"{A8F28312-6EEE-41EA-BDC9-B949C7813320}", u"QuoteAux", [] { return std::make_unique<QuoteAux>(); }, {}});
}

// A control bound to the stand-in data centre with one securities account.
struct StandInWindow {
    StandInWindow()
    {
        registerStandIns();
        // The address crosses as a plain integer, so ownership stays with this struct and site has
        // to outlive the control.
        control.SetQuoteOcxHandle(static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&site)));
        // The branch and account texts must equal those in the group key of
        // BM_ShowMarksOver10000Reports, which looks for this account's reports.
        tagSETACCOUNTEVENT* account = control.kernel().AccountList.Add();
        account->BranchNo.Assign("9A95");
        account->Account.Assign("0012345");
        account->AccountType = 'T';
        COrdaxisApp::instance().loggedIn = true;
        window = std::make_unique<DlgQuickOrder>(control);
    }
    // The order of these members matters because they are destroyed in reverse: the window goes
    // before the control it refers to, and the control before the site whose address it was given.
    platform::MessageBoxRecorder boxes;
    QuoteSite site;
    COrdaxisCtrl control;
    std::unique_ptr<DlgQuickOrder> window;
};

void BM_BindSymbolOf10000Prices(benchmark::State& state)
{
    StandInWindow w;
    for (auto _ : state)
        w.window->BindSymbol(kSymbol);
    // Read after the loop as a check on the work done: a full ladder between the two limits shows
    // 10,001 here.
    state.counters["prices"] = double(w.window->ladderPrices().size());
}
BENCHMARK(BM_BindSymbolOf10000Prices)->Unit(benchmark::kMillisecond);

// Fills the kernel's tables by hand, as reports of one account and symbol, then times only
// ShowMarks. The marks are found through SymbolGroupIndex, so the key, the group and the account
// of StandInWindow have to agree.
void BM_ShowMarksOver10000Reports(benchmark::State& state)
{
    StandInWindow w;
    TradeKernel& kernel = w.control.kernel();
    const std::string key = GroupKeyOf("9A95", "0012345", "2330", 1);
    // The index stores a position in SymbolGroups. GetCount is taken before Add, so it is the
    // position the new group is about to get; swapping the two lines would point one past it.
    kernel.SymbolGroupIndex.emplace(key, kernel.SymbolGroups.GetCount());
    ListBase<tagORDERREPORT*>* group = kernel.SymbolGroups.Add();
    for (int i = 0; i < 10000; ++i) {
        // The group keeps the bare row pointer while later Add calls go on, so this relies on
        // ReportRows leaving its existing rows where they are.
        tagORDERREPORT* row = kernel.ReportRows.Add();
        char price[16];
        // Prices run from 495.00 to 504.99 and repeat every 1,000 rows, ten reports to a price. As
        // 1,000 is even, a price keeps one side: rows 3 and 1003 are both 'S' at 495.03.
        std::snprintf(price, sizeof price, "%.2f", 495.0 + (i % 1000) * 0.01);
        row->Symbol.Assign("2330");
        row->tprice.Assign(price);
        row->BuySell = i % 2 ? 'S' : 'B';
        row->tqty = 1000;
        row->reporttype = 528;
        *group->Add() = row;
    }
    _KT_SYMINFO symbol{u"2330", 1, 0, u"Demo Electronics", {}, 1000, kSymbol, kSymbol, {}};
    for (auto _ : state)
        w.window->ShowMarks(&symbol);
    state.counters["marks"] = double(w.window->orderMarks().size());
}
BENCHMARK(BM_ShowMarksOver10000Reports)->Unit(benchmark::kMillisecond);

// Counts the new-order bodies among everything the server has received so far. The total is
// cumulative and every call scans all bodies again, so callers compare it with an earlier count.
int newOrders(const ordersim::OrderSimServer& sim)
{
    int n = 0;
    for (const std::string& b : sim.receivedBodies())
        n += b.rfind("1=1;", 0) == 0 && b.find(";6=I;") != std::string::npos;
    return n;
}

// Times a ladder click from OnItemCheck until the server holds the order. Everything before the
// loop brings the control to a logged-in, quiet state, so that the only new order expected in an
// iteration is the click's own.
void BM_LadderClickToTheSocket(benchmark::State& state)
{
    const std::string folder = QDir::tempPath().toStdString() + "/bench-quick-order";
    QDir().mkpath(QString::fromStdString(folder));
    setenv("TESSEL_PROGRAM_DIR", folder.c_str(), 1);
    platform::MessageBoxRecorder boxes;
    registerStandIns();
    // The old key is removed first, so settings left by an earlier run cannot change how this one
    // sends its orders.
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
    // Lets the traffic of the login and of the body just sent settle before the baseline count
    // below is taken.
    benchorders::waitUntilQuiet(sim);

    COrdaxisApp::instance().loggedIn = true;
    DlgQuickOrder window(control);
    window.show();
    TicketPanel& stock = *window.stockPanel();
    _KT_SYMINFO symbol{u"2330", 1, 0, u"Demo Electronics", {}, 1000, kSymbol, kSymbol, {}};
    stock.symbolBox()->addItem(QStringLiteral("2330 Demo Electronics"), symRowData(&symbol));
    stock.symbolBox()->setCurrentIndex(0);
    stock.lotSpin()->setPosition(1);
    // The baseline. Orders already received are included, so the loop waits for its own order and
    // not for an older one.
    int sent = newOrders(sim);
    for (auto _ : state) {
        // The library holds each frame at least 110 ms after the one before: wait that out
        // of the figure.
        state.PauseTiming();
        // The condition is never true, so this waits the full 250 ms, well beyond the 110 ms
        // spacing.
        benchsupport::waitFor([] { return false; }, 250);
        // Raises the target by one per click: with a baseline of 0, the third click waits until
        // three orders have arrived.
        ++sent;
        state.ResumeTiming();
        stock.OnItemCheck(0, 450.0, 0x44);
        if (!benchsupport::waitFor([&] { return newOrders(sim) >= sent; }, 5000)) {
            state.SkipWithError("the order did not reach the server");
            break;
        }
    }
    // The server is declared after the control and so is destroyed before it; logging out here
    // ends the session while the server still exists. The failure path's break reaches this line
    // too.
    control.LognOut();
}
// The count is fixed because each iteration also spends 250 ms untimed, 5 s over 20 iterations.
// Real time is used since most of a click may pass waiting on the socket, which CPU time would not
// show.
BENCHMARK(BM_LadderClickToTheSocket)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runOffscreenBenchmarks(argc, argv);
}
