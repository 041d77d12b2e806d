// The foreign futures windows against a real data centre logged in to quote-sim: the ticket's
// OK on its confirmation to the order on the demo order server's socket and one quote of the
// chosen contract to its four price fields repainted; the reports window filled with 10,000
// foreign reports, one live report added on top of them, and a search over them.
#include "../ordaxis/demo_market.h"
#include "../ordaxis/order_sim_login.h"

#include "ordaxis/core/com_order.h"
#include "ordaxis/foreign/dlg_foreign_order.h"
#include "ordaxis/foreign/dlg_fproxy.h"
#include "ordaxis/foreign/immediate_back.h"
#include "ordaxis/foreign/register_foreign.h"

#include "basic/controls/draw_edit_enter.h"
#include "basic/controls/kt_listctrl.h"
#include "ordaxis/core/trading_bus.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QDir>
#include <QLineEdit>
#include <QTreeWidget>

#include <algorithm>
#include <vector>

namespace {

using namespace ordaxis;

// The static initialiser runs once, on the first call, so every benchmark here shares one control
// and whatever an earlier one left in it. A null result is kept as well: a demo market that did
// not start is not tried again, and each benchmark has to test for null before using it.
benchorders::DemoMarket* market()
{
    static benchorders::DemoMarket* m = [] {
        RegisterForeignWindows(OrderWindowFactories::process());
        benchorders::DemoMarket* made = benchorders::demoMarket("bench-foreign", 200, true);
        if (made) {
            const std::string folder = QDir::tempPath().toStdString() + "/bench-foreign-orders";
            QDir().mkpath(QString::fromStdString(folder));
            made->control->SetOrderPath(folder.c_str());
            made->control->Init();
        }
        return made;
    }();
    return m;
}

// A ticket on the decimal contract with its quote registered; null when it did not come.
std::unique_ptr<DlgForeignOrder> ticketOnContract(COrdaxisCtrl& control)
{
    // Each step needs the one before: the class has to be selected before its commodities arrive,
    // and row 0 can be chosen only once the list has something in it.
    auto ticket = std::make_unique<DlgForeignOrder>(control, true);
    // MatchRecursive is needed to find an item below the top level of the tree; a plain exact
    // match looks at the top-level items only.
    const auto found = ticket->classTree()->findItems(QStringLiteral("Index Futures"), Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty())
        return nullptr;
    ticket->classTree()->setCurrentItem(found.front());
    if (!benchsupport::waitFor([&] { return !ticket->classCommodities().empty(); }, 30000))
        return nullptr;
    ticket->chooseListRow(0);
    // A registration of zero counts as failure. The std::move is required: inside a conditional
    // expression the local is not moved implicitly, and a unique_ptr cannot be copied.
    return ticket->quoteRegistration() ? std::move(ticket) : nullptr;
}

// Each iteration builds a confirmation with the clock stopped, then times from its OK until the
// server has one more order body. The wait on the socket uses little processor time, so the
// benchmark is registered with UseRealTime.
void BM_OkToTheSocket(benchmark::State& state)
{
    benchorders::DemoMarket* m = market();
    if (!m) {
        state.SkipWithError("no demo market");
        return;
    }
    COrdaxisCtrl& c = *m->control;
    ordersim::SimOptions options;
    options.heartbeatMs = 0;
    options.matchMs = 0;
    ordersim::OrderSimServer sim(options);
    if (!benchorders::logInToOrderSim(c, sim.start())) {
        state.SkipWithError("no login");
        return;
    }
    sim.sendBody("1=8;2=8;19=20261211;20=93005;263=order-sim;");
    benchorders::waitUntilQuiet(sim);
    // One record serves all iterations. It lives outside the loop, so the address given to
    // SendForeignOrder stays valid through the confirmation and the sending.
    OrderStrRecordEx order;
    order.lType = 'S';
    order.BranchNo.Assign("F000000");
    order.Account.Assign("9805678");
    order.mExch = 30;
    order.sExch = 2;
    order.Symbol.Assign("OEI2612");
    order.Price.Assign("4500.25");
    order.Tran = 'S';
    order.oType = '0';
    order.BuySell = 'B';
    order.Qty = 1;
    order.Fordt.Assign("ROD");
    order.Prcml.Assign("LMT");
    order.DayTrade = 'N';
    order.BuySell2 = order.MtType = ' ';
    int sent = 0;
    std::vector<double> ms;   // each OK to its order on the server's socket
    for (auto _ : state) {
        state.PauseTiming();
        c.SendForeignOrder(&order);
        // The cast gives null when there is no confirmation or it is of another type. The wait
        // tests form before calling it, so that case ends as a timeout and not as a null
        // dereference.
        auto* form = dynamic_cast<DlgFProxy*>(c.confirmationOf(kConfirmForeign));
        if (!benchsupport::waitFor([form] { return form && form->confirmEnabled(); }, 5000)) {
            // SkipWithError only marks the run as failed; the break is what leaves the loop.
            state.SkipWithError("no confirmation ready for its OK");
            break;
        }
        // Done while the clock is stopped, so its cost stays out of the figure.
        form->grabForm();
        // The library sends its frames at least 110 ms apart, in their order: an order waits
        // behind the frames the control queued after the previous one (its follow-up queries,
        // two or three), 110 ms each. Outside the figure: the link is quiet for 250 ms first.
        if (!benchorders::waitUntilQuiet(sim, 250)) {
            state.SkipWithError("the order link did not go quiet");
            break;
        }
        // Raised before the OK, because the wait below looks for a running total: in the third
        // iteration sent is 3, and the wait ends when three order bodies have arrived since the
        // server was made.
        ++sent;
        state.ResumeTiming();
        QElapsedTimer took;
        took.start();
        form->OnConfirm();
        QCoreApplication::processEvents();   // the posted hand-over: the control sends
        if (!benchsupport::waitFor(
                [&sim, sent] {
                    // Recounts every body on each poll. rfind with position 0 is a prefix test,
                    // and the semicolon belongs to it: "1=1;5=x;6=I;" adds one, while a body
                    // starting "1=12;" adds nothing.
                    int n = 0;
                    for (const std::string& b : sim.receivedBodies())
                        n += b.rfind("1=1;", 0) == 0 && b.find(";6=I;") != std::string::npos;
                    return n >= sent;
                },
                5000)) {
            state.SkipWithError("the order did not reach the server");
            break;
        }
        // A stopwatch of its own beside the benchmark's clock, since the median and the maximum
        // need the single times. Only orders that reached the server are added.
        ms.push_back(double(took.nsecsElapsed()) / 1e6);
    }
    if (!ms.empty()) {
        std::sort(ms.begin(), ms.end());
        // Sorted first, so the middle element is the median: with 20 times this is index 10, the
        // upper of the two middle ones. The test for empty keeps back() valid when the first
        // iteration already failed.
        state.counters["p50_ms"] = ms[ms.size() / 2];
        state.counters["max_ms"] = ms.back();
    }
    // The control outlives this function but the server does not, so the session ends here.
    // Failures inside the loop break and do not return, which brings them through this line too.
    c.LognOut();
}
BENCHMARK(BM_OkToTheSocket)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

// The quote event goes straight to the ticket's message window, so an iteration does not depend on
// when quote-sim sends its next quote.
void BM_QuoteToThePriceFields(benchmark::State& state)
{
    benchorders::DemoMarket* m = market();
    if (!m) {
        state.SkipWithError("no demo market");
        return;
    }
    std::unique_ptr<DlgForeignOrder> ticket = ticketOnContract(*m->control);
    if (!ticket) {
        state.SkipWithError("no contract");
        return;
    }
    // The event carries just an address and a size, so the order and widths of these members
    // matter: two 32-bit values, then the 64-bit registration at offset 8, 16 bytes in all. The
    // registration names the quote the ticket holds.
    struct {
        std::int32_t kind, field;
        std::int64_t registration;
    } quote{1, 0, ticket->quoteRegistration()};
    platform::BusEvent e{platform::BUS_QUOTE, sizeof quote, &quote};
    const int fields[] = {DlgForeignOrder::IDC_BUY_PRICE, DlgForeignOrder::IDC_SELL_PRICE,
                          DlgForeignOrder::IDC_LAST_PRICE, DlgForeignOrder::IDC_CHANGE};
    for (auto _ : state) {
        platform::sendMessage(ticket->messageWindow(), platform::WM_BUSEVENT, 0,
                              static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(&e)));
        // repaint() and not update(), which would only queue the painting and leave it outside the
        // timed iteration.
        for (const int f : fields)
            ticket->edit(f)->repaint();
    }
}
BENCHMARK(BM_QuoteToThePriceFields)->Unit(benchmark::kMicrosecond);

