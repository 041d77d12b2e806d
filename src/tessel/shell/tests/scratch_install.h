#pragma once
// A fresh installation for each test of the program's windows: <TESSEL_TEST_SCRATCH>/<suite>.<test>/
// with a program folder and a user data folder, and the registry store, the program folder and
// the user data folder pointed at it through their environment settings.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

struct ScratchInstall {
    std::filesystem::path root;          // empty when the test runner gave no scratch folder
    std::filesystem::path programFolder; // root/program
    std::filesystem::path appData;       // root/data
};

inline ScratchInstall MakeScratchInstall()
{
    namespace fs = std::filesystem;
    ScratchInstall install;
    const char* scratch = std::getenv("TESSEL_TEST_SCRATCH");
    if (scratch == nullptr)
        return install;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        if (c == '/')
            c = '_';
    install.root = fs::path(scratch) / name;
    fs::remove_all(install.root);
    install.programFolder = install.root / "program";
    install.appData = install.root / "data";
    fs::create_directories(install.programFolder);
    fs::create_directories(install.appData);
    ::setenv("TESSEL_REGISTRY_FILE", (install.root / "registry.dat").c_str(), 1);
    ::setenv("TESSEL_PROGRAM_DIR", install.programFolder.c_str(), 1);
    ::setenv("XDG_DATA_HOME", install.appData.c_str(), 1);
    return install;
}
