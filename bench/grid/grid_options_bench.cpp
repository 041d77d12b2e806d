// The grid window's options tab: a leg's quote frame to the recomputed and repainted combination
// price (a data centre on quote-sim, the legs registered and quoted), and the margin trial's round
// trip to the demo order server's margin gateway on loopback.
#include "../ordaxis/demo_market.h"

#include "basic/ktregistry.h"
#include "margin_gateway.h"
#include "ordaxis/core/ordaxis_app.h"
#include "ordaxis/grid/dlg_nine_check_choice.h"
#include "ordaxis/grid/dlg_nine_check_futures.h"
#include "ordaxis/grid/ok_code_dlg.h"
#include "universe.h"

#include <QWindow>
#include <QLineEdit>

#include <memory>

namespace {

using namespace ordaxis;
using namespace ordaxis::grid;

// Two benchmarks each put a grid window in a visible host widget and drive its panels directly,
// without simulated clicks. The first picks two call options, waits until both have handles and a
// price, then hands the panel a ready-made quote event and times its handling plus the repaint.
// The second writes the address of a local gateway to the registry before the window exists, then
// times each margin query until its button is enabled. Both read the panel's text after their
// loops, so a result that went missing is reported as an error.
constexpr int kStocks = 40;

// The result can be null, and both benchmarks then skip with an error.
benchorders::DemoMarket* market()
{
    return benchorders::demoMarket("bench-grid-options", kStocks, true);
}

// The grid is created with the host as its parent and nothing here deletes it, so the plain
// pointer must not be used once the host is gone.
struct OptionsDesk {
    explicit OptionsDesk(COrdaxisCtrl& control)
    {
        // This is set on the application-wide instance, not on the desk, and it stays set after
        // the desk is destroyed.
        COrdaxisApp::instance().loggedIn = true;
        host = std::make_unique<QWidget>();
        host->resize(520, 420);
        grid = new COkCodeDlg(control, host.get());
        grid->setGeometry(host->rect());
        host->show();
    }
    std::unique_ptr<QWidget> host;
    COkCodeDlg* grid = nullptr;
};

// A call of the demo market and the call of the next strike of its month.
bool spreadLegs(QByteArray& call, QByteArray& next)
{
    // The codes come from a universe built here, not from the market itself. The stock count must
    // stay the one handed to the demo market, or the codes chosen here may not be listed there.
    quotesim::UniverseOptions options;
    options.seed = 3;
    options.stocks = kStocks;
    const quotesim::Universe universe(options);
    for (const quotesim::USymbol& u : universe.symbols()) {
        if (u.kind != quotesim::SymbolKind::Option || u.poc != "C")
            continue;
        // Candidates are calls of the same comn with a higher strike. Among them the smallest code
        // wins, so finding the next strike relies on codes sorting in strike order.
        for (const quotesim::USymbol& v : universe.symbols())
            if (v.kind == quotesim::SymbolKind::Option && v.poc == "C" && v.comn == u.comn &&
                v.eprc.toDouble() > u.eprc.toDouble() && (next.isEmpty() || v.code < next))
                next = v.code;
        // A call with no higher strike leaves next empty and the outer loop tries another one. The
        // call is written only on success.
        if (!next.isEmpty()) {
            call = u.code;
            return true;
        }
    }
    return false;
}

void BM_LegQuoteToRepaintedComboPrice(benchmark::State& state)
{
    benchorders::DemoMarket* m = market();
    QByteArray call, next;
    if (!m || !spreadLegs(call, next)) {
        state.SkipWithError("no demo market");
        return;
    }
    COrdaxisCtrl& control = *m->control;
    OptionsDesk desk(control);
    desk.grid->OnOptionsTab();
    CDlgNineCheckChoice& p = *desk.grid->optionsPanel();
    // Setting the buttons is followed by an explicit call of the mode handler, so the panel acts
    // on the new state.
    p.CheckButton(CDlgNineCheckChoice::IDC_COMBO, true);
    p.CheckButton(CDlgNineCheckChoice::IDC_SINGLE, false);
    p.OnComboMode();
    const auto put = [&](int leg, const QByteArray& code) {
        // A handle of 0 counts as not found yet, which is why the lookup is repeated in the wait
        // below.
        const std::int64_t h = control.VQGetHInfo(2, 0xFFFF, QString::fromLatin1(code).toStdU16String(), nullptr);
        (leg == 0 ? p.symbol.hInfo : p.symbol.hInfo2) = h;
        (leg == 0 ? p.symbol.Symbol : p.symbol.Symbol2) = QString::fromLatin1(code);
    };
    // The whole market's basics (the options come after the stocks).
    benchsupport::waitFor([&] {
        put(0, call);
        put(1, next);
        return p.symbol.hInfo != 0 && p.symbol.hInfo2 != 0;
    }, 60000);
    p.OnBidAsk();
    // The legs' quotes arrive after their registration.
    if (!benchsupport::waitFor([&] {
            // The price is asked for again at each poll, because a call made before the quotes are
            // in can leave it empty.
            p.OnBidAsk();
            return !p.itemText(IDC_PRICE).isEmpty();
        }, 30000)) {
        state.SkipWithError("the legs were not quoted");
        return;
    }
    // This is the event's payload: two 32-bit values followed by a 64-bit one, 16 bytes without
    // padding. The order and widths of the fields are what the receiver reads.
    struct {
        std::int32_t kind = 1, field = 7;
        std::int64_t registration = 0;
    } quote;
    quote.registration = p.legRegistration(0);
    // The event holds only a pointer to the payload, and the same event is sent in every
    // iteration, so both must live until the loop ends.
    platform::BusEvent frame{platform::BUS_QUOTE, sizeof quote, &quote};
    benchsupport::waitFor([&] { return desk.host->windowHandle() && desk.host->windowHandle()->isExposed(); }, 5000);
    QWidget* price = p.item(IDC_PRICE);
    bool buy = true;
    for (auto _ : state) {
        // Leg 1 changes sides between frames, so every frame gives a new price to paint.
        state.PauseTiming();
        buy = !buy;
        p.CheckButton(CDlgNineCheckChoice::IDC_LEG1_BUY, buy);
        p.CheckButton(CDlgNineCheckChoice::IDC_LEG1_SELL, !buy);
        // The old text is read after the sides have changed, so the comparison below sees only
        // what the event and the repaint did.
        const QString before = p.itemText(IDC_PRICE);
        state.ResumeTiming();
        // The text is compared without running the event loop in between, so the price has to be
        // recomputed within this call.
        platform::sendMessage(p.messageWindow(), platform::WM_BUSEVENT, 0,
                              static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(&frame)));
        price->repaint();
        if (p.itemText(IDC_PRICE) == before) {
            state.SkipWithError("the price did not move");
            break;
        }
    }
    if (!p.autoPrice() || p.itemText(IDC_PRICE).isEmpty())
        state.SkipWithError("the price no longer followed the quotes");
}
BENCHMARK(BM_LegQuoteToRepaintedComboPrice)->Unit(benchmark::kMicrosecond);

