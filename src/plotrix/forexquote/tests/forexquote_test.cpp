// The forex panel: its big-figure prices, the spread in pips, the move marks of the buttons
// and the toggles.
#include "plotrix/control/plotrixctrl.h"

#include "plotrix/common/tests/live_market.h"

#include "platform/tests/gui_test_app.h"
#include "platform/tests/image_probe.h"
#include "platform/tests/paint_probe.h"

#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cmath>

using namespace plotrix;
using Engine = ForExcQuoteEngine;

namespace {

// Shows a real control of 360 by 420, so the tests reach the engine through the same events and
// painting as a user would.
class ForexTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::testing::ensureGuiApp();
        ctrl.resize(360, 420);
        ctrl.SetAppType(CPlotrixCtrl::kForexQuote);
        ctrl.show();
        QCoreApplication::processEvents();
        // The panel has to be drawn before a test starts: toggleRect returns the rectangles of the
        // last layout and would be empty otherwise.
        ctrl.repaint();
    }
    Engine& engine() { return *ctrl.forexQuote(); }
    QImage shot() { return ctrl.grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // Goes through the control's own event handler, so the way it turns buttons and modifier keys
    // into the `keys` of HitTest is tested too.
    void press(QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(at), ctrl.mapToGlobal(QPointF(at)), Qt::LeftButton,
                      Qt::LeftButton, mods);
        QCoreApplication::sendEvent(&ctrl, &e);
    }
    CPlotrixCtrl ctrl;
};

} // namespace

TEST(ForexText, BigFiguresSplitTheLastThreeDigits)
{
    struct Case {
        int decimals;
        double value;
        std::u16string head, big, tail;
    };
    // The separator row reads "1,234.56": the tail is 6, the next two digits back are 5 and 4 with
    // the point between them, and 1,23 is left as the head.
    const Case cases[] = {
        {5, 1.23456, u"1.23", u"45", u"6"},
        {3, 110.123, u"110.", u"12", u"3"}, // the three parts read as the price
        {2, 1234.56, u"1,23", u"4.5", u"6"}, // a separator in the stretch belongs to its part
        {0, 12, u"12", u"", u""},            // too short to split
        {5, std::nan(""), u"--", u"", u""},
    };
    for (const Case& c : cases) {
        // A fresh engine for each row keeps the decimals of one case out of the next.
        Engine e;
        e.SetSymbol(u"EURUSD", c.decimals);
        const Engine::BigPrice p = e.SplitPrice(c.value);
        EXPECT_EQ(p.head, c.head) << c.value;
        EXPECT_EQ(p.big, c.big) << c.value;
        EXPECT_EQ(p.tail, c.tail) << c.value;
    }
    Engine unnamed; // before a symbol is named prices are drawn whole
    // Without SetSymbol the decimals are 0, so 1.5 is rounded to "2" and stays in the head.
    EXPECT_EQ(unnamed.SplitPrice(1.5).head, u"2");
    EXPECT_EQ(Engine::TimeText(93005), u"09:30:05");
    EXPECT_EQ(Engine::TimeText(0), u"00:00:00");
}

TEST(ForexText, TheSpreadIsInPipsAndNeedsBothPrices)
{
    Engine e;
    e.SetSymbol(u"EURUSD", 5);
    EXPECT_EQ(e.SpreadText(), u"--");
    e.SetPrice(1.23470, Engine::kSell, false);
    // The Buy price is still NaN here, which makes the difference NaN and its text the
    // placeholder.
    EXPECT_EQ(e.SpreadText(), u"--");
    e.SetPrice(1.23456, Engine::kBuy, false);
    // Five decimals scale by 10000: 12347.0 - 12345.6 = 1.4.
    EXPECT_EQ(e.SpreadText(), u"1.4");
    Engine whole;
    whole.SetSymbol(u"IDX", 0);
    whole.SetPrice(12345, Engine::kSell, false);
    whole.SetPrice(12300, Engine::kBuy, false);
    // 12345 / 10 - 12300 / 10 = 1234.5 - 1230 = 4.5.
    EXPECT_EQ(whole.SpreadText(), u"4.5") << "with no decimals both prices count in tens";
}

