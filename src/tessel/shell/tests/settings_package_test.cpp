/*
 * Drives the export and import of settings packages and compares files and registry values before
 * and after. Tests seed a scratch installation, export it, stop the application object, and start
 * a new one; a package waiting in the data root is restored by the pending-settings stage during
 * that start. Two tests leave this path: one calls Restore directly on a package built by hand,
 * the other has the demo-settings program do the restore. Application objects of one test share
 * the same registry file and folders, so what one run leaves is what the next finds.
 */
#include "shell_fixture.h"

#include "basic/ktregistry.h"
#include "basic/path_below.h"
#include "platform/filedialog.h"
#include "platform/messagebox.h"
#include "platform/regfile.h"
#include "platform/registry.h"
#include "tessel/shell/app_paths.h"
#include "tessel/shell/app_texts.h"
#include "tessel/shell/settings_package.h"
#include "tessel/shell/tessel_app.h"
#include "tessel/shell/version_info.h"
#include "platform/profile.h"
#include "platform/tests/text_files.h"

#include <QProcess>
#include <QString>

#include <algorithm>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;
using namespace tessel;
using basic::pathBelow;
using platform::testing::readText;
using platform::testing::writeText;

namespace {


// The marker keeps an absent value apart from one stored as an empty string, which comes back as
// an empty result.
std::u16string readString(std::u16string_view key, std::u16string_view name)
{
    char16_t value[260] = {};
    return KtRegistry(key).ReadString(name, value, 260) ? std::u16string(value) : u"<missing>";
}

std::u16string wide(const fs::path& p)
{
    return QString::fromStdString(p.string()).toStdU16String();
}

// Answers every file dialog with the path the test sets, and records the filters asked for.
class DialogAnswer {
public:
    // The hook captures this object by address, so the destructor has to unregister it before
    // answer and calls are gone.
    DialogAnswer()
    {
        platform::setFileDialogHook([this](const platform::FileDialogCall& call) {
            calls.push_back(call);
            return answer;
        });
    }
    ~DialogAnswer() { platform::setFileDialogHook(nullptr); }
    // Empty until a test sets it, which the dialog's caller sees as a cancelled choice.
    std::optional<std::string> answer;
    std::vector<platform::FileDialogCall> calls;
};

// An application object started in the scratch installation, with the pending-package stage.
class SettingsPackageTest : public ShellTest {
protected:
    // The pending-settings stage runs inside initInstance, so a waiting package has been dealt
    // with by the time this returns. A test that needs a certain DefPath writes Config.ini before
    // calling it.
    void startApp()
    {
        TesselApp::Stages stages;
        stages.applyPendingSettings = [](TesselApp& a) { return a.ApplyPendingSettings(); };
        stages.createMainFrame = [](TesselApp&) { return new QWidget; };
        app = std::make_unique<TesselApp>(stages);
        ASSERT_TRUE(app->initInstance());
        dataRoot = app->paths().dataRoot;
    }
    void stopApp()
    {
        // The window is deleted before the application is told that its frame is gone, and
        // exitInstance comes last, the same order as in the probe program's main.
        delete app->mainWindow();
        app->frameDestroyed();
        app->exitInstance();
        app.reset();
    }
    void TearDown() override
    {
        // Stops an application the test left running, while the environment still points at the
        // scratch installation; the base class then unsets the registry file and program folder
        // settings. After a test's own stopApp the pointer is null and nothing is stopped twice.
        if (app)
            stopApp();
        ShellTest::TearDown();
    }

