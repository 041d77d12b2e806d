// The symbol search dialog in the real frame: the last of several selected rows is the result,
// Cancel gives none, Up on the first row returns to the edit, an emptied text empties the list,
// and moving into the list repeats a long search without its limit.
#include "watch_fixture.h"

#include "tessel/watchwin/dlg_symbol_chg.h"

#include <QApplication>
#include <QLineEdit>
#include "keys.h"

using namespace tessel;

namespace {

class SymbolChgTest : public WatchWinTest {
protected:
    bool activate(QWidget* w)
    {
        w->activateWindow();
        return pump([w] { return w->isActiveWindow(); });
    }
    static void type(Dlg_SymbolChg& dlg, const QString& text)
    {
        dlg.searchEdit()->clear();
        typeText(dlg.searchEdit(), text);
    }
};

TEST_F(SymbolChgTest, EnterReturnsTheLastSelectedRowAndCancelReturnsNothing)
{
    ASSERT_TRUE(startWith({{u"Tech", {}}}));
    Dlg_SymbolChg dlg(*app, frame);
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Symbol Retrieval"));
    type(dlg, "130");
    ASSERT_GE(dlg.matchList()->topLevelItemCount(), 4);
    EXPECT_TRUE(dlg.matchList()->topLevelItem(0)->isSelected());
    WatchWinTest::shoot(&dlg, "symbol_search_en.png");
    for (int r : {1, 2, 3})
        dlg.matchList()->topLevelItem(r)->setSelected(true);
    dlg.matchList()->topLevelItem(0)->setSelected(false);
    const QString last = dlg.matchList()->topLevelItem(3)->text(0);
    dlg.Choose();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(QString::fromStdU16String(dlg.chosen().symbol()), last);
    EXPECT_EQ(dlg.chosen().mExch, 1);
    EXPECT_EQ(dlg.chosen().sExch, 65535);

    Dlg_SymbolChg cancelled(*app, frame);
    cancelled.show();
    type(cancelled, "130");
    cancelled.reject();
    EXPECT_TRUE(cancelled.chosen().symbol().empty());
    EXPECT_EQ(cancelled.chosen().mExch, 0);
    EXPECT_EQ(cancelled.chosen().sExch, 0);
}

TEST_F(SymbolChgTest, KeysMoveBetweenEditAndListAndAnEmptyTextSearchesNothing)
{
    ASSERT_TRUE(startWith({{u"Tech", {}}}));
    Dlg_SymbolChg dlg(*app, frame);
    dlg.show();
    ASSERT_TRUE(activate(&dlg));
    dlg.searchEdit()->setFocus();
    type(dlg, "1");
    EXPECT_EQ(dlg.matchList()->topLevelItemCount(), Dlg_SymbolChg::kTypingLimit);
    // Down moves into the list, which then shows every match.
    pressKey(dlg.searchEdit(), Qt::Key_Down);
    ASSERT_TRUE(pump([&] { return dlg.matchList()->hasFocus(); }));
    EXPECT_GT(dlg.matchList()->topLevelItemCount(), Dlg_SymbolChg::kTypingLimit);
    // Up on the first row goes back to the edit; on another row it only moves the selection.
    dlg.matchList()->clearSelection();
    dlg.matchList()->setCurrentItem(dlg.matchList()->topLevelItem(2));
    pressKey(dlg.matchList(), Qt::Key_Up);
    EXPECT_TRUE(dlg.matchList()->hasFocus());
    EXPECT_EQ(dlg.matchList()->currentIndex().row(), 1);
    dlg.matchList()->clearSelection();
    dlg.matchList()->setCurrentItem(dlg.matchList()->topLevelItem(0));
    dlg.matchList()->topLevelItem(0)->setSelected(true);
    ASSERT_TRUE(dlg.matchList()->hasFocus());
    pressKey(dlg.matchList(), Qt::Key_Up);
    ASSERT_TRUE(pump([&] { return dlg.searchEdit()->hasFocus(); }));

    // Deleting the text empties the list; moving into it does not search.
    dlg.searchEdit()->selectAll();
    pressKey(dlg.searchEdit(), Qt::Key_Delete);
    EXPECT_EQ(dlg.matchList()->topLevelItemCount(), 0);
    EXPECT_TRUE(dlg.matches().empty());
    dlg.matchList()->setFocus();
    ASSERT_TRUE(pump([&] { return dlg.matchList()->hasFocus(); }));
    EXPECT_EQ(dlg.matchList()->topLevelItemCount(), 0);
}

} // namespace