constexpr int kReports = 10000;

// A reports window of the foreign account over kReports reports of the two contracts, every
// tenth one filled; the key numbers run "K0" upwards.
struct ReportsOnScreen {
    // Declared before window and so destroyed after it, because the window is given this member's
    // address.
    tagSETACCOUNTEVENT account;
    std::unique_ptr<CImmediateBack> window;

    explicit ReportsOnScreen(COrdaxisCtrl& control)
    {
        // Set directly, so the reports benchmarks need no order server.
        COrdaxisApp::instance().loggedIn = true;
        ListBase<tagORDERREPORT>& reports = control.kernel().ReportRowsS;
        // Tops the shared list up to kReports and never trims it: a second benchmark reuses the
        // rows of the first. The count is read before the row is added, so an empty list starts
        // with K0.
        while (reports.GetCount() < kReports)
            addReport(control, reports.GetCount());
        account.AccountType = 'S';
        account.BranchNo.Assign("F000000");
        account.Account.Assign("9805678");
        window = std::make_unique<CImmediateBack>(control, true, nullptr);
        window->setAccount(&account);
        window->selectTab(0, false);
    }
    // Everything that varies follows from n. Report 30 is a filled sell of OEI2612 at 4500.25 with
    // key K30; report 7 is a queued buy of OTN2612 at 112.16 with no ttime. The reference returned
    // is to the row in the control's own list.
    static tagORDERREPORT& addReport(COrdaxisCtrl& control, int n)
    {
        tagORDERREPORT& r = *control.kernel().ReportRowsS.Add();
        r.merged = 1;
        r.lType = r.TranType = 'S';
        r.BranchNo.Assign("F000000");
        r.Account.Assign("9805678");
        const std::string key = "K" + std::to_string(n);
        r.KeyNo.Assign(key.c_str());
        r.OrderNo.Assign(key.c_str());
        r.Symbol.Assign(n % 2 ? "OTN2612" : "OEI2612");
        r.symbol2.Assign("--");
        r.statustext.Assign(n % 10 ? "Queued" : "Filled");
        r.BuySell = n % 3 ? 'B' : 'S';
        r.Fordt.Assign("ROD");
        r.tprice.Assign(n % 2 ? "112.16" : "4500.25");
        r.scoden.Assign("AT");
        r.mExch = 30;
        r.sExch = 2;
        r.tqty = 5;
        r.cqty = 0;
        r.mqty = n % 10 ? 0 : 5;
        r.reporttype = n % 10 ? 2 : 8;
        r.ktime = 90000000 + n;
        r.ttime = n % 10 ? 0 : 90100000 + n;
        r.kdate = r.bdate = 20261211;
        r.valid = 'N';
        return r;
    }
};