TEST_F(ForexTest, BeforeAnyQuoteTheTitleAndPricesShowTheirPlaceholders)
{
    EXPECT_EQ(engine().symbol(), u"NoName");
    EXPECT_EQ(engine().time(), u"00:00:00");
    EXPECT_EQ(engine().SplitPrice(engine().price(Engine::kSell)).head, u"--");
    EXPECT_EQ(engine().SpreadText(), u"--");
    EXPECT_EQ(engine().tick(Engine::kSell), Engine::kAtRest);
    shot().save(plotrixtest::scratchPath("forexquote_empty.png"));
}

TEST_F(ForexTest, AMoveColoursItsButtonUntilTheTimerAndAnEqualPriceRestsIt)
{
    engine().SetSymbol(u"EURUSD", 5);
    engine().SetPrice(1.23456, Engine::kSell, true);
    // The old price is NaN, so none of SetPrice's three comparisons holds and the initial state
    // stays.
    EXPECT_EQ(engine().tick(Engine::kSell), Engine::kAtRest) << "the first price after none shows no move";
    const QRectF sell = engine().buttonShape(Engine::kSell).boundingRect();
    // A point low in the Sell button's left part, clear of its caption, arrow and price.
    const QPoint probe(int(sell.left()) + 8, int(sell.bottom()) - 4);
    // Pending updates are run and the control repainted first, so the grabbed pixel shows the
    // latest state and not the one before the price.
    auto colourAt = [&] {
        QCoreApplication::processEvents();
        ctrl.repaint();
        return shot().pixel(probe);
    };
    const auto& c = engine().colors();
    // The probe lies near the bottom of the button, so it is compared with the lower colour of
    // each gradient pair: 7 at rest, 11 after a rise, 9 after a fall. The tolerance of 30 takes up
    // the small distance still to go in the gradient.
    EXPECT_TRUE(platform::testing::near(colourAt(), c[7], 30)) << "at rest";

    engine().SetPrice(1.23470, Engine::kSell, true);
    EXPECT_EQ(engine().tick(Engine::kSell), Engine::kRose);
    EXPECT_TRUE(platform::testing::near(colourAt(), c[11], 30)) << "risen";
    shot().save(plotrixtest::scratchPath("forexquote_rise.png"));
    // Calls the timer handler directly, so the test does not have to wait for the flash time to
    // pass.
    ctrl.OnTimer(CPlotrixCtrl::kFlashTimer);
    EXPECT_EQ(engine().tick(Engine::kSell), Engine::kAtRest);
    EXPECT_TRUE(platform::testing::near(colourAt(), c[7], 30)) << "back at rest";

    engine().SetPrice(1.23400, Engine::kSell, true);
    EXPECT_EQ(engine().tick(Engine::kSell), Engine::kFell);
    EXPECT_TRUE(platform::testing::near(colourAt(), c[9], 30)) << "fallen";
    engine().SetPrice(1.23400, Engine::kSell, true);
    EXPECT_EQ(engine().tick(Engine::kSell), Engine::kAtRest) << "an unchanged price rests at once";
    // The button is already at rest from the equal price before, and a NaN matches none of the
    // comparisons, so it stays there.
    engine().SetPrice(std::nan(""), Engine::kSell, true);
    EXPECT_EQ(engine().tick(Engine::kSell), Engine::kAtRest) << "no number leaves the state";
}

