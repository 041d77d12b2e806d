/*
 * Drives the browser control against a recording engine, so that what the control does can be read
 * back without a real web page. The fixture makes the engine first, then the control, whose first
 * browser() call creates the recorded browser and its page. Calls are followed downwards, from the
 * control to the browser's recorded lists, while mouse, key and wheel events are sent to the
 * page's widgets to see which ones the control lets through. The Ctrl state is shared by all
 * controls in the process, so a test has to end with it released. The last two tests do without
 * the fixture: one has no engine at all, the other replaces the hook that opens web addresses.
 */
#include "basic/controls/explorer.h"

#include "platform/tests/gui_test_app.h"
#include "platform/tests/recording_browser.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

using basic::CExplorer1;
using platform::testing::RecordingBrowser;
using platform::testing::RecordingBrowserEngine;

namespace {

class ExplorerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // No widget can be built before there is a QApplication, so this comes ahead of the
        // control.
        platform::testing::ensureGuiApp();
        explorer = std::make_unique<CExplorer1>();
        explorer->resize(300, 200);
        EXPECT_EQ(engine.made, 0) << "no engine until the first call";
        // Asking for the browser is what creates it. The engine notes the newest one in last,
        // which is picked up right after.
        explorer->browser();
        browser = engine.last;
        ASSERT_NE(browser, nullptr);
        // A child window of the page, as a real engine makes one for its content.
        inner = new platform::testing::RecordingPage(browser->page);
    }
    void TearDown() override
    {
        // Ctrl may be left down by a test; the flag is process-wide.
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
        // Sent to the page so that it passes through the control's own key handling, which is
        // where the Ctrl flag is cleared.
        QApplication::sendEvent(browser->page, &up);
    }
    // Tells whether an event gets past the control's filter, by counting what the target has
    // received before and after. sendEvent delivers at once, so the count is final when it
    // returns. The cast is unchecked: target must be a RecordingPage, even when passed as a plain
    // QWidget.
    bool reaches(QWidget* target, QEvent&& event)
    {
        auto* page = static_cast<platform::testing::RecordingPage*>(target);
        const std::size_t before = page->received.size();
        QApplication::sendEvent(target, &event);
        return page->received.size() > before;
    }
    // The one button serves both as the button that changed and as the set held down, so a plain
    // move is made with Qt::NoButton.
    static QMouseEvent mouse(QEvent::Type type, Qt::MouseButton button)
    {
        return QMouseEvent(type, QPointF(5, 5), QPointF(5, 5), button, button, Qt::NoModifier);
    }
    // delta goes into the vertical angle delta, which Qt counts in eighths of a degree: 120 is one
    // notch of an ordinary wheel. The pixel delta stays empty.
    static QWheelEvent wheel(int delta, Qt::KeyboardModifiers modifiers)
    {
        return QWheelEvent(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                           Qt::NoScrollPhase, false);
    }

    // Declared before the control, so it is built first and outlives it when the fixture is
    // destroyed.
    RecordingBrowserEngine engine;
    std::unique_ptr<CExplorer1> explorer;
    RecordingBrowser* browser = nullptr;
    platform::testing::RecordingPage* inner = nullptr;
};

} // namespace

TEST_F(ExplorerTest, CallsReachTheControlByDispatchNumber)
{
    explorer->Navigate(QStringLiteral("http://127.0.0.1:8080/a.html"));
    EXPECT_EQ(browser->visited, QStringList{"http://127.0.0.1:8080/a.html"});
    EXPECT_EQ(explorer->get_LocationURL(), "http://127.0.0.1:8080/a.html");
    explorer->GoBack();
    explorer->GoForward();
    explorer->Stop();
    explorer->Refresh();
    EXPECT_EQ(browser->calls, (QStringList{"GoBack", "GoForward", "Stop", "Refresh"}));

    platform::Variant zoom;
    // With no input and a variant for output the zoom command is a query. It answers 100 here
    // because nothing has set the zoom yet.
    explorer->ExecWB(platform::OLECMDID_OPTICAL_ZOOM, 0, nullptr, &zoom);
    EXPECT_EQ(zoom.toInt64(), 100);
    const platform::Variant set(std::int32_t(130));
    // The same command with an input and no output sets the zoom instead.
    explorer->ExecWB(platform::OLECMDID_OPTICAL_ZOOM, 0, &set, nullptr);
    EXPECT_EQ(browser->zoom, 130);
    // Another command leaves the zoom alone.
    explorer->ExecWB(22, 0, &set, nullptr);
    EXPECT_EQ(browser->zoom, 130);

    // The four navigation calls are still in the list and would make the comparison below fail.
    browser->calls.clear();
    for (int command : {platform::OLECMDID_PRINT, platform::OLECMDID_PRINTPREVIEW, platform::OLECMDID_PAGESETUP})
        explorer->ExecWB(command, platform::OLECMDEXECOPT_DONTPROMPTUSER, nullptr, nullptr);
    EXPECT_EQ(browser->calls, (QStringList{"Print", "PrintPreview", "PageSetup"}));
}