    std::unique_ptr<TesselApp> app;
    // Keeps its value after stopApp, so a test can change files between two runs.
    fs::path dataRoot;
};

TEST_F(SettingsPackageTest, ExportImportRestartBringsTheInstallationBack)
{
    writeConfigIni("Inst\\");
    startApp();
    // The length is passed explicitly because the text holds a zero byte: 3 + 1 + 5 = 9 bytes.
    // Without it the string would end after "seg" and the test would not show that binary content
    // survives.
    writeText(dataRoot / "Quote/Config/UserSeg1.dat", std::string("seg\0bytes", 9));
    writeText(dataRoot / "Quote/Config/Tech/TechSeg[1].dat", "deep");
    writeText(dataRoot / "Quote/Config/empty.dat", "");
    writeText(dataRoot / "Order/QuickSym/q1.txt", "quick");
    writeText(dataRoot / "Quote/Log/not-carried.log", "log");
    KtRegistry(u"Order\\Config").WriteInt(u"Mode", 7);
    KtRegistry(u"public").WriteString(u"Name", u"pub");
    KtRegistry(u"QuondaOCX\\Config").WriteByte(u"Flag", 3);
    KtRegistry(u"Tessel\\UserData").WriteString(u"SegFileName", u"Quote\\Config\\UserSeg1.dat");
    KtRegistry(u"Tessel\\Config").WriteString(u"Updater", u"yes");
    KtRegistry(u"Faultry").WriteString(u"Uploader", u"not carried");
    // Starts at 9, a value the flag is not expected to hold, so the 0 checked below must have come
    // from the registry.
    std::uint8_t running = 9;
    ASSERT_TRUE(KtRegistry(u"Tessel\\Config").ReadByte(u"OffOk", running));
    ASSERT_EQ(running, 0);

    DialogAnswer dialog;
    const fs::path package = root_ / "carry.osf";
    dialog.answer = package.string();
    ASSERT_TRUE(app->ExportSettings(nullptr));
    ASSERT_EQ(dialog.calls.size(), 1u);
    EXPECT_TRUE(dialog.calls[0].save);
    EXPECT_EQ(dialog.calls[0].defaultExt, u"osf");
    EXPECT_EQ(platform::qtFileFilter(dialog.calls[0].filter), QStringLiteral("Settings File (*.osf)"));
    ASSERT_TRUE(KtRegistry(u"Tessel\\Config").ReadByte(u"OffOk", running));
    EXPECT_EQ(running, 0) << "the running installation keeps its own flag";

    // The package names files relative to the data root and marks a clean shutdown.
    SettingsManage loaded;
    // The key is derived from the installation's DefPath, so this must be the same text that
    // writeConfigIni stored. LoadWithKey takes the length in bytes, hence two for each UTF-16
    // unit.
    const std::u16string key = settingsPackageKey(u"Inst\\");
    ASSERT_EQ(loaded.LoadWithKey(wide(package).c_str(), key.data(), int(key.size() * 2)), KtFormatFile::Loaded);
    std::vector<std::u16string> names;
    std::optional<uint8_t> packedOffOk;
    // Items come in pairs, a name at an even index and its content right after it. The bound i + 1
    // keeps a last name without content from being read as a pair.
    for (int i = 0; i + 1 < loaded.GetItemCount(); i += 2) {
        names.emplace_back(reinterpret_cast<const char16_t*>(loaded.GetData(i)));
        if (names.back() != u"[RegFile]")
            continue;
        const std::vector<uint8_t> bytes(loaded.GetData(i + 1), loaded.GetData(i + 1) + loaded.GetLength(i + 1));
        const auto keys = platform::decodeRegFile(bytes);
        ASSERT_TRUE(keys);
        for (const platform::RegFileKey& k : *keys)
            for (const platform::RegValue& v : k.values)
                if (v.name == u"OffOk" && v.data.size() == 1)
                    packedOffOk = v.data[0];
    }
    // Seven names stand for fourteen items: three files, then four registry exports. The empty
    // file and the log are absent, and so is a fifth export for the Faultry key.
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Quote\\Config\\UserSeg1.dat", u"Quote\\Config\\Tech\\TechSeg[1].dat",
                                                  u"Order\\QuickSym\\q1.txt", u"[RegFile]", u"[RegFile]", u"[RegFile]",
                                                  u"[RegFile]"}));
    // The package holds 1 although the running installation still has 0, so the flag is changed
    // for the package alone.
    EXPECT_EQ(packedOffOk, std::optional<uint8_t>(1));
    stopApp();

    // A fresh installation: no files, no settings; a file of the same name as an empty one
    // in the package keeps its content.
    fs::remove_all(dataRoot / "Quote");
    fs::remove_all(dataRoot / "Order");
    // Removed only after stopApp, so that the application's exit cannot put settings back into the
    // file and the next start finds none.
    fs::remove(root_ / "registry.dat");
    writeText(dataRoot / "Quote/Config/empty.dat", "mine");

    startApp();
    platform::MessageBoxRecorder boxes;
    // This file is not a package, yet it is accepted as a choice: an import only puts a copy
    // aside, and the content is judged at the next start.
    writeText(root_ / "other.osf", "an older choice");
    dialog.answer = (root_ / "other.osf").string();
    // False is expected even though the choice was taken; the sign of success is the message
    // asking for a restart, checked below.
    EXPECT_FALSE(app->ImportSettings(nullptr));
    dialog.answer = package.string();
    EXPECT_FALSE(app->ImportSettings(nullptr));   // the second choice replaces the first
    ASSERT_EQ(boxes.calls().size(), 2u);
    EXPECT_EQ(boxes.calls()[1].text, app->texts().GetText(TEXT_RESTART_FOR_IMPORT));
    // The whole content is compared, so nothing of the first choice may remain in the waiting
    // copy.
    EXPECT_EQ(readText(dataRoot / "reOrvaleSetings.osf"), readText(package));
    EXPECT_FALSE(fs::exists(dataRoot / "Quote/Config/UserSeg1.dat")) << "nothing is restored before the restart";
    stopApp();

    KtRegistry(u"Tessel\\Config").WriteByte(u"OffOk", 0);   // as after a crash
    // The flag just written as 0 would make this an unclean start. The packed 1 has to be restored
    // before the start evaluates it, which the uncleanStart check below confirms.
    startApp();
    EXPECT_EQ(boxes.calls().size(), 2u) << "a whole restore shows nothing";
    EXPECT_FALSE(fs::exists(dataRoot / "reOrvaleSetings.osf"));
    EXPECT_FALSE(app->uncleanStart()) << "a restored installation starts as after a clean shutdown";
    EXPECT_EQ(readText(dataRoot / "Quote/Config/UserSeg1.dat"), std::string("seg\0bytes", 9));
    EXPECT_EQ(readText(dataRoot / "Quote/Config/Tech/TechSeg[1].dat"), "deep");
    EXPECT_EQ(readText(dataRoot / "Order/QuickSym/q1.txt"), "quick");
    // The package has no entry for this file, so the restore leaves the local content alone.
    EXPECT_EQ(readText(dataRoot / "Quote/Config/empty.dat"), "mine");
    EXPECT_FALSE(fs::exists(dataRoot / "Quote/Log/not-carried.log"));
    std::int32_t mode = 0;
    std::uint8_t flag = 0;
    EXPECT_TRUE(KtRegistry(u"Order\\Config").ReadInt(u"Mode", mode));
    EXPECT_EQ(mode, 7);
    EXPECT_EQ(readString(u"public", u"Name"), u"pub");
    EXPECT_TRUE(KtRegistry(u"QuondaOCX\\Config").ReadByte(u"Flag", flag));
    EXPECT_EQ(flag, 3);
    EXPECT_EQ(readString(u"Tessel\\UserData", u"SegFileName"), u"Quote\\Config\\UserSeg1.dat");
    // A non-empty Updater value makes startUpdater launch the updater, so it must not travel with
    // the settings.
    EXPECT_EQ(readString(u"Tessel\\Config", u"Updater"), u"<missing>") << "a package never asks for the updater";
    EXPECT_EQ(readString(u"Faultry", u"Uploader"), u"<missing>");
}

