#pragma once
// A real data centre logged in to quote-sim with a demo market of a given size, and a trading
// control that uses it: what the order windows' symbol searches and pickers read. Made once per
// benchmark program and kept to its end (the data centre's threads outlive its object).

#include "../gui_bench_main.h"

#include "ordaxis/core/ordaxis_ctrl.h"
#include "simprocess.h"

#include "platform/classtable.h"
#include "platform/dispatch.h"
#include "platform/messagebox.h"
#include "platform/quote_notice_record.h"
#include "quonda/drivers/dispids.h"
#include "quonda/auxobjects/auxobject.h"
#include "quonda/quondactrl.h"
#include "quonda/quondamsg.h"

#include <cstdint>
#include <memory>

namespace benchorders {

struct DemoMarket {
    // relayNotices: the data centre's quote notices go on to the trading control as the program
    // relays them.
    bool start(const char* folder, int stocks, bool relayNotices)
    {
        benchsupport::useScratchInstallation(folder);
        quonda::RegisterAuxClasses(platform::ClassTable::process());
        // The server time every 5 s, as a live server sends it: the data centre's watchdog
        // closes a link left silent for 10 s.
        if (!sim.start({"--stocks", QString::number(stocks), "--seed", "3", "--time-every", "5"}))
            return false;
        quote = std::make_unique<quonda::CQuondaCtrl>();
        control = std::make_unique<ordaxis::COrdaxisCtrl>();
        host.on(quonda::quondactrl::kOnQuoteNotice, [this, relayNotices](platform::Args a) {
            platform::QuoteNoticeRecord r{static_cast<std::int32_t>(a[0].toInt64()),
                                          static_cast<std::int32_t>(a[1].toInt64()), a[2].toInt64(),
                                          static_cast<std::int32_t>(a[3].toInt64())};
            if (r.MainType == quonda::kNoticeLogin && r.SubType == 25)
                loggedIn = true;
            if (!relayNotices)
                return;
            platform::BusEvent e{platform::BUS_QUOTENOTICE, sizeof r, &r};
            control->sendMessage(platform::WM_BUSEVENT, 0, static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(&e)));
        });
        cookie = quote->advise(&host);
        quote->put(3, platform::Variant(u"127.0.0.1"));
        quote->put(4, platform::Variant(std::uint32_t(sim.port())));
        quote->LogServer(std::u16string(u"demo"), std::u16string(u"demo"), u"TSL", u"1.0", u"0001", std::nullopt);
        control->SetQuoteOcxHandle(
            static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(static_cast<platform::Dispatch*>(quote.get()))));
        return benchsupport::waitFor(
            [this, stocks] { return loggedIn && quote->basicsTables().sinfo.GetCount() >= stocks; }, 180000);
    }
    ~DemoMarket()
    {
        if (quote)
            quote->unadvise(cookie);
    }

    quotesim::SimProcess sim;
    platform::MessageBoxRecorder boxes;
    std::unique_ptr<quonda::CQuondaCtrl> quote;
    std::unique_ptr<ordaxis::COrdaxisCtrl> control;
    platform::EventSinkMap host;
    std::uint32_t cookie = 0;
    bool loggedIn = false;
};

// The program's one market, started at the first call; null when it did not load.
inline DemoMarket* demoMarket(const char* folder, int stocks, bool relayNotices)
{
    static DemoMarket* market = [&] {
        auto* m = new DemoMarket;
        if (!m->start(folder, stocks, relayNotices)) {
            delete m;
            return static_cast<DemoMarket*>(nullptr);
        }
        return m;
    }();
    return market;
}

} // namespace benchorders
