// The forex panel end to end: a symbol of the demo quote server named through the Aux object,
// its first ask and bid streaming into the buttons.
#include "plotrix/control/plotrixctrl.h"
#include "plotrix/forexquote/forexquoteaux.h"

#include "plotrix/common/tests/live_market.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace plotrix;

TEST(LiveForex, TheNamedSymbolsBookAndTimeReachTheButtonsAndTheTitle)
{
    plotrixtest::LiveMarket market(10, 19);
    ASSERT_TRUE(market.start({"--quote-rate", "4"}, "registry-forex.dat"));
    platform::ManualClock timers;
    CPlotrixCtrl ctrl;
    auto aux = std::make_unique<CForExcQuoteAux>();
    market.openPanel(ctrl, *aux, CPlotrixCtrl::kForexQuote, QSize(360, 420));
    ctrl.timerWindow().setClock(&timers);
    EXPECT_EQ(aux->GetSymbol(), 0u) << "nothing named yet";

    const std::vector<int64_t> symbols = market.stocks(1);
    aux->PutSymbol(uint64_t(symbols[0]));
    EXPECT_EQ(aux->GetSymbol(), uint64_t(symbols[0]));
    ForExcQuoteEngine& e = *ctrl.forexQuote();
    ASSERT_TRUE(market.pump([&] {
        return !std::isnan(e.price(ForExcQuoteEngine::kSell)) && !std::isnan(e.price(ForExcQuoteEngine::kBuy))
            && e.time() != u"00:00:00";
    }));
    EXPECT_NE(e.symbol(), u"NoName");
    // The demo book is a tick either side of the last price: two ticks of 0.01, 0.2 pips at 2 decimals.
    EXPECT_NEAR(e.spread(), (e.price(ForExcQuoteEngine::kSell) - e.price(ForExcQuoteEngine::kBuy)) * 10, 1e-9);
    EXPECT_TRUE(ctrl.flashTimerArmed());
    const int quotes = market.quotes;
    ASSERT_TRUE(market.pump([&] { return market.quotes >= quotes + 5; }, 30000)); // a few more for the picture
    ctrl.grab().save(plotrixtest::scratchPath("forexquote_live.png"));
    market.onQuote = nullptr;
    timers.advance(1000);
    EXPECT_EQ(e.tick(ForExcQuoteEngine::kSell), ForExcQuoteEngine::kAtRest);
    EXPECT_EQ(e.tick(ForExcQuoteEngine::kBuy), ForExcQuoteEngine::kAtRest);

    // The Aux object closes its registration when it goes.
    const qsizetype mark = market.sim.currentLines().size();
    aux.reset();
    EXPECT_TRUE(market.pump([&] { return market.lines("quotes closed ", mark).size() >= 2; }));
}
