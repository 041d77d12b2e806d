#include "shell_fixture.h"

#include "scratch_install.h"

#include <QApplication>

#include <cstdlib>
#include <fstream>

namespace {

// One application object for the whole test program (windows need one).
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "tessel_shell_tests";
        static char* argv[] = {name, nullptr};
        app_ = new QApplication(argc, argv);
    }
    void TearDown() override { delete app_; }

private:
    QApplication* app_ = nullptr;
};

const auto* const kQt = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

} // namespace

void ShellTest::SetUp()
{
    const ScratchInstall install = MakeScratchInstall();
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
