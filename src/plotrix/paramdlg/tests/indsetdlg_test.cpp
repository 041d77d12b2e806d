// The indicator parameter dialog driven as a user would, over a real overlay pane's default
// parameter store and caption list (and once over a sub-chart pane's).
#include "plotrix/paramdlg/indsetdlg.h"
#include "plotrix/paramdlg/updownctrl.h"

#include "plotrix/indicators/overlay.h"
#include "plotrix/panes/drawind.h"
#include "plotrix/subchart/indicators.h"

#include "platform/messagebox.h"
#include "platform/tests/gui_test_app.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace plotrix;

namespace {

QStringList texts(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Reads through the store's own selection, so a call leaves id selected in the store. paramNo
// counts from 0, so 0 is M1.
float storedValue(IndParamSet& store, int16_t id, int paramNo)
{
    store.Select(id);
    return store.selection()[static_cast<size_t>(paramNo)].Value;
}

// The exact match keeps "MA" from also finding "MA2". A failed ASSERT returns from this helper
// only, so the calling test goes on with the old row still current.
void selectIndicator(IndSetDlg& dlg, const QString& text)
{
    const QList<QListWidgetItem*> found = dlg.indicatorList()->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    dlg.indicatorList()->setCurrentItem(found.front());
}

// The folder comes from the environment, or is the system's temporary one. It is created first
// because saving an image does not make missing folders, and a failed save fails the test.
void saveShot(QWidget& w, const QString& name)
{
    const QString dir = qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath());
    QDir().mkpath(dir);
    EXPECT_TRUE(w.grab().toImage().save(dir + "/" + name));
}

// Gives each test a fresh pane set to MA2 with the texts in English, so edits made by one test
// cannot show up in the next. The recorder lets a test count the message boxes raised and read
// their text.
class IndSetDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The last argument overwrites a value already in the environment, so the English texts
        // expected below do not depend on the caller's settings.
        setenv("TESSEL_UI_LANGUAGE", "1033", 1);
        platform::testing::ensureGuiApp();
        pane = std::make_unique<DrawInd>();
        pane->m_LineType = OvMA2;
    }
    void TearDown() override { unsetenv("TESSEL_UI_LANGUAGE"); }

    // A dialog over the pane as the chart facade opens it, shown.
    std::unique_ptr<IndSetDlg> open()
    {
        // The pointers and the current indicator are set before show(), since the tests expect a
        // filled dialog right afterwards. The dialog works directly on the pane's store, so the
        // pane must outlive it; here the dialog is a local of the test and goes before the
        // fixture's member.
        auto dlg = std::make_unique<IndSetDlg>();
        dlg->m_pParams = &pane->params();
        dlg->m_pCaptions = &pane->m_Captions;
        dlg->m_CurInd = pane->m_LineType;
        dlg->show();
        return dlg;
    }

    std::unique_ptr<DrawInd> pane;
    platform::MessageBoxRecorder boxes;
};

TEST_F(IndSetDlgTest, OpensWithTheSortedIndicatorsAndTheCurrentOnesParameters)
{
    auto dlg = open();
    QStringList expected;
    for (const _INDCAP& c : pane->m_Captions)
        expected << QString::fromUtf16(c.Text);
    ASSERT_EQ(expected.size(), 15);
    // The captions are not assumed to be in order; the list is expected to sort them without
    // regard to case.
    expected.sort(Qt::CaseInsensitive);
    EXPECT_EQ(texts(dlg->indicatorList()), expected);

    ASSERT_NE(dlg->indicatorList()->currentItem(), nullptr);
    EXPECT_EQ(dlg->indicatorList()->currentItem()->text(), QStringLiteral("MA2"));
    EXPECT_EQ(texts(dlg->paramList()), (QStringList{"M1", "M2", "M3", "M4", "M5", "M6"}));
    EXPECT_EQ(dlg->paramList()->currentRow(), 0);
    EXPECT_EQ(dlg->rangeLabel()->text(), QStringLiteral("(2~1000)"));
    EXPECT_EQ(dlg->valueEdit()->text(), QStringLiteral("5"));
    EXPECT_TRUE(dlg->valueEdit()->isVisible());

    // Row 3 is M4. Changing the row must refresh both the edit's text and the spin's position,
    // here to 60.
    dlg->paramList()->setCurrentRow(3);
    EXPECT_EQ(dlg->valueEdit()->text(), QStringLiteral("60"));
    EXPECT_EQ(dlg->spin()->pos(), 60);
    saveShot(*dlg, "indsetdlg-ma2.png");
}

