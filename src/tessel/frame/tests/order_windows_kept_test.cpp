// The order windows a trader has open against the order-mode window: Ctrl+O lends the quote
// window new quick-order and order-and-account panes and leaves the trader's own windows open, as
// they were, with what is typed into them; once the order-mode window has gone, a clicked price
// reaches the trader's window and never brings a given-back pane back as a second order window.
// The quick-order window closes by its close command.
#include "order_mode_fixture.h"

#include "ordaxis/order-entry/dlg_quick_order.h"
#include "ordaxis/order-entry/dlg_so_stock.h"
#include "ordaxis/order-entry/ticket_panel.h"
#include "tessel/shell/frame_commands.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

namespace {

class OrderWindowsKeptTest : public OrderModeFrameTest {
protected:
    // The order-and-account windows on screen as windows of their own.
    static int moneyWindowsShown()
    {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += dynamic_cast<ordaxis::DlgMoneyQuery*>(w) && w->isVisible() ? 1 : 0;
        return n;
    }
    ordaxis::DlgQuickOrder* quick() const
    {
        return dynamic_cast<ordaxis::DlgQuickOrder*>(control->comOrder()->quickOrderWindow());
    }
};

} // namespace

TEST_P(OrderWindowsKeptTest, CtrlOLeavesTheTradersOpenOrderWindowsOpenWithTheirOrdersAndLaterClicksReachThem)
{
    startTrading();
    if (HasFatalFailure())
        return;
    const std::int64_t stock = firstStockHandle();
    ASSERT_NE(stock, 0);
    // A price clicked in a quote window opens the order-and-account window filled; the trader
    // types a quantity. The quick-order window from the menu gets a lot count typed.
    control->comOrder()->PointValue(stock, 12.5, 1 | 4);
    QPointer<ordaxis::DlgMoneyQuery> traders = money();
    ASSERT_NE(traders, nullptr);
    ASSERT_TRUE(traders->isVisible());
    const QString price = traders->stockBar()->priceEdit()->text();
    ASSERT_FALSE(price.isEmpty());
    traders->stockBar()->quantityEdit()->setText(QStringLiteral("3"));
    frame->OnCommand(tessel::ID_QUICK_STANDARD);
    QPointer<ordaxis::DlgQuickOrder> tradersQuick = quick();
    ASSERT_NE(tradersQuick, nullptr);
    ASSERT_TRUE(tradersQuick->isVisible());
    tradersQuick->stockPanel()->lotEdit()->setText(QStringLiteral("7"));

    openOrderMode();
    if (HasFatalFailure())
        return;
    ASSERT_NE(traders, nullptr) << "Ctrl+O destroyed the order-and-account window with its order";
    ASSERT_NE(tradersQuick, nullptr) << "Ctrl+O destroyed the quick-order window";
    for (QWidget* w : std::initializer_list<QWidget*>{traders, tradersQuick}) {
        EXPECT_TRUE(w->isWindow()) << w->metaObject()->className();
        EXPECT_TRUE(w->isVisible()) << w->metaObject()->className();
    }
    EXPECT_EQ(traders->stockBar()->priceEdit()->text(), price);
    EXPECT_EQ(traders->stockBar()->quantityEdit()->text(), QStringLiteral("3"));
    EXPECT_EQ(tradersQuick->stockPanel()->lotEdit()->text(), QStringLiteral("7"));
    // The panes are windows of their own kind inside the quote window.
    ASSERT_NE(money(), traders.data());
    ASSERT_NE(quick(), tradersQuick.data());
    EXPECT_TRUE(frame->isAncestorOf(money()));
    EXPECT_TRUE(frame->isAncestorOf(quick()));
    saveShot(*frame, QStringLiteral("order_mode_beside_open_windows"));
    saveShot(*traders, QStringLiteral("order_window_kept_open"));

    // Order mode ends (its window closes, giving the panes back): a price clicked in a book
    // (both domestic windows) or a list reaches the trader's window, and no pane shows again.
    frame->OnCommand(tessel::ID_FILE_CLOSE);
    advance(100);
    for (std::uint32_t type : {0x10u | 1u, 1u | 4u, 2u}) {
        SCOPED_TRACE(type);
        control->comOrder()->PointValue(stock, 12.0, type);
        advance(50);
        EXPECT_EQ(money(), traders.data());
        EXPECT_EQ(moneyWindowsShown(), 1) << "a given-back pane showed as a second order window";
    }
    EXPECT_EQ(traders->stockBar()->priceEdit()->text(), QStringLiteral("12.00"));
}

// A click at the quote window after Ctrl+O and a layout of its own: the order-and-account pane
// given back stays hidden, and a click in a book while no order-and-account window is open
// opens one window, not the pane again.
TEST_P(OrderWindowsKeptTest, AfterTheOrderModeWindowClosesABookClickOpensOneOrderWindowNotTheGivenBackPane)
{
    if (!startInOrderMode())
        return;
    QPointer<QWidget> pane = money();
    const std::int64_t stock = firstStockHandle();
    ASSERT_NE(stock, 0);
    frame->OnCommand(tessel::ID_FILE_CLOSE);
    frame->OnCommand(tessel::ID_FILE_NEW);
    advance(100);
    EXPECT_EQ(moneyWindowsShown(), 0);
    control->comOrder()->PointValue(stock, 12.5, 0x10 | 1);
    advance(50);
    EXPECT_EQ(moneyWindowsShown(), 1);
    ASSERT_NE(money(), nullptr);
    EXPECT_TRUE(money()->isWindow());
    EXPECT_FALSE(pane && pane->isVisible()) << "the given-back pane shows again";
}

// The quick-order window's close button and Alt+F4 (the window system's close command) close it,
// as Escape does, and keep its place for the next one.
TEST_P(OrderWindowsKeptTest, TheQuickOrderWindowClosesByItsCloseCommand)
{
    startTrading();
    if (HasFatalFailure())
        return;
    frame->OnCommand(tessel::ID_QUICK_STANDARD);
    QPointer<ordaxis::DlgQuickOrder> window = quick();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    saveShot(*window, QStringLiteral("quick_order_window"));
    window->move(window->pos() + QPoint(40, 30));
    const QPoint placed = window->pos();
    QCloseEvent close;   // what the close button and Alt+F4 deliver
    QApplication::sendEvent(window, &close);
    EXPECT_TRUE(close.isAccepted());
    EXPECT_FALSE(window->isVisible()) << "the close command left the quick-order window open";

    frame->OnCommand(tessel::ID_QUICK_STANDARD);
    ASSERT_NE(quick(), nullptr);
    EXPECT_TRUE(quick()->isVisible());
    EXPECT_EQ(quick()->pos(), placed) << "the next window opens where the closed one stood";
}

INSTANTIATE_TEST_SUITE_P(Languages, OrderWindowsKeptTest, ::testing::Values("1033", "2052", "1028"));
