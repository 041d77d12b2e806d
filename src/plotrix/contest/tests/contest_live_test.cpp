// The contest gauge on a real data centre logged in to the demo quote server: a future of main
// exchange 2 and a stock, each bound through the Aux object, reloaded from the commodity's
// trades and then moved by every live trade; the counts are those of the data centre's own
// trade list, and a reload agrees with what the live trades built.
#include "plotrix/common/tests/live_market.h"
#include "plotrix/contest/contest_engine.h"
#include "plotrix/contest/contestaux.h"
#include "plotrix/control/plotrixctrl.h"
#include "plotrix/panes/tests/chart_fixture.h"

#include "quonda/drivers/tickaux_ids.h"
#include "quonda/quondactrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace plotrix;

namespace {

// Upticks and downticks over the last `window` trades, counted apart from the gauge.
std::pair<uint32_t, uint32_t> countTicks(const _HISDATA* records, int32_t count, int32_t window)
{
    uint32_t ups = 0, downs = 0;
    const int32_t first = std::max(0, count - window);
    for (int32_t i = first + 1; i < count; ++i) {
        const double step = records[i].Close - records[i - 1].Close;
        ups += step > 1e-7 ? 1 : 0;
        downs += step < -1e-7 ? 1 : 0;
    }
    return {ups, downs};
}

} // namespace

TEST(ContestLive, TheGaugeCountsTheTradesOfTheDataCentreForAFutureAndAStock)
{
    plotrixtest::LiveMarket market(20, 11);
    ASSERT_TRUE(market.start({"--quote-rate", "40", "--clock-speed", "120"}, "registry-contest.dat"));
    CPlotrixCtrl ctrl;
    ctrl.resize(400, 15);
    ctrl.SetAppType(CPlotrixCtrl::kContest);
    ctrl.SetQuoteOcxHandle(market.dataCentreWindow());
    CContestAux aux;
    aux.PutOcxHandle(ctrl.GetHandle());
    ContestEngine& gauge = *ctrl.contest();
    int live = 0;
    market.sink.on(quonda::quondactrl::kOnTick, [&](platform::Args a) {
        if (a[0].toInt64() != gauge.m_hRegTick)
            return;
        live += a[1].toInt64() != 0 ? 1 : 0;
        aux.TickChange(a[0].toInt64(), a[1].toInt64()); // a record, or 0: the list is complete
    });
    market.sim.command("quotes start");

    int64_t future = 0;
    for (const quotesim::USymbol& u : market.market.symbols())
        if (u.kind == quotesim::SymbolKind::Future && future == 0)
            future = market.handleOf(u.code, 2);
    ASSERT_NE(future, 0);
    struct Case {
        int64_t symbol;
        int32_t window;
    };
    for (const Case& c : {Case{future, 501}, Case{market.stocks(1).at(0), 51}}) {
        live = 0;
        aux.SetSymList(int64_t(reinterpret_cast<intptr_t>(&c.symbol)), 1);
        ASSERT_NE(gauge.m_hRegTick, 0);
        EXPECT_EQ(gauge.window(), c.window);
        ASSERT_TRUE(market.pump([&] { return live >= 30; }, 20000)) << "live trades of " << c.window;

        // The data centre's trade list as the gauge's reload reads it.
        quonda::TickAuxDriver reader = quonda::TickAuxDriver::create();
        reader.SetHandle(gauge.m_hRegTick);
        reader.UpDate();
        const int32_t count = int32_t(reader.object()->get(quonda::tickaux::kTickCount).toInt64());
        const auto* records = reinterpret_cast<const _HISDATA*>(intptr_t(reader.object()->get(quonda::tickaux::kTickPtr).toInt64()));
        ASSERT_GT(count, 1);
        ASSERT_NE(records, nullptr);
        const auto [ups, downs] = countTicks(records, count, c.window);
        EXPECT_EQ(gauge.held(), size_t(std::min(count, c.window)));
        EXPECT_EQ(gauge.ups(), ups) << c.window;
        EXPECT_EQ(gauge.downs(), downs) << c.window;
        // A reload of the same list agrees with what the live trades built.
        aux.TickChange(gauge.m_hRegTick, 0);
        EXPECT_EQ(gauge.ups(), ups);
        EXPECT_EQ(gauge.downs(), downs);
        const double balance = (double(ups) - double(downs)) * 100 / c.window;
        char expected[32];
        std::snprintf(expected, sizeof expected, "%.2f", balance);
        EXPECT_EQ(QString::fromStdU16String(gauge.BalanceText()), QString::fromLatin1(expected));
    }
    panetest::saveArtefact(ctrl.grab().toImage(), "contest_live.png");
}
