/*
 * Checks that each folder function follows its XDG variable when set and falls back to a path
 * under HOME when unset.
 */
#include "platform/appdata.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(AppData, FollowsTheXdgDataAndCacheFolders)
{
    const struct {
        const char* variable;
        std::string (*folder)();
        const char* fallback;
    } cases[] = {
        {"XDG_DATA_HOME", platform::appDataFolder, "/.local/share"},
        {"XDG_CACHE_HOME", platform::cacheFolder, "/.cache"},
    };
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    for (const auto& c : cases) {
        const char* saved = std::getenv(c.variable);
        // Copied because setenv may invalidate the pointer getenv returned; afterwards that
        // pointer serves only as a was-set flag.
        const std::string keep = saved ? saved : "";
        ::setenv(c.variable, "/tmp/tessel-appdata-test", 1);
        EXPECT_EQ(c.folder(), "/tmp/tessel-appdata-test") << c.variable;
        ::unsetenv(c.variable);
        EXPECT_EQ(c.folder(), std::string(home) + c.fallback) << c.variable;
        // A variable that was unset at the start is already unset again here.
        if (saved)
            ::setenv(c.variable, keep.c_str(), 1);
    }
}
