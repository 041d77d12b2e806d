// The grid order window's hot paths: Enter on the send button to the order frame on the demo
// order server's socket (orders sent without a confirmation; the library's pause between two
// frames is waited out of the figure), one size step of the container and its panels, and a tab
// switch repainted.
#include "../gui_bench_main.h"
#include "../ordaxis/order_sim_login.h"
#include "../ordaxis/quote_stand_ins.h"

#include "basic/ktregistry.h"
#include "ordaxis/core/ordaxis_app.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/order_send.h"
#include "ordaxis/grid/dlg_nine_check_bond.h"
#include "ordaxis/grid/ok_code_dlg.h"

#include "platform/classtable.h"
#include "platform/messagebox.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>

#include <memory>

namespace {

using namespace ordaxis;
using namespace ordaxis::grid;

// Drives a grid order window on a locally built trading control, in one case against a simulated
// order server. The send benchmark counts the matching bodies the server has received, presses
// Enter and waits for that total to rise, so an order is timed up to its arrival. Its set-up order
// matters: presets are written before the control exists, login comes before the window is opened,
// and the fields are filled before the send button gets the focus. The size and tab benchmarks
// need just an opened desk and repaint it after each change.
int newOrders(const ordersim::OrderSimServer& sim)
{
    int n = 0;
    // The total covers everything received since the server started, so callers compare it with an
    // expected total. Each comparison adds 0 or 1.
    for (const std::string& b : sim.receivedBodies())
        n += b.rfind("1=1;", 0) == 0 && b.find(";6=I;") != std::string::npos;
    return n;
}

// A trading control on the stand-in data centre, and the grid window in a host widget.
struct GridDesk {
    GridDesk()
    {
        const std::string folder = QDir::tempPath().toStdString() + "/bench-grid-order";
        QDir().mkpath(QString::fromStdString(folder));
        setenv("TESSEL_PROGRAM_DIR", folder.c_str(), 1);
        platform::ClassTable::process().add({u"{EB00441B-1A52-4E66-818C-4EB33D2F5697}", u"SymbolAux",
                                             [] { return std::make_unique<benchquotes::SymbolAux>(std::int16_t{2}, std::uint32_t{1000}); },
                                             {}});
        // A stored window configuration from an earlier run would change the starting layout and
        // so the figures.
        KtRegistry(u"Order").DeleteKey(u"Order\\NineDlgConfig");
        // The control gets the site's address as a plain integer, so the site has to outlive it.
        control.SetQuoteOcxHandle(static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&site)));
        control.SetOrderPath(folder.c_str());
        control.Init();
        COrdaxisApp::instance().loggedIn = true;
    }
    // Opening is kept apart from construction so that the send benchmark can log in first.
    void open()
    {
        host = std::make_unique<QWidget>();
        host->resize(520, 420);
        grid = new COkCodeDlg(control, host.get());
        grid->setGeometry(host->rect());
        host->show();
    }
    // The order of the members sets their lifetimes. They are destroyed from the bottom up: the
    // host goes while the control still exists, and the control goes before the site whose address
    // it was given.
    platform::MessageBoxRecorder boxes;
    benchquotes::QuoteSite site;
    COrdaxisCtrl control;
    std::unique_ptr<QWidget> host;
    COkCodeDlg* grid = nullptr;
};

void BM_EnterOnSendToTheSocket(benchmark::State& state)
{
    KtRegistry(u"Order").DeleteKey(u"Order\\PreSet");
    KtRegistry(u"Order\\PreSet").WriteInt(u"m_SenB", 1);
    GridDesk desk;
    ordersim::SimOptions options;
    options.heartbeatMs = 0;
    options.matchMs = 0;
    ordersim::OrderSimServer sim(options);
    const std::uint16_t port = sim.start();
    if (!benchorders::logInToOrderSim(desk.control, port)) {
        state.SkipWithError("no login");
        return;
    }
    desk.control.sendMessage(WM_ORDER_PRESETCHANGED);
    sim.sendBody("1=8;2=8;19=20240115;20=93005;263=order-sim;");
    // The traffic from the login settles here, before the starting count is taken.
    benchorders::waitUntilQuiet(sim);
    desk.open();
    CDlgNineCheckBond& panel = *desk.grid->securitiesPanel();
    panel.FillAccounts();
    panel.combo(IDC_ACCOUNT)->setCurrentIndex(0);
    // The symbol record is filled by hand instead of being resolved from typed text.
    panel.symbol.Symbol = QStringLiteral("2330");
    panel.symbol.Exch = 1;
    panel.symbol.hInfo = 0x2330;
    desk.grid->typedSymbol = false;
    panel.setItemText(IDC_SYMBOL, QStringLiteral("2330"));
    panel.setItemText(IDC_PRICE, QStringLiteral("590"));
    panel.setItemText(IDC_UNITS, QStringLiteral("1"));
    panel.item(IDC_SEND)->setFocus();
    // Focus may arrive only through the event loop, and OnEnter is not told which button is meant.
    benchsupport::waitFor([&] { return QApplication::focusWidget() == panel.item(IDC_SEND); }, 5000);
    int sent = newOrders(sim);
    for (auto _ : state) {
        // The library holds each frame at least 110 ms after the one before.
        state.PauseTiming();
        // The condition never holds, so this is a 250 ms pause that keeps events running, well
        // above the 110 ms gap.
        benchsupport::waitFor([] { return false; }, 250);
        // The expected total is raised before sending: with 3 orders already counted, the first
        // iteration waits for 4.
        ++sent;
        state.ResumeTiming();
        desk.grid->OnEnter();
        if (!benchsupport::waitFor([&] { return newOrders(sim) >= sent; }, 5000)) {
            state.SkipWithError("the order did not reach the server");
            break;
        }
    }
    // The server is declared after the desk and is destroyed first, so the logout is done while it
    // still runs.
    desk.control.LognOut();
}
// The count is fixed because each iteration also pauses for 250 ms, which makes about 5 s of
// untimed waiting for 20 orders.
BENCHMARK(BM_EnterOnSendToTheSocket)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

void BM_SizeStep(benchmark::State& state)
{
    GridDesk desk;
    desk.open();
    int step = 1;
    for (auto _ : state) {
        desk.grid->ApplySizeStep(step);
        desk.grid->content()->repaint();
        // Alternating +1 and -1 brings the window back to its size every second iteration, so it
        // does not drift to a limit.
        step = -step;
    }
}
BENCHMARK(BM_SizeStep)->Unit(benchmark::kMillisecond);

void BM_TabSwitchRepainted(benchmark::State& state)
{
    GridDesk desk;
    desk.open();
    bool futures = true;
    for (auto _ : state) {
        if (futures)
            desk.grid->OnFuturesTab();
        else
            desk.grid->OnSecuritiesTab();
        desk.grid->content()->repaint();
        // Alternating makes each iteration after the first a real change of tab.
        futures = !futures;
    }
}
BENCHMARK(BM_TabSwitchRepainted)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runOffscreenBenchmarks(argc, argv);
}
