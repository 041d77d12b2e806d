// A message box in a program without widgets (a console tool, a server-side use of the
// library): nobody can answer it, so it answers with the button that commits to nothing. A test
// program of its own: the platform tests make a widget application early, and once one exists
// a process can never be without it again.
#include "platform/messagebox.h"

#include <QApplication>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

using namespace platform;

TEST(MessageBox, WithoutWidgetsTheCautiousButtonAnswers)
{
    const struct {
        unsigned type;
        int answer;
    } cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, IDNO},
        {MB_YESNOCANCEL, IDCANCEL},
        {MB_RETRYCANCEL, IDCANCEL},
        {MB_ABORTRETRYIGNORE, IDABORT},
    };
    // First with no application at all, then in a console application.
    std::unique_ptr<QCoreApplication> console;
    for (const bool withApplication : {false, true}) {
        if (withApplication) {
            static int argc = 1;
            static char name[] = "platform_console_tests";
            static char* argv[] = {name, nullptr};
            console = std::make_unique<QCoreApplication>(argc, argv);
        }
        ASSERT_EQ(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr);
        for (const auto& c : cases)
            EXPECT_EQ(messageBox(nullptr, u"Go on?", u"Confirm", c.type), c.answer)
                << "type " << c.type << (withApplication ? " in a console application" : " without an application");
    }
}
