/*
 * Checks the start and exit helpers against real folders and a registry: data paths, stored
 * settings, the shutdown flag, folder and log clean-up, and the updater. In several tests one
 * step's stored result is the next step's input, so their statements cannot be reordered freely.
 * Registry values are written directly, sometimes in the wrong size, and then read through the
 * code under test. Paths are compared as plain strings, so the closing slash of a folder is part
 * of what is checked.
 */
#include "shell_fixture.h"

#include "basic/ktregistry.h"
#include "tessel/shell/app_paths.h"
#include "tessel/shell/app_settings.h"
#include "tessel/shell/clean_shutdown.h"
#include "tessel/shell/updater.h"

#include <chrono>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;
using namespace tessel;

using AppBasicsTest = ShellTest;

TEST_F(AppBasicsTest, DataRootFollowsDefPathAndProgramName)
{
    const struct { std::u16string defPath; const char* program; const char* root; } cases[] = {
        {u"", "/opt/t/tessel", "Haldmere/tessel/"},
        {u"Inst1\\", "/opt/t/tessel.bin", "Haldmere/Inst1/tessel/"},
        {u"A\\B\\", "/opt/t/tessel.x.y", "Haldmere/A/B/tessel/"},
        {u"Inst", "/opt/t/tessel", "Haldmere/Insttessel/"},   // appended without a separator
    };
    for (const auto& c : cases) {
        // The root is the data folder, "Haldmere/", DefPath with its backslashes turned into
        // slashes, and the program name up to its first dot: "A\B\" and "tessel.x.y" give
        // "Haldmere/A/B/tessel/". make also creates the folder, which the directory check relies
        // on.
        AppPaths p = AppPaths::make(c.program, "/opt/t", appData_.string(), c.defPath);
        EXPECT_EQ(p.dataRoot, appData_.string() + "/" + c.root) << c.program;
        EXPECT_TRUE(fs::is_directory(p.dataRoot)) << p.dataRoot;
        EXPECT_EQ(p.programFolder, "/opt/t/");
        EXPECT_EQ(p.programName, "tessel");
        EXPECT_EQ(p.apConfigPath, p.dataRoot + "Quote/Config/ApConfig.ini");
    }

    // The process's own paths read DefPath from Config.ini beside the program.
    writeConfigIni("Mine\\");
    // Here the name comes from the running test program itself, hence tessel_shell_tests in the
    // root.
    AppPaths own = AppPaths::init();
    EXPECT_EQ(own.defPath, u"Mine\\");
    EXPECT_EQ(own.dataRoot, appData_.string() + "/Haldmere/Mine/tessel_shell_tests/");
    EXPECT_EQ(own.programFolder, programFolder_.string() + "/");
}

TEST_F(AppBasicsTest, SettingsDefaultsAndStoredValues)
{
    AppSettings defaults;
    defaults.load("/root/");
    EXPECT_EQ(defaults.layoutFile, "/root/Quote/Config/UserSeg1.dat");
    EXPECT_EQ(defaults.link.host, u"");
    EXPECT_EQ(defaults.drawing.lineWidth, 1);
    EXPECT_EQ(defaults.drawing.lineColor, 0x00FF0000u);
    EXPECT_EQ(defaults.drawing.textFont.lfHeight, 16);
    EXPECT_EQ(std::u16string(defaults.drawing.textFont.lfFaceName), u"arial");
    EXPECT_EQ(defaults.fieldBs[2].field, 7);
    EXPECT_EQ(defaults.fieldBs[2].side, 2);
    EXPECT_EQ(defaults.fieldBs[8].side, 2);

    KtRegistry(u"Tessel\\Link").WriteString(u"Host", u"quotes.example");
    KtRegistry user(u"Tessel\\UserData");
    user.WriteString(u"UserSn", u"A123");
    user.WriteInt(u"IsAutoLink", 1);
    user.WriteByte(u"DedIndex", 1);
    user.WriteString(u"SegFileName", u"Quote\\Config\\UserSeg3.dat");
    user.WriteInt(u"LineWidth", 3);
    user.WriteByte(u"LineColor", 9);              // wrong size: default stays
    KtRegistry(u"Tessel\\Debug").WriteByte(u"ServerCmdToFile", 1);

    AppSettings s;
    s.load("/root/");
    EXPECT_EQ(s.link.host, u"quotes.example");
    EXPECT_EQ(s.link.userSn, u"A123");
    EXPECT_EQ(s.isAutoLink, 1);
    EXPECT_EQ(s.dedIndex, 1);
    EXPECT_EQ(s.layoutFile, "/root/Quote/Config/UserSeg3.dat");
    EXPECT_EQ(s.drawing.lineWidth, 3);
    EXPECT_EQ(s.drawing.lineColor, 0x00FF0000u);
    EXPECT_EQ(s.debug.serverCmdToFile, 1);

    // A layout name that leaves the data root is not taken.
    user.WriteString(u"SegFileName", u"..\\..\\elsewhere.dat");
    // s still holds UserSeg3.dat from the load before, so this also shows that load puts the
    // default back instead of keeping the former name.
    s.load("/root/");
    EXPECT_EQ(s.layoutFile, "/root/Quote/Config/UserSeg1.dat");

    // At exit the layout file goes back relative to the root, with the drawing defaults.
    s.layoutFile = "/root/Quote/Config/UserSeg4.dat";
    s.drawing.textColor = 0x123456;
    s.saveAtExit("/root/");
    AppSettings again;
    again.load("/root/");
    EXPECT_EQ(again.layoutFile, "/root/Quote/Config/UserSeg4.dat");
    EXPECT_EQ(again.drawing.textColor, 0x123456u);
    char16_t stored[64] = {};
    ASSERT_TRUE(user.ReadString(u"SegFileName", stored, 64));
    EXPECT_EQ(std::u16string(stored), u"Quote\\Config\\UserSeg4.dat");
}

