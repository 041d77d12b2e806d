// The futures input bar: the symbol choice (event 4132, the calendar-spread label), the lot
// range check when the quantity is left, the completeness check, Clear and the focus frame.
#include "ordaxis/core/ordaxis_app.h"
#include "ordaxis/core/order_checks.h"
#include "ordaxis/core/tests/control_fixture.h"
#include "ordaxis/order-entry/bar_messages.h"
#include "ordaxis/order-entry/dlg_simple_opition.h"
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

_SYMINFO sym(std::u16string code, int exch, int sExch)
{
    _SYMINFO s;
    s.Symbol = std::move(code);
    s.Exch = std::uint16_t(exch);
    s.sExch = std::uint16_t(sExch);
    return s;
}

// Stands in for the window that owns the bar: it counts the send messages that reach it and
// answers 0 to everything.
class FuturesHost : public platform::Wnd {
public:
    int sends = 0;

protected:
    platform::LRESULT windowProc(platform::UINT msg, platform::WPARAM, platform::LPARAM) override
    {
        sends += msg == WM_BAR_SEND;
        return 0;
    }
};

class FuturesBar : public ControlTest {
protected:
    // Stored presets are deleted before the control and the bar exist, so settings from an earlier
    // run cannot change the results. The window must be active before a test starts, because the
    // focus checks depend on it.
    void SetUp() override
    {
        KtRegistry(u"Order").DeleteKey(u"Order\\PreSet");
        ordaxis::COrdaxisApp::instance().loggedIn = true;   // as the login dialog leaves it
        makeControl();
        control->SetQuoteOcxHandle(static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&site)));
        registerAuxStandIns();
        window = std::make_unique<QWidget>();
        bar = std::make_unique<DlgSimpleOpition>(window.get());
        window->resize(bar->size());
        bar->setHostWindow(host.handle());
        bar->setControl(control.get());
        window->show();
        window->activateWindow();
        ASSERT_TRUE(pumpUntil([this] { return window->isActiveWindow(); }));
    }
    void TearDown() override
    {
        // The bar is a child of the window but also has its own unique_ptr. Destroying the window
        // first would delete the bar as its child, and the pointer would then delete it again.
        // Both go before the base class tears down.
        bar.reset();
        window.reset();
        ControlTest::TearDown();
    }
    // Adds a symbol item as a host does and chooses it.
    void choose(const _SYMINFO& s)
    {
        bar->symbolCombo()->insertItem(0, QString::fromStdU16String(s.Symbol), symInfoData(&s));
        bar->symbolCombo()->setCurrentIndex(0);
        emit bar->symbolCombo()->activated(0);
    }

    // The expected labels and messages are in Traditional Chinese, so the language is fixed for
    // the whole test.
    ScopedUiLanguage traditional{"1028"};
    platform::MessageBoxRecorder boxes;
    QuoteSiteStandIn site;
    FuturesHost host;
    std::unique_ptr<QWidget> window;
    std::unique_ptr<DlgSimpleOpition> bar;
};

TEST_F(FuturesBar, ChoosingASymbolTellsTheControlAndACalendarSpreadTakesTheDifferenceLabel)
{
    const _SYMINFO plain = sym(u"2330", 2, 0);
    choose(plain);
    const auto events = log.of(ordaxis::ctrl::kOnMainEvent);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].args[0].toInt64(), 4132);
    EXPECT_EQ(events[0].args[1].toInt64(), 0);
    EXPECT_EQ(events[0].args[2].toInt64(), 0);
    // The symbol's digits arrive read as hexadecimal: "2330" becomes 0x2330, which is 9008, not
    // 2330.
    EXPECT_EQ(events[0].args[3].toInt64(), 0x2330);
    EXPECT_EQ(bar->priceLabel()->text(), QString::fromUtf16(u"價格"));
    EXPECT_EQ(bar->spreadList()->currentIndex(), 0);

    // Neither number decides alone: 7 makes a spread with 12 but not with 3, and 2 makes one with
    // 5 but not with 6.
    for (auto [exch, sExch, spread] : {std::tuple{12, 7, true}, {2, 5, true}, {2, 6, false}, {3, 7, false}}) {
        SCOPED_TRACE(exch * 100 + sExch);
        const _SYMINFO s = sym(u"TXF", exch, sExch);
        choose(s);
        EXPECT_EQ(bar->priceLabel()->text(), QString::fromUtf16(spread ? u"差/和" : u"價格"));
        EXPECT_EQ(bar->spreadList()->currentIndex(), spread ? 1 : 0);
        // The record ends with this pass of the loop, so the item holding its address must go
        // first.
        bar->symbolCombo()->removeItem(0);
    }

    // Clear with the spread still typed: the label goes back, the item and the text go.
    const _SYMINFO spread = sym(u"TXFB4", 12, 7);
    choose(spread);
    bar->priceEdit()->setText("12");
    bar->clearButton()->click();
    EXPECT_EQ(bar->priceLabel()->text(), QString::fromUtf16(u"價格"));
    EXPECT_EQ(bar->symbolCombo()->findText("TXFB4"), -1);
    EXPECT_EQ(bar->symbolCombo()->currentText(), QString());
    EXPECT_EQ(bar->priceEdit()->text(), QString());
    EXPECT_TRUE(pumpUntil([this] { return bar->openCloseList()->hasFocus(); }));
}