TEST_F(SettingsPackageTest, APackageOfAnotherInstallationIsRefusedDeletedAndTheStartGoesOn)
{
    writeConfigIni("A\\");
    startApp();
    writeText(dataRoot / "Quote/Config/UserSeg1.dat", "from A");
    const fs::path package = root_ / "a.osf";
    // Exports directly to a path, without the dialog that ExportSettings goes through.
    ASSERT_TRUE(exportSettingsPackage(app->paths(), package.string()));
    stopApp();

    writeConfigIni("B\\");
    // The data root contains the DefPath of the installation, so A and B keep their files apart
    // although both lie in the same user data folder.
    const fs::path rootB = appData_ / "Haldmere/B/tessel_shell_tests";
    // Places the package under the waiting name by hand, before the start, so that the restore
    // stage of B finds a package made with A's key.
    writeText(rootB / "reOrvaleSetings.osf", readText(package));
    platform::MessageBoxRecorder boxes;
    // startApp asserts that initInstance succeeds, so a refused package must not stop the program
    // from starting.
    startApp();
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].text, app->texts().GetText(TEXT_IMPORT_FAILED));
    EXPECT_FALSE(fs::exists(rootB / "reOrvaleSetings.osf"));
    EXPECT_FALSE(fs::exists(rootB / "Quote/Config/UserSeg1.dat"));
}