TEST_F(ExplorerTest, PageModeAndHostTargetReachABrowserMadeLater)
{
    // Hides the fixture's engine inside this test. The control below gets its browser from this
    // newer engine, which is why the checks read this engine's last.
    platform::testing::RecordingBrowserEngine engine;
    CExplorer1 later;
    // Set while no browser exists yet, so the control has to keep the mode and hand it over when
    // the browser is made.
    later.setPageMode(platform::PageMode::Service);
    // A host that is asked about script errors. Exec returns S_OK whatever happens and puts its
    // decision in the output variant, so the tests below can tell the result code from the answer.
    struct Target : platform::OleCommandTarget {
        platform::HRESULT QueryStatus(const platform::Guid*, std::uint32_t, platform::OleCmd*, platform::OleCmdText*) override
        {
            return platform::S_OK;
        }
        platform::HRESULT Exec(const platform::Guid*, std::uint32_t, std::uint32_t, const platform::Variant*,
                               platform::Variant* out) override
        {
            *out = platform::Variant(answer);
            return platform::S_OK;
        }
        bool answer = true;
    } target;
    later.setHostCommandTarget(&target);
    ASSERT_NE(later.browser(), nullptr);
    EXPECT_EQ(engine.last->mode, platform::PageMode::Service);
    EXPECT_TRUE(engine.last->playScriptError("boom")) << "the host took the error over";
    // Only the answer changes, the result code is still S_OK. The next error must therefore be
    // judged by the output variant, read afresh for each error.
    target.answer = false;
    EXPECT_FALSE(engine.last->playScriptError("boom")) << "a host that does not answer true leaves it to the log";
    // This setting is changed after the browser was made and has to reach it without a new one
    // being created.
    later.setRestricted(true);
    EXPECT_TRUE(engine.last->restricted);
}

TEST_F(ExplorerTest, MouseMovesDoubleClicksAndTheRightButtonNeverReachThePage)
{
    // The child window is tried as well as the page, since the filter has to cover the widgets
    // nested inside the page. The casts give both list elements one type, which the loop's braces
    // need.
    for (QWidget* target : {static_cast<QWidget*>(browser->page), static_cast<QWidget*>(inner)}) {
        EXPECT_FALSE(reaches(target, mouse(QEvent::MouseMove, Qt::NoButton)));
        EXPECT_FALSE(reaches(target, mouse(QEvent::MouseButtonDblClick, Qt::LeftButton)));
        EXPECT_FALSE(reaches(target, mouse(QEvent::MouseButtonPress, Qt::RightButton)));
        EXPECT_FALSE(reaches(target, mouse(QEvent::MouseButtonRelease, Qt::RightButton)));
        // A single left click passes in both halves, though a left double click was held back
        // above.
        EXPECT_TRUE(reaches(target, mouse(QEvent::MouseButtonPress, Qt::LeftButton)));
        EXPECT_TRUE(reaches(target, mouse(QEvent::MouseButtonRelease, Qt::LeftButton)));
    }
    // Windows that are not the browser's keep their input.
    platform::testing::RecordingPage outside;
    // This page belongs to no browser control, so even a bare move must arrive.
    EXPECT_TRUE(reaches(&outside, mouse(QEvent::MouseMove, Qt::NoButton)));
}

