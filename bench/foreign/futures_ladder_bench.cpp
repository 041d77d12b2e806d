// The foreign price-ladder window's hot paths over a stand-in data centre whose last price the
// benchmark moves: a quote that moves the last price one tick, through the following of the
// ladder, its price texts and the repaint of the list; the order cells rebuilt over 10,000 of
// the account's reports; and the Left arrow to the order handed to the control (its
// confirmation made and shown).
#include "../gui_bench_main.h"

#include "basic/controls/quick_listctrl.h"
#include "ordaxis/core/nm_message_box.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/trading_bus.h"
#include "ordaxis/foreign/futures_order_dlg.h"
#include "ordaxis/foreign/register_foreign.h"
#include "ordaxis/order-entry/confirmation_form.h"

#include "platform/classtable.h"
#include "platform/dispatch.h"
#include "platform/messagebox.h"

#include <QDir>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

namespace {

using namespace ordaxis;
using platform::Variant;

constexpr std::int64_t kContract = 0x4E1;
constexpr std::int64_t kRegistration = 0x7001;

// The last price the stand-in quote object answers; the benchmarks move it.
double g_last = 4500.25;

// Answers with constants whatever the arguments are, so any symbol asked for resolves to kContract
// and any registration to kRegistration.
class QuoteSite : public platform::Dispatch {
public:
    QuoteSite()
    {
        addMethod(24, u"GetHandle", 0, [](platform::Args) { return Variant(std::int64_t{1}); });
        addMethod(18, u"GetHInfo", 4, [](platform::Args) { return Variant(kContract); });
        addMethod(21, u"RegSymbol2", 2, [](platform::Args) { return Variant(kRegistration); });
        addMethod(20, u"CloseSymbol", 2, [](platform::Args) { return Variant(true); });
    }
};

// OEI2612: quarter points, two decimals, a unit of 1.
class SymbolAux : public platform::Dispatch {
public:
    SymbolAux()
    {
        // A setter that accepts a value and drops it: the assignment succeeds, and the getter goes
        // on answering its constant.
        auto none = [](const Variant&) { return true; };
        addProperty(1, u"OcxHandle", [] { return Variant(std::int64_t{1}); }, none);
        addProperty(2, u"Handle", [] { return Variant(kContract); }, none);
        addProperty(4, u"Exch", [] { return Variant(std::uint16_t{30}); }, nullptr);
        addProperty(5, u"sExch", [] { return Variant(std::uint16_t{2}); }, nullptr);
        addProperty(6, u"Symbol", [] { return Variant(std::u16string(u"OEI2612")); }, nullptr);
        addProperty(7, u"Name", [] { return Variant(std::u16string(u"Overseas Equity Index 12")); }, nullptr);
        addProperty(15, u"Unit", [] { return Variant(std::uint32_t{1}); }, nullptr);
        addProperty(24, u"DeciamlPoint", [] { return Variant(std::int16_t{2}); }, nullptr);
        addProperty(41, u"Decp", [] { return Variant(std::int32_t{10}); }, nullptr);
        addProperty(43, u"FmtDeciamlPoint", [] { return Variant(std::uint16_t{2}); }, nullptr);
        // The argument is the address of a 64-bit slot, into which the address of ticks_ is
        // written; the result, 3, is the number of doubles there. The caller then reads this
        // object's own memory, so the array is a member and not a local.
        addMethod(25, u"GetFmtprc", 1, [this](platform::Args a) {
            *static_cast<std::int64_t*>(a[0].toPointer()) = static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(ticks_));
            return Variant(std::int32_t{3});
        });
    }

private:
    // Its length must agree with the count GetFmtprc returns. The 0.25 is the quarter point, the
    // same step by which the quote benchmark moves g_last.
    double ticks_[3] = {0, 1000000, 0.25};
};

