/*
 * Sends progress, overlay and clear messages to a CProgressTaskBar and reads the outcome from its
 * taskbar object. A test fills the public fields first and sends the message afterwards, because
 * the message itself carries no values. Results are looked up with button(), keyed by the target
 * widget. The last test drives a TaskbarList directly.
 */
#include "basic/controls/progress_taskbar.h"

#include "platform/tests/gui_test_app.h"

#include <QPixmap>

#include <memory>

#include <gtest/gtest.h>

using basic::CProgressTaskBar;
using platform::TaskbarState;

TEST(ProgressTaskBar, OnThisSystemCreateFailsButMessagesStillReachTheTaskbar)
{
    platform::testing::ensureGuiApp();
    QWidget window;
    CProgressTaskBar bar;
    bar.target = &window;
    bar.progress = 0.7;
    // Create() fails here, yet it has to leave a taskbar object behind, since the rest of the test
    // sends messages through it.
    EXPECT_FALSE(bar.Create());
    EXPECT_FALSE(bar.active());
    ASSERT_NE(bar.taskbar(), nullptr);
    EXPECT_EQ(bar.objectName(), "CProgressTaskbarWnd");
    EXPECT_EQ(bar.progress, 0.7) << "no reset without success";
    EXPECT_EQ(bar.taskbar()->button(&window).state, TaskbarState::NoProgress) << "no clearing message";

    bar.progress = 0.5;
    EXPECT_EQ(bar.sendMessage(basic::kMsgSetProgressValue), 0);
    // The fraction is scaled to a total of 100, so 0.5 arrives as 50.
    EXPECT_EQ(bar.taskbar()->button(&window).completed, 50u);
    EXPECT_EQ(bar.taskbar()->button(&window).total, 100u);

    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    bar.overlayIcon = QIcon(pixmap);
    bar.overlayText = "Connecting";
    bar.sendMessage(basic::kMsgSetOverlay);
    EXPECT_EQ(bar.taskbar()->button(&window).overlayDescription, "Connecting");
    EXPECT_FALSE(bar.taskbar()->button(&window).overlayIcon.isNull());

    // Clearing ends in Normal, not in the NoProgress the button started with.
    bar.sendMessage(basic::kMsgClearProgress);
    const auto cleared = bar.taskbar()->button(&window);
    EXPECT_TRUE(cleared.overlayIcon.isNull());
    EXPECT_TRUE(cleared.overlayDescription.isEmpty());
    EXPECT_EQ(cleared.state, TaskbarState::Normal);
    EXPECT_EQ(platform::sendMessage(bar.handle(), basic::kMsgSetProgressValue), 0) << "reachable by handle";
}

TEST(ProgressTaskBar, WithoutATargetTheStateGoesNowhere)
{
    CProgressTaskBar bar;
    bar.Create();
    bar.progress = 1.0;
    EXPECT_EQ(bar.sendMessage(basic::kMsgSetProgressValue), 0);
    EXPECT_FALSE(bar.taskbar()->setProgressValue(nullptr, 1, 1));
    EXPECT_EQ(bar.taskbar()->button(nullptr).total, 0u);
}

TEST(ProgressTaskBar, AClosedWindowLeavesNoStateBehind)
{
    platform::testing::ensureGuiApp();
    platform::TaskbarList taskbar;
    auto window = std::make_unique<QWidget>();
    // Serves only as a lookup key once the widget is gone. If the entry stayed, a new widget at
    // the same address would start with 30 of 100.
    const QWidget* address = window.get();
    taskbar.setProgressValue(address, 30, 100);
    EXPECT_EQ(taskbar.button(address).completed, 30u);
    window.reset();
    EXPECT_EQ(taskbar.button(address).completed, 0u);
}
