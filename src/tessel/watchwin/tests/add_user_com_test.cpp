// The add-to-watch-list dialog in the real frame: the report of an insert and of a duplicate,
// the lists it offers, Enter after typing, names first for a Chinese search, no commodity to
// add, and a user without watch lists.
#include "watch_fixture.h"

#include "platform/messagebox.h"
#include "platform/tests/wait.h"
#include "tessel/watchlist/user_com.h"
#include "tessel/watchwin/add_user_com.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include "keys.h"

using namespace tessel;

namespace {

// Reads the outcome of an insert from the recorded message boxes; the last call is the one that
// counts, so a check belongs right after the action it is about.
class AddUserComTest : public WatchWinTest {
protected:
    QString lastBox() const { return boxes.calls().empty() ? QString() : QString::fromStdU16String(boxes.calls().back().text); }
    // The mask keeps the icon bits of the box type, so a plain box gives 0. Without any box the
    // result is 0xFF, which no masked value can equal, so a missing report fails the icon check
    // too.
    unsigned lastIcon() const { return boxes.calls().empty() ? 0xFFu : boxes.calls().back().type & 0xF0u; }
    // Activation is only a request to the window system, so the events are pumped until it is
    // granted; without an active window no widget has the keyboard focus.
    bool activate(QWidget* w)
    {
        w->activateWindow();
        return pump([w] { return w->isActiveWindow(); });
    }
};

// Both cases share one set of lists and their order matters: the first pass puts 1301 into
// Portfolio2, and the second, with a new dialog, finds it there.
TEST_F(AddUserComTest, InsertsTheProposedCommodityAndReportsSuccessOrFailure)
{
    ASSERT_TRUE(startWith({{u"Tech", {}}}));
    UserCom& com = watchLists()->watchUserCom();
    // Group 1 of the lists is row 1 of the dialog, which is why the loop selects row 1 and then
    // counts the symbols of group 1.
    ASSERT_EQ(com.GroupName(1), u"Portfolio2");
    const struct {
        const char* what;
        QString report;
        unsigned icon;
        std::size_t items;
    } cases[] = {{"first insert", "Commodity1301InsertPortfolio2Successed\r\n", 0, 1},
                 {"duplicate", "Commodity1301InsertPortfolio2Failed(Already exist or attend to upper limit)\r\n",
                  platform::MB_ICONWARNING, 1}};
    for (const auto& c : cases) {
        AddUserCom dlg(*app, handleOf(1301), frame);
        dlg.show();
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Insert to Portfolio"));
        QStringList offered;
        for (int i = 0; i < dlg.groupList()->count(); ++i)
            offered << dlg.groupList()->item(i)->text();
        EXPECT_EQ(offered, QStringList({"Tech", "Portfolio2", "Portfolio3"})) << "never the positions group";
        EXPECT_TRUE(dlg.commodityCombo()->currentText().startsWith("1301  "));
        if (std::string(c.what) == "first insert")
            WatchWinTest::shoot(&dlg, "add_to_watch_list_en.png");
        dlg.groupList()->setCurrentRow(1);
        dlg.groupList()->setFocus();
        // The focus has to be out of the drop-down before OnInsert is called, so the change is
        // waited for rather than assumed.
        ASSERT_TRUE(pump([&] { return !dlg.commodityCombo()->hasFocus(); }));
        dlg.OnInsert();
        EXPECT_EQ(lastBox(), c.report) << c.what;
        EXPECT_EQ(lastIcon(), c.icon) << c.what;
        // A refused insert ends the dialog as accepted too; only the report and its icon tell the
        // two cases apart.
        EXPECT_EQ(dlg.result(), QDialog::Accepted) << c.what;
        EXPECT_EQ(com.Symbols(1).size(), c.items) << c.what;
    }
}

// The dialog opens on 1101 and 1302 is typed, so a report naming 1302 proves that the typed code
// is used and not the proposed one.
TEST_F(AddUserComTest, TheFirstEnterAfterTypingGoesToTheListsTheSecondInserts)
{
    ASSERT_TRUE(startWith({{u"Tech", {}}}));
    UserCom& com = watchLists()->watchUserCom();
    AddUserCom dlg(*app, handleOf(1101), frame);
    dlg.show();
    ASSERT_TRUE(activate(&dlg));
    ASSERT_TRUE(pump([&] { return dlg.commodityCombo()->lineEdit()->hasFocus(); })) << "the drop-down has the focus";
    // Empties the proposed entry first, as the typed digits would otherwise join its text.
    dlg.commodityCombo()->lineEdit()->clear();
    typeText(dlg.commodityCombo()->lineEdit(), "1302");
    ASSERT_GT(dlg.commodityCombo()->count(), 0);
    EXPECT_TRUE(dlg.commodityCombo()->itemText(0).startsWith("1302  ")) << "code first";
    EXPECT_EQ(dlg.commodityCombo()->lineEdit()->text(), QStringLiteral("1302"));
    const std::size_t boxesBefore = boxes.calls().size();
    // While the drop-down's list is open the key goes to that list, otherwise to the widget that
    // has the focus.
    QWidget* target = dlg.commodityCombo()->view()->isVisible() ? dlg.commodityCombo()->view() : QApplication::focusWidget();
    pressKey(target, Qt::Key_Return);
    ASSERT_TRUE(pump([&] { return dlg.groupList()->hasFocus(); }));
    EXPECT_EQ(dlg.groupList()->currentRow(), 0);
    EXPECT_EQ(boxes.calls().size(), boxesBefore) << "nothing inserted yet";
    // Row 0 is current after the first Enter, so this one inserts into Tech.
    pressKey(dlg.groupList(), Qt::Key_Return);
    EXPECT_EQ(lastBox(), QStringLiteral("Commodity1302InsertTechSuccessed\r\n"));
    EXPECT_EQ(symbols(com, 0), QStringList({"1302"}));
    EXPECT_FALSE(dlg.isVisible());
}

TEST_F(AddUserComTest, AChineseSearchListsNamesFirstAndNoEntryAddsNothing)
{
    ASSERT_TRUE(startWith({{u"Tech", {}}}));
    UserCom& com = watchLists()->watchUserCom();
    AddUserCom dlg(*app, handleOf(1101), frame);
    dlg.show();
    // An entry is the code, two spaces and the name: "1101  " takes 6 characters, and the name
    // starts at index 6.
    const QString name = dlg.commodityCombo()->currentText().mid(6);
    ASSERT_FALSE(name.isEmpty());
    ASSERT_GT(name[0].unicode(), 126);
    dlg.commodityCombo()->lineEdit()->setText(name.left(1));
    // Qt emits textEdited only for edits by the user, not for setText, so the signal is sent by
    // hand to start the search.
    emit dlg.commodityCombo()->lineEdit()->textEdited(name.left(1));
    ASSERT_GT(dlg.commodityCombo()->count(), 0);
    for (int i = 0; i < dlg.commodityCombo()->count(); ++i)
        EXPECT_TRUE(dlg.commodityCombo()->itemText(i).startsWith(name.left(1))) << i;
    WatchWinTest::shoot(&dlg, "add_to_watch_list_chinese_search_en.png");

    // A text that finds nothing leaves nothing to insert: no report, no item, still open.
    dlg.commodityCombo()->lineEdit()->setText("QQQQ");
    emit dlg.commodityCombo()->lineEdit()->textEdited("QQQQ");
    EXPECT_EQ(dlg.commodityCombo()->count(), 0);
    dlg.groupList()->setFocus();
    // Waits until the list is closed and the focus has left the drop-down, so that OnInsert meets
    // the settled dialog.
    ASSERT_TRUE(pump([&] { return !dlg.commodityCombo()->view()->isVisible() && !dlg.commodityCombo()->hasFocus(); }));
    const std::size_t shown = boxes.calls().size();
    dlg.OnInsert();
    EXPECT_EQ(boxes.calls().size(), shown);
    EXPECT_TRUE(com.Symbols(0).empty());
    EXPECT_TRUE(dlg.isVisible());
}

// The frame starts without a login, so there is no group to offer. The dialog is shown and then
// has to hide itself while events are pumped, with no key or button involved.
TEST_F(AddUserComTest, WithoutAnyWatchListTheDialogClosesItself)
{
    ASSERT_TRUE(startFrame());
    ASSERT_EQ(watchLists()->watchUserCom().GroupCount(), 0) << "no login, no lists";
    AddUserCom dlg(*app, 0, frame);
    dlg.show();
    EXPECT_TRUE(pump([&] { return !dlg.isVisible(); }));
}

} // namespace
