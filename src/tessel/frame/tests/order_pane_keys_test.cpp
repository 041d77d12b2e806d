// Typing into the order-mode window's panes, with real key events through the main window: a
// code typed into the quick-order panel's symbol box and a price typed into the order-and-account
// window's stock bar go into those fields, and Enter there leaves the main window as it was; the
// symbol search opens only for typing while no text field has the focus.
#include "order_mode_fixture.h"

#include "ordaxis/order-entry/dlg_quick_order.h"
#include "ordaxis/order-entry/dlg_so_stock.h"
#include "ordaxis/order-entry/ticket_panel.h"
#include "quonda/quondactrl.h"
#include "quonda/windows/findsymboldlg.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

using OrderPaneKeysTest = OrderModeFrameTest;

// Keys as the desktop delivers them: to the main window, which hands them to its focused widget.
void typeText(QWidget& window, const QString& text)
{
    for (const QChar c : text)
        QTest::keyClick(window.windowHandle(), c.toLatin1());
}

} // namespace

TEST_P(OrderPaneKeysTest, ACodeAndAPriceTypedIntoTheOrderPanesStayThereAndTypingElsewhereOpensTheSearch)
{
    startTrading();
    if (HasFatalFailure())
        return;
    auto* quotes = dynamic_cast<quonda::CQuondaCtrl*>(frame->quote()->control());
    ASSERT_NE(quotes, nullptr);
    ASSERT_TRUE(pump([&] { return quotes->findSymbolDlg() != nullptr; }));
    quonda::Dlg_FindSymbol* search = quotes->findSymbolDlg();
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

INSTANTIATE_TEST_SUITE_P(Languages, OrderPaneKeysTest, ::testing::Values("1033", "2052"));
