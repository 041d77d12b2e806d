// The price ladder end to end: the data centre logged in to the demo quote server, a chart
// control with the ladder and its Aux object, the book streaming into the rows.
#include "plotrix/control/plotrixctrl.h"
#include "plotrix/snatchprice/snatchpriceaux.h"

#include "plotrix/common/address.h"
#include "plotrix/common/tests/live_market.h"

#include <gtest/gtest.h>

using namespace plotrix;

TEST(LiveLadder, TheBookStreamsIntoTheRowsAroundTheCentredLastPrice)
{
    plotrixtest::LiveMarket live(40, 13);
    ASSERT_TRUE(live.start({"--quote-rate", "4"}, "registry-ladder.dat"));
    plotrixtest::LiveMarket* market = &live;
    auto ctrl = std::make_unique<CPlotrixCtrl>();
    auto aux = std::make_unique<CSnatchPriceAux>();
    market->openPanel(*ctrl, *aux, CPlotrixCtrl::kSnatchPrice, QSize(520, 640));
    auto list = [&]() -> KtSnatchPriceList& { return *ctrl->snatchPrice(); };
    std::vector<int64_t> symbols = market->stocks(2);
    aux->PutAutoRoll(false);
    EXPECT_FALSE(aux->GetAutoRoll());
    const qsizetype mark = market->sim.currentLines().size();
    aux->SetSymList(addressOf(symbols.data()), 2);
    ASSERT_NE(list().registration, 0);
    EXPECT_TRUE(market->pump([&] { return market->lines("quotes registered ", mark).size() >= 2; }))
        << "both kinds of the first symbol";
    ASSERT_TRUE(market->pump([&] { return list().ladder().lastRow() >= 0; })) << "the last price is on the ladder";
    const int visible = list().visibleRows();
    EXPECT_EQ(list().topRow(), std::max(list().ladder().lastRow() - visible / 2, 0)) << "centred though auto-roll is off";
    double last = 0;
    aux->GetData(4, &last);
    EXPECT_NEAR(list().ladder().price(list().ladder().lastRow()), last, 1e-8);
    ASSERT_TRUE(market->pump([&] {
        const PriceLadder& l = list().ladder();
        return l.askRow() >= 0 && l.bidRow() >= 0 && l.sizes(l.askRow())[PriceLadder::kAsk] > 0;
    })) << "five levels a side";
    const PriceLadder& l = list().ladder();
    EXPECT_LE(l.bidRow() - l.askRow(), 10) << "five asks and five bids a tick apart";
    EXPECT_LT(l.askRow(), l.bidRow());

    // An own working order shows on its row; the ladder stays where it is with auto-roll off.
    const int top = list().topRow();
    const double bid = l.price(l.bidRow());
    aux->SetSize(bid, 5, true);
    EXPECT_EQ(l.sizes(l.FindRow(bid))[PriceLadder::kOwnBuy], 5u);
    const int quotes = market->quotes;
    ASSERT_TRUE(market->pump([&] { return market->quotes >= quotes + 5; }, 30000));
    EXPECT_EQ(list().topRow(), top) << "still where it was after five more quotes";
    ctrl->grab().save(plotrixtest::scratchPath("snatchprice_live.png"));

    // Another symbol: the old registration is closed first.
    const qsizetype before = market->sim.currentLines().size();
    std::vector<int64_t> other = {symbols[1]};
    aux->SetSymList(addressOf(other.data()), 1);
    EXPECT_TRUE(market->pump([&] { return market->lines("quotes closed ", before).size() >= 2; }));
    market->onQuote = nullptr;
}