TEST_F(AppBasicsTest, CleanShutdownFlagAcrossRuns)
{
    auto offOk = [] {
        // 0xEE is not a value the flag takes, so a read that leaves v alone cannot pass for 0, 1
        // or 2.
        std::uint8_t v = 0xEE;
        KtRegistry(u"Tessel\\Config").ReadByte(u"OffOk", v);
        return v;
    };
    // beginRun returns what the run before left and stores 0 for the new one; markFrameDestroyed
    // makes it 2, and finishRun turns that 2 into 1. A missing value is reported as 1.
    EXPECT_EQ(beginRun(), 1);       // first start ever: clean
    EXPECT_EQ(offOk(), 0);
    markFrameDestroyed();
    EXPECT_EQ(offOk(), 2);
    finishRun();
    EXPECT_EQ(offOk(), 1);
    EXPECT_EQ(beginRun(), 1);

    // A run that ended without its frame going away leaves 0; one that ended after it, 2.
    EXPECT_EQ(beginRun(), 0);
    markFrameDestroyed();
    EXPECT_EQ(beginRun(), 2);
    // The beginRun above stored 0 again and no frame has gone since, so finishRun has no 2 to turn
    // into 1.
    finishRun();                    // 0 stays 0
    EXPECT_EQ(offOk(), 0);

    KtRegistry(u"Tessel\\Config").WriteInt(u"OffOk", 1);   // wrong size counts as missing
    EXPECT_EQ(beginRun(), 1);
}

TEST_F(AppBasicsTest, ClearingAFolderKeepsItsSubFolders)
{
    fs::path basics = root_ / "Basics";
    fs::create_directories(basics / "sub");
    for (const char* name : {"a.dat", "b.idx", ".hidden"})
        std::ofstream(basics / name) << "x";
    std::ofstream(basics / "sub" / "kept.dat") << "x";
    clearFolderFiles(basics.string());
    EXPECT_TRUE(fs::exists(basics / "sub" / "kept.dat"));
    // The one entry left is sub itself, so the file with the leading dot went too.
    EXPECT_EQ(std::distance(fs::directory_iterator(basics), fs::directory_iterator()), 1);
    clearFolderFiles((root_ / "missing").string());   // nothing to do, no failure
}

TEST_F(AppBasicsTest, ServerCommandLogsKeepTheNewestNine)
{
    fs::path logs = root_ / "Log";
    fs::create_directories(logs);
    // 10 is among them because it sorts before 2 as text but after 9 as a number.
    for (int n : {10, 2, 3, 4, 5, 6, 7, 8, 9})
        std::ofstream(logs / (std::to_string(n) + ".slog")) << "x";
    std::ofstream(logs / "notes.txt") << "x";
    pruneServerCmdLogs(logs.string());
    EXPECT_EQ(std::distance(fs::directory_iterator(logs), fs::directory_iterator()), 10);   // nine: nothing deleted

    std::ofstream(logs / "1.slog") << "x";
    std::ofstream(logs / "20261212093000.slog") << "x";
    // Eleven logs are present now, so two go. They are 1 and 2, the lowest numbers: by text it
    // would be 1 and 10, and by age 1, written late, would have stayed. notes.txt is neither
    // counted nor deleted.
    pruneServerCmdLogs(logs.string());
    EXPECT_FALSE(fs::exists(logs / "1.slog"));
    EXPECT_FALSE(fs::exists(logs / "2.slog"));
    EXPECT_TRUE(fs::exists(logs / "3.slog"));
    EXPECT_TRUE(fs::exists(logs / "20261212093000.slog"));
    EXPECT_TRUE(fs::exists(logs / "notes.txt"));
}

TEST_F(AppBasicsTest, UpdaterComesOnlyFromTheProgramFolder)
{
    const std::string folder = programFolder_.string() + "/";
    fs::path marker = root_ / "updated";
    fs::path elsewhere = root_ / "other-updater";
    for (const fs::path& script : {programFolder_ / kUpdaterFileName, elsewhere}) {
        // The script writes its folder to a .tmp name and then moves it, so the marker appears
        // only once its content is complete and waitFor can go by existence alone.
        std::ofstream(script) << "#!/bin/sh\npwd > '" << marker.string() << ".tmp'\nmv '" << marker.string() << ".tmp' '"
                              << (script == elsewhere ? marker.string() + "-elsewhere" : marker.string()) << "'\n";
        fs::permissions(script, fs::perms::owner_all);
    }
    auto waitFor = [](const fs::path& p) {
        // Up to 3000 waits of 10 ms, about 30 seconds, since the script runs in a process of its
        // own.
        for (int i = 0; i < 3000 && !fs::exists(p); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return fs::exists(p);
    };

    EXPECT_FALSE(startUpdater(folder));   // no request: nothing starts

    // A path in the registry (as a restored settings package could write) is not started:
    // the fixed updater beside the program is.
    KtRegistry(u"Tessel\\Config").WriteString(u"Updater", QString::fromStdString(elsewhere.string()).toStdU16String());
    EXPECT_TRUE(startUpdater(folder));
    ASSERT_TRUE(waitFor(marker));
    std::ifstream in(marker);
    std::string cwd;
    std::getline(in, cwd);
    EXPECT_EQ(cwd + "/", folder);
    // An absent file proves nothing while a wrongly started script may still be at work, so it
    // gets a moment to show itself.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(fs::exists(marker.string() + "-elsewhere"));

    fs::remove(programFolder_ / kUpdaterFileName);
    EXPECT_FALSE(startUpdater(folder));
}