TEST_F(FuturesBar, LeavingAQuantityOutsideTheRangeWarnsAndPutsTheMinimumBackUnlessTheOrderFlattens)
{
    struct Case {
        const char* quantity;
        int openClose;   // 0 Auto, 1 Flatten, 2 Open, 3 Day trade
        bool warns;
    };
    // 100 is still inside the range and 101 is outside. An empty quantity warns under Auto but is
    // accepted under Flatten, where the field stays empty.
    const Case cases[] = {{"", 0, true}, {"101", 2, true}, {"0", 3, true}, {"100", 0, false}, {"", 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.quantity) + "/" + std::to_string(c.openClose));
        // The recorder keeps the boxes of earlier cases, so each case counts from here.
        const std::size_t before = boxes.calls().size();
        bar->openCloseList()->setCurrentIndex(c.openClose);
        // The check runs when the field loses the focus, so the field must really have it before
        // the side list takes it away.
        bar->quantityEdit()->setFocus();
        ASSERT_TRUE(pumpUntil([this] { return bar->quantityEdit()->hasFocus(); }));
        bar->quantityEdit()->setText(c.quantity);
        bar->sideList()->setFocus();
        // A refused quantity pulls the focus back to its field; an accepted one lets the side list
        // keep it.
        ASSERT_TRUE(pumpUntil([&] { return c.warns ? bar->quantityEdit()->hasFocus() : bar->sideList()->hasFocus(); }));
        ASSERT_EQ(boxes.calls().size(), before + (c.warns ? 1 : 0));
        if (c.warns) {
            EXPECT_EQ(boxes.calls().back().text, u"口數必須在設定範圍內1~100");
            EXPECT_EQ(bar->quantityEdit()->text(), "1");
        } else {
            EXPECT_EQ(bar->quantityEdit()->text(), c.quantity);
        }
    }
}

TEST_F(FuturesBar, ConfirmPostsOnlyACompleteOrderAndTheFrameFollowsTheFocus)
{
    const _SYMINFO s = sym(u"TXF202401", 2, 0);
    choose(s);
    bar->priceEdit()->setText("17250");
    // Symbol and price are set, but the bar has not been told it is ready, so this click brings up
    // the incomplete-order box and sends nothing.
    bar->confirmButton()->click();
    ASSERT_EQ(boxes.calls().size(), 1u);   // not ready yet
    EXPECT_EQ(boxes.calls()[0].text, u"送單條件不全,請檢查");
    bar->setReady(1);
    bar->confirmButton()->click();
    // The send is counted only once the host has handled the message, so the test runs the event
    // loop until then. The box count staying at 1 shows that the second click raised no warning.
    EXPECT_TRUE(pumpUntil([this] { return host.sends == 1; }));
    EXPECT_EQ(boxes.calls().size(), 1u);

    // Confirm, then Clear, then Confirm again: one frame, always around the focused button.
    for (QPushButton* b : {bar->confirmButton(), bar->clearButton(), bar->confirmButton()}) {
        b->setFocus();
        // The frame's rectangle lies 2 pixels outside the button on every side.
        const QRect around = b->geometry().adjusted(-2, -2, 2, 2);
        EXPECT_TRUE(pumpUntil([&] { return bar->focusFrame() == around; }));
        const QImage image = bar->grab().toImage();
        const QColor s = bar->surfaceColor();
        // The frame is drawn in the inverse of the surface colour; a channel of 240, for example,
        // becomes 15.
        const QColor inverted(255 - s.red(), 255 - s.green(), 255 - s.blue());
        for (QPushButton* other : {bar->confirmButton(), bar->clearButton()}) {
            const QRect g = other->geometry();
            // Samples the pixel just above the middle of each button's top edge, inside the
            // frame's rectangle. It must be inverted at the focused button and not at the other,
            // which shows that the old frame was erased when the focus moved.
            EXPECT_EQ(image.pixelColor(g.center().x(), g.top() - 1) == inverted, other == b);
        }
    }
}

// An empty price is refused in the order check's words for the order it would be: a single
// future's limit price must be above 0, a calendar spread's price is the net of its legs.
TEST_F(FuturesBar, AnEmptyPriceSaysWhatTheOrderCheckSaysForThatOrder)
{
    // With the bar ready and a quantity of 1 entered, the empty price is what remains to be
    // refused.
    bar->setReady(1);
    const struct {
        _SYMINFO symbol;
        OrderCheck refusal;
    } cases[] = {
        {sym(u"TXF202401", 2, 0), OrderCheck::PriceNotAboveZero},
        {sym(u"TXFB4", 12, 7), OrderCheck::NoPrice},
    };
    // Going through the cases by reference keeps each symbol at one address while its item points
    // at it. The trace text narrows character by character, which suits only plain ASCII codes.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.symbol.Symbol.begin(), c.symbol.Symbol.end()));
        choose(c.symbol);
        bar->quantityEdit()->setText("1");
        bar->priceEdit()->clear();
        const std::size_t asked = boxes.calls().size();
        bar->confirmButton()->click();
        ASSERT_EQ(boxes.calls().size(), asked + 1);
        EXPECT_EQ(boxes.calls().back().text, OrderCheckText(c.refusal));
        EXPECT_EQ(boxes.calls().back().caption, u"提示(AP)");
        bar->symbolCombo()->removeItem(0);
    }
}

// Checks only that both pictures could be saved; their content is compared with nothing.
TEST_F(FuturesBar, Screenshots)
{
    const _SYMINFO s = sym(u"TXF202401", 2, 0);
    choose(s);
    bar->priceEdit()->setText("17250");
    bar->sideList()->setCurrentIndex(1);
    bar->UpdateSideColor();
    const QString folder = qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath()) + "/shots";
    QDir().mkpath(folder);
    EXPECT_TRUE(bar->grab().save(folder + "/futures-bar-standard.png"));
    // The large template is built without a parent, control or host and is never shown; grab
    // renders it all the same.
    DlgSimpleOpition large(nullptr, DlgSimpleOpition::kTemplateLarge);
    EXPECT_TRUE(large.grab().save(folder + "/futures-bar-large.png"));
}

} // namespace
