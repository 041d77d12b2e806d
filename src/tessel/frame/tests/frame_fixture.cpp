#include "frame_fixture.h"

#include "tessel/shell/tests/scratch_install.h"

#include "platform/classtable.h"
#include "plotrix/control/plotrixctrl.h"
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
        plotrix::RegisterPlotrixClasses(platform::ClassTable::process());
    }
    void TearDown() override { delete app_; }

private:
    QApplication* app_ = nullptr;
};

const auto* const kQt = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

} // namespace

void FrameTest::SetUp()
{
    const ScratchInstall install = MakeScratchInstall();
    ASSERT_FALSE(install.root.empty()) << "TESSEL_TEST_SCRATCH is not set";
    root_ = install.root;
    programFolder_ = install.programFolder;
    appData_ = install.appData;
    const fs::path bin = std::getenv("TESSEL_BIN_DIR");
    // The libraries loaded by file name, the spreadsheet template and the bridge to Calc, as an
    // installation has them beside the program.
    for (const char* lib : {"libWardex.so", "libLogrell.so", "libLinora.so", "DDeSrcFile.dat", "calc_bridge.py"})
        fs::create_symlink(bin / lib, programFolder_ / lib);
    writeConfigIni();
}

void FrameTest::writeConfigIni(const std::string& extra)
{
    std::ofstream(programFolder_ / "Config.ini") << "[Registry]\r\nDefPath=Demo\\\r\n" << extra;
}
