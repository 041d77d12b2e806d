#pragma once
// Each test gets its own scratch folder, registry file, program folder (Config.ini and the
// libraries the data centre loads) and data folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override;

    // Writes Config.ini into the program folder with these extra lines after [Registry].
    void writeConfigIni(const std::string& extra = {});

    std::filesystem::path root_;
    std::filesystem::path programFolder_;
    std::filesystem::path appData_;
};
