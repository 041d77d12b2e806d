// The non-modal message box: posts return at once, each post shows its own box later.
#include "control_fixture.h"

#include "ordaxis/core/nm_message_box.h"
#include "platform/messagebox.h"

using namespace ordaxis;

TEST(NMMessageBox, PostsShowLaterAndTheOwnerEndsTheBox)
{
    ordaxistest::app();
    platform::MessageBoxRecorder boxes;
    platform::Wnd owner;
    platform::HWND holder = nullptr;
    EXPECT_FALSE(NMMessageBox_Post(u"nothing", &holder, u"cap"));   // no box window yet
    ASSERT_TRUE(NMMessageBox_Create(&holder, owner.handle()));
    EXPECT_FALSE(NMMessageBox_Create(&holder, owner.handle()));     // one window per holder

    ASSERT_TRUE(NMMessageBox_Post(u"first", &holder, u"Prompt(AP)"));
    ASSERT_TRUE(NMMessageBox_Post(u"second", &holder, nullptr));
    EXPECT_TRUE(boxes.calls().empty());   // the caller does not wait for a box
    QApplication::processEvents();
    const auto calls = boxes.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].text, u"first");
    EXPECT_EQ(calls[0].caption, u"Prompt(AP)");
    EXPECT_EQ(calls[1].caption, u"");

    // A command that is not an answer leaves the box; close ends it, with a box still queued.
    NMMessageBox_OnOwnerMessage(WM_COMMAND, &holder, 3);
    EXPECT_NE(holder, nullptr);
    ASSERT_TRUE(NMMessageBox_Post(u"never shown", &holder, nullptr));
    NMMessageBox_OnOwnerMessage(WM_CLOSE, &holder, 0);
    EXPECT_EQ(holder, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(boxes.calls().size(), 2u);
    EXPECT_FALSE(NMMessageBox_Post(u"late", &holder, nullptr));
    ASSERT_TRUE(NMMessageBox_Create(&holder, owner.handle()));   // a new window after the end
    NMMessageBox_OnOwnerMessage(WM_COMMAND, &holder, platform::IDOK);
    EXPECT_EQ(holder, nullptr);
}
