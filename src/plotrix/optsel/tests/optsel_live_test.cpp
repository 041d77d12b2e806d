// The option list end to end: the option classes of the demo quote server, read through the
// data centre's symbol records.
#include "plotrix/control/plotrixctrl.h"
#include "plotrix/optsel/optselaux.h"

#include "plotrix/common/address.h"
#include "plotrix/common/tests/live_market.h"

#include <QMouseEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <set>

using namespace plotrix;

// Follows one option class from the quote server through SetSymList into the grid, then back out
// as a symbol change event. Between the two valid steps it checks that refused lists leave the
// grid untouched.
TEST(LiveOptSel, AnOptionClassFillsOneRowPerStrikeAndOneColumnPairPerMonth)
{
    plotrixtest::LiveMarket market(20, 17);
    ASSERT_TRUE(market.start({}, "registry-optsel.dat"));
    CPlotrixCtrl ctrl;
    ctrl.resize(760, 520);
    ctrl.SetAppType(CPlotrixCtrl::kOptSel);
    ctrl.SetQuoteOcxHandle(market.dataCentreWindow());
    ctrl.show();
    COPTSelAux aux;
    aux.PutOcxHandle(ctrl.GetHandle());
    std::vector<int64_t> changes;
    platform::EventSinkMap events;
    events.on(plotrixctrl::event::kSymbolChange, [&](platform::Args a) { changes.push_back(a[0].toInt64()); });
    ctrl.advise(&events);

    // Every option of the first option commodity, all months, in the server's order.
    QByteArray comn;
    std::vector<int64_t> options;
    std::set<QByteArray> months, strikes;
    for (const quotesim::USymbol& u : market.market.symbols()) {
        // The first live option sets comn, and from then on options of another commodity are
        // skipped. The two sets drop duplicates, so their sizes are the numbers of columns per
        // side and of rows to expect.
        if (u.kind != quotesim::SymbolKind::Option || u.deleted || (!comn.isEmpty() && u.comn != comn))
            continue;
        comn = u.comn;
        options.push_back(market.handleOf(u.code, uint16_t(u.exch)));
        months.insert(u.setm);
        strikes.insert(u.eprc);
    }
    ASSERT_GT(options.size(), 4u);
    std::vector<int64_t> zeroFirst = {0, options[0]};
    // The second handle is a real one, yet the zero in front makes SetSymList return before Fill,
    // so the grid still has no series.
    aux.SetSymList(addressOf(zeroFirst.data()), 2);
    EXPECT_EQ(ctrl.optSel()->list().seriesCount(), 0) << "a list starting with no symbol changes nothing";

    aux.SetSymList(addressOf(options.data()), int32_t(options.size()));
    KtOPTSelList& list = ctrl.optSel()->list();
    EXPECT_EQ(list.seriesCount(), int(months.size()));
    EXPECT_EQ(list.strikes().size(), strikes.size());
    EXPECT_TRUE(std::is_sorted(list.strikes().begin(), list.strikes().end()));
    // The condition is never true, so the pump is not ended early by it.
    market.pump([] { return false; }, 300);
    ctrl.grab().save(plotrixtest::scratchPath("optsel_live.png"));

    // A click on the first row's call box next to the strikes picks that option.
    const int n = list.seriesCount();
    // The middle of the last call column, which holds series 0 because the call side runs
    // backwards. With three series and columns 24 wide, x is 2 * 24 + 12 = 60.
    const int x = list.columnWidth() * (n - 1) + list.columnWidth() / 2;
    const QPointF at(x, list.rowHeight() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, list.viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(list.viewport(), &press);
    ASSERT_EQ(changes.size(), 1u);
    // Column 0 of cell() is the call of series 0, whatever its place on the screen.
    EXPECT_EQ(changes[0], list.cell(0, 0));
    // The null address is refused before the count of 5 is used to read anything.
    aux.SetSymList(0, 5);
    EXPECT_EQ(list.seriesCount(), n) << "no list changes nothing";
}
