#pragma once
// Each test gets its own scratch folder, registry file, program folder and data folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes Config.ini with [Registry] DefPath into the program folder.
    void writeConfigIni(const std::string& defPath);

    std::filesystem::path root_;
    std::filesystem::path programFolder_;
    std::filesystem::path appData_;
};