void BM_ReportsTabFilled(benchmark::State& state)
{
    benchorders::DemoMarket* m = market();
    if (!m) {
        state.SkipWithError("no demo market");
        return;
    }
    ReportsOnScreen screen(*m->control);
    for (auto _ : state)
        screen.window->RefreshReports();
    // Checked after the last refill, so rows piling up from one refresh to the next would fail it
    // as well as missing ones.
    if (screen.window->list()->GetItemCount() != kReports)
        state.SkipWithError("not every report shown");
}
BENCHMARK(BM_ReportsTabFilled)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OneLiveReportOnTop(benchmark::State& state)
{
    benchorders::DemoMarket* m = market();
    if (!m) {
        state.SkipWithError("no demo market");
        return;
    }
    ReportsOnScreen screen(*m->control);
    screen.window->RefreshReports();
    COrdaxisCtrl& c = *m->control;
    // Numbering goes on from the current count, so with 10,000 rows the first live report is
    // K10000 and no key repeats.
    int n = c.kernel().ReportRowsS.GetCount();
    for (auto _ : state) {
        state.PauseTiming();
        // The row is added with the clock stopped; only the window's handling of the event is
        // timed. The list grows by one row per iteration.
        tagORDERREPORT& r = ReportsOnScreen::addReport(c, n++);
        platform::BusEvent e{BUS_ORD_REPORTSTOCK, sizeof r, &r};
        state.ResumeTiming();
        platform::sendMessage(screen.window->messageWindow(), platform::WM_BUSEVENT, 0,
                              static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(&e)));
    }
    // The reports added here leave the control's list again.
    ListBase<tagORDERREPORT>& reports = c.kernel().ReportRowsS;
    // The control is shared and ReportsOnScreen only adds rows, so extra ones left here would
    // upset the exact counts the other reports benchmarks check.
    while (reports.GetCount() > kReports)
        reports.RemoveAt(reports.GetCount() - 1);
}
BENCHMARK(BM_OneLiveReportOnTop)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SearchOverTheReports(benchmark::State& state)
{
    benchorders::DemoMarket* m = market();
    if (!m) {
        state.SkipWithError("no demo market");
        return;
    }
    ReportsOnScreen screen(*m->control);
    CImmediateBack& w = *screen.window;
    w.searchColumn()->setCurrentIndex(3);   // the side: a third of the rows stay
    for (auto _ : state) {
        state.PauseTiming();
        // A search leaves only the matching rows, so the full list is restored untimed; otherwise
        // the second iteration would search a third of the rows.
        w.RefreshReports();
        w.searchEdit()->setText(w.text(CImmediateBack::kSell));
        state.ResumeTiming();
        w.Search();
    }
    // Sells are the reports whose number divides by 3: 0, 3 and so on to 9999, which is 3334.
    // Adding 2 before the integer division rounds 10000 / 3 up to that.
    if (w.list()->GetItemCount() != (kReports + 2) / 3)
        state.SkipWithError("the search kept other rows");
}
BENCHMARK(BM_SearchOverTheReports)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runOffscreenBenchmarks(argc, argv);
}
