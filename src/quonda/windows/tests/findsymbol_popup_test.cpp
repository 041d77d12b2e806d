// The symbol search pop-up, opened by typing into a registered host window and driven by keys
// as a user drives it, against the demo server's market.
#include "windowsfixture.h"

#include "quonda/windows/findsymboldlg.h"

#include "basic/ktregistry.h"
#include "platform/host_msg.h"
#include "platform/keyhook.h"
#include "platform/tests/image_probe.h"

#include <QApplication>
#include <QHeaderView>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QTreeView>

namespace {

using namespace quondatest;
using platform::rgb;
using quonda::Dlg_FindSymbol;

// A host window: a main window with a message window of its own.
struct HostWindow {
    HostWindow()
    {
        widget.setWindowTitle(QStringLiteral("host"));
        widget.setGeometry(120, 90, 700, 500);
        widget.show();
    }
    int64_t handle() const { return platform::handleToInt(wnd.handle()); }
    QWidget widget;
    // Declared after widget, so it is built on a finished widget and destroyed before it.
    platform::Wnd wnd{&widget};
};

// One symbol-change event as the fixture's handler recorded it; chosen is 0 when the event carried
// no array.
struct SymbolChange {
    int64_t chosen;
    int32_t count;
    int64_t window;
};

class SearchPopup : public WindowsTest {
protected:
    void SetUp() override
    {
        WindowsTest::SetUp();
        loginToMarket();
        sink.on(quonda::quondactrl::kOnSymbolChange, [this](platform::Args a) {
            // The first argument is the address of an array of record addresses. Its first element
            // is read inside the handler, so the tests don't depend on how long the array lives.
            const auto* element = reinterpret_cast<const int64_t*>(a[0].toInt64());
            changes.push_back({element != nullptr ? *element : 0, static_cast<int32_t>(a[1].toInt64()), a[2].toInt64()});
        });
        host = std::make_unique<HostWindow>();
        // Each test starts with this one window registered under the value name 7; the pop-up is
        // fetched from the control only after that.
        ASSERT_EQ(ctrl->call(quonda::quondactrl::kAddFindSymbolDlg, {platform::Variant(u"7"), platform::Variant(host->handle())}).toInt64(), 1);
        popup = ctrl->findSymbolDlg();
        ASSERT_NE(popup, nullptr);
    }
    void TearDown() override
    {
        // The pop-up pointer is borrowed from the control, so it is dropped before the base
        // teardown. The host goes last, which keeps its registered handle alive until that
        // teardown is over.
        popup = nullptr;
        WindowsTest::TearDown();
        host.reset();
    }
    // Enter as the host's message filter receives it.
    void enter()
    {
        // The message is passed by address as an integer and lives on this stack frame, so it is
        // valid only during the call. 13 is the key code of Enter.
        const platform::HostMsg msg{host->handle(), platform::WM_KEYDOWN, 13, 0};
        ctrl->call(quonda::quondactrl::kKtPreTranslateMessage, {platform::Variant(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&msg)))});
    }
    int rows() const { return popup->results().rowCount(); }

    std::unique_ptr<HostWindow> host;
    Dlg_FindSymbol* popup = nullptr;
    std::vector<SymbolChange> changes;
};

// Follows one search from opening to Escape: a full list in red, a narrowed one in blue, then a
// hidden pop-up with an empty edit.
TEST_F(SearchPopup, ALetterTypedInTheHostOpensItAtTheHostsLowerRightCorner)
{
    type(&host->widget, Qt::Key_1, QStringLiteral("1"));
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->valueName(), u"7");
    EXPECT_EQ(popup->target(), host->handle());
    EXPECT_EQ(popup->edit()->text(), QStringLiteral("1")) << "the key that opened it is its first letter";
    EXPECT_EQ(rows(), Dlg_FindSymbol::kResultLimit) << "more than 100 codes begin with 1";
    EXPECT_EQ(popup->results().colour(), QColor(255, 0, 0));
    // Inside the host's frame by half its border: the corner of the host's client area.
    const QRect frame = host->widget.frameGeometry();
    const QRect client = host->widget.geometry();
    // Half of the difference between frame and client is the border on one side: a frame 708 wide
    // around a client of 700 puts the pop-up's right edge 4 pixels inside the frame's. The
    // vertical difference is halved in the same way, title bar included.
    EXPECT_EQ(popup->frameGeometry().right(), frame.right() - (frame.width() - client.width()) / 2);
    EXPECT_EQ(popup->frameGeometry().bottom(), frame.bottom() - (frame.height() - client.height()) / 2);

    // Further letters narrow the list, now blue.
    type(popup, Qt::Key_1, QStringLiteral("1"));
    type(popup, Qt::Key_0, QStringLiteral("0"));
    EXPECT_EQ(popup->edit()->text(), QStringLiteral("110"));
    EXPECT_GT(rows(), 0);
    // Being under the limit is what separates this list from the first one, and the colour checked
    // next changes with it.
    EXPECT_LT(rows(), Dlg_FindSymbol::kResultLimit);
    EXPECT_EQ(popup->results().colour(), QColor(0, 0, 255));
    const QImage shot = screenshot(popup, "findsymbol_popup");
    const QRect listArea = popup->list()->geometry();
    // The model's colour is only what the view is told to use; the screenshot shows that the rows
    // were really painted with it.
    EXPECT_FALSE(platform::testing::colourBounds(shot, listArea, rgb(0, 0, 255), 60).isEmpty()) << "blue rows";
    EXPECT_EQ(popup->list()->header()->sectionSize(0) > 0, true);

    // Letters are shown upper case.
    type(popup, Qt::Key_A, QStringLiteral("a"));
    EXPECT_EQ(popup->edit()->text(), QStringLiteral("110A"));

    type(popup, Qt::Key_Escape);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_TRUE(popup->edit()->text().isEmpty()) << "it opens empty the next time";
}

