// The report lists' column chooser: what it opens with (first use, stored lists, lists it could
// not have written), its moves, Apply against Cancel, the report page it rebuilds and the bus
// code it sends, the lists kept across a restart of the control, and the right click that opens
// it from the order-and-account window.
#include "ordaxis/core/tests/control_fixture.h"

#include "ordaxis/accounts/column_editor.h"
#include "ordaxis/accounts/dlg_money_query.h"
#include "ordaxis/accounts/register_accounts.h"
#include "ordaxis/core/ordaxis_app.h"
#include "ordaxis/core/order_windows.h"
#include "ordaxis/core/trading_bus.h"
#include "ordaxis/order-report/report_columns.h"

#include "basic/controls/kt_listctrl.h"

#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <numeric>

namespace {

using ordaxis::CColumnEditor;
using ordaxis::reportcolumns::ColumnEntry;

// The call's parentheses keep the commas of a braced list inside one macro argument, so a list can
// stand directly in EXPECT_EQ.
std::vector<int> ids(std::initializer_list<int> list)
{
    return std::vector<int>(list);
}

// The 18 column ids, 0 to 17, in ascending order. The report list itself counts one more column,
// the closing one, which has no id here.
std::vector<int> everyColumn()
{
    std::vector<int> all(18);
    std::iota(all.begin(), all.end(), 0);
    return all;
}

// The second field is the entry's index: the size is read before push_back grows the vector, so
// ids 3, 1, 17 get 0, 1, 2.
std::vector<ColumnEntry> entriesOf(const std::vector<int>& types)
{
    std::vector<ColumnEntry> all;
    for (int t : types)
        all.push_back({t, static_cast<std::int32_t>(all.size()), 0});
    return all;
}

// Keeps the stored order and drops the other two fields, so comparisons see which columns are
// listed and in what order, nothing else.
std::vector<int> typesOf(const ListBase<ordaxis::_COLUMNEDITOR>& list)
{
    std::vector<int> types;
    for (const ColumnEntry& c : ordaxis::reportcolumns::Entries(list))
        types.push_back(c.type);
    return types;
}

// Replaces the selection instead of adding to it, since rows stay selected after a move. Each row
// must exist: item() gives null past the end.
void selectRows(QListWidget* view, std::initializer_list<int> rows)
{
    view->clearSelection();
    for (int r : rows)
        view->item(r)->setSelected(true);
}

// Returns the column ids the rows carry under Qt::UserRole, not their captions, so the widget can
// be checked against the editor's own id lists.
std::vector<int> rowTexts(const QListWidget* view)
{
    std::vector<int> types;
    for (int r = 0; r < view->count(); ++r)
        types.push_back(view->item(r)->data(Qt::UserRole).toInt());
    return types;
}

void shootEditor(CColumnEditor& editor)
{
    const QString folder = qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath()) + "/shots";
    // QPixmap::save creates no folders, so the path is made first.
    QDir().mkpath(folder);
    editor.show();
    EXPECT_TRUE(editor.grab().save(folder + "/column_editor.png"));
}

class ColumnEditorTest : public ordaxistest::ControlTest {
protected:
    void SetUp() override
    {
        ordaxistest::registerAuxStandIns();
        makeControl();
        // The site travels as an integer holding its address, so it has to stay alive while the
        // control uses it. It is handed over before Init.
        control->SetQuoteOcxHandle(static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&site)));
        control->Init();
    }
    // Writes straight into the control's lists, past the editor, which lets a test plant lists
    // that Apply would not produce.
    void store(const std::vector<int>& shown, const std::vector<int>& hidden)
    {
        ordaxis::reportcolumns::Replace(control->yesList(), entriesOf(shown));
        ordaxis::reportcolumns::Replace(control->notList(), entriesOf(hidden));
    }
    // A member, so the language is set before SetUp makes the control; the header captions
    // compared below are the Traditional Chinese ones.
    ordaxistest::ScopedUiLanguage traditional{"1028"};
    ordaxistest::QuoteSiteStandIn site;
};