class QuoteAux : public platform::Dispatch {
public:
    QuoteAux()
    {
        auto none = [](const Variant&) { return true; };
        addProperty(1, u"Handle", [] { return Variant(kRegistration); }, none);
        addProperty(2, u"OcxHandle", [] { return Variant(std::int64_t{1}); }, none);
        // g_last is read at the time of the call, so a benchmark changes the price by assigning
        // the global and then sending a quote. Fields other than 4 and 5 answer NaN, not zero,
        // which could pass for a price.
        addMethod(3, u"GetData", 1, [](platform::Args a) {
            const std::int64_t field = a[0].toInt64();
            return Variant(field == 4 || field == 5 ? g_last : std::numeric_limits<double>::quiet_NaN());
        });
    }
};

// A control on the stand-in data centre with the demo's foreign account, and the window on
// OEI2612 at 4,500.25.
struct LadderOnContract {
    // The order matters: the classes and window factories are registered and the quote handle set
    // before Init, and the account and the last price are in place before the window is made and
    // given its contract.
    LadderOnContract()
    {
        platform::ClassTable::process().add({u"{EB00441B-1A52-4E66-818C-4EB33D2F5697}", u"SymbolAux",
                                             [] { return std::make_unique<SymbolAux>(); }, {}});
        platform::ClassTable::process().add({u"{A8F28312-6EEE-41EA-BDC9-B949C7813320}", u"QuoteAux",
                                             [] { return std::make_unique<QuoteAux>(); }, {}});
        RegisterForeignWindows(OrderWindowFactories::process());
        control = std::make_unique<COrdaxisCtrl>();
        // The control gets the address of site as a plain integer, which keeps nothing alive; site
        // has to outlive the control.
        control->SetQuoteOcxHandle(static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&site)));
        const std::string folder = QDir::tempPath().toStdString() + "/bench-futures-ladder";
        QDir().mkpath(QString::fromStdString(folder));
        control->SetOrderPath(folder.c_str());
        control->Init();
        tagSETACCOUNTEVENT* account = control->kernel().AccountList.Add();
        account->AccountType = 'S';
        account->BranchNo.Assign("F000000");
        account->Account.Assign("9805678");
        COrdaxisApp::instance().loggedIn = true;
        // The quote benchmark may have ended one tick away, so each fixture starts again from the
        // same price.
        g_last = 4500.25;
        window = std::make_unique<CFuturesOrderDlg>(*control, true);
        window->chooseCommodity(kContract, QStringLiteral("OEI2612"), QStringLiteral("Overseas Equity Index 12"),
                                CFuturesOrderDlg::WM_PICKED);
    }
    // The window was built on a reference to the control and must go first. The explicit reset
    // keeps that so even if the members below are reordered.
    ~LadderOnContract() { window.reset(); }
    // The record says which registration changed but holds no price; the new one has to be read
    // back through GetData. The record and the event live on the stack, for the length of the
    // sendMessage call only.
    void quote()
    {
        struct {
            std::int32_t kind, field;
            std::int64_t registration;
        } record{1, 0, kRegistration};
        platform::BusEvent e{platform::BUS_QUOTE, sizeof record, &record};
        platform::sendMessage(window->messageWindow(), platform::WM_BUSEVENT, 0,
                              static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(&e)));
    }

    // Members are built in this order and destroyed in reverse. The recorder comes first, so it is
    // there before the constructor's body runs and until the window and control are gone; site
    // likewise outlasts the control that holds its address.
    platform::MessageBoxRecorder boxes;
    QuoteSite site;
    std::unique_ptr<COrdaxisCtrl> control;
    std::unique_ptr<CFuturesOrderDlg> window;
};

