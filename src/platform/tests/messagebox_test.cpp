#include "platform/messagebox.h"

#include "platform/tests/gui_test_app.h"

#include <QApplication>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <cerrno>

using namespace platform;

TEST(MessageBox, RecorderSeesTheTextAndGivesTheAnswer)
{
    {
        MessageBoxRecorder outer(IDOK);
        {
            MessageBoxRecorder inner(IDNO);
            EXPECT_EQ(messageBox(nullptr, u"Delete?", u"Confirm", MB_YESNO | MB_ICONQUESTION), IDNO);
            inner.setAnswer(IDYES);
            EXPECT_EQ(messageBox(nullptr, u"Again?", u"Confirm", MB_YESNO), IDYES);
            ASSERT_EQ(inner.calls().size(), 2u);
            EXPECT_EQ(inner.calls()[0].text, u"Delete?");
            EXPECT_EQ(inner.calls()[0].type, MB_YESNO | MB_ICONQUESTION);
            EXPECT_TRUE(inner.sawText(u"Confirm"));
        }
        // The inner recorder gave the hook back to the outer one.
        EXPECT_EQ(messageBox(nullptr, u"x", u"Load Wardex.dll Err", MB_ICONERROR), IDOK);
        EXPECT_TRUE(outer.sawText(u"Load Wardex.dll Err"));
        EXPECT_EQ(outer.calls().size(), 1u);
    }
}

// A short text under a longer title: the box is wide enough for the title bar to show it whole;
// a long text keeps its own width.
TEST(MessageBox, TheBoxIsAsWideAsItsTitleNeeds)
{
    platform::testing::ensureGuiApp();
    const struct {
        const char16_t* text;
        const char16_t* caption;
        unsigned type;
    } cases[] = {
        {u"Please log in to trading first.", u"System Message", MB_OK},
        {u"OK?", u"Prompt(AP)", MB_OKCANCEL | MB_ICONQUESTION},
        {u"好", u"系統信息", MB_OK | MB_ICONWARNING},
        {u"x", u"A title far longer than the box's text and its buttons would make it", MB_OK},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<QMessageBox> box = makeMessageBox(nullptr, c.text, c.caption, c.type);
        box->show();
        QApplication::processEvents();
        EXPECT_GE(box->width(), titleBarWidth(box->windowTitle(), box->font())) << QString::fromUtf16(c.caption).toStdString();
        EXPECT_EQ(box->windowTitle(), QString::fromUtf16(c.caption));
        box->hide();
    }
    const std::unique_ptr<QMessageBox> wide = makeMessageBox(nullptr, std::u16string(300, u'w'), u"T");
    wide->show();
    QApplication::processEvents();
    EXPECT_GT(wide->width(), titleBarWidth(QStringLiteral("T"), wide->font()));
}

// A box that comes by itself stays above windows that stay on top (an order's confirmation), so
// that the window it blocks is never the one the trader sees; the others are ordinary windows.
TEST(MessageBox, ATopmostBoxStaysAboveEveryWindow)
{
    platform::testing::ensureGuiApp();
    for (const unsigned type : {MB_OK, MB_OK | MB_TOPMOST, MB_OKCANCEL | MB_ICONWARNING | MB_TOPMOST}) {
        const std::unique_ptr<QMessageBox> box = makeMessageBox(nullptr, u"The link has ended.", u"Tessel", type);
        EXPECT_EQ(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint), (type & MB_TOPMOST) != 0) << type;
        EXPECT_EQ(box->standardButtons().testFlag(QMessageBox::Cancel), (type & 0x0F) == MB_OKCANCEL) << type;
    }
}

TEST(MessageBox, SystemErrorTextIsTheErrnoText)
{
    EXPECT_FALSE(systemErrorText(ENOENT).empty());
    EXPECT_NE(systemErrorText(ENOENT), systemErrorText(EACCES));
}
