// The order settings: what an opening shows of the stored key, what OK writes, and whom it tells.
#include "ordaxis/core/tests/control_fixture.h"
#include "ordaxis/order-entry/dlg_preset.h"
#include "ordaxis/order-entry/lot_stepper.h"
#include "ordaxis/core/preset_ranges.h"

#include "basic/ktregistry.h"

#include "platform/messagebox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <climits>

using namespace ordaxis;
using namespace ordaxistest;

namespace {

// Reads a setting straight from the registry, so a test sees what was written and not what the
// dialog believes. A value that can't be read gives -12345, which differs from every number the
// tests expect to be saved. A check against -12345 therefore means "not written".
std::int32_t stored(const char16_t* name, std::int32_t missing = -12345)
{
    std::int32_t value = 0;
    return KtRegistry(u"Order\\PreSet").ReadInt(name, value) ? value : missing;
}

// A registered window: the settings notices it got, and what the control believed at that time.
class Listener : public platform::Wnd {
public:
    explicit Listener(COrdaxisCtrl& control) : control_(control) {}
    // One entry for each notice received, so its size counts the notices and each value is the
    // control's setting at that moment.
    std::vector<int> senBSeen;

protected:
    platform::LRESULT windowProc(platform::UINT msg, platform::WPARAM, platform::LPARAM) override
    {
        // The control is asked while the notice is being handled. Asking after the click could not
        // show whether the window or the control was served first.
        if (msg == WM_ORDER_PRESETCHANGED)
            senBSeen.push_back(control_.sendWithoutConfirmation());
        return 0;
    }

private:
    // Held by reference, so the control must outlive the listener.
    COrdaxisCtrl& control_;
};

// Starts each test with the settings key deleted and a new control. Tests then store values
// through key, open the dialog, and compare the registry and the recorded message boxes.
class OrderSettings : public ControlTest {
protected:
    void SetUp() override
    {
        // Comes before the control is made, so that neither it nor the dialog meets values left by
        // an earlier test.
        KtRegistry(u"Order").DeleteKey(u"Order\\PreSet");
        makeControl();
    }
    // The expected texts are Traditional Chinese. As a member this is in force before SetUp makes
    // the control.
    ScopedUiLanguage traditional{"1028"};
    KtRegistry key{u"Order\\PreSet"};
    // Takes the place of the user at message boxes. With no answer set, the save question counts
    // as agreed: the first test saves without setting one.
    platform::MessageBoxRecorder boxes;
};

TEST_F(OrderSettings, AnEmptyKeyOpensWithTheDefaultsAndSavesThemInOrder)
{
    DlgPreSet dlg(*control);
    EXPECT_EQ(dlg.positionBox()->currentIndex(), 0);
    EXPECT_EQ(dlg.clearItemBox()->currentIndex(), 0);
    EXPECT_EQ(dlg.reportKindBox()->currentIndex(), 0);
    EXPECT_FALSE(dlg.emptyBox()->isChecked());
    EXPECT_FALSE(dlg.sendDirectBox()->isChecked());
    EXPECT_FALSE(dlg.rangeBox()->isChecked());
    // isHidden, because isVisible would be false for every child while the dialog itself is not
    // shown yet.
    EXPECT_TRUE(dlg.rangeBox()->isHidden());
    EXPECT_TRUE(dlg.reportBox()->isChecked());
    EXPECT_EQ(dlg.secondsEdit()->text(), QStringLiteral("5"));
    EXPECT_EQ(dlg.positionBox()->itemText(4), QStringLiteral("買賣別"));
    dlg.show();
    dlg.grab().save(qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath()) + "/order-settings.png");

    dlg.saveButton()->click();
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].text, u"是否保存設定值？");
    EXPECT_EQ(boxes.calls()[0].caption, u"提示(AP)");
    // In each pair the Up name holds the lower end, the default quantity, and the Down name the
    // upper limit, such as 1 and 499.
    const std::pair<const char16_t*, std::int32_t> values[] = {
        {u"m_SNumUp", 1}, {u"m_SNumDown", 499}, {u"m_FNumUp", 1}, {u"m_FNumDown", 100}, {u"m_ONumUp", 1},
        {u"m_ONumDown", 200}, {u"m_SenB", 0}, {u"m_IsRange", 0}, {u"m_EmpB", 0}, {u"Position", 0},
        {u"m_ClearItem", 0}, {u"m_IsSetReport", 1}, {u"m_OrderNum", 5}, {u"m_DeleteNum", 5}, {u"m_DealNum", 5}};
    for (const auto& [name, value] : values)
        EXPECT_EQ(stored(name), value) << QString::fromUtf16(name).toStdString();
    EXPECT_FALSE(dlg.isVisible());
}