TEST_F(SettingsPackageTest, ExportCancelledOrUnwritableIsNotASuccess)
{
    startApp();
    DialogAnswer dialog;
    platform::MessageBoxRecorder boxes;
    // The dialog has no answer yet, so the export ends without a file and without a message,
    // unlike the failed write below, which shows one box naming the path.
    EXPECT_FALSE(app->ExportSettings(nullptr));   // cancelled
    EXPECT_TRUE(boxes.calls().empty());
    dialog.answer = (root_ / "no-such-folder" / "x.osf").string();
    EXPECT_FALSE(app->ExportSettings(nullptr));
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_NE(boxes.calls()[0].text.find(u"no-such-folder"), std::u16string::npos);
}

// A package comes from outside: its names and registry exports are checked one by one.
TEST_F(SettingsPackageTest, RestoreWritesOnlyBelowTheTwoFoldersAndNamesWhatItSkipped)
{
    writeConfigIni("Inst\\");
    startApp();
    const std::string root = dataRoot.string();
    const auto regFile = [](std::u16string path, std::vector<platform::RegValue> values) {
        platform::RegFileKey key;
        key.path = std::move(path);
        key.values = std::move(values);
        return platform::encodeRegFile({key});
    };
    // An export carries the full key path including DefPath, unlike the KtRegistry calls, which
    // take a path below the settings root.
    const std::u16string config = u"Software\\Morvanta\\Inst\\Tessel\\Config";
    // Both values sit in one accepted key, which shows that Updater is filtered by itself while
    // its neighbour Skin is restored. The four bytes are one UTF-16 character and its terminator.
    const std::vector<uint8_t> own = regFile(config, {{u"Updater", platform::REG_SZ, {'x', 0, 0, 0}},
                                                      {u"Skin", platform::REG_BINARY, {2}}});
    const std::vector<uint8_t> foreign = regFile(u"Software\\Other\\Run", {{u"Cmd", platform::REG_SZ, {'x', 0, 0, 0}}});

    SettingsManage package;
    // Builds the name and content pair that Restore expects. The name's size is in bytes and
    // includes the terminator: a name of 9 characters takes (9 + 1) * 2 = 20 bytes.
    const auto add = [&](std::u16string name, const void* data, int size) {
        package.AddItem(name.c_str(), int((name.size() + 1) * 2));
        package.AddItem(data, size);
    };
    const struct { const char16_t* name; bool restored; } files[] = {
        {u"Quote\\Config\\New\\Deeper\\a.dat", true},   // missing folders are created
        {u"Order\\QuickSym\\b.txt", true},
        {u"..\\..\\escape.txt", false},
        {u"\\etc\\passwd", false},
        {u"C:\\boot.ini", false},
        {u"Quote\\Config\\..\\..\\escape.txt", false},
        {u"Quote\\Log\\x.log", false},
        {u"Quote\\Config\\", false},
    };
    for (const auto& f : files)
        add(f.name, "data", 4);
    add(u"[RegFile]", own.data(), int(own.size()));
    add(u"[RegFile]", foreign.data(), int(foreign.size()));
    package.AddItem(u"odd", 8);

    std::vector<std::string> failed;
    // False means that something was skipped, not that nothing was done: the acceptable files and
    // values are still written.
    EXPECT_FALSE(package.Restore(root, &failed));
    // The dropped Updater value is not among the eight, so leaving it out does not count as a
    // failure.
    EXPECT_EQ(failed.size(), 8u);   // six names, the foreign registry export, the odd item
    for (const auto& f : files) {
        const std::string target = pathBelow(root, f.name);
        if (f.restored) {
            EXPECT_EQ(readText(target), "data") << target;
        }
        // Searching backwards from position 0 is a test for a prefix, so a line may go on after
        // the name, for instance with a reason.
        const bool named = std::any_of(failed.begin(), failed.end(), [&](const std::string& line) {
            return line.rfind(QString::fromUtf16(f.name).toStdString(), 0) == 0;
        });
        EXPECT_EQ(named, !f.restored) << QString::fromUtf16(f.name).toStdString();
    }
    EXPECT_FALSE(fs::exists(dataRoot.parent_path() / "escape.txt"));
    EXPECT_FALSE(fs::exists(dataRoot / "Quote/Log/x.log"));
    // Takes the full path, since the key lies outside the settings root that KtRegistry works
    // below.
    EXPECT_FALSE(platform::registry::keyExists(u"Software\\Other\\Run"));
    std::uint8_t skin = 0;
    EXPECT_TRUE(KtRegistry(u"Tessel\\Config").ReadByte(u"Skin", skin));
    EXPECT_EQ(skin, 2);
    EXPECT_EQ(readString(u"Tessel\\Config", u"Updater"), u"<missing>");
}

