// Typing into the order-mode window's panes, with real key events through the main window: a
// code typed into the quick-order panel's symbol box and a price typed into the order-and-account
// window's stock bar go into those fields, and Enter there leaves the main window as it was; the
// symbol search opens only for typing while no text field has the focus. A commodity chosen in
// that search names a quote window, never the order-mode window, whose panes do not follow it.
#include "order_mode_fixture.h"

#include "ordaxis/order-entry/dlg_quick_order.h"
#include "ordaxis/order-entry/dlg_so_stock.h"
#include "ordaxis/order-entry/ticket_panel.h"
#include "quonda/quondactrl.h"
#include "quonda/windows/findsymboldlg.h"
#include "platform/chinese.h"
#include "platform/codepage.h"
#include "tessel/shell/frame_commands.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>

namespace {

class OrderPaneKeysTest : public OrderModeFrameTest {
protected:
    // Trading started, and the data centre's symbol search made (null on a failure).
    quonda::Dlg_FindSymbol* startWithSearch()
    {
        startTrading();
        if (HasFatalFailure())
            return nullptr;
        auto* quotes = dynamic_cast<quonda::CQuondaCtrl*>(frame->quote()->control());
        if (!quotes || !pump([&] { return quotes->findSymbolDlg() != nullptr; }))
            return nullptr;
        return quotes->findSymbolDlg();
    }
};

// Keys as the desktop delivers them: to the main window, which hands them to its focused widget.
void typeText(QWidget& window, const QString& text)
{
    for (const QChar c : text)
        QTest::keyClick(window.windowHandle(), c.toLatin1());
}

} // namespace

TEST_P(OrderPaneKeysTest, ACodeAndAPriceTypedIntoTheOrderPanesStayThereAndTypingElsewhereOpensTheSearch)
{
    quonda::Dlg_FindSymbol* search = startWithSearch();
    ASSERT_NE(search, nullptr);
    openOrderMode();
    if (HasFatalFailure())
        return;
    auto* quick = dynamic_cast<ordaxis::DlgQuickOrder*>(control->comOrder()->quickOrderWindow());
    ASSERT_NE(quick, nullptr);
    const QString title = frame->windowTitle();

    // The quick-order panel's symbol box.
    QComboBox* symbol = quick->stockPanel()->symbolBox();
    click(symbol);
    ASSERT_EQ(frame->focusWidget(), symbol);
    typeText(*frame, QStringLiteral("1101"));
    // The panel may already have completed the code with the commodity's name.
    EXPECT_TRUE(symbol->currentText().startsWith(QStringLiteral("1101"))) << symbol->currentText().toStdString();
    EXPECT_FALSE(search->isVisible()) << "the code went to the symbol search";

    // The order-and-account window's price field; Enter stays with the window's own handling.
    QLineEdit* price = money()->stockBar()->priceEdit();
    click(price);
    ASSERT_EQ(frame->focusWidget(), price);
    typeText(*frame, QStringLiteral("25.5"));
    EXPECT_EQ(price->text(), QStringLiteral("25.5"));
    EXPECT_FALSE(search->isVisible());
    QTest::keyClick(frame->windowHandle(), Qt::Key_Return);
    advance(100);
    EXPECT_FALSE(search->isVisible());
    EXPECT_EQ(frame->windowTitle(), title) << "Enter chose a symbol in the search";
    saveShot(*frame, QStringLiteral("order_mode_typed"));

    // A button with the focus takes no text: the same typing opens the search with its letter.
    click(money()->button(ordaxis::DlgMoneyQuery::IDC_PAGE_REPORTS));
    typeText(*frame, QStringLiteral("2"));
    ASSERT_TRUE(pump([&] { return search->isVisible(); }));
    EXPECT_EQ(search->edit()->text(), QStringLiteral("2"));
}