TEST_F(OrderSettings, StoredValuesAreCheckedOnTheWayIn)
{
    key.WriteInt(u"m_SNumDown", 600);
    // The position box has no row 7, so it opens with none selected (-1), and saving writes that
    // -1 back.
    key.WriteInt(u"Position", 7);
    const std::uint16_t twoBytes = 9;
    key.WriteBinary(u"m_DealNum", &twoBytes, sizeof twoBytes);
    key.WriteInt(u"m_DeleteNum", 8);
    DlgPreSet dlg(*control);
    EXPECT_EQ(dlg.positionBox()->currentIndex(), -1);
    // One edit serves all three report kinds and shows the seconds of the chosen one: index 0 is
    // m_OrderNum, 1 is m_DeleteNum and 2 is m_DealNum.
    dlg.reportKindBox()->setCurrentIndex(2);
    EXPECT_EQ(dlg.secondsEdit()->text(), QStringLiteral("5"));   // a 2-byte value reads as its default
    dlg.reportKindBox()->setCurrentIndex(1);
    EXPECT_EQ(dlg.secondsEdit()->text(), QStringLiteral("8"));
    // Typed seconds are stored for the chosen kind; letters give 0.
    dlg.secondsEdit()->setText(QStringLiteral("25"));
    // Typed text is not held to the spin's 1..10: 25 is kept here and saved as 25 below.
    EXPECT_EQ(dlg.reportSeconds(1), 25);
    dlg.reportKindBox()->setCurrentIndex(0);
    dlg.secondsEdit()->setText(QStringLiteral("ab"));
    EXPECT_EQ(dlg.reportSeconds(0), 0);

    dlg.saveButton()->click();
    // The stored 600 is above the limit of 499, so 499 is what gets saved.
    EXPECT_EQ(stored(u"m_SNumDown"), 499);
    EXPECT_EQ(stored(u"Position"), -1);
    EXPECT_EQ(stored(u"m_DeleteNum"), 25);
    EXPECT_EQ(stored(u"m_OrderNum"), 0);
}

TEST_F(OrderSettings, StoredValuesAtTheEndsOfTheirRangeReadAsTheDialogSavesThem)
{
    // Seconds beyond the spin's 1..10 show as its ends; the up arrow stays at 10.
    key.WriteInt(u"m_DeleteNum", INT_MAX);
    key.WriteInt(u"m_DealNum", INT_MIN);
    DlgPreSet dlg(*control);
    dlg.reportKindBox()->setCurrentIndex(1);
    EXPECT_EQ(dlg.secondsEdit()->text(), QStringLiteral("10"));
    dlg.secondsUpButton()->click();
    EXPECT_EQ(dlg.secondsEdit()->text(), QStringLiteral("10"));
    dlg.reportKindBox()->setCurrentIndex(2);
    EXPECT_EQ(dlg.secondsEdit()->text(), QStringLiteral("1"));
    // Typed past the range, the arrow steps from the range's end.
    dlg.secondsEdit()->setText(QStringLiteral("2147483647"));
    // Adding 1 to 2147483647 would overflow a 32-bit integer, so the typed number has to be
    // brought down to 10 before the step, which then stays there.
    dlg.secondsUpButton()->click();
    EXPECT_EQ(dlg.secondsEdit()->text(), QStringLiteral("10"));
    dlg.show();
    dlg.grab().save(qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath()) + "/order-settings-clamped.png");
}