TEST_F(ColumnEditorTest, OpensWithTheStoredListsOrEveryColumnWhenTheyAreUnusedOrUnusable)
{
    struct Case {
        const char* what;
        std::vector<int> shown, hidden, expectShown, expectHidden;
    };
    // Two empty lists mean first use, while an empty shown list beside a full hidden one is a
    // choice and is kept. A single bad id discards both lists: 18 is the first id past the tables,
    // so {3, 18} with {2} opens as 0 to 17 shown and none hidden. Lists that merely leave ids out,
    // as in the first case, are taken as they are.
    const Case cases[] = {
        {"stored lists", ids({3, 1, 17}), ids({2, 0}), ids({3, 1, 17}), ids({2, 0})},
        {"first use", {}, {}, everyColumn(), {}},
        {"every column hidden", {}, everyColumn(), {}, everyColumn()},
        {"an id past the tables", ids({3, 18}), ids({2}), everyColumn(), {}},
        {"a negative id", ids({3}), ids({-1}), everyColumn(), {}},
        {"an id in both lists", ids({3, 4}), ids({4}), everyColumn(), {}},
        {"an id twice in one list", ids({5, 5}), {}, everyColumn(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store(c.shown, c.hidden);
        CColumnEditor editor(*control, nullptr);
        EXPECT_EQ(editor.shownIds(), c.expectShown);
        EXPECT_EQ(editor.hiddenIds(), c.expectHidden);
        // The rows on view must agree with the ids the editor reports, in the same order.
        EXPECT_EQ(rowTexts(editor.shownList()), c.expectShown);
        EXPECT_EQ(rowTexts(editor.hiddenList()), c.expectHidden);
    }
}

TEST_F(ColumnEditorTest, MovesSwapSelectedRowsWithTheirNeighboursExceptTheRunAtTheEnd)
{
    struct Case {
        const char* what;
        bool up;
        std::initializer_list<int> rows;
        std::vector<int> expect;
        std::vector<int> selectedAfter;
    };
    // Selected rows already packed against the end they move towards stay put, and the others step
    // one place. Up with rows 0, 1 and 3: 0 and 1 stay, 3 swaps with 2, and the selection ends on
    // 0, 1, 2. Down with 5 and 2: 5 stays and 2 swaps with 3. A run in the middle moves as a
    // block, so 2 and 3 both pass 1.
    const Case cases[] = {
        {"up with the first two rows", true, {0, 1, 3}, ids({0, 1, 3, 2, 4, 5}), ids({0, 1, 2})},
        {"up, a run in the middle", true, {2, 3}, ids({0, 2, 3, 1, 4, 5}), ids({1, 2})},
        {"down with the last row", false, {5, 2}, ids({0, 1, 3, 2, 4, 5}), ids({3, 5})},
        {"down, apart", false, {0, 3}, ids({1, 0, 2, 4, 3, 5}), ids({1, 4})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store(ids({0, 1, 2, 3, 4, 5}), {});
        CColumnEditor editor(*control, nullptr);
        selectRows(editor.shownList(), c.rows);
        (c.up ? editor.button(CColumnEditor::IDC_UP) : editor.button(CColumnEditor::IDC_DOWN))->click();
        EXPECT_EQ(editor.shownIds(), c.expect);
        // Collected from the top row down, so the result is ascending whatever order the rows were
        // selected in. The selection must travel with the ids, or a second click would move other
        // columns.
        std::vector<int> selected;
        for (int r = 0; r < editor.shownList()->count(); ++r)
            if (editor.shownList()->item(r)->isSelected())
                selected.push_back(r);
        EXPECT_EQ(selected, c.selectedAfter);
    }
}

TEST_F(ColumnEditorTest, ApplyStoresTheListsRebuildsTheOpenersReportPageAndSendsTheColumnsCodeOnce)
{
    ordaxis::DlgMoneyQuery window(*control, true);
    ordaxistest::BusWindow bus;
    // Registers the recording window for the control's bus codes; it is taken off again at the
    // end, before the window is destroyed.
    control->AddHWnd(platform::handleToInt(bus.handle()));
    const int columnsBefore = window.reportList().GetColumnCount();
    ASSERT_EQ(columnsBefore, 19) << "every column and the closing one";

    {   // Cancel after hiding and moving changes nothing.
        CColumnEditor editor(*control, &window);
        selectRows(editor.shownList(), {1, 2});
        editor.button(CColumnEditor::IDC_HIDE)->click();
        selectRows(editor.shownList(), {3});
        editor.button(CColumnEditor::IDC_UP)->click();
        editor.button(CColumnEditor::IDC_CLOSE)->click();
    }
    // The test stored nothing, yet the shown list holds all 18 ids by now: the first-use default
    // reaches the control's list without an Apply.
    EXPECT_EQ(typesOf(control->yesList()), everyColumn());
    EXPECT_EQ(control->notList().GetCount(), 0);
    EXPECT_TRUE(bus.codes.empty());

    // Hiding rows 1 and 2 leaves 0, 3 to 17 shown. In the hidden list, row 1 is id 2.
    CColumnEditor editor(*control, &window);
    selectRows(editor.shownList(), {1, 2});
    editor.button(CColumnEditor::IDC_HIDE)->click();
    EXPECT_EQ(editor.hiddenIds(), ids({1, 2}));
    selectRows(editor.hiddenList(), {1});
    editor.button(CColumnEditor::IDC_SHOW)->click();   // 2 comes back at the end
    // Id 2 came back in row 16, behind 17 in row 15; moving it up swaps the two.
    selectRows(editor.shownList(), {16});
    editor.button(CColumnEditor::IDC_UP)->click();
    const std::vector<int> chosen = ids({0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 2, 17});
    ASSERT_EQ(editor.shownIds(), chosen);
    editor.button(CColumnEditor::IDC_APPLY)->click();

    EXPECT_EQ(typesOf(control->notList()), ids({1}));
    // The window rebuilt its columns in the chosen order.
    basic::KtListCtrl& list = window.reportList();
    // The 17 chosen columns and the closing one. Header 1 is therefore id 3 and header 15 is id 2,
    // the column that was hidden, shown again and moved.
    ASSERT_EQ(list.GetColumnCount(), 18);
    EXPECT_EQ(list.header().GetItemText(1), QString::fromUtf16(u"商品"));
    EXPECT_EQ(list.header().GetItemText(15), QString::fromUtf16(u"委託狀態"));
    EXPECT_EQ(std::count(bus.codes.begin(), bus.codes.end(), ordaxis::BUS_ORD_DLGCLOSED), 1);
    control->DelHWnd(platform::handleToInt(bus.handle()));
}

TEST_F(ColumnEditorTest, TheChoiceSurvivesARestartOfTheControlAndAnEmptyShownListIsStored)
{
    {
        CColumnEditor editor(*control, nullptr);
        selectRows(editor.shownList(), {0, 4});
        editor.button(CColumnEditor::IDC_HIDE)->click();
        // With ids 0 and 4 hidden the list runs 1, 2, 3, 5, so row 2 is id 3 and moving it down
        // puts it after 5.
        selectRows(editor.shownList(), {2});
        editor.button(CColumnEditor::IDC_DOWN)->click();
        editor.button(CColumnEditor::IDC_APPLY)->click();
    }
    const std::vector<int> shown = typesOf(control->yesList());
    ASSERT_EQ(shown, ids({1, 2, 5, 3, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}));
    // The listener is detached before its control goes; the new control gives a new cookie, which
    // replaces the fixture's.
    control->unadvise(cookie);
    control.reset();   // writes both files
    control = std::make_unique<ordaxis::COrdaxisCtrl>();
    cookie = control->advise(&log);
    control->Init();
    {
        CColumnEditor editor(*control, nullptr);
        EXPECT_EQ(editor.shownIds(), shown);
        EXPECT_EQ(editor.hiddenIds(), ids({0, 4}));
        shootEditor(editor);
        // Every column hidden: the shown list is stored empty and comes back empty.
        editor.shownList()->selectAll();
        editor.button(CColumnEditor::IDC_HIDE)->click();
        editor.button(CColumnEditor::IDC_APPLY)->click();
    }
    control->unadvise(cookie);
    control.reset();
    control = std::make_unique<ordaxis::COrdaxisCtrl>();
    cookie = control->advise(&log);
    control->Init();
    // With 18 hidden ids beside it, the empty shown list is read as a choice; had both come back
    // empty, the editor would take it for first use and show everything.
    EXPECT_EQ(control->yesList().GetCount(), 0);
    EXPECT_EQ(control->notList().GetCount(), 18);
}

TEST_F(ColumnEditorTest, ARightClickOnTheReportListOpensItOnlyWithALoginOnTheReportPage)
{
    ordaxis::OrderWindowFactories& table = ordaxis::OrderWindowFactories::process();
    // The table belongs to the whole process, so the copy is put back at the end for the tests
    // that follow.
    const ordaxis::OrderWindowFactories saved = table;
    std::vector<QWidget*> openers;
    // Replaces the editor by a recorder of its openers. The existing control already holds its
    // table, so a new one has to be made after this line.
    table.columnEditor = [&openers](ordaxis::COrdaxisCtrl&, QWidget* opener) { openers.push_back(opener); };
    control->unadvise(cookie);
    control.reset();
    control = std::make_unique<ordaxis::COrdaxisCtrl>();   // takes the process's table when made
    cookie = control->advise(&log);
    control->SetQuoteOcxHandle(static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&site)));
    control->Init();
    ordaxis::COrdaxisApp::instance().loggedIn = false;
    {
        ordaxis::DlgMoneyQuery window(*control, true);
        window.show();
        // The click goes to the viewport, the widget of a scroll area that receives mouse events
        // over its rows.
        QTest::mouseClick(window.reportList().viewport(), Qt::RightButton, {}, QPoint(5, 5));
        EXPECT_TRUE(openers.empty()) << "no login";
        // The window stays open and the click is repeated at the same point, so the login alone
        // makes the difference: it is looked up at each click, not when the window is made.
        ordaxis::COrdaxisApp::instance().loggedIn = true;
        QTest::mouseClick(window.reportList().viewport(), Qt::RightButton, {}, QPoint(5, 5));
        ASSERT_EQ(openers.size(), 1u);
        EXPECT_EQ(openers[0], &window);
    }
    ordaxis::COrdaxisApp::instance().loggedIn = false;
    table = saved;
}

} // namespace