void BM_TrialRoundTrip(benchmark::State& state)
{
    benchorders::DemoMarket* m = market();
    if (!m) {
        state.SkipWithError("no demo market");
        return;
    }
    ordersim::MarginGateway gateway;
    const std::uint16_t port = gateway.start();
    // The port is known only once the gateway has started, and both settings are written before
    // the desk is built.
    KtRegistry(u"Order\\Link").WriteString(u"MarginGateway", QStringLiteral("http://127.0.0.1:%1").arg(port).toStdU16String());
    KtRegistry(u"Order\\Link").WriteInt(u"ChksumWeight", ordersim::kDemoChecksumWeight);
    OptionsDesk desk(*m->control);
    desk.grid->OnFuturesTab();
    CDlgNineCheckFutures& f = *desk.grid->futuresPanel();
    f.setItemText(IDC_PRICE, QStringLiteral("950"));
    f.setItemText(IDC_UNITS, QStringLiteral("2"));
    for (auto _ : state) {
        f.OnMarginQuery();
        // The wait tests its condition before it processes events, so it measures the round trip
        // only as long as the query disables the button until the answer is in.
        if (!benchsupport::waitFor([&] { return f.item(IDC_TRIAL)->isEnabled(); }, 5000)) {
            state.SkipWithError("no answer");
            break;
        }
    }
    if (f.itemText(IDC_TRIAL_RESULT) != QStringLiteral("368000"))
        state.SkipWithError("the gateway's answer was not shown");
}
// Wall time is used because the round trip includes waiting, which the main thread's processor
// time would not fully show.
BENCHMARK(BM_TrialRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runOffscreenBenchmarks(argc, argv);
}
