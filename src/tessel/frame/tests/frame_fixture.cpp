#include "frame_fixture.h"

#include "platform/classtable.h"
#include "quonda/quondaregister.h"

#include <QApplication>

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "tessel_frame_tests";
        static char* argv[] = {name, nullptr};
        ::setenv("TESSEL_UI_LANGUAGE", "1033", 1);
        app_ = new QApplication(argc, argv);
        quonda::QuondaRegisterClasses(platform::ClassTable::process());
    }
    void TearDown() override { delete app_; }

private:
    QApplication* app_ = nullptr;
};

const auto* const kQt = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

} // namespace

void FrameTest::SetUp()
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
    const fs::path bin = std::getenv("TESSEL_BIN_DIR");
    for (const char* lib : {"libWardex.so", "libLogrell.so"})
        fs::create_symlink(bin / lib, programFolder_ / lib);
    ::setenv("TESSEL_REGISTRY_FILE", (root_ / "registry.dat").c_str(), 1);
    ::setenv("TESSEL_PROGRAM_DIR", programFolder_.c_str(), 1);
    ::setenv("XDG_DATA_HOME", appData_.c_str(), 1);
    writeConfigIni();
}

void FrameTest::writeConfigIni(const std::string& extra)
{
    std::ofstream(programFolder_ / "Config.ini") << "[Registry]\r\nDefPath=Demo\\\r\n" << extra;
}
