// The foreign futures ticket: OK on its confirmation to the order on the demo order server's
// socket, and one quote of the chosen contract to its four price fields repainted, against a
// real data centre logged in to quote-sim.
#include "../ordaxis/demo_market.h"
#include "../ordaxis/order_sim_login.h"

#include "ordaxis/core/com_order.h"
#include "ordaxis/foreign/dlg_foreign_order.h"
#include "ordaxis/foreign/dlg_fproxy.h"
#include "ordaxis/foreign/register_foreign.h"

#include <QDir>
#include <QLineEdit>
#include <QTreeWidget>

namespace {

using namespace ordaxis;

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
    auto ticket = std::make_unique<DlgForeignOrder>(control, true);
    const auto found = ticket->classTree()->findItems(QStringLiteral("Index Futures"), Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty())
        return nullptr;
    ticket->classTree()->setCurrentItem(found.front());
    if (!benchsupport::waitFor([&] { return !ticket->classCommodities().empty(); }, 30000))
        return nullptr;
    ticket->chooseListRow(0);
    return ticket->quoteRegistration() ? std::move(ticket) : nullptr;
}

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
    for (auto _ : state) {
        state.PauseTiming();
        c.SendForeignOrder(&order);
        auto* form = dynamic_cast<DlgFProxy*>(c.confirmationOf(kConfirmForeign));
        benchsupport::waitFor([form] { return form && form->confirmEnabled(); }, 5000);
        form->grabForm();
        // The library holds a frame for its send pause after the one before: outside the figure.
        benchsupport::waitFor([] { return false; }, 250);
        ++sent;
        state.ResumeTiming();
        form->OnConfirm();
        QCoreApplication::processEvents();   // the posted hand-over: the control sends
        benchsupport::waitFor(
            [&sim, sent] {
                int n = 0;
                for (const std::string& b : sim.receivedBodies())
                    n += b.rfind("1=1;", 0) == 0 && b.find(";6=I;") != std::string::npos;
                return n >= sent;
            },
            5000);
    }
    c.LognOut();
}
BENCHMARK(BM_OkToTheSocket)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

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
        for (const int f : fields)
            ticket->edit(f)->repaint();
    }
}
BENCHMARK(BM_QuoteToThePriceFields)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runOffscreenBenchmarks(argc, argv);
}
