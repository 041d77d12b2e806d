/*
 * Prepares what the frame tests run on. A global environment creates the QApplication and
 * registers the Quonda and Plotrix classes before the first test, and deletes the application
 * after the last. For each test, SetUp then makes a scratch installation, links the listed program
 * files into it from TESSEL_BIN_DIR and writes Config.ini, so a derived fixture calls it before it
 * creates the app.
 */
#include "frame_fixture.h"

#include "tessel/shell/tests/scratch_install.h"

#include "platform/classtable.h"
#include "plotrix/control/plotrixctrl.h"
#include "quonda/quondaregister.h"

#include <QApplication>

#include <cstdlib>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // QApplication keeps references to argc and argv, so they are static to outlive this call.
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

// The constant is there for its initializer, which registers the environment before main runs the
// tests. GoogleTest owns the object and deletes it.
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
    // The files an installation has beside the program (the libraries loaded by file name, the
    // spreadsheet link's bridge and template), but those marked as left out of the tests'.
    std::ifstream list(fs::path(std::getenv("TESSEL_SOURCE_DIR")) / "packaging/program-folder.txt");
    ASSERT_TRUE(list) << "packaging/program-folder.txt";
    for (std::string line; std::getline(list, line);) {
        if (line.empty() || line[0] == '#' || line.find("not in tests") != std::string::npos)
            continue;
        // "libs/ | note" gives "libs": the text is cut at the bar, then trailing blanks and
        // slashes go, so that the link's own path does not end in a separator.
        std::string name = line.substr(0, line.find('|'));
        name.erase(name.find_last_not_of(" /") + 1);
        fs::create_symlink(bin / name, programFolder_ / name);
    }
    writeConfigIni();
}

void FrameTest::writeConfigIni(const std::string& extra)
{
    // Opening the stream truncates the file, so a test can call this again after SetUp to replace
    // the plain version with one that has extra lines.
    std::ofstream(programFolder_ / "Config.ini") << "[Registry]\r\nDefPath=Demo\\\r\n" << extra;
}