// Escape in a lent pane, as one presses it to dismiss a list: both panes stay in the window, in
// their places, whichever field had the focus.
TEST_P(OrderPaneKeysTest, EscapeInAnOrderPaneLeavesBothPanesInTheWindow)
{
    if (!startInOrderMode())
        return;
    auto* quick = dynamic_cast<ordaxis::DlgQuickOrder*>(control->comOrder()->quickOrderWindow());
    ASSERT_NE(quick, nullptr);
    ordaxis::DlgMoneyQuery* account = money();
    QWidget* const panes[] = {quick, account};
    const QWidget* const holders[] = {quick->parentWidget(), account->parentWidget()};
    for (QWidget* field : std::initializer_list<QWidget*>{account->stockBar()->priceEdit(), quick->stockPanel()->symbolBox()}) {
        click(field);
        ASSERT_EQ(frame->focusWidget(), field);
        QTest::keyClick(frame->windowHandle(), Qt::Key_Escape);
        advance(100);
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(panes[i]->isVisible()) << i << " after Escape in " << field->metaObject()->className();
            EXPECT_EQ(panes[i]->parentWidget(), holders[i]);
        }
    }
    saveShot(*frame, QStringLiteral("order_mode_after_escape"));
}

// The quick-order window from the menu while the quote window lends one: both show, the lent
// pane with its ladder, the new one as a window of its own.
TEST_P(OrderPaneKeysTest, TheQuickOrderWindowFromTheMenuLeavesTheLentLadderInItsPane)
{
    if (!startInOrderMode())
        return;
    QPointer<QWidget> lent = control->comOrder()->quickOrderWindow();
    ASSERT_NE(lent, nullptr);
    frame->OnCommand(tessel::ID_QUICK_STANDARD);
    advance(200);
    QWidget* opened = control->comOrder()->quickOrderWindow();
    ASSERT_NE(lent, nullptr) << "the lent quick-order window was destroyed";
    ASSERT_NE(opened, nullptr);
    EXPECT_NE(opened, lent.data());
    EXPECT_TRUE(frame->isAncestorOf(lent)) << "the pane lost its ladder";
    EXPECT_TRUE(lent->isVisible());
    EXPECT_TRUE(opened->isWindow());
    EXPECT_TRUE(opened->isVisible());
    saveShot(*frame, QStringLiteral("order_mode_with_quick_order"));
    saveShot(*opened, QStringLiteral("quick_order_beside_order_mode"));

    // The next one from the menu replaces the window the menu opened, not the pane.
    QPointer<QWidget> first = opened;
    frame->OnCommand(tessel::ID_QUICK_STANDARD);
    advance(200);
    EXPECT_EQ(first, nullptr);
    EXPECT_NE(lent, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Languages, OrderPaneKeysTest, ::testing::Values("1033", "2052"));

TEST_P(OrderPaneKeysTest, ACommodityChosenInTheSearchNamesAQuoteWindowButNeverTheOrderModeWindow)
{
    quonda::Dlg_FindSymbol* search = startWithSearch();
    ASSERT_NE(search, nullptr);
    quotesim::UniverseOptions options;
    options.stocks = 40;
    const quotesim::Universe market(options);
    const quotesim::USymbol& stock = market.symbols().front();
    ASSERT_EQ(stock.kind, quotesim::SymbolKind::Stock);
    const std::u16string name = platform::toWide(stock.name.toStdString(), 950);
    const QStringList names{QString::fromStdU16String(name), QString::fromStdU16String(platform::toSimplifiedChinese(name))};
    // The frame's own search (its menu item), the stock's code, its one row chosen.
    const auto choose = [&] {
        frame->OnCommand(tessel::ID_SYMBOL_SEARCH);
        ASSERT_TRUE(search->isVisible());
        // Typed again until the data centre knows the code.
        ASSERT_TRUE(pump([&] {
            search->edit()->clear();
            search->edit()->setText(QString::fromLatin1(stock.code));
            return search->results().rowCount() > 0;
        }));
        search->ChooseSelected();
        advance(200);
    };
    const auto title = [this] {
        QMdiSubWindow* window = frame->mdiArea()->activeSubWindow();
        return window ? window->windowTitle() : QString();
    };

    openOrderMode();
    if (HasFatalFailure())
        return;
    const QString orderModeTitle = title();
    ASSERT_FALSE(orderModeTitle.isEmpty());
    choose();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(title().toStdString(), orderModeTitle.toStdString()) << "the order-mode window named after a commodity its panes do not show";
    saveShot(*frame, QStringLiteral("order_mode_after_search"));

    frame->OnCommand(tessel::ID_FILE_CLOSE);   // order mode ends with its window
    frame->OnCommand(tessel::ID_FILE_NEW);
    ASSERT_TRUE(pump([&] { return frame->mdiArea()->activeSubWindow() != nullptr; }));
    choose();
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(names.contains(title())) << title().toStdString();
}
