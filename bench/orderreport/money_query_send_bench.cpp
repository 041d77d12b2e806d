// The order-and-account window's send path: Enter pressed and released on the stock bar's
// Confirm, through the keyboard hook as a user types it, to the order frame on the demo order
// server's socket (no confirmation), and OK in the change dialog of a working order to the
// change frame (the library's pause between two frames is waited out of both figures).
#include "../gui_bench_main.h"
#include "../ordaxis/order_sim_login.h"
#include "../ordaxis/quote_stand_ins.h"

#include "basic/ktregistry.h"
#include "ordaxis/accounts/dlg_change_price.h"
#include "ordaxis/accounts/dlg_money_query.h"
#include "ordaxis/core/ordaxis_app.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/order_send.h"
#include "ordaxis/order-entry/dlg_so_stock.h"
#include "ordaxis/order-entry/sym_info.h"

#include "platform/classtable.h"
#include "platform/messagebox.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cstdio>
#include <memory>

namespace {

using namespace ordaxis;

int newOrdersAt(const ordersim::OrderSimServer& sim)
{
    int n = 0;
    for (const std::string& b : sim.receivedBodies())
        n += b.rfind("1=1;", 0) == 0 && b.find(";6=I;") != std::string::npos;
    return n;
}

void BM_EnterOnConfirmToTheSocket(benchmark::State& state)
{
    const std::string folder = QDir::tempPath().toStdString() + "/bench-money-query-send";
    QDir().mkpath(QString::fromStdString(folder));
    setenv("TESSEL_PROGRAM_DIR", folder.c_str(), 1);
    platform::ClassTable::process().add({u"{EB00441B-1A52-4E66-818C-4EB33D2F5697}", u"SymbolAux",
                                         [] { return std::make_unique<benchquotes::SymbolAux>(std::int16_t{2}, std::uint32_t{1000}); },
                                         {}});
    KtRegistry(u"Order").DeleteKey(u"Order\\PreSet");
    KtRegistry(u"Order\\PreSet").WriteInt(u"m_SenB", 1);
    platform::MessageBoxRecorder boxes;
    benchquotes::QuoteSite site;
    COrdaxisCtrl control;
    control.SetQuoteOcxHandle(static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&site)));
    control.SetOrderPath(folder.c_str());
    control.Init();
    COrdaxisApp& module = COrdaxisApp::instance();   // its hook turns key releases into commands
    module.loggedIn = true;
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

    DlgMoneyQuery window(control, true);
    window.show();
    window.activateWindow();
    benchsupport::waitFor([&] { return window.isActiveWindow(); }, 5000);
    // The stock bar with 2330 picked, as the symbol list leaves it.
    DlgSOStock& bar = *window.stockBar();
    const _SYMINFO stock{u"2330", 1, 0, u"Demo Electronics", {}, 1000, 0x2330};
    bar.symbolCombo()->addItem(QStringLiteral("2330"), symInfoData(&stock));
    bar.symbolCombo()->setCurrentIndex(0);
    bar.priceEdit()->setText("590");
    bar.quantityEdit()->setText("1");
    COrdaxisApp::keyboardTarget = window.messageWindow();
    int sent = newOrdersAt(sim);
    for (auto _ : state) {
        // The library holds each frame at least 110 ms after the one before.
        state.PauseTiming();
        benchsupport::waitFor([] { return false; }, 250);
        window.stockBar()->confirmButton()->setFocus();
        ++sent;
        state.ResumeTiming();
        QTest::keyPress(window.windowHandle(), Qt::Key_Return);
        QTest::keyRelease(window.windowHandle(), Qt::Key_Return);
        if (!benchsupport::waitFor([&] { return newOrdersAt(sim) >= sent; }, 5000)) {
            for (const platform::MessageBoxCall& c : boxes.calls())   // what stopped it
                std::fprintf(stderr, "box: %s\n", QString::fromStdU16String(c.text).toUtf8().constData());
            state.SkipWithError("the order did not reach the server");
            break;
        }
    }
    COrdaxisApp::keyboardTarget = nullptr;
    control.LognOut();
}
BENCHMARK(BM_EnterOnConfirmToTheSocket)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

