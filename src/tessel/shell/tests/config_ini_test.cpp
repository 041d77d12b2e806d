#include "shell_fixture.h"

#include "basic/ktregistry.h"
#include "tessel/shell/config_ini_report.h"
#include "tessel/shell/program_log.h"
#include "tessel/shell/tessel_app.h"

#include <QWidget>

#include <fstream>
#include <random>

namespace fs = std::filesystem;
using namespace tessel;

namespace {

std::string readBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A start with a Config.ini of random bytes says so and runs on the defaults; the settings kept
// under the installation's DefPath are all there again once the file is mended.
TEST_F(ShellTest, ADamagedConfigIniIsReportedAndMovesNoStoredSetting)
{
    writeConfigIni("Demo\\");
    KtRegistry(u"Tessel\\UserData").WriteString(u"UserSn", u"ann");
    KtRegistry(u"Tessel\\Config").WriteByte(u"OrderOff", 1);

    std::mt19937 random(21);
    std::string junk(2048, '\0');
    for (char& c : junk)
        c = static_cast<char>(random() & 0xFF);
    const fs::path ini = programFolder_ / "Config.ini";
    std::ofstream(ini, std::ios::binary | std::ios::trunc) << junk;
    {
        TesselApp::Stages stages;
        QWidget* frame = nullptr;
        stages.createMainFrame = [&frame](TesselApp&) { return frame = new QWidget; };
        TesselApp app(stages);
        ASSERT_TRUE(app.initInstance());
        const std::string report = configIniReport(ini.string(), app.paths());
        EXPECT_NE(report.find(ini.string() + " is damaged: it holds binary data"), std::string::npos) << report;
        EXPECT_NE(report.find("DefPath = \"\" (the default)"), std::string::npos) << report;
        EXPECT_NE(report.find("data in " + app.paths().dataRoot), std::string::npos) << report;
        // The same words are in the program's log.
        EXPECT_NE(readBytes(programlog::file()).find(report), std::string::npos);
        delete frame;
        app.frameDestroyed();
        app.exitInstance();
    }
    EXPECT_EQ(readBytes(ini), junk);   // left as it is

    writeConfigIni("Demo\\");
    char16_t user[260] = {};
    EXPECT_TRUE(KtRegistry(u"Tessel\\UserData").ReadString(u"UserSn", user, 260));
    EXPECT_EQ(std::u16string(user), u"ann");
    std::uint8_t off = 0;
    EXPECT_TRUE(KtRegistry(u"Tessel\\Config").ReadByte(u"OrderOff", off));
    EXPECT_EQ(off, 1);

    // A sound file gives no report.
    EXPECT_EQ(configIniReport(ini.string(), AppPaths::init()), "");
}

} // namespace