TEST_F(ForexTest, TheLotTogglesExcludeEachOtherAndOnlyAPlainPressSwitches)
{
    const QPoint k100 = engine().toggleRect(Engine::kLot100K).center();
    const QPoint m1 = engine().toggleRect(Engine::kLot1M).center();
    const QPoint trailing = engine().toggleRect(Engine::kTrailingStop).center();
    // Each modifier adds to the keys passed on, which then no longer equal 1, so the hit is found
    // but nothing switches.
    press(k100, Qt::ShiftModifier);
    press(k100, Qt::ControlModifier);
    EXPECT_FALSE(engine().toggle(Engine::kLot100K)) << "a press with a key held changes nothing";
    press(k100);
    EXPECT_TRUE(engine().toggle(Engine::kLot100K));
    EXPECT_FALSE(engine().toggle(Engine::kLot1M)) << "the first press leaves 1M off";
    // A second press on the lot that is on does not leave both off; it hands the state over to 1M.
    press(k100);
    EXPECT_FALSE(engine().toggle(Engine::kLot100K));
    EXPECT_TRUE(engine().toggle(Engine::kLot1M));
    // The same from the other side: 1M was on, so pressing it turns it off and 100K back on.
    press(m1);
    EXPECT_TRUE(engine().toggle(Engine::kLot100K));
    EXPECT_FALSE(engine().toggle(Engine::kLot1M));
    press(trailing);
    EXPECT_TRUE(engine().toggle(Engine::kTrailingStop));

    // Hits: the buttons and toggles; a move (no target) switches nothing.
    const QPointF sell = engine().buttonShape(Engine::kSell).boundingRect().bottomLeft() + QPointF(10, -10);
    const QPointF buy = engine().buttonShape(Engine::kBuy).boundingRect().bottomRight() + QPointF(-10, -10);
    EXPECT_EQ(engine().HitTest(int(sell.x()), int(sell.y()), 1, false), Engine::kSellHit);
    EXPECT_EQ(engine().HitTest(int(buy.x()), int(buy.y()), 1, false), Engine::kBuyHit);
    EXPECT_EQ(engine().HitTest(m1.x(), m1.y(), 1, false), Engine::kLot1MHit);
    // 1M was off after the presses above, so the hit test without a target has left it alone.
    EXPECT_FALSE(engine().toggle(Engine::kLot1M));
    // The point is 2 pixels from the left edge at half height, left of the toggles, which start at
    // 10, and above the bottom band. A target is passed, yet there is nothing to switch.
    EXPECT_EQ(engine().HitTest(2, ctrl.height() / 2, 1, true), Engine::kNothing);
    QMouseEvent move(QEvent::MouseMove, QPointF(m1), ctrl.mapToGlobal(QPointF(m1)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&ctrl, &move);
    EXPECT_EQ(ctrl.cursor().shape(), Qt::PointingHandCursor);
    QMouseEvent over(QEvent::MouseMove, sell, ctrl.mapToGlobal(sell), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&ctrl, &over);
    EXPECT_EQ(ctrl.cursor().shape(), Qt::BitmapCursor) << "the buy cursor";
}

TEST_F(ForexTest, APriceChangeRepaintsOnlyItsButtonAndTheSpread)
{
    engine().SetSymbol(u"EURUSD", 5);
    platform::testing::PaintProbe probe(&ctrl);
    // Settles earlier painting first, so the regions collected below come from the price change
    // alone.
    probe.settle();
    engine().SetPrice(1.23456, Engine::kBuy, true);
    platform::testing::PaintProbe::flush();
    const QRect buy = engine().buttonShape(Engine::kBuy).boundingRect().toAlignedRect();
    ASSERT_FALSE(probe.regions.empty());
    const QRegion painted = probe.painted();
    EXPECT_TRUE(painted.intersects(buy));
    const QRect sell = engine().buttonShape(Engine::kSell).boundingRect().toAlignedRect();
    EXPECT_FALSE(painted.contains(QPoint(sell.left() + 10, sell.bottom() - 10))) << "the Sell button stays";
    // The middle column just below the top of the buttons falls into the notch between them, where
    // the spread box is.
    EXPECT_TRUE(painted.contains(QPoint(ctrl.width() / 2, buy.top() + 8))) << "the spread box is redrawn";
    // The band starts at 303 of 420 rows, below the half height of 210, so a repaint of the title,
    // value boxes or toggles would fail this.
    EXPECT_GT(painted.boundingRect().top(), ctrl.height() / 2) << "nothing above the bottom band";
}
