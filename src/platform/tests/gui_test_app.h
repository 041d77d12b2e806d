#pragma once
// One QApplication for a whole GoogleTest program, deleted after the last test so fonts and
// plugins are released before leak checking. A program whose every test needs it registers
// GuiAppEnvironment up front; others call ensureGuiApp() from the first test that needs one.

#include <QApplication>

#include <gtest/gtest.h>

namespace platform::testing {

class GuiAppEnvironment : public ::testing::Environment {
public:
    void SetUp() override { make(); }
    void TearDown() override
    {
        delete app_;
        app_ = nullptr;
    }
    // Makes the application unless one exists.
    void make()
    {
        if (QCoreApplication::instance())
            return;
        static int argc = 1;
        static char name[] = "tessel_tests";
        static char* argv[] = {name, nullptr};
        app_ = new QApplication(argc, argv);
    }

private:
    QApplication* app_ = nullptr;
};

inline void ensureGuiApp()
{
    static GuiAppEnvironment* env = nullptr;
    if (QCoreApplication::instance())
        return;
    if (!env)
        env = static_cast<GuiAppEnvironment*>(::testing::AddGlobalTestEnvironment(new GuiAppEnvironment));
    env->make();
}

} // namespace platform::testing