TEST_F(SearchPopup, AltExtendedAndUnprintableKeysAndAnUnregisteredWindowOpenNothing)
{
    type(&host->widget, Qt::Key_1, QStringLiteral("1"), Qt::AltModifier);
    type(&host->widget, Qt::Key_Space, QStringLiteral(" "));
    type(&host->widget, Qt::Key_Home);
    type(&host->widget, Qt::Key_Shift);
    EXPECT_FALSE(popup->isVisible());

    // This window has a message window too but is never registered. The key is the one that opens
    // the pop-up from the registered host, so registration is the only difference.
    HostWindow other;
    type(&other.widget, Qt::Key_1, QStringLiteral("1"));
    EXPECT_FALSE(popup->isVisible());
}

// A text field of the host window that has the focus keeps every key, as a price or a code
// typed into an order pane must; focused anywhere else, the same key opens the pop-up.
TEST_F(SearchPopup, AFocusedTextFieldKeepsTheKeysAndAnyOtherFocusOpensThePopUp)
{
    host->widget.activateWindow();
    auto* readOnly = new QLineEdit(&host->widget);
    readOnly->setReadOnly(true);
    auto* editable = new QComboBox(&host->widget);
    editable->setEditable(true);
    // A disabled field can't take the focus, so it has no place in the table of cases and is
    // passed to takesTypedText directly at the end.
    auto* disabledEdit = new QLineEdit(&host->widget);
    disabledEdit->setEnabled(false);
    auto* readOnlyText = new QTextEdit(&host->widget);
    readOnlyText->setReadOnly(true);
    // keeps is true where the key belongs to the focused widget and the pop-up has to stay hidden.
    struct Case {
        QWidget* focus;
        bool keeps;
    };
    const Case cases[] = {
        {new QLineEdit(&host->widget), true},       {editable, true},
        {new QSpinBox(&host->widget), true},        {new QDoubleSpinBox(&host->widget), true},
        {new QTextEdit(&host->widget), true},       {new QPlainTextEdit(&host->widget), true},
        {readOnly, false},                          {new QComboBox(&host->widget), false},
        {new QPushButton(&host->widget), false},    {readOnlyText, false},
        {&host->widget, false},
    };
    for (const Case& c : cases) {
        // Children created after their parent was shown stay hidden until they are shown
        // themselves.
        c.focus->show();
        c.focus->setFocus();
        // If a widget refused the focus, the key would be tested against the widget of the case
        // before it, so the test stops here instead.
        ASSERT_EQ(host->widget.focusWidget(), c.focus);
        type(&host->widget, Qt::Key_2, QStringLiteral("2"));
        EXPECT_EQ(popup->isVisible(), !c.keeps) << c.focus->metaObject()->className();
        if (c.keeps) {
            EXPECT_TRUE(platform::takesTypedText(c.focus));
        }
        // Each case needs a hidden pop-up to start from; one left open would fail the next case
        // that keeps its keys.
        popup->hide();
    }
    EXPECT_FALSE(platform::takesTypedText(disabledEdit));
    EXPECT_FALSE(platform::takesTypedText(nullptr));
}

TEST_F(SearchPopup, DownEntersTheListAndUpOnItsFirstRowReturnsToTheEdit)
{
    type(&host->widget, Qt::Key_1, QStringLiteral("1"));
    ASSERT_GT(rows(), 0);
    type(popup, Qt::Key_Down);
    EXPECT_EQ(popup->focusWidget(), popup->list());
    // Row 2 and not row 1: from row 1 the press would already reach row 0, and the release would
    // then find the list on its first row.
    popup->list()->setCurrentIndex(popup->results().index(2, 0));
    type(popup, Qt::Key_Up);   // to row 1: the list keeps the focus
    EXPECT_EQ(popup->focusWidget(), popup->list());
    popup->list()->setCurrentIndex(popup->results().index(0, 0));
    press(popup, Qt::Key_Up);  // only the release counts
    EXPECT_EQ(popup->focusWidget(), popup->list());
    release(popup, Qt::Key_Up);
    EXPECT_EQ(popup->focusWidget(), popup->edit());
    // The text comes back selected, so the next letter typed replaces it.
    EXPECT_EQ(popup->edit()->selectedText(), QStringLiteral("1"));
}