int changesAt(const ordersim::OrderSimServer& sim)
{
    int n = 0;
    for (const std::string& b : sim.receivedBodies())
        n += b.rfind("1=1;", 0) == 0 && b.find(";6=C;") != std::string::npos;
    return n;
}

// OK in the change dialog of a working buy (a price change, its question answered OK) to the
// change frame on the socket.
void BM_ChangeOkToTheSocket(benchmark::State& state)
{
    const std::string folder = QDir::tempPath().toStdString() + "/bench-change-price";
    QDir().mkpath(QString::fromStdString(folder));
    setenv("TESSEL_PROGRAM_DIR", folder.c_str(), 1);
    platform::ClassTable::process().add({u"{EB00441B-1A52-4E66-818C-4EB33D2F5697}", u"SymbolAux",
                                         [] { return std::make_unique<benchquotes::SymbolAux>(std::int16_t{2}, std::uint32_t{1000}); },
                                         {}});
    KtRegistry(u"Order").DeleteKey(u"Order\\PreSet");
    KtRegistry(u"Order\\PreSet").WriteInt(u"m_SenB", 1);
    platform::MessageBoxRecorder boxes(platform::IDOK);
    benchquotes::QuoteSite site;
    COrdaxisCtrl control;
    control.SetQuoteOcxHandle(static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&site)));
    control.SetOrderPath(folder.c_str());
    control.Init();
    COrdaxisApp::instance().loggedIn = true;
    ordersim::SimOptions options;
    options.heartbeatMs = 0;
    options.matchMs = 0;
    ordersim::OrderSimServer sim(options);
    if (!benchorders::logInToOrderSim(control, sim.start())) {
        state.SkipWithError("no login");
        return;
    }
    control.sendMessage(WM_ORDER_PRESETCHANGED);
    benchorders::waitUntilQuiet(sim);
    const tagSETACCOUNTEVENT* stock = nullptr;
    for (int i = 0; i < control.kernel().AccountList.GetCount(); ++i)
        if (control.kernel().AccountList.GetAt(i)->AccountType == 'T')
            stock = control.kernel().AccountList.GetAt(i);
    const std::string branch(stock->BranchNo.view()), account(stock->Account.view());
    control.SendStockOrder('T', branch.c_str(), account.c_str(), 1, 0, "2330", 'C', '0', 'B', "10", 3000, "ROD", "LMT",
                           "H", "AT");
    const ListBase<tagORDERREPORT>& rows = control.kernel().ReportRows;
    if (!benchsupport::waitFor([&] { return rows.GetCount() == 1 && control.CanChangeOrder(*rows.GetAt(0)); }, 10000)) {
        state.SkipWithError("the order is not working");
        return;
    }
    benchorders::waitUntilQuiet(sim);
    DlgChangePrice dialog(control, *rows.GetAt(0), DlgChangePrice::IDD);
    dialog.show();
    dialog.radio(DlgChangePrice::IDC_PRICE_MODE)->click();
    int sent = changesAt(sim);
    bool up = false;
    for (auto _ : state) {
        state.PauseTiming();
        benchsupport::waitFor([] { return false; }, 250);   // the library's pause between frames
        dialog.field(DlgChangePrice::IDC_PRICE)->setText((up = !up) ? QStringLiteral("10.5") : QStringLiteral("11"));
        ++sent;
        state.ResumeTiming();
        dialog.OnConfirm();
        if (!benchsupport::waitFor([&] { return changesAt(sim) >= sent; }, 5000)) {
            state.SkipWithError("the change did not reach the server");
            break;
        }
    }
    control.LognOut();
}
BENCHMARK(BM_ChangeOkToTheSocket)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runOffscreenBenchmarks(argc, argv);
}