TEST(LotStepper, StepsAtTheEndsOfTheIntegerRangeStayThere)
{
    QWidget host;
    auto* edit = new QLineEdit(&host);
    LotStepper stepper(edit, &host);
    for (const std::int32_t end : {INT_MAX, INT_MIN}) {
        // The range is the single value at the end, and the step goes outward: up from INT_MAX,
        // down from INT_MIN. Plain 32-bit addition would overflow in both cases.
        stepper.setRange(end, end);
        stepper.setPosition(end);
        stepper.step(end == INT_MAX ? 1 : -1);
        EXPECT_EQ(edit->text(), QString::number(end));
    }
    // A range the store gave as minimum and maximum both INT_MAX reads as the stock range.
    EXPECT_EQ(LotMinimum(INT_MAX, kStockLotUpper), 1);
    EXPECT_EQ(LotMaximum(INT_MAX, kStockLotUpper), kStockLotUpper);
    // A stored maximum of 0 gives the upper limit instead, while the minimum of 7 below is in
    // range and is kept.
    EXPECT_EQ(LotMaximum(0, kFuturesLotUpper), kFuturesLotUpper);
    EXPECT_EQ(LotMinimum(7, kOptionsLotUpper), 7);
}

TEST_F(OrderSettings, AMinimumNotBelowItsMaximumKeepsTheDialogOpen)
{
    // Equal ends are the edge case: 10 is not below 10, so the save is refused.
    key.WriteInt(u"m_FNumUp", 10);
    key.WriteInt(u"m_FNumDown", 10);
    Listener listener(*control);
    // Without this registration the listener would hear nothing in any case, and its empty list
    // would prove nothing.
    control->AddHWnd(platform::handleToInt(listener.handle()));
    DlgPreSet dlg(*control);
    dlg.show();
    dlg.saveButton()->click();
    // The refusal is the only box, so the question whether to save was never asked.
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].text, u"下單預設數量必須小于下單上限數量");
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(stored(u"m_SNumUp"), -12345);   // nothing written
    EXPECT_TRUE(listener.senBSeen.empty());   // nobody told
}

TEST_F(OrderSettings, CancelWritesNothingYetTellsTheWindowsThenTheControl)
{
    Listener listener(*control);
    control->AddHWnd(platform::handleToInt(listener.handle()));
    DlgPreSet dlg(*control);
    dlg.sendDirectBox()->setChecked(true);
    // Another writer switched confirmations off meanwhile: the control learns it from the notice.
    key.WriteInt(u"m_SenB", 1);
    // Answers the save question with Cancel. The dialog closes all the same and the notice still
    // goes out.
    boxes.setAnswer(platform::IDCANCEL);
    dlg.saveButton()->click();
    // m_SNumUp is the one to look at, since the test wrote m_SenB itself.
    EXPECT_EQ(stored(u"m_SNumUp"), -12345);
    ASSERT_EQ(listener.senBSeen.size(), 1u);
    EXPECT_EQ(listener.senBSeen[0], 0);   // the window first, while the control had not re-read yet
    EXPECT_EQ(control->sendWithoutConfirmation(), 1);
    EXPECT_FALSE(dlg.isVisible());
}

TEST_F(OrderSettings, TheEnglishReportKindsReadOrderChangeAndFill)
{
    // SetUp made this control under Traditional Chinese. It is released first, so that the next
    // one is made with English already in force.
    control.reset();
    ScopedUiLanguage english("1033");
    makeControl();
    DlgPreSet dlg(*control);
    ASSERT_EQ(dlg.reportKindBox()->count(), 3);
    EXPECT_EQ((QStringList{dlg.reportKindBox()->itemText(0), dlg.reportKindBox()->itemText(1), dlg.reportKindBox()->itemText(2)}),
              (QStringList{"Order", "Chg/Del", "Fill"}));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Setting"));
    // Every check box and label holds its whole text, the control beside it after it.
    for (QAbstractButton* box : dlg.findChildren<QCheckBox*>())
        EXPECT_GE(box->width(), box->sizeHint().width()) << box->text().toStdString();
    EXPECT_LE(dlg.emptyBox()->geometry().right(), dlg.clearItemBox()->x());
    EXPECT_LE(dlg.clearItemBox()->geometry().right(), dlg.width());
    dlg.grab().save(qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath()) + "/order-settings-english.png");
    // The spin button steps within 1..10.
    for (int i = 0; i < 12; ++i)
        dlg.stepSeconds(1);
    // From the default of 5, twelve steps would reach 17 without the upper end.
    EXPECT_EQ(dlg.secondsEdit()->text(), QStringLiteral("10"));
}

} // namespace
