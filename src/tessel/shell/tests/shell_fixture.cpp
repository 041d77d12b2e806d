/*
 * Prepares a fresh scratch installation before each test, and after it unsets the registry and
 * program folder settings so that later code does not pick them up.
 */
#include "shell_fixture.h"

#include "scratch_install.h"

#include "platform/tests/gui_test_app.h"

#include <QApplication>

#include <cstdlib>
#include <fstream>

namespace {

const auto* const kQt = ::testing::AddGlobalTestEnvironment(new platform::testing::GuiAppEnvironment);

} // namespace

void ShellTest::SetUp()
{
    const ScratchInstall install = MakeScratchInstall();
    // A fatal failure here makes GoogleTest skip the test body.
    ASSERT_FALSE(install.root.empty()) << "TESSEL_TEST_SCRATCH is not set";
    root_ = install.root;
    programFolder_ = install.programFolder;
    appData_ = install.appData;
}

void ShellTest::TearDown()
{
    ::unsetenv("TESSEL_REGISTRY_FILE");
    ::unsetenv("TESSEL_PROGRAM_DIR");
}

void ShellTest::writeConfigIni(const std::string& defPath)
{
    std::ofstream(programFolder_ / "Config.ini") << "[Registry]\r\nDefPath=" << defPath << "\r\n";
}
