#include "platform/messagebox.h"

#include <QApplication>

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

TEST(MessageBox, WithoutWidgetsTheCautiousButtonAnswers)
{
    // No widget application exists in this test program's console use: nobody can answer.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) GTEST_SKIP();
    EXPECT_EQ(messageBox(nullptr, u"Quit?", u"Confirm", MB_YESNO), IDNO);
    EXPECT_EQ(messageBox(nullptr, u"Retry?", u"", MB_RETRYCANCEL), IDCANCEL);
    EXPECT_EQ(messageBox(nullptr, u"Done", u"", MB_OK), IDOK);
}

TEST(MessageBox, SystemErrorTextIsTheErrnoText)
{
    EXPECT_FALSE(systemErrorText(ENOENT).empty());
    EXPECT_NE(systemErrorText(ENOENT), systemErrorText(EACCES));
}