// isVisible() is also false when a parent is hidden, but open() has already shown the dialog, so
// the checks really tell that these controls themselves are hidden.
TEST_F(IndSetDlgTest, ASarParameterIsListedButCannotBeAdjusted)
{
    auto dlg = open();
    selectIndicator(*dlg, "SAR");
    EXPECT_EQ(texts(dlg->paramList()), QStringList{"N"});
    for (QWidget* w : std::initializer_list<QWidget*>{dlg->valueEdit(), dlg->spin(), dlg->rangeLabel(), dlg->adjustLabel()})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    // Back on an adjustable one, the controls return.
    selectIndicator(*dlg, "BBI");
    EXPECT_TRUE(dlg->valueEdit()->isVisible());
    EXPECT_TRUE(dlg->spin()->isVisible());
}

TEST_F(IndSetDlgTest, TypedValuesAreStoredAtOnceOnlyWithinTheBounds)
{
    auto dlg = open(); // MA2, M1 = 5 of 2..1000
    // The cases run in order over one dialog and one store, so both expectations carry over from
    // row to row. The 30 stored by the first case is what the refused ones keep, and boxes is the
    // running total: "12a" raises it to 1, and " 1000 ", accepted despite its blanks, leaves it
    // there.
    struct Case {
        const char* typed;
        float stored;
        size_t boxes;
    };
    const Case cases[] = {
        {"30", 30, 0},    // stored at once
        {"1500", 30, 0},  // above the bounds: silently kept
        {"1", 30, 0},     // below
        {"", 30, 0},      // being typed
        {"-", 30, 0},
        {"12a", 30, 1},   // not a number: said so, kept
        {" 1000 ", 1000, 1},
    };
    for (const Case& c : cases) {
        // Setting the text is enough to store it: no Enter and no change of focus takes place
        // before the check.
        dlg->valueEdit()->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(storedValue(pane->params(), OvMA2, 0), c.stored) << c.typed;
        EXPECT_EQ(boxes.calls().size(), c.boxes) << c.typed;
    }
    EXPECT_EQ(boxes.calls().back().text, u"Please enter an integer.");
    // Only M1 changed.
    EXPECT_EQ(storedValue(pane->params(), OvMA2, 1), 10);
}

TEST_F(IndSetDlgTest, TheSpinStepsFromTheTypedValueAndStopsAtTheBounds)
{
    auto dlg = open();
    // Up from 999 gives 1000; the second click would give 1001, which is limited to 1000 again.
    dlg->valueEdit()->setText("999");
    dlg->spin()->upButton()->click();
    EXPECT_EQ(dlg->valueEdit()->text(), QStringLiteral("1000"));
    dlg->spin()->upButton()->click();
    EXPECT_EQ(dlg->valueEdit()->text(), QStringLiteral("1000"));
    EXPECT_EQ(storedValue(pane->params(), OvMA2, 0), 1000);

    // The store still holds 1000. The step first limits the typed 1500 to 1000 and then subtracts
    // 1, which gives 999 and not 1499.
    dlg->valueEdit()->setText("1500"); // refused by the store; the spin steps back into range
    dlg->spin()->downButton()->click();
    EXPECT_EQ(storedValue(pane->params(), OvMA2, 0), 999);
    dlg->valueEdit()->setText("2");
    dlg->spin()->downButton()->click();
    EXPECT_EQ(dlg->valueEdit()->text(), QStringLiteral("2"));
}

// Edits two parameters of MA2 and one of MA, so that each reset can be checked both for what it
// restores and for what it must leave alone.
TEST_F(IndSetDlgTest, ResetRestoresTheSelectedParameterOrTheWholeIndicator)
{
    auto dlg = open();
    dlg->valueEdit()->setText("7");                 // M1
    dlg->paramList()->setCurrentRow(2);
    dlg->valueEdit()->setText("33");                // M3
    selectIndicator(*dlg, "MA");
    dlg->valueEdit()->setText("8");                 // another indicator's M1
    selectIndicator(*dlg, "MA2");
    // The row is chosen again after the indicator changed, so that the single reset acts on M3.
    dlg->paramList()->setCurrentRow(2);

    dlg->resetOneButton()->click();
    EXPECT_EQ(dlg->valueEdit()->text(), QStringLiteral("20"));
    EXPECT_EQ(storedValue(pane->params(), OvMA2, 2), 20);
    // M1 keeps its edited 7, which shows that the single reset touched the selected parameter
    // only.
    EXPECT_EQ(storedValue(pane->params(), OvMA2, 0), 7);

    dlg->paramList()->setCurrentRow(2);
    dlg->valueEdit()->setText("44");
    dlg->resetAllButton()->click();
    // The store's selection must be on MA2 before the loop, as selection() yields the parameters
    // of the indicator last selected.
    pane->params().Select(OvMA2);
    for (const _INDPARAM& p : pane->params().selection())
        EXPECT_EQ(p.Value, p.Default) << p.ParamNo;
    // The edit shows M3's default of 20 and not M1's 5, so the parameter row survives the reset.
    EXPECT_EQ(dlg->valueEdit()->text(), QStringLiteral("20"));
    EXPECT_EQ(storedValue(pane->params(), OvMA, 0), 8); // MA untouched
}