TEST_F(ExplorerTest, NoKeyReachesThePageWhileCtrlIsHeld)
{
    // A plain key passes first, which shows that the refusals below come from Ctrl and not from
    // the helper.
    EXPECT_TRUE(reaches(inner, QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a")));
    // The Ctrl press is swallowed too, and seeing it is what sets the shared flag.
    EXPECT_FALSE(reaches(inner, QKeyEvent(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier)));
    EXPECT_FALSE(CExplorer1::ctrlUp());
    EXPECT_FALSE(reaches(inner, QKeyEvent(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier)));
    // The flag is shared: Ctrl held in one browser window silences every other one.
    CExplorer1 second;
    // Making the second browser moves engine.last on to it, while the fixture's browser and inner
    // still belong to the first.
    second.browser();
    EXPECT_FALSE(reaches(engine.last->page, QKeyEvent(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier)));
    // The release of another key still goes through while Ctrl is down: presses are held back, and
    // so is Ctrl itself in both directions.
    EXPECT_TRUE(reaches(inner, QKeyEvent(QEvent::KeyRelease, Qt::Key_C, Qt::ControlModifier)));
    // The release of Ctrl clears the flag without reaching the page, and the next plain key passes
    // again.
    EXPECT_FALSE(reaches(inner, QKeyEvent(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier)));
    EXPECT_TRUE(CExplorer1::ctrlUp());
    EXPECT_TRUE(reaches(inner, QKeyEvent(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "b")));
}

TEST_F(ExplorerTest, WithKeysBlockedNoKeyReachesThePageAndCtrlIsStillTracked)
{
    explorer->setKeysBlocked(true);
    EXPECT_FALSE(reaches(inner, QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a")));
    // Blocking is stricter than a held Ctrl, which lets the release of an ordinary key through.
    EXPECT_FALSE(reaches(inner, QKeyEvent(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a")));
    // Ctrl pressed here still silences the other browser windows until it is released here.
    EXPECT_FALSE(reaches(inner, QKeyEvent(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier)));
    EXPECT_FALSE(CExplorer1::ctrlUp());
    EXPECT_FALSE(reaches(inner, QKeyEvent(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier)));
    EXPECT_TRUE(CExplorer1::ctrlUp());
    explorer->setKeysBlocked(false);
    EXPECT_TRUE(reaches(inner, QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a")));
}

TEST_F(ExplorerTest, ACompletedNavigationReachesTheEventHandlerWithItsAddress)
{
    QStringList completed;
    // The handler gets the event's arguments as variants. The first one holds the address as a
    // UTF-16 string.
    explorer->events().on(platform::DISPID_WB_NAVIGATECOMPLETE2, [&](platform::Args a) {
        completed << QString::fromStdU16String(a[0].toBstr());
    });
    explorer->Navigate(QStringLiteral("http://127.0.0.1:8080/a.html"));
    EXPECT_TRUE(completed.isEmpty()) << "not before the page has loaded";
    // Navigate only starts the load. The event fires when the recorded browser is told that its
    // page has finished.
    browser->finishLoading();
    EXPECT_EQ(completed, QStringList{"http://127.0.0.1:8080/a.html"});
}

// The zoom moves by 5 for a wheel event of at least one notch, 120, in either direction. The size
// beyond that does not count: 240 gives 105, just as 120 does. A smaller turn such as 60 or -119
// leaves 100. Ctrl must be the sole modifier, so Ctrl with Shift does nothing.
TEST_F(ExplorerTest, CtrlWheelZoomsInStepsOfFivePerNotch)
{
    const struct {
        int delta;
        Qt::KeyboardModifiers modifiers;
        int zoom;
    } cases[] = {
        {120, Qt::ControlModifier, 105},  {240, Qt::ControlModifier, 105},
        {-120, Qt::ControlModifier, 95},  {60, Qt::ControlModifier, 100},
        {-119, Qt::ControlModifier, 100}, {120, Qt::ControlModifier | Qt::ShiftModifier, 100},
        {120, Qt::NoModifier, 100},
    };
    for (const auto& c : cases) {
        // Reset for each case, otherwise the steps would add up: 240 after 120 would end at 110.
        browser->zoom = 100;
        QWheelEvent event = wheel(c.delta, c.modifiers);
        QApplication::sendEvent(inner, &event);
        EXPECT_EQ(browser->zoom, c.zoom) << c.delta << " " << int(c.modifiers);
    }
    // Without Ctrl the page scrolls as usual.
    EXPECT_TRUE(reaches(inner, wheel(120, Qt::NoModifier)));
}

TEST(ExplorerWithoutEngine, EveryCallDoesNothing)
{
    platform::testing::ensureGuiApp();
    CExplorer1 explorer;
    // No recording engine is alive in this test, so there is nothing to make a browser from and
    // the calls below have to cope with that.
    EXPECT_EQ(explorer.browser(), nullptr);
    explorer.Navigate(QStringLiteral("http://127.0.0.1/"));
    platform::Variant zoom;
    explorer.ExecWB(platform::OLECMDID_OPTICAL_ZOOM, 0, nullptr, &zoom);
    // The query leaves the output variant empty instead of inventing a zoom.
    EXPECT_TRUE(zoom.isNullOrEmpty());
    EXPECT_TRUE(explorer.get_LocationURL().isEmpty());
}

TEST(WebAddress, OnlyHttpAndHttpsAddressesOpenInTheUsersBrowser)
{
    QList<QUrl> opened;
    // Takes the place of the real opener and notes each address that was accepted. The hook is
    // shared and the lambda refers to the local list, so the previous hook must be put back before
    // the test returns.
    auto previous = platform::setWebAddressHook([&](const QUrl& url) {
        opened << url;
        return true;
    });
    EXPECT_TRUE(platform::openWebAddress(QStringLiteral("https://example.com/help")));
    // The blanks around the address are trimmed off, as the list compared at the end shows.
    EXPECT_TRUE(platform::openWebAddress(QStringLiteral(" http://127.0.0.1:8080/x ")));
    // Refused are other schemes, plain paths and program names, and an address with the right
    // scheme but no host.
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "/usr/bin/xterm", "calc.exe", "", "http://",
                            "mailto:a@b.c", "ftp://host/file"})
        EXPECT_FALSE(platform::openWebAddress(QString::fromLatin1(bad))) << bad;
    platform::setWebAddressHook(std::move(previous));
    // Exactly two entries, so none of the refused addresses got as far as the hook.
    EXPECT_EQ(opened, (QList<QUrl>{QUrl("https://example.com/help"), QUrl("http://127.0.0.1:8080/x")}));
}
