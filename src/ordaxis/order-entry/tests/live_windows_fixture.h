#pragma once
// The order windows against the demo servers, as the program runs them: the fixture of the
// order forms, and the host's relay of the data centre's notices to the trading control as bus
// records (the class member lists the pickers wait for arrive that way, and the quotes), and the chart control's
// classes registered as the program registers them.

#include "order_entry_fixture.h"

#include "ordaxis/order-entry/register_order_entry.h"
#include "plotrix/control/plotrixctrl.h"

#include "platform/classtable.h"

#include "quonda/drivers/quote_event.h"
#include "quonda/quondamsg.h"

#include "platform/quote_notice_record.h"

#include <QDir>
#include <QWidget>

#include <set>

namespace ordertest {

class LiveWindows : public LiveOrders {
protected:
    void SetUp() override
    {
        // As the program does at start: every control made from now on has the order windows.
        ordaxis::RegisterOrderEntryWindows(ordaxis::OrderWindowFactories::process());
        plotrix::RegisterPlotrixClasses(platform::ClassTable::process());
        LiveOrders::SetUp();
        host.on(quonda::quondactrl::kOnQuoteNotice, [this](platform::Args a) {
            platform::QuoteNoticeRecord r{static_cast<std::int32_t>(a[0].toInt64()),
                                          static_cast<std::int32_t>(a[1].toInt64()), a[2].toInt64(),
                                          static_cast<std::int32_t>(a[3].toInt64())};
            if (r.MainType == 12 && r.SubType == 14)
                classesReady.insert(r.ObjHandle);
            platform::BusEvent e{platform::BUS_QUOTENOTICE, sizeof r, &r};
            if (control)
                control->sendMessage(platform::WM_BUSEVENT, 0,
                                     static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(&e)));
        });
        // Quote updates as the host relays them.
        host.on(quonda::quondactrl::kOnQuote, [this](platform::Args a) {
            quonda::QuoteEvent r{static_cast<std::int32_t>(a[1].toInt64()), static_cast<std::int32_t>(a[2].toInt64()),
                                 a[0].toInt64()};
            platform::BusEvent e{platform::BUS_QUOTE, sizeof r, &r};
            if (control)
                control->sendMessage(platform::WM_BUSEVENT, 0,
                                     static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(&e)));
        });
        cookie = market->quonda->advise(&host);
    }
    void TearDown() override
    {
        market->quonda->unadvise(cookie);
        LiveOrders::TearDown();
    }
    // The demo market's classes of a set (top-level and members), in enumeration order.
    static std::vector<const quotesim::UGroup*> classesOf(const QByteArray& set)
    {
        std::vector<const quotesim::UGroup*> out;
        for (const quotesim::UGroup& g : market->market.groups())
            if (g.sset.contains(set))
                out.push_back(&g);
        return out;
    }
    static QString nameOf(const QByteArray& stored)
    {
        return QString::fromStdU16String(platform::toWide(stored.toStdString()));
    }
    static void shoot(QWidget* w, const QString& name)
    {
        const QString folder = qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath()) + "/shots";
        QDir().mkpath(folder);
        EXPECT_TRUE(w->grab().save(folder + "/" + name));
    }

    platform::EventSinkMap host;
    std::uint32_t cookie = 0;
    std::set<std::int64_t> classesReady;   // classes whose member list the data centre announced
};

} // namespace ordertest
