// The options input bar: the option list and its descriptions move together, a choice tells the
// control, the lot range check on leaving the quantity, the completeness check and Clear.
#include "ordaxis/core/ordaxis_app.h"
#include "ordaxis/core/tests/control_fixture.h"
#include "ordaxis/order-entry/bar_messages.h"
#include "ordaxis/order-entry/dlg_simple_chioce.h"
#include "ordaxis/order-entry/sym_info.h"

#include "basic/ktregistry.h"

#include "platform/messagebox.h"
#include "ordaxis/drivers/ordaxis_ctrl_ids.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace ordaxis;
using namespace ordaxistest;

namespace {

// Drives the options order bar and checks how its two lists, its Clear and Confirm buttons and its
// quantity field behave. The fixture fills both lists row for row, so one index names the same
// option in each. The bar reports in two directions: a choice goes to the control, whose events
// the log collects, while Confirm reaches the host window as WM_BAR_SEND, which the host counts.
// Warnings land in the message box recorder, where the tests read their texts.
class OptionsHost : public platform::Wnd {
public:
    int sends = 0;

protected:
    platform::LRESULT windowProc(platform::UINT msg, platform::WPARAM, platform::LPARAM) override
    {
        sends += msg == WM_BAR_SEND;
        return 0;
    }
};

class OptionsBar : public ControlTest {
protected:
    void SetUp() override
    {
        // Cleared before the control and the bar exist, so values left under this key by an
        // earlier run cannot reach them.
        KtRegistry(u"Order").DeleteKey(u"Order\\PreSet");
        ordaxis::COrdaxisApp::instance().loggedIn = true;   // as the login dialog leaves it
        makeControl();
        control->SetQuoteOcxHandle(static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&site)));
        registerAuxStandIns();
        window = std::make_unique<QWidget>();
        bar = std::make_unique<DlgSimpleChioce>(window.get());
        window->resize(bar->size());
        bar->setHostWindow(host.handle());
        bar->setControl(control.get());
        // Three options as the host lists them: code in 223, description in 219.
        const char16_t* codes[3] = {u"TXO17200C4", u"TXO17300C4", u"2330"};
        // The options are fixture members, so the addresses handed to symInfoData stay valid for
        // as long as the bar lives.
        for (int i = 0; i < 3; ++i) {
            options[i].Symbol = codes[i];
            options[i].Exch = 2;
            options[i].sExch = 2;
            bar->symbolList()->addItem(QString::fromStdU16String(codes[i]), symInfoData(&options[i]));
            bar->descriptionList()->addItem(QStringLiteral("Call %1").arg(17200 + 100 * i));
        }
        window->show();
        window->activateWindow();
        // A widget has focus only in the active window; without this wait the focus checks could
        // not hold.
        ASSERT_TRUE(pumpUntil([this] { return window->isActiveWindow(); }));
    }
    void TearDown() override
    {
        // The bar is a child of the window: destroyed second, it would already have been deleted
        // by its parent and then be deleted again here.
        bar.reset();
        window.reset();
        ControlTest::TearDown();
    }

    ScopedUiLanguage traditional{"1028"};
    platform::MessageBoxRecorder boxes;
    QuoteSiteStandIn site;
    _SYMINFO options[3];
    OptionsHost host;
    std::unique_ptr<QWidget> window;
    std::unique_ptr<DlgSimpleChioce> bar;
};

TEST_F(OptionsBar, TheOptionAndItsDescriptionMoveTogetherAndAChoiceTellsTheControl)
{
    bar->symbolList()->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, which Qt keeps for a user's choice, so the test
    // emits it itself.
    emit bar->symbolList()->activated(2);
    EXPECT_EQ(bar->descriptionList()->currentIndex(), 2);
    const auto events = log.of(ordaxis::ctrl::kOnMainEvent);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].args[0].toInt64(), 4132);
    // The code's digits arrive read as hexadecimal: "2330" gives 0x2330, which is 9008.
    EXPECT_EQ(events[0].args[3].toInt64(), 0x2330);

    // A description picks its option without a new choice event.
    bar->descriptionList()->setCurrentIndex(0);
    emit bar->descriptionList()->activated(0);
    EXPECT_EQ(bar->symbolList()->currentIndex(), 0);
    // The log is not emptied in between, so the one event is still that of the first choice.
    EXPECT_EQ(log.of(ordaxis::ctrl::kOnMainEvent).size(), 1u);

    // Clear removes the chosen pair and leaves nothing chosen.
    bar->priceEdit()->setText("55");
    bar->clearButton()->click();
    ASSERT_EQ(bar->symbolList()->count(), 2);
    EXPECT_EQ(bar->symbolList()->itemText(0), "TXO17300C4");
    EXPECT_EQ(bar->descriptionList()->itemText(0), "Call 17300");
    // Row 0 now holds the former row 1, and -1 shows that it was not selected in place of the
    // removed one.
    EXPECT_EQ(bar->symbolList()->currentIndex(), -1);
    EXPECT_EQ(bar->priceEdit()->text(), QString());
    EXPECT_TRUE(pumpUntil([this] { return bar->openCloseList()->hasFocus(); }));
}

TEST_F(OptionsBar, ConfirmNeedsAChosenOptionAndTheQuantityStaysInRangeUnlessFlattening)
{
    bar->setReady(1);
    bar->priceEdit()->setText("55");
    bar->symbolList()->setCurrentIndex(-1);
    bar->confirmButton()->click();
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].text, u"請選擇商品。");
    bar->symbolList()->setCurrentIndex(1);
    bar->descriptionList()->setCurrentIndex(1);
    bar->confirmButton()->click();
    EXPECT_TRUE(pumpUntil([this] { return host.sends == 1; }));

    // 201 is one above the limit. With index 0 or 1, leaving the field warns, brings the focus
    // back and resets the text to 1; with index 2 the 201 stays and the focus moves on.
    for (auto [openClose, warns] : {std::pair{0, true}, {1, true}, {2, false}}) {
        SCOPED_TRACE(openClose);
        // The recorder keeps earlier boxes, so each pass compares with its own starting count.
        const std::size_t before = boxes.calls().size();
        bar->openCloseList()->setCurrentIndex(openClose);
        bar->quantityEdit()->setFocus();
        ASSERT_TRUE(pumpUntil([this] { return bar->quantityEdit()->hasFocus(); }));
        bar->quantityEdit()->setText("201");
        bar->sideList()->setFocus();
        // The init-capture copies warns because C++17 lambdas cannot capture a structured binding.
        ASSERT_TRUE(pumpUntil([&, warns = warns] { return warns ? bar->quantityEdit()->hasFocus() : bar->sideList()->hasFocus(); }));
        ASSERT_EQ(boxes.calls().size(), before + (warns ? 1 : 0));
        if (warns) {
            EXPECT_EQ(boxes.calls().back().text, u"口數必須在設定範圍內1~200");
        }
        EXPECT_EQ(bar->quantityEdit()->text(), warns ? "1" : "201");
    }

    const QString folder = qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath()) + "/shots";
    QDir().mkpath(folder);
    EXPECT_TRUE(bar->grab().save(folder + "/options-bar-standard.png"));
    DlgSimpleChioce large(nullptr, DlgSimpleChioce::kTemplateLarge);
    EXPECT_TRUE(large.grab().save(folder + "/options-bar-large.png"));
}

} // namespace