// `make run` writes the demo's links before the program starts: a package imported in an earlier
// run is restored first, so the ports of the servers started for this run win over its old ones.
TEST_F(SettingsPackageTest, TheDemoSettingsRestoreAWaitingPackageBeforeWritingTheDemosLinks)
{
    writeConfigIni("Demo\\");
    startApp();
    KtRegistry(u"Tessel\\Link").WriteString(u"Port", u"4000");
    KtRegistry(u"Tessel\\Link").WriteString(u"NewsHost", u"http://127.0.0.1:4001");
    KtRegistry(u"Tessel\\UserData").WriteString(u"Carried", u"from the package");
    // The demo's program is "tessel": its data root is named so.
    const AppPaths demoPaths =
        AppPaths::make((programFolder_ / "tessel").string(), programFolder_.string(), appData_.string(), u"Demo\\");
    const std::string pending = pendingPackagePath(demoPaths);
    // Written straight to the place where the demo installation looks for a waiting package, so no
    // import step is needed.
    ASSERT_TRUE(exportSettingsPackage(demoPaths, pending));
    // Changed after the export, so only a real restore can bring the packed text back.
    KtRegistry(u"Tessel\\UserData").WriteString(u"Carried", u"changed since");
    stopApp();

    QProcess demo;
    // The child process inherits this test's environment and so works on the same scratch registry
    // and folders. The four arguments are ports: the first is expected as Port, the last in
    // NewsHost.
    demo.start(QString::fromLocal8Bit(std::getenv("TESSEL_BIN_DIR")) + QStringLiteral("/demo-settings"),
               {QStringLiteral("5000"), QStringLiteral("5001"), QStringLiteral("5002"), QStringLiteral("5003")});
    ASSERT_TRUE(demo.waitForFinished(30000));
    ASSERT_EQ(demo.exitCode(), 0) << demo.readAllStandardError().toStdString();
    EXPECT_FALSE(fs::exists(pending)) << "nothing is left for the program to restore over the demo's links";
    EXPECT_EQ(readString(u"Tessel\\UserData", u"Carried"), u"from the package");
    // The package carried port 4000, so 5000 shows that the links were written after the restore.
    EXPECT_EQ(readString(u"Tessel\\Link", u"Port"), u"5000");
    EXPECT_EQ(readString(u"Tessel\\Link", u"NewsHost"), u"http://127.0.0.1:5003");

    // System > "Version info" of the demo installation has something to show.
    const std::string ini = (programFolder_ / "Config.ini").string();
    EXPECT_EQ(platform::profile::readString(ini, u"versionInfo", u"version", u"", 260), u"" TESSEL_VERSION_TEXT);
    EXPECT_FALSE(platform::profile::readString(ini, u"versionInfo", u"date", u"", 260).empty());
    const auto english = findVersionEntry(ini, versionEntryCount(ini),
                                          [](int i) { return QString::number(i).toStdU16String() + u"explain"; },
                                          versionEntryLanguage(1033));
    ASSERT_TRUE(english.has_value());
    char16_t explanation[260] = {};
    // The size is passed in bytes, 520 for the 260 UTF-16 units. The buffer starts zeroed, so a
    // shorter text stays terminated.
    EXPECT_TRUE(platform::profile::readStruct(ini, u"versionInfo", u"explain[" + *english + u"]", explanation,
                                              sizeof explanation));
    EXPECT_TRUE(QString::fromUtf16(explanation).startsWith(QStringLiteral("Demo installation")));

    EXPECT_EQ(platform::profile::readString(demoPaths.dataRoot + "Order/Config/Config.ini", u"VersionInfo",
                                            u"Version", u"<NULL>", 30),
              u"" TESSEL_VERSION_TEXT);
}

} // namespace
