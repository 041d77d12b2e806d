// The one-line window helpers and the per-window text table.
#include "ordaxis/core/window_helpers.h"

#include "basic/controls/kt_listctrl.h"
#include "ordaxis/core/ordaxis_app.h"
#include "platform/tests/gui_test_app.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace ordaxis;

TEST(WindowHelpers, ButtonsCombosListsAndHandlesAnswerAsTheWindowsExpect)
{
    // Qt widgets can be created only after a QApplication exists, so this comes before the first
    // of them.
    platform::testing::ensureGuiApp();
    QCheckBox box;
    EXPECT_EQ(IsButtonChecked(&box), 0);
    box.setChecked(true);
    EXPECT_EQ(IsButtonChecked(&box), 1);
    box.setTristate(true);
    box.setCheckState(Qt::PartiallyChecked);
    // The helper's numbers are not Qt's: Qt counts partially checked as 1 and checked as 2, while
    // here checked is 1 and partial is 2. Passing Qt's state straight through would swap them.
    EXPECT_EQ(IsButtonChecked(&box), 2);
    QPushButton push;
    push.setCheckable(true);
    push.setChecked(true);
    EXPECT_EQ(IsButtonChecked(&push), 1);

    QComboBox combo;
    combo.addItem("a", 7);
    // A value past 32 bits shows that the item data is not narrowed on its way out.
    combo.addItem("b", qlonglong(1) << 40);
    EXPECT_EQ(GetComboItemData(&combo, 1), std::int64_t(1) << 40);
    EXPECT_EQ(GetComboItemData(&combo, 2), CB_ERR);
    EXPECT_EQ(SetComboCurSel(&combo, 1), 1);
    EXPECT_EQ(GetComboCurSel(&combo), 1);
    // Item 1 was selected until now, so the CB_ERR read next shows that the failed call dropped
    // the selection and did not keep the old one.
    EXPECT_EQ(SetComboCurSel(&combo, 5), CB_ERR);
    EXPECT_EQ(GetComboCurSel(&combo), CB_ERR) << "an index outside clears the selection";
    ResetCombo(&combo);
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(GetComboCurSel(nullptr), CB_ERR);

    QFont big;
    big.setPixelSize(31);
    QWidget window;
    SetWndFont(&big, &window);
    EXPECT_EQ(window.font().pixelSize(), 31);
    SetWndFont(nullptr, &window);
    EXPECT_NE(window.font().pixelSize(), 31) << "back to the default font";

    basic::KtListCtrl list;
    list.InsertColumn(0, QStringLiteral("Symbol"));
    list.InsertItem(0, QStringLiteral("2330"));
    list.InsertItem(1, QStringLiteral("2317"));
    EXPECT_EQ(GetListItemCount(&list), 2);
    // A plain tree view is counted through its model's rows, so the helper is not tied to
    // KtListCtrl.
    QStandardItemModel model(3, 1);
    QTreeView view;
    view.setModel(&model);
    EXPECT_EQ(GetListItemCount(&view), 3);

    platform::Wnd wnd;
    EXPECT_EQ(SafeWindowHandle(&wnd), wnd.handle());
    EXPECT_EQ(SafeWindowHandle(nullptr), nullptr);

    DlgTextTable texts;
    EXPECT_EQ(texts.app, &COrdaxisApp::instance());
    texts.table.AddText(1033, u"Prompt");
    EXPECT_EQ(std::u16string(texts.GetText(0)), u"Prompt");
}
