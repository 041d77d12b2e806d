#pragma once
// A live market for the quote panels' end-to-end tests: one demo quote server and one data
// centre logged in to it, shared by the tests of a file. Quote events go to `onQuote` (set by
// the test that drives a panel's Aux object); `pump` runs the event loop until a condition holds.

#include "quonda/auxobjects/auxobject.h"
#include "quonda/quondactrl.h"
#include "quonda/quondamsg.h"

#include "platform/messagebox.h"
#include "platform/tests/gui_test_app.h"
#include "platform/tests/wait.h"
#include "platform/timerclock.h"

#include "simprocess.h"
#include "universe.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QWindow>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace plotrixtest {

using platform::Variant;

struct LiveMarket {
    explicit LiveMarket(int stocks, uint32_t seed) : market{{.seed = seed, .stocks = stocks}}, stocks_(stocks), seed_(seed) {}

    platform::ManualClock clock;
    platform::ManualClock* flashClock = nullptr; // the chart control's timers, when a test has one
    quotesim::SimProcess sim;
    std::unique_ptr<platform::MessageBoxRecorder> boxes = std::make_unique<platform::MessageBoxRecorder>();
    std::unique_ptr<quonda::CQuondaCtrl> quonda;
    platform::EventSinkMap sink;
    std::function<void(uint64_t)> onQuote; // quote updates (event kind 1) by registration
    int quotes = 0;                        // quote events seen
    bool loggedIn = false;
    int linkDrops = 0;                     // quote links lost since the start
    bool lastDropByWatchdog = false;       // the data centre's watchdog closed the last one
    quotesim::Universe market;

    // Starts the server with extra arguments, logs the data centre in and waits for the whole
    // market's basics. The registry of the run goes to the scratch folder under `registryName`.
    bool start(const QStringList& extra, const char* registryName)
    {
        platform::testing::ensureGuiApp();
        const std::string scratch = qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath()).toStdString();
        std::filesystem::create_directories(scratch);
        setenv("TESSEL_REGISTRY_FILE", (scratch + "/" + registryName).c_str(), 1);
        quonda::RegisterAuxClasses(platform::ClassTable::process());
        if (!sim.start(QStringList{"--stocks", QString::number(stocks_), "--seed", QString::number(seed_)} + extra))
            return false;
        // The market of this server only: no basics cached by an earlier run.
        quonda = std::make_unique<quonda::CQuondaCtrl>(&clock);
        const std::string basics = quonda->paths().dataRoot + "Quote/Basics/";
        quonda.reset();
        std::error_code ec;
        std::filesystem::remove_all(basics, ec);
        quonda = std::make_unique<quonda::CQuondaCtrl>(&clock);
        sink.on(quonda::quondactrl::kOnQuoteNotice, [this](platform::Args a) {
            if (a[0].toInt64() == quonda::kNoticeLogin && a[1].toInt64() == 25)
                loggedIn = true;
            if (a[0].toInt64() == quonda::kNoticeLink && a[1].toInt64() == 4) {
                loggedIn = false;
                ++linkDrops;
                lastDropByWatchdog = a[2].toInt64() != 0;
            }
        });
        sink.on(quonda::quondactrl::kOnQuote, [this](platform::Args a) {
            ++quotes;
            if (onQuote && a[1].toInt64() == 1)
                onQuote(a[0].toUInt64());
        });
        quonda->advise(&sink);
        quonda->put(quonda::quondactrl::kHostAddress, Variant(u"127.0.0.1"));
        quonda->put(quonda::quondactrl::kHostPort, Variant(uint32_t(sim.port())));
        logIn();
        int symbols = 0;
        for (const quotesim::USymbol& u : market.symbols())
            symbols += u.deleted ? 0 : 1;
        return pump([&] { return loggedIn && quonda->basicsTables().sinfo.GetCount() == symbols; }, 20000);
    }

    // Connects (when the link is down) and logs in to the server; loggedIn tells the answer.
    void logIn()
    {
        loggedIn = false;
        quonda->LogServer(std::u16string(u"demo"), std::u16string(u"demo"), u"TSL", u"1.0", u"0001", std::nullopt);
    }
    // Logs in again when the link was lost (as the program's host does); true once logged in.
    bool reconnect()
    {
        if (loggedIn && quonda->connected())
            return true;
        logIn();
        return pump([&] { return loggedIn; });
    }
    // What a failed wait should say when the quote link went down since `drops` links were lost.
    std::string dropNote(int drops) const
    {
        if (linkDrops == drops)
            return {};
        return lastDropByWatchdog ? "the quote link dropped meanwhile: the data centre's watchdog closed it"
                                  : "the quote link dropped meanwhile: the server or the host closed it";
    }

    bool pump(const std::function<bool()>& cond, int timeoutMs = platform::testing::kPatienceMs)
    {
        // The data centre's clock follows the wall clock, so its link time-outs mean what they say.
        return platform::testing::pumpUntil(cond, timeoutMs, [this](int ms) { advanceClocks(ms); });
    }
    // Moves the manual clocks (the data centre's, the chart control's) on by ms of wall time.
    void advanceClocks(int ms)
    {
        clock.advance(ms);
        if (flashClock != nullptr)
            flashClock->advance(ms);
    }
    int64_t dataCentreWindow() { return int64_t(reinterpret_cast<intptr_t>(static_cast<platform::Dispatch*>(quonda.get()))); }
    int64_t handleOf(const QByteArray& code, uint16_t exch)
    {
        return int64_t(reinterpret_cast<intptr_t>(quonda->basicsTables().FindSymbolInfo(code.constData(), exch, 0xFFFF)));
    }
    // The first n live stocks of the main exchange, as symbol handles.
    std::vector<int64_t> stocks(int n)
    {
        std::vector<int64_t> out;
        for (const quotesim::USymbol& u : market.symbols())
            if (u.kind == quotesim::SymbolKind::Stock && u.exch == 1 && !u.deleted && int(out.size()) < n)
                out.push_back(handleOf(u.code, 1));
        return out;
    }
    // Shows a chart control with one panel against this market, attaches the panel's Aux object
    // and hands it every quote update, with the server streaming.
    template <class Ctrl, class Aux>
    void openPanel(Ctrl& ctrl, Aux& aux, int32_t appType, QSize size)
    {
        ctrl.resize(size);
        ctrl.SetAppType(appType);
        ctrl.SetQuoteOcxHandle(dataCentreWindow());
        ctrl.show();
        pump([&] { return ctrl.windowHandle() != nullptr && ctrl.windowHandle()->isExposed(); }, 3000);
        aux.PutOcxHandle(ctrl.GetHandle());
        onQuote = [&aux](uint64_t reg) { aux.ItemChange(int64_t(reg)); };
        sim.command("quotes start");
    }
    // Report lines of the server that start with prefix, from line `from` on.
    QList<QByteArray> lines(const QByteArray& prefix, qsizetype from = 0)
    {
        QList<QByteArray> out;
        const QList<QByteArray> all = sim.currentLines();
        for (qsizetype i = from; i < all.size(); ++i)
            if (all[i].startsWith(prefix))
                out.push_back(all[i]);
        return out;
    }

private:
    int stocks_;
    uint32_t seed_;
};

inline QString scratchPath(const QString& name)
{
    const QString dir = qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath());
    QDir().mkpath(dir);
    return dir + "/" + name;
}

} // namespace plotrixtest
