#include "platform/appdata.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(AppData, FollowsTheXdgDataFolder)
{
    const char* saved = std::getenv("XDG_DATA_HOME");
    const std::string keep = saved ? saved : "";
    ::setenv("XDG_DATA_HOME", "/tmp/tessel-appdata-test", 1);
    EXPECT_EQ(platform::appDataFolder(), "/tmp/tessel-appdata-test");
    ::unsetenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(platform::appDataFolder(), std::string(home) + "/.local/share");
    if (saved)
        ::setenv("XDG_DATA_HOME", keep.c_str(), 1);
}
