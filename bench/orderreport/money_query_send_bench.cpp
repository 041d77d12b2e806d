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

// A trading control on the stand-in data centre, logged in to the demo order server, orders
// sent without a confirmation; `bodies` counts the frames of one action ('I' new, 'C' change).
struct SendDesk {
    explicit SendDesk(const char* name) : folder(installIn(name))
    {
        control.SetQuoteOcxHandle(static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&site)));
        control.SetOrderPath(folder.c_str());
        control.Init();
        COrdaxisApp::instance().loggedIn = true;
    }
    ~SendDesk() { control.LognOut(); }
    // The scratch installation (made before the control reads it) and the symbol object.
    static std::string installIn(const char* name)
    {
        const std::string folder = QDir::tempPath().toStdString() + "/" + name;
        QDir().mkpath(QString::fromStdString(folder));
        setenv("TESSEL_PROGRAM_DIR", folder.c_str(), 1);
        platform::ClassTable::process().add({u"{EB00441B-1A52-4E66-818C-4EB33D2F5697}", u"SymbolAux",
                                             [] { return std::make_unique<benchquotes::SymbolAux>(std::int16_t{2}, std::uint32_t{1000}); },
                                             {}});
        KtRegistry(u"Order").DeleteKey(u"Order\\PreSet");
        KtRegistry(u"Order\\PreSet").WriteInt(u"m_SenB", 1);
        return folder;
    }
    static ordersim::SimOptions simOptions()
    {
        ordersim::SimOptions options;
        options.heartbeatMs = 0;
        options.matchMs = 0;
        return options;
    }
    // Logs in and waits until the login's queries have left; false without a login.
    bool logIn()
    {
        if (!benchorders::logInToOrderSim(control, sim.start()))
            return false;
        control.sendMessage(WM_ORDER_PRESETCHANGED);
        sim.sendBody("1=8;2=8;19=20240115;20=93005;263=order-sim;");
        benchorders::waitUntilQuiet(sim);
        return true;
    }
    int bodies(char action) const
    {
        const std::string tag = std::string(";6=") + action + ";";
        int n = 0;
        for (const std::string& b : sim.receivedBodies())
            n += b.rfind("1=1;", 0) == 0 && b.find(tag) != std::string::npos;
        return n;
    }

    std::string folder;
    platform::MessageBoxRecorder boxes{platform::IDOK};
    benchquotes::QuoteSite site;
    COrdaxisCtrl control;
    ordersim::OrderSimServer sim{simOptions()};
};

void BM_EnterOnConfirmToTheSocket(benchmark::State& state)
{
    SendDesk desk("bench-money-query-send");
    if (!desk.logIn()) {
        state.SkipWithError("no login");
        return;
    }
    COrdaxisCtrl& control = desk.control;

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
    int sent = desk.bodies('I');
    for (auto _ : state) {
        // The library holds each frame at least 110 ms after the one before.
        state.PauseTiming();
        benchsupport::waitFor([] { return false; }, 250);
        window.stockBar()->confirmButton()->setFocus();
        ++sent;
        state.ResumeTiming();
        QTest::keyPress(window.windowHandle(), Qt::Key_Return);
        QTest::keyRelease(window.windowHandle(), Qt::Key_Return);
        if (!benchsupport::waitFor([&] { return desk.bodies('I') >= sent; }, 5000)) {
            for (const platform::MessageBoxCall& c : desk.boxes.calls())   // what stopped it
                std::fprintf(stderr, "box: %s\n", QString::fromStdU16String(c.text).toUtf8().constData());
            state.SkipWithError("the order did not reach the server");
            break;
        }
    }
    COrdaxisApp::keyboardTarget = nullptr;
}
BENCHMARK(BM_EnterOnConfirmToTheSocket)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

// OK in the change dialog of a working buy (a price change, its question answered OK) to the
// change frame on the socket.
void BM_ChangeOkToTheSocket(benchmark::State& state)
{
    SendDesk desk("bench-change-price");
    if (!desk.logIn()) {
        state.SkipWithError("no login");
        return;
    }
    COrdaxisCtrl& control = desk.control;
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
    benchorders::waitUntilQuiet(desk.sim);
    DlgChangePrice dialog(control, *rows.GetAt(0), DlgChangePrice::IDD);
    dialog.show();
    dialog.radio(DlgChangePrice::IDC_PRICE_MODE)->click();
    int sent = desk.bodies('C');
    bool up = false;
    for (auto _ : state) {
        state.PauseTiming();
        benchsupport::waitFor([] { return false; }, 250);   // the library's pause between frames
        dialog.field(DlgChangePrice::IDC_PRICE)->setText((up = !up) ? QStringLiteral("10.5") : QStringLiteral("11"));
        ++sent;
        state.ResumeTiming();
        dialog.OnConfirm();
        if (!benchsupport::waitFor([&] { return desk.bodies('C') >= sent; }, 5000)) {
            state.SkipWithError("the change did not reach the server");
            break;
        }
    }
}
BENCHMARK(BM_ChangeOkToTheSocket)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runOffscreenBenchmarks(argc, argv);
}