TEST_F(IndSetDlgTest, EscKeepsTheEditsAndChoosesNothing)
{
    auto dlg = open();
    dlg->valueEdit()->setText("30");
    // The key goes to the list, as it would with the focus there, and must still reach the dialog.
    // Values are stored while typing, so rejecting does not take the 30 back; m_SelInd stays at
    // -1, which stands for no choice.
    QTest::keyClick(dlg->indicatorList(), Qt::Key_Escape);
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->m_SelInd, -1);
    EXPECT_EQ(storedValue(pane->params(), OvMA2, 0), 30);
}

TEST_F(IndSetDlgTest, DoubleClickChoosesTheIndicatorAndEndsWithOk)
{
    auto dlg = open();
    selectIndicator(*dlg, "BBI");
    QListWidget* list = dlg->indicatorList();
    // The item's rectangle is in viewport coordinates, so the mouse events are sent to the
    // viewport and not to the list itself.
    const QRect r = list->visualItemRect(list->currentItem());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(dlg->m_SelInd, OvBBI);
}

TEST_F(IndSetDlgTest, EnterEndsWithOkWithoutChoosingUnlessTheValueIsNoNumber)
{
    auto dlg = open();
    dlg->valueEdit()->setText("x");
    QTest::keyClick(dlg->valueEdit(), Qt::Key_Return);
    EXPECT_TRUE(dlg->isVisible()); // said so and stayed open
    // One box came from setting the text to "x", the second from Enter, which checks the value
    // again before closing.
    EXPECT_EQ(boxes.calls().size(), 2u);

    dlg->valueEdit()->setText("9");
    // Had Enter pressed the reset button, M1 would be back at 5; the 9 checked below shows that it
    // did not.
    QTest::keyClick(dlg->resetOneButton(), Qt::Key_Return); // not a default button
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(dlg->m_SelInd, -1);
    EXPECT_EQ(storedValue(pane->params(), OvMA2, 0), 9);
}

// Neither pointer is set here. Typing, resetting and choosing must all cope with that, and the
// range shows dashes in place of numbers.
TEST_F(IndSetDlgTest, WithoutStoreOrCaptionsTheDialogIsEmptyAndHarmless)
{
    IndSetDlg dlg;
    dlg.show();
    EXPECT_EQ(dlg.indicatorList()->count(), 0);
    dlg.valueEdit()->setText("12");
    dlg.resetAllButton()->click();
    dlg.OnDblClkInd();
    EXPECT_EQ(dlg.m_SelInd, -1);
    EXPECT_EQ(dlg.rangeLabel()->text(), QStringLiteral("(--)"));
}

// Stands outside the fixture because that one forces English. The variable is cleared right after
// show() and before the first ASSERT, which could return early and leave the language set for
// later tests.
TEST(IndSetDlgSubChart, OpensOverTheSubChartPaneInTraditionalChinese)
{
    setenv("TESSEL_UI_LANGUAGE", "1028", 1);
    platform::testing::ensureGuiApp();
    Indicators pane;
    pane.m_LineType = 3;
    IndSetDlg dlg;
    dlg.m_pParams = &pane.params();
    dlg.m_pCaptions = &pane.m_Captions;
    dlg.m_CurInd = pane.m_LineType;
    dlg.show();
    unsetenv("TESSEL_UI_LANGUAGE");

    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("指標"));
    EXPECT_EQ(dlg.indicatorList()->count(), static_cast<int>(pane.m_Captions.size()));
    ASSERT_NE(dlg.indicatorList()->currentItem(), nullptr);
    // The expected text is looked up by the caption's Id, so the test does not depend on the order
    // of the captions or on their wording.
    const _INDCAP* current = nullptr;
    for (const _INDCAP& c : pane.m_Captions)
        if (c.Id == 3)
            current = &c;
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(dlg.indicatorList()->currentItem()->text(), QString::fromUtf16(current->Text));
    pane.params().Select(3);
    EXPECT_EQ(dlg.paramList()->count(), pane.params().selCount());
    saveShot(dlg, "indsetdlg-subchart-1028.png");
}

} // namespace
