// The distinct quote board end to end: the data centre logged in to the demo quote server, a
// chart control with the board and its Aux object, a stock's and a future's quotes streaming in,
// the hover and the double click over the book.
#include "plotrix/control/plotrixctrl.h"
#include "plotrix/distinct/distinctquoteaux.h"

#include "plotrix/common/tests/live_panel_test.h"

#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cmath>

using namespace plotrix;

namespace {

// The settings LivePanelTest is built with. The size matters to the test's arithmetic: on the
// board's grid of 6 columns by 12 rows, 600 by 360 gives cells of 100 by 30 pixels.
struct Setup {
    static constexpr int kStocks = 40, kAppType = CPlotrixCtrl::kDistinctQuote;
    static constexpr uint32_t kSeed = 23;
    static constexpr const char* kQuoteRate = "8";
    static constexpr const char* kRegistry = "registry-distinct.dat";
    static QSize size() { return QSize(600, 360); }
};
using LiveDistinct = plotrixtest::LivePanelTest<CDistinctQuoteAux, Setup>;

} // namespace

TEST_F(LiveDistinct, AStockSwitchesToTheSecuritiesLayoutAndADoubleClickOnTheBookOrders)
{
    std::vector<int64_t> stock = market->stocks(1);
    ASSERT_EQ(stock.size(), 1u);
    // The number of server lines so far, so that the search below looks only at what SetSymList
    // causes.
    const qsizetype mark = market->sim.currentLines().size();
    aux->SetSymList(list(stock), 1);
    DistinctQuoteEngine& e = *ctrl->distinctQuote();
    ASSERT_NE(e.registration, 0);
    EXPECT_FALSE(e.futures()) << "a commodity of main exchange 1 switches at its first update";
    EXPECT_TRUE(market->pump([&] { return market->lines("quotes registered", mark).size() >= 1; }));
    // The comparison with 0 already fails for NaN; isfinite also keeps an infinite price from
    // ending the wait.
    ASSERT_TRUE(market->pump([&] { return e.item(48).value.price > 0 && std::isfinite(e.item(48).value.price); }))
        << "the price fills from the stream";

    struct Check {
        int64_t hInfo;
        double price;
        int field;
    };
    std::vector<Check> checks;
    platform::EventSinkMap events;
    events.on(plotrixctrl::event::kItemDbCheck,
              [&](platform::Args a) { checks.push_back({a[0].toInt64(), a[1].toDouble(), int(a[2].toInt64())}); });
    const uint32_t cookie = ctrl->advise(&events);
    const int h = 360 / 12;
    // Each pair is a book row and the field its double click must report. With h = 30 the pointer
    // goes to the middle of the row: row 7 gives y = 7 * 30 + 15 = 225.
    for (const auto& [row, field] : {std::pair{0, 308}, std::pair{1, 306}, std::pair{7, 256}}) {
        const QPointF at(20, row * h + h / 2);
        QMouseEvent move(QEvent::MouseMove, at, ctrl->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(ctrl.get(), &move);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, at, ctrl->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
        QCoreApplication::sendEvent(ctrl.get(), &dbl);
        ASSERT_FALSE(checks.empty());
        EXPECT_EQ(checks.back().hInfo, stock[0]);
        EXPECT_EQ(checks.back().field, field);
    }
    const size_t fired = checks.size();
    // x = 300 lies in column 3. No move is sent first, so the last hover was over row 7 and the
    // click has to be judged by its own position.
    const QPointF right(300, 10);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, right, ctrl->mapToGlobal(right), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QCoreApplication::sendEvent(ctrl.get(), &dbl);
    EXPECT_EQ(checks.size(), fired) << "right of column 0 nothing is lit, nothing fires";
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(ctrl.get(), &leave);
    EXPECT_EQ(e.hot(), -1);
    // The sink's handler refers to the local `checks`, so the control must let go of the sink
    // before both go out of scope.
    ctrl->unadvise(cookie);
    // The condition never holds, so pump runs to its limit and more quotes reach the board before
    // the picture is taken.
    market->pump([] { return false; }, 300);
    ctrl->grab().toImage().save(plotrixtest::scratchPath("distinct_live_stock.png"));

    // A future keeps the futures layout; the stock's registration is closed.
    const qsizetype before = market->sim.currentLines().size();
    // 0 doubles as "none found yet": the loop keeps the first undeleted future that has a handle.
    std::vector<int64_t> future = {0};
    for (const quotesim::USymbol& u : market->market.symbols())
        if (u.kind == quotesim::SymbolKind::Future && !u.deleted && future[0] == 0)
            future[0] = market->handleOf(u.code, uint16_t(u.exch));
    ASSERT_NE(future[0], 0);
    aux->SetSymList(list(future), 1);
    // No pump is needed, because SetSymList runs the first update itself. The stock had left this
    // false, so the board has switched back.
    EXPECT_TRUE(e.futures());
    EXPECT_TRUE(market->pump([&] { return market->lines("quotes closed", before).size() >= 1; }));
    market->pump([] { return false; }, 300);
    ctrl->grab().toImage().save(plotrixtest::scratchPath("distinct_live_future.png"));
}
