// The intensity bars end to end: the data centre logged in to the demo quote server, a chart
// control with the bars and its Aux object, values streamed into their columns.
#include "plotrix/control/plotrixctrl.h"
#include "plotrix/intensity/intensityaux.h"

#include "plotrix/common/tests/live_panel_test.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace plotrix;

namespace {

struct Setup {
    static constexpr int kStocks = 60, kAppType = CPlotrixCtrl::kIntensity;
    static constexpr uint32_t kSeed = 17;
    static constexpr const char* kQuoteRate = "8";
    static constexpr const char* kRegistry = "registry-intensity.dat";
    static QSize size() { return QSize(900, 420); }
};
using LiveIntensity = plotrixtest::LivePanelTest<CIntensityAux, Setup>;

} // namespace

TEST_F(LiveIntensity, ColumnsFollowTheStreamAndANewListClosesOnlyWhatItDrops)
{
    std::vector<int64_t> symbols = market->stocks(20);
    ASSERT_EQ(symbols.size(), 20u);
    const qsizetype mark = market->sim.currentLines().size();
    aux->SetSymList(list(symbols), 20);
    IntensityEngine& e = *ctrl->intensity();
    ASSERT_EQ(e.count(), 20);
    for (int i = 0; i < e.count(); ++i)
        EXPECT_FALSE(e.name(i).empty()) << "column " << i << " has its commodity's name";
    EXPECT_TRUE(market->pump([&] { return market->lines("quotes registered 1 ", mark).size() >= 20; }));

    // Every column gets its change in percent from the stream.
    std::vector<double> first(20);
    for (int i = 0; i < 20; ++i)
        first[size_t(i)] = e.value(i);
    ASSERT_TRUE(market->pump([&] {
        int moved = 0;
        for (int i = 0; i < 20; ++i)
            moved += std::isfinite(e.value(i)) && e.value(i) != first[size_t(i)] ? 1 : 0;
        return moved >= 3;
    }, 15000)) << "streamed quotes change the columns";
    market->pump([] { return false; }, 300);
    ctrl->grab().toImage().save(plotrixtest::scratchPath("intensity_live.png"));

    std::vector<int64_t> none = {0, symbols[0]};
    aux->SetSymList(list(none), 2);
    EXPECT_EQ(e.count(), 20) << "a list starting with no commodity changes nothing";

    // The data centre's registration and closing frames, counted as they are queued.
    const quotes::QuoteRegistry& registry = market->quonda->quoteRegistry();
    const int sent = registry.FramesSent();
    aux->SetSymList(list(symbols), 20);
    EXPECT_EQ(registry.FramesSent(), sent) << "the same list again closes and registers nothing";
    EXPECT_EQ(e.count(), 20);

    const qsizetype before = market->sim.currentLines().size();
    std::vector<int64_t> two = {symbols[0], symbols[1]};
    aux->SetSymList(list(two), 2);
    EXPECT_EQ(e.count(), 2);
    EXPECT_EQ(registry.FramesSent() - sent, 18) << "only the 18 commodities the list dropped are closed";
    EXPECT_TRUE(market->pump([&] { return market->lines("quotes closed 1 ", before).size() >= 18; }));

    const qsizetype closing = market->sim.currentLines().size();
    aux.reset(); // the Aux object closes nothing
    market->onQuote = nullptr;
    ctrl.reset();
    EXPECT_TRUE(market->pump([&] { return market->lines("quotes closed 1 ", closing).size() >= 2; }))
        << "destroying the control closes the columns' registrations";
}
