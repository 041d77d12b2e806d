// The easy quote board end to end: the data centre logged in to the demo quote server, a chart
// control with the board and its Aux object, tiles filled from streamed quotes.
#include "plotrix/control/plotrixctrl.h"
#include "plotrix/easyquote/easyquoteaux.h"

#include "plotrix/common/tests/live_panel_test.h"

#include <gtest/gtest.h>

using namespace plotrix;

namespace {

struct Setup {
    static constexpr int kStocks = 60, kAppType = CPlotrixCtrl::kEasyQuote;
    static constexpr uint32_t kSeed = 11;
    static constexpr const char* kQuoteRate = "4";
    static constexpr const char* kRegistry = "registry-easyquote.dat";
    static QSize size() { return QSize(260, 700); }
};
using LiveEasyQuote = plotrixtest::LivePanelTest<CEasyQuoteAux, Setup>;

} // namespace

TEST_F(LiveEasyQuote, TilesFillFromTheStreamAndAReplacedBoardClosesItsRegistrations)
{
    std::vector<int64_t> symbols = market->stocks(5);
    ASSERT_EQ(symbols.size(), 5u);
    std::vector<int64_t> given = {symbols[0], symbols[1], symbols[2], symbols[1], symbols[3], symbols[4]};
    const qsizetype mark = market->sim.currentLines().size();
    aux->SetSymList(list(given), int32_t(given.size()));
    aux->SetPageSize(4);
    EXPECT_EQ(aux->GetCount(), 5) << "a symbol listed twice gets one tile";
    EasyQuoteEngine& e = *ctrl->easyQuote();
    ASSERT_TRUE(market->pump([&] {
        for (int i = 0; i < e.count(); ++i)
            if (std::isnan(e.tile(i).items[EasyQuote::kAsk].value.price) || e.tile(i).items[EasyQuote::kName].value.text[0] == 0)
                return false;
        return true;
    })) << "every tile has its name and prices";
    for (int i = 0; i < e.count(); ++i) {
        const EasyQuote& t = e.tile(i);
        EXPECT_EQ(t.hInfo(), symbols[size_t(i)]);
        EXPECT_GT(t.items[EasyQuote::kAsk].value.price, t.items[EasyQuote::kBid].value.price - 1e-9);
        EXPECT_EQ(t.items[EasyQuote::kHigh].decimals, 2);
    }
    EXPECT_TRUE(market->pump([&] { return market->lines("quotes registered 1 ", mark).size() >= 5; }));

    int32_t cx = 0, cy = 0;
    aux->GetSize(&cx, &cy);
    ctrl->resize(cx, cy);
    const int quotes = market->quotes;
    ASSERT_TRUE(market->pump([&] { return market->quotes >= quotes + 5; }, 30000)); // a few more for the picture
    const QImage shot = ctrl->grab().toImage();
    shot.save(plotrixtest::scratchPath("easyquote_live.png"));
    EXPECT_EQ(shot.height(), 4 * e.tile(0).size().height());

    // The duplicate's registration was closed again: emptying the board closes each symbol once.
    const qsizetype before = market->sim.currentLines().size();
    std::vector<int64_t> first0 = {0, symbols[0]};
    aux->SetSymList(list(first0), 2);
    EXPECT_EQ(aux->GetCount(), 5) << "a list starting with no symbol changes nothing";
    aux->SetSymList(0, 3);
    EXPECT_EQ(aux->GetCount(), 0) << "no list empties the board whatever the count";
    ASSERT_TRUE(market->pump([&] { return market->lines("quotes closed 1 ", before).size() >= 5; }));
    aux->GetSize(&cx, &cy);
    EXPECT_EQ(cx, 0);
    EXPECT_EQ(cy, 0);
}

TEST_F(LiveEasyQuote, DestroyingTheControlClosesTheTilesRegistrations)
{
    std::vector<int64_t> symbols = market->stocks(3);
    const qsizetype sent = market->sim.currentLines().size();
    aux->SetSymList(list(symbols), 3);
    // Once the server holds the registrations (a close of a registration still waiting to go cancels
    // it out, and the server hears of neither).
    ASSERT_TRUE(market->pump([&] { return market->lines("quotes registered 1 ", sent).size() >= 3; }));
    const qsizetype mark = market->sim.currentLines().size();
    aux.reset(); // the Aux object closes nothing
    market->onQuote = nullptr;
    ctrl.reset();
    EXPECT_TRUE(market->pump([&] { return market->lines("quotes closed 1 ", mark).size() >= 3; }));
}
