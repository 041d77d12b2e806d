#pragma once
// One QApplication for a whole GoogleTest program: made by the first test that needs one and
// deleted after the last test, so fonts and plugins are released before leak checking.

#include <QApplication>

#include <gtest/gtest.h>

namespace platform::testing {

inline void ensureGuiApp()
{
    struct AppEnvironment : ::testing::Environment {
        void TearDown() override
        {
            delete app;
            app = nullptr;
        }
        QApplication* app = nullptr;
    };
    static AppEnvironment* env = nullptr;
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "tessel_tests";
    static char* argv[] = {name, nullptr};
    if (!env)
        env = static_cast<AppEnvironment*>(::testing::AddGlobalTestEnvironment(new AppEnvironment));
    env->app = new QApplication(argc, argv);
}

} // namespace platform::testing