// Covers four presses of Enter: two report a symbol, one finds no rows and one finds the pop-up
// hidden. The event count therefore ends at 2.
TEST_F(SearchPopup, EnterReportsTheSelectedSymbolToTheHostAndHides)
{
    type(&host->widget, Qt::Key_1, QStringLiteral("1"));
    ASSERT_GT(rows(), 3);
    // A copy, because records() returns a reference to the model's own vector, which the next
    // search refills.
    const std::vector<int64_t> shown = popup->results().records();
    enter();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].chosen, shown[0]) << "the first row when none is selected";
    EXPECT_EQ(changes[0].count, 1);
    EXPECT_EQ(changes[0].window, host->handle());
    EXPECT_FALSE(popup->isVisible());

    type(&host->widget, Qt::Key_1, QStringLiteral("1"));
    type(popup, Qt::Key_Down);
    // The fourth row differs from the fallback of row 0, so the event must come from the
    // selection.
    popup->list()->setCurrentIndex(popup->results().index(3, 0));
    const int64_t fourth = popup->results().records()[3];
    enter();
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[1].chosen, fourth);

    // No rows: hidden without an event. Enter while hidden does nothing.
    type(&host->widget, Qt::Key_Q, QStringLiteral("q"));
    // Replaces the whole text at once; the assertion below makes sure that nothing in the market
    // matches it.
    popup->edit()->setText(QStringLiteral("QQQQQ"));
    ASSERT_EQ(rows(), 0);
    enter();
    EXPECT_FALSE(popup->isVisible());
    enter();
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(SearchPopup, PauseHookStopsTheKeysUntilResumed)
{
    EXPECT_TRUE(ctrl->call(quonda::quondactrl::kPauseHook, {platform::Variant(true)}).toBool());
    type(&host->widget, Qt::Key_1, QStringLiteral("1"));
    EXPECT_FALSE(popup->isVisible());
    ctrl->call(quonda::quondactrl::kPauseHook, {platform::Variant(false)});
    // The same key in the same window now opens the pop-up, so only the pause held it back before.
    type(&host->widget, Qt::Key_1, QStringLiteral("1"));
    EXPECT_TRUE(popup->isVisible());
}

// Both calls return the number of registered windows. Starting from the one made in SetUp, it
// stays 1 when the host is added again, rises to 2 with the other window, stays 2 for an unknown
// handle and falls to 1 when the host is removed.
TEST_F(SearchPopup, RegistrationsAreKeptOncePerWindow)
{
    HostWindow other;
    EXPECT_EQ(ctrl->AddFindSymbolDlg(u"7", host->handle()), 1) << "the same window again";
    EXPECT_EQ(ctrl->AddFindSymbolDlg(u"8", other.handle()), 2);
    EXPECT_EQ(ctrl->call(quonda::quondactrl::kDelFindSymbolDlg, {platform::Variant(int64_t(0x1234))}).toInt64(), 2) << "an unknown window";
    EXPECT_EQ(ctrl->DelFindSymbolDlg(host->handle()), 1);
    EXPECT_EQ(ctrl->findSymbolDlg(), popup) << "the pop-up stays";
    type(&host->widget, Qt::Key_1, QStringLiteral("1"));
    EXPECT_FALSE(popup->isVisible());
    type(&other.widget, Qt::Key_1, QStringLiteral("1"));
    EXPECT_TRUE(popup->isVisible());
    // The value name follows the window that was typed into, here the one registered as 8.
    EXPECT_EQ(popup->valueName(), u"8");
}

TEST_F(SearchPopup, ThePlaceIsSavedUnderTheValueNameAndRestored)
{
    type(&host->widget, Qt::Key_1, QStringLiteral("1"));
    popup->resize(330, 260);
    // Taken while the pop-up is still visible, as the size that hiding it has to store.
    const QRect shown = popup->frameGeometry();
    popup->hide();
    int32_t place[4] = {};
    KtRegistry reg;
    ASSERT_TRUE(reg.Open(u"QuondaOCX\\Config"));
    ASSERT_TRUE(reg.ReadBinary(u"FindWindowsRect[7]", place, sizeof place));
    // The four numbers are left, top, right and bottom, with right and bottom one past the last
    // pixel. A frame 330 wide at x = 100 is stored as 100 and 430, while QRect::right() would give
    // 429.
    EXPECT_EQ(place[2] - place[0], shown.width());
    EXPECT_EQ(place[3] - place[1], shown.height());

    // Changes the size while hidden, so that the old size can return only from the saved place.
    // The position is not compared.
    popup->resize(100, 100);
    type(&host->widget, Qt::Key_1, QStringLiteral("1"));
    EXPECT_EQ(popup->frameGeometry().size(), shown.size());
}

} // namespace
