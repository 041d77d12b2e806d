#include "shell_fixture.h"

#include <QApplication>

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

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
    const char* scratch = std::getenv("TESSEL_TEST_SCRATCH");
    ASSERT_NE(scratch, nullptr);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        if (c == '/')
            c = '_';
    root_ = fs::path(scratch) / name;
    fs::remove_all(root_);
    programFolder_ = root_ / "program";
    appData_ = root_ / "data";
    fs::create_directories(programFolder_);
    fs::create_directories(appData_);
    ::setenv("TESSEL_REGISTRY_FILE", (root_ / "registry.dat").c_str(), 1);
    ::setenv("TESSEL_PROGRAM_DIR", programFolder_.c_str(), 1);
    ::setenv("XDG_DATA_HOME", appData_.c_str(), 1);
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