void BM_QuoteMovesTheLadderOneTick(benchmark::State& state)
{
    LadderOnContract l;
    // The check after the loop reads row 50, the middle of 101 rows with 50 on each side, so
    // another size would make it meaningless.
    if (l.window->rowPrices().size() != 101u) {
        state.SkipWithError("no ladder");
        return;
    }
    // The price goes 4500.25, 4500.50, 4500.25 and so on. Quarters are exact in binary, so no
    // rounding error builds up however many iterations run.
    double step = 0.25;
    for (auto _ : state) {
        // Up and down a tick in turn, so the last price stays on the ladder.
        g_last += step;
        step = -step;
        l.quote();
        l.window->ladder()->repaint();
    }
    // An exact comparison of doubles: the middle row has to hold the very last price, which shows
    // that the ladder moved with the quotes and the loop did not time events that were ignored.
    if (l.window->rowPrices()[50] != l.window->lastPrice())
        state.SkipWithError("the ladder did not follow");
}
BENCHMARK(BM_QuoteMovesTheLadderOneTick)->Unit(benchmark::kMicrosecond);

void BM_OrderCellsOver10000Reports(benchmark::State& state)
{
    LadderOnContract l;
    // The account's working orders of OEI2612 at 200 prices round the last, both sides.
    ListBase<tagORDERREPORT>& reports = l.control->kernel().ReportRowsS;
    // The prices run from 4475.25 to 4525.00, each shared by 50 reports. As 200 is even, i % 200
    // is odd or even as i is, so a price holds one side only: 0, 200 and 400 are all buys at
    // 4475.25, 1 and 201 sells at 4475.50.
    for (int i = 0; i < 10000; ++i) {
        tagORDERREPORT& r = *reports.Add();
        char price[16];
        std::snprintf(price, sizeof price, "%.2f", 4475.25 + (i % 200) * 0.25);
        r.lType = r.TranType = 'S';
        r.Symbol.Assign("OEI2612");
        r.mExch = 30;
        r.sExch = 2;
        r.tprice.Assign(price);
        r.Fordt.Assign("ROD");
        r.BuySell = i % 2 ? 'S' : 'B';
        r.uqty = 1;
        // Every seventh report, 1429 of the 10,000, has one lot in mqty and the other reporttype,
        // so the rebuild meets both kinds.
        r.mqty = i % 7 == 0 ? 1 : 0;
        r.reporttype = i % 7 == 0 ? 4 : 528;
    }
    for (auto _ : state)
        l.window->CollectOrders();
    // Guards against timing a pass that matched none of the reports and so built nothing.
    if (l.window->ladder()->leftTexts().empty())
        state.SkipWithError("no order cells");
    reports.RemoveAll(true);
}
BENCHMARK(BM_OrderCellsOver10000Reports)->Unit(benchmark::kMillisecond);

// Only the press is timed, up to the return of sendMessage. Finding the form, rejecting it and
// waiting for it to close happen with the clock stopped.
void BM_LeftArrowToTheConfirmation(benchmark::State& state)
{
    LadderOnContract l;
    l.window->ladder()->setFocus();
    int forms = 0;
    for (auto _ : state) {
        // The arrow is sent as a command to the window's message window, so no Qt key event is
        // part of the figure.
        platform::sendMessage(l.window->messageWindow(), WM_COMMAND, 37, 0);
        state.PauseTiming();
        auto* form = dynamic_cast<ConfirmationForm*>(l.control->confirmationOf(kConfirmForeign));
        if (!form) {
            state.SkipWithError("no confirmation");
            break;
        }
        ++forms;
        form->OnReject();
        // The next press must not meet the old form, so the loop goes on only when the control
        // counts no open confirmation.
        if (!benchsupport::waitFor([&] { return l.control->openConfirmations() == 0; }, 5000)) {
            state.SkipWithError("the rejected confirmation stayed open");
            break;
        }
        state.ResumeTiming();
    }
    // Every press opened a form of its own: none was refused while another stood open.
    state.counters["forms"] = forms;
    // The recorder has been there since the fixture was built, so a message box during the set-up
    // fails the run just as one after a press does.
    if (!l.boxes.calls().empty())
        state.SkipWithError("a message instead of a confirmation");
}
BENCHMARK(BM_LeftArrowToTheConfirmation)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runOffscreenBenchmarks(argc, argv);
}
