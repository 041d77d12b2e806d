// The quick-symbol editor's symbol list filled for a class of 2,000 symbols: the demo quote
// server's overseas class read by a logged-in data centre, as a trader picks it in the tree.
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/windows/quick_sym_dlg.h"

#include "platform/classtable.h"
#include "platform/messagebox.h"
#include "platform/quote_notice_record.h"
#include "quonda/drivers/dispids.h"
#include "quonda/auxobjects/auxobject.h"
#include "quonda/quondactrl.h"
#include "quonda/quondamsg.h"
#include "simprocess.h"

#include "../gui_bench_main.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTreeWidget>

#include <cstdlib>
#include <filesystem>

namespace {

constexpr int kClassSize = 2000;   // overseas stocks: a fifth of the market

// Runs the event loop until the condition holds or the time is up. A condition already true
// returns without handling events, and the last test lets one that came true in the final pass
// still count as success.
bool pump(const std::function<bool()>& done, int timeoutMs = 60000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// Connects a data centre to the demo server and passes its notices on to the order control, whose
// dialog is then measured. Login, market load and the first fill all happen before the timed loop.
void BM_FillClassOf2000(benchmark::State& state)
{
    benchsupport::useScratchInstallation("bench-quick-symbols");
    quonda::RegisterAuxClasses(platform::ClassTable::process());
    platform::MessageBoxRecorder boxes;

    quotesim::SimProcess sim;
    // Asks for 10,000 stocks, so that the class, a fifth of them, has kClassSize rows. The load
    // test below waits for the same total.
    if (!sim.start({"--stocks", QString::number(kClassSize * 5), "--seed", "3"})) {
        state.SkipWithError("the demo quote server did not start");
        return;
    }
    quonda::CQuondaCtrl quote;
    ordaxis::COrdaxisCtrl control;
    bool loggedIn = false;
    platform::EventSinkMap host;
    host.on(quonda::quondactrl::kOnQuoteNotice, [&](platform::Args a) {
        platform::QuoteNoticeRecord r{static_cast<std::int32_t>(a[0].toInt64()), static_cast<std::int32_t>(a[1].toInt64()),
                                      a[2].toInt64(), static_cast<std::int32_t>(a[3].toInt64())};
        if (r.MainType == quonda::kNoticeLogin && r.SubType == 25)
            loggedIn = true;
        // The event points at r on this stack frame, so the record is valid only until the handler
        // returns.
        platform::BusEvent e{platform::BUS_QUOTENOTICE, sizeof r, &r};
        control.sendMessage(platform::WM_BUSEVENT, 0, static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(&e)));
    });
    // Subscribed before LogServer, so the login notice cannot be missed.
    const std::uint32_t cookie = quote.advise(&host);
    quote.put(3, platform::Variant(u"127.0.0.1"));
    quote.put(4, platform::Variant(std::uint32_t(sim.port())));
    quote.LogServer(std::u16string(u"demo"), std::u16string(u"demo"), u"TSL", u"1.0", u"0001", std::nullopt);
    // Cast to Dispatch first: once the address is an integer, no base-class adjustment can be made
    // any more.
    control.SetQuoteOcxHandle(static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(static_cast<platform::Dispatch*>(&quote))));

    ordaxis::CSetQuickSym dlg(control);
    // Both conditions are needed, as the login notice alone does not say that the symbol table is
    // complete.
    const bool loaded = pump([&] { return loggedIn && quote.basicsTables().sinfo.GetCount() >= kClassSize * 5; });
    dlg.initialise();
    QTreeWidgetItem* overseas =
        loaded && dlg.classes()->topLevelItemCount() ? dlg.classes()->topLevelItem(0)->child(0) : nullptr;
    if (!overseas) {
        state.SkipWithError("the demo market did not load");
        // Every way out after advise has to unsubscribe, because host is destroyed before quote.
        quote.unadvise(cookie);
        return;
    }
    dlg.classes()->setCurrentItem(overseas);   // the first pick waits for the server's answer
    pump([&] { return dlg.symbols()->topLevelItemCount() == kClassSize; });
    for (auto _ : state) {
        // Moving away first makes the next pick a real change of selection. Picking the current
        // item again would leave the old 2,000 rows in place and end the wait at once.
        dlg.classes()->setCurrentItem(dlg.classes()->topLevelItem(0));   // the top group lists nothing
        dlg.classes()->setCurrentItem(overseas);
        if (!pump([&] { return dlg.symbols()->topLevelItemCount() == kClassSize; })) {
            state.SkipWithError("the class did not fill");
            break;
        }
    }
    state.counters["rows"] = dlg.symbols()->topLevelItemCount();
    quote.unadvise(cookie);
}
BENCHMARK(BM_FillClassOf2000)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runOffscreenBenchmarks(argc, argv);
}
