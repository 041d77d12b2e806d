#include "scratch_home.h"

#include "basic/ktregistry.h"
#include "platform/profile.h"
#include "platform/regfile.h"
#include "platform/registry.h"

#include <gtest/gtest.h>

#include <QString>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr std::int64_t kBakTime = 1'800'000'000;
constexpr char16_t kUserData[] = u"Software\\Morvanta\\Inst\\Tessel\\UserData";

// Items of the two configuration folders of an installation "Inst\" of the program "tessel".
const std::string kTwoItems = "[Registry]\r\nDefPath=Inst\\\r\n[UpDateBak]\r\n"
                              "Item[0]=Inst/tessel/Quote/Config/*.*\r\nItem[1]=Inst/tessel/Order/QuickSym/*.*\r\n";

std::string binary(int seed, std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = char((i * 131 + std::size_t(seed) * 17) % 256);
    return bytes;
}

// The user's configuration: files of both folders (one with every byte value, one empty, one
// without a dot), one in a sub-folder that no item names, and a settings tree of several types.
void fillInstallation(const ScratchHome& home)
{
    const fs::path root = home.company() / "Inst/tessel";
    writeBytes(root / "Quote/Config/UserSeg1.dat", binary(1, 70000));
    writeBytes(root / "Quote/Config/ApConfig.ini", "[A]\r\nB=1\r\n");
    writeBytes(root / "Quote/Config/empty.dat", "");
    writeBytes(root / "Quote/Config/NoDot", binary(2, 300));
    writeBytes(root / "Quote/Config/Deeper/not-an-item.dat", "deep");
    writeBytes(root / "Order/QuickSym/QuickSym.dat", binary(3, 4096));

    KtRegistry user(u"Tessel\\UserData");
    ASSERT_TRUE(user.WriteString(u"UserSn", u"demo"));
    ASSERT_TRUE(user.WriteInt(u"SkinType", 2));
    ASSERT_TRUE(user.WriteBinary(u"BarState", "\x01\x00\xFF", 3));
    ASSERT_TRUE(user.WriteInt64(u"Wide", -5));
    KtRegistry dialog(u"Tessel\\UserData\\DlgSize\\Main");
    ASSERT_TRUE(dialog.WriteInt(u"Width", 800));
}

// What the user changes after the backup: contents, a deleted file, values and a key.
void changeInstallation(const ScratchHome& home)
{
    const fs::path root = home.company() / "Inst/tessel";
    writeBytes(root / "Quote/Config/UserSeg1.dat", "changed");
    fs::remove(root / "Quote/Config/ApConfig.ini");
    writeBytes(root / "Order/QuickSym/QuickSym.dat", "");
    KtRegistry user(u"Tessel\\UserData");
    ASSERT_TRUE(user.WriteInt(u"SkinType", 7));
    ASSERT_TRUE(user.WriteString(u"UserSn", u"other"));
    ASSERT_TRUE(platform::registry::deleteValue(kUserData, u"BarState"));
    ASSERT_TRUE(platform::registry::deleteKey(std::u16string(kUserData) + u"\\DlgSize\\Main"));
}

std::string name(const char16_t* text)
{
    return QString::fromUtf16(text).toStdString();
}

} // namespace

// "recover" puts back every file of every item byte for byte and every value with its type and
// size while the backup is younger than KeepSecond; from KeepSecond on it restores nothing and
// says so.
TEST(Restorix, RecoverRestoresEverythingOnlyWhileTheBackupIsYoungerThanKeepSecond)
{
    const struct {
        const char* keep;   // KeepSecond line, "" for the default 120
        int after;
        bool restored;
    } cases[] = {
        {"", 0, true}, {"", 119, true}, {"", 120, false}, {"KeepSecond=300\r\n", 299, true},
        {"KeepSecond=300\r\n", 300, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.keep) + " after " + std::to_string(c.after));
        ScratchHome home("age" + std::to_string(c.after) + (*c.keep ? "k" : ""));
        home.writeConfig(kTwoItems + c.keep);
        fillInstallation(home);
        const auto files = treeOf(home.company());
        const RegistryTree tree = registryTree(kUserData);

        const RunResult bak = home.run({"bak"}, kBakTime);
        ASSERT_EQ(bak.exitCode, 0) << bak.err;
        EXPECT_EQ(bak.err, "");
        changeInstallation(home);
        const auto changedFiles = treeOf(home.company());
        const RegistryTree changedTree = registryTree(kUserData);

        const RunResult recover = home.run({"recover"}, kBakTime + c.after);
        EXPECT_EQ(recover.exitCode, 0) << recover.err;
        EXPECT_EQ(recover.err, "");
        if (c.restored) {
            EXPECT_EQ(treeOf(home.company()), files);
            EXPECT_EQ(registryTree(kUserData), tree);
            EXPECT_EQ(recover.out, "");
        } else {
            EXPECT_EQ(treeOf(home.company()), changedFiles);
            EXPECT_EQ(registryTree(kUserData), changedTree);
            EXPECT_EQ(RunResult::lines(recover.out).size(), 1u) << recover.out;
            EXPECT_NE(recover.out.find("nothing restored"), std::string::npos) << recover.out;
        }
    }
}

// With no item the backup still makes the private mirror and both backup files, named after
// DefPath; the stamp is the time as an 8-byte profile structure, and a stamp changed by one
// byte is no backup.
TEST(Restorix, AnEmptyItemListStillWritesTheStampedSettingsBackup)
{
    const struct {
        const char* config;
        const char* prefix;
    } cases[] = {
        {"[Registry]\r\nDefPath=Inst\\\r\n[UpDateBak]\r\n", "Inst-"},
        {"[Registry]\r\nDefPath=A\\B\\\r\n", "A-B-"},
        {"", "Tessel-"},   // no DefPath: the program's own name
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefix);
        ScratchHome home(std::string("empty") + c.prefix);
        home.writeConfig(c.config);
        const RunResult bak = home.run({"bak"}, kBakTime);
        ASSERT_EQ(bak.exitCode, 0) << bak.err;

        struct stat st{};
        ASSERT_EQ(::lstat(home.mirror().c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        const fs::path ini = home.mirror() / (std::string(c.prefix) + "Bak.ini");
        const fs::path ureg = home.mirror() / (std::string(c.prefix) + "Bak.ureg");
        const std::vector<std::uint8_t> tree = [&] {
            const std::string bytes = readBytes(ureg);
            return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
        }();
        const auto keys = platform::decodeRegFile(tree);
        ASSERT_TRUE(keys && !keys->empty()) << ureg;
        EXPECT_TRUE(platform::registry::isSameOrBelow(keys->front().path, KtRegistry(u"Tessel\\UserData").KeyPath()));

        // 1800000000 = 0x6B49D200, low byte first, and the checksum 0x86.
        EXPECT_EQ(readBytes(ini), "[BakInfo]\r\nBakTime=00D2496B0000000086\r\n");
        std::int64_t when = 0;
        EXPECT_TRUE(platform::profile::readStruct(ini.string(), u"BakInfo", u"BakTime", &when, sizeof when));
        EXPECT_EQ(when, kBakTime);

        writeBytes(ini, "[BakInfo]\r\nBakTime=00D2496B0000000186\r\n");
        const RunResult recover = home.run({"recover"}, kBakTime + 1);
        EXPECT_EQ(recover.exitCode, 0);
        EXPECT_NE(recover.out.find("missing or damaged; nothing restored"), std::string::npos) << recover.out;
    }
}

// Each item copies the matching regular files of its one folder, the first match included; the
// list ends at the first empty item even when later ones exist.
TEST(Restorix, ItemsCopyTheMatchingFilesOfTheirOwnFolderUpToTheFirstEmptyItem)
{
    ScratchHome home("items");
    home.writeConfig(kTwoItems + "Item[2]=Inst/Ini/*.ini\r\nItem[3]=\r\nItem[4]=Inst/Later/*.*\r\n");
    fillInstallation(home);
    writeBytes(home.company() / "Inst/Ini/a.ini", "first");
    writeBytes(home.company() / "Inst/Ini/b.INI", "second");
    writeBytes(home.company() / "Inst/Ini/c.txt", "other");
    writeBytes(home.company() / "Inst/Later/x.dat", "after the end");

    const RunResult bak = home.run({"bak"}, kBakTime);
    ASSERT_EQ(bak.exitCode, 0) << bak.err;
    const fs::path mirror = home.mirror() / "Inst";
    const fs::path company = home.company() / "Inst";
    for (const char* folder : {"tessel/Quote/Config", "tessel/Order/QuickSym"}) {
        auto want = treeOf(company / folder);
        std::erase_if(want, [](const auto& entry) { return entry.first.rfind("Deeper", 0) == 0; });
        EXPECT_EQ(treeOf(mirror / folder), want) << folder;
    }
    EXPECT_EQ(treeOf(mirror / "Ini"), (std::map<std::string, std::string>{{"a.ini", "first"}, {"b.INI", "second"}}));
    EXPECT_FALSE(fs::exists(mirror / "Later"));
}

// Only "bak" and "recover" as they stand run a job; anything else does nothing at all.
TEST(Restorix, OtherCommandLinesDoNothing)
{
    ScratchHome home("args");
    home.writeConfig(kTwoItems);
    fillInstallation(home);
    const auto before = treeOf(home.root());
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {}, {"Bak"}, {" bak"}, {"bak "}, {"RECOVER"}, {"bak", "recover"}, {"recover", "now"}, {""}}) {
        const RunResult run = home.run(args, kBakTime);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out + run.err, "");
        auto after = treeOf(home.root());
        after.erase("run.out");
        after.erase("run.err");
        EXPECT_EQ(after, before) << (args.empty() ? "(none)" : args.front());
    }
    EXPECT_FALSE(fs::exists(home.mirror()));
}

// Items that climb out, name a drive or a root, or leave their folder through a link are
// skipped and named; links planted in the company folder or in the mirror are never followed.
// Nothing outside the two folders changes, and the sound item is backed up and restored.
TEST(Restorix, UnsafeItemsAndPlantedLinksChangeNothingOutside)
{
    ScratchHome home("unsafe");
    const char* unsafe[] = {"../../outside/*.*", "Inst/../../outside/*.*", "/etc/*.*", "\\Inst/*.*",
                            "C:/Inst/*.*", "Linked/*.*"};
    std::string config = kTwoItems;
    for (int i = 0; i < 6; ++i)
        config += "Item[" + std::to_string(i + 2) + "]=" + unsafe[i] + "\r\n";
    home.writeConfig(config);
    fillInstallation(home);
    fs::create_directory_symlink(home.outside(), home.company() / "Linked");
    fs::create_symlink(home.outside() / "secret", home.company() / "Inst/tessel/Quote/Config/secret.dat");
    const auto outside = treeOf(home.outside());

    const RunResult bak = home.run({"bak"}, kBakTime);
    EXPECT_EQ(bak.exitCode, 1);
    const auto errors = RunResult::lines(bak.err);
    EXPECT_EQ(errors.size(), 7u) << bak.err;   // six items and the linked file
    for (const char* item : unsafe)
        EXPECT_NE(bak.err.find(std::string("\"") + item + "\""), std::string::npos) << item;
    EXPECT_NE(bak.err.find("secret.dat is a symbolic link; not copied"), std::string::npos) << bak.err;
    EXPECT_FALSE(fs::exists(home.mirror() / "Inst/tessel/Quote/Config/secret.dat"));
    EXPECT_EQ(readBytes(home.mirror() / "Inst/tessel/Order/QuickSym/QuickSym.dat"), binary(3, 4096));
    EXPECT_TRUE(fs::exists(home.mirror() / "Inst-Bak.ini")) << "skipped items do not void the backup";

    // Links planted in the mirror: a file leading outside and a folder leading outside.
    fs::remove(home.company() / "Inst/tessel/Quote/Config/secret.dat");
    fs::create_symlink(home.outside() / "secret", home.mirror() / "Inst/tessel/Quote/Config/planted.dat");
    fs::remove_all(home.mirror() / "Inst/tessel/Order");
    fs::create_directory_symlink(home.outside(), home.mirror() / "Inst/tessel/Order");
    writeBytes(home.outside() / "QuickSym/evil.dat", "from outside");
    const auto outsideWithBait = treeOf(home.outside());
    writeBytes(home.company() / "Inst/tessel/Quote/Config/UserSeg1.dat", "changed");

    const RunResult recover = home.run({"recover"}, kBakTime + 10);
    EXPECT_EQ(recover.exitCode, 1);
    EXPECT_NE(recover.err.find("planted.dat is a symbolic link; not copied"), std::string::npos) << recover.err;
    EXPECT_NE(recover.err.find("Inst/tessel/Order/QuickSym/*.*\": "), std::string::npos) << recover.err;
    EXPECT_EQ(treeOf(home.outside()), outsideWithBait);
    EXPECT_FALSE(fs::exists(home.company() / "Inst/tessel/Quote/Config/planted.dat"));
    EXPECT_FALSE(fs::exists(home.company() / "Inst/tessel/Order/QuickSym/evil.dat"));
    EXPECT_EQ(readBytes(home.company() / "Inst/tessel/Quote/Config/UserSeg1.dat"), binary(1, 70000));
    EXPECT_EQ(outsideWithBait.size(), outside.size() + 2);   // the bait folder and file, nothing else
}

// The settings tree is restored only below the installation's own key: a backup file naming
// another key is refused as a whole. A backup stamped in the future restores nothing.
TEST(Restorix, TheSettingsTreeIsRestoredOnlyBelowItsOwnKeyAndNeverFromTheFuture)
{
    ScratchHome home("registry");
    home.writeConfig(kTwoItems);
    fillInstallation(home);
    ASSERT_EQ(home.run({"bak"}, kBakTime).exitCode, 0);
    changeInstallation(home);
    const RegistryTree changed = registryTree(kUserData);
    const auto changedFiles = treeOf(home.company());

    const RunResult future = home.run({"recover"}, kBakTime - 1);
    EXPECT_EQ(future.exitCode, 0);
    EXPECT_NE(future.out.find("future; nothing restored"), std::string::npos) << future.out;
    EXPECT_EQ(registryTree(kUserData), changed);
    EXPECT_EQ(treeOf(home.company()), changedFiles);

    const auto keyFile = [](std::u16string path) {
        platform::RegFileKey key;
        key.path = std::move(path);
        key.values = {{u"Run", platform::REG_SZ, {'x', 0, 0, 0}}};
        return key;
    };
    for (const char16_t* foreign : {u"Software\\Other\\Run", u"Software\\Morvanta\\Inst\\Tessel\\Config",
                                    u"Software\\Morvanta\\Other\\Tessel\\UserData"}) {
        SCOPED_TRACE(name(foreign));
        const std::vector<std::uint8_t> bytes = platform::encodeRegFile({keyFile(kUserData), keyFile(foreign)});
        writeBytes(home.mirror() / "Inst-Bak.ureg", std::string(bytes.begin(), bytes.end()));
        const RunResult recover = home.run({"recover"}, kBakTime + 1);
        EXPECT_EQ(recover.exitCode, 1);
        const auto errors = RunResult::lines(recover.err);
        ASSERT_EQ(errors.size(), 1u) << recover.err;
        EXPECT_NE(errors[0].find("the settings tree is not restored"), std::string::npos) << errors[0];
        EXPECT_FALSE(platform::registry::keyExists(foreign));
        EXPECT_EQ(registryTree(kUserData), changed) << "nothing of the refused file is applied";
        EXPECT_EQ(readBytes(home.company() / "Inst/tessel/Quote/Config/ApConfig.ini"), "[A]\r\nB=1\r\n")
            << "the files are restored all the same";
    }
}

// A copy that fails is one line and exit code 1, and the backup stays unstamped, so a later
// "recover" finds no backup rather than a broken one.
TEST(Restorix, AFailedCopyLeavesTheBackupUnstamped)
{
    ScratchHome home("failed");
    home.writeConfig(kTwoItems);
    fillInstallation(home);
    ASSERT_EQ(home.run({"bak"}, kBakTime).exitCode, 0);
    ASSERT_TRUE(fs::exists(home.mirror() / "Inst-Bak.ini"));
    // A folder in the place of one copy: that rename fails, the others land.
    fs::remove(home.mirror() / "Inst/tessel/Quote/Config/NoDot");
    fs::create_directories(home.mirror() / "Inst/tessel/Quote/Config/NoDot/inner");
    writeBytes(home.company() / "Inst/tessel/Order/QuickSym/QuickSym.dat", "newer");

    const RunResult bak = home.run({"bak"}, kBakTime + 60);
    EXPECT_EQ(bak.exitCode, 1);
    const auto errors = RunResult::lines(bak.err);
    ASSERT_EQ(errors.size(), 2u) << bak.err;
    EXPECT_NE(errors[0].find("Quote/Config/NoDot cannot be put in place"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("not stamped"), std::string::npos) << errors[1];
    EXPECT_FALSE(fs::exists(home.mirror() / "Inst-Bak.ini"));
    EXPECT_EQ(readBytes(home.mirror() / "Inst/tessel/Order/QuickSym/QuickSym.dat"), "newer");
    for (const auto& [file, bytes] : treeOf(home.mirror()))
        EXPECT_EQ(file.find(".staged"), std::string::npos) << file;

    const RunResult recover = home.run({"recover"}, kBakTime + 61);
    EXPECT_EQ(recover.exitCode, 0);
    EXPECT_NE(recover.out.find("no backup to recover"), std::string::npos) << recover.out;
    EXPECT_EQ(readBytes(home.company() / "Inst/tessel/Order/QuickSym/QuickSym.dat"), "newer");
}

// The mirror must be the user's own private folder; otherwise the program refuses to run and
// writes nothing.
TEST(Restorix, AMirrorThatIsNotTheUsersPrivateFolderIsRefused)
{
    enum Kind { OpenMode, Link, File, OtherOwner };
    for (Kind kind : {OpenMode, Link, File, OtherOwner}) {
        if (kind == OtherOwner && ::geteuid() != 0)
            continue;   // only root can give a folder to another user
        SCOPED_TRACE(kind);
        ScratchHome home("mirror" + std::to_string(kind));
        home.writeConfig(kTwoItems);
        fillInstallation(home);
        fs::create_directories(home.mirror().parent_path());
        switch (kind) {
        case OpenMode:
            fs::create_directory(home.mirror());
            fs::permissions(home.mirror(), fs::perms(0755));
            break;
        case Link:
            fs::create_directory(home.root() / "elsewhere");
            fs::permissions(home.root() / "elsewhere", fs::perms(0700));
            fs::create_directory_symlink(home.root() / "elsewhere", home.mirror());
            break;
        case File: writeBytes(home.mirror(), "x"); break;
        case OtherOwner:
            fs::create_directory(home.mirror());
            fs::permissions(home.mirror(), fs::perms(0700));
            ASSERT_EQ(::chown(home.mirror().c_str(), 65534, 65534), 0);
            break;
        }
        const auto before = treeOf(home.root());
        for (const char* job : {"bak", "recover"}) {
            const RunResult run = home.run({job}, kBakTime);
            EXPECT_EQ(run.exitCode, 1) << job;
            const auto errors = RunResult::lines(run.err);
            ASSERT_EQ(errors.size(), 1u) << run.err;
            EXPECT_NE(errors[0].find("the mirror folder"), std::string::npos) << errors[0];
            auto after = treeOf(home.root());
            after.erase("run.out");
            after.erase("run.err");
            EXPECT_EQ(after, before) << job;
        }
    }
}

// The demo's settings name its two configuration folders; a backup of the demo installation
// then holds both.
TEST(Restorix, TheDemoSettingsBackUpTheDemosConfigurationFolders)
{
    ScratchHome home("demo");
    home.writeConfig("[Registry]\r\nDefPath=Demo\\\r\n\r\n[MenuInfo]\r\nType=Demo\r\n");
    const RunResult settings = home.run({"5000"}, 0, "demo-settings");
    ASSERT_EQ(settings.exitCode, 0) << settings.err;
    const std::string ini = (home.root() / "program/Config.ini").string();
    EXPECT_EQ(platform::profile::readString(ini, u"MenuInfo", u"Type", u"", 260), u"Demo");
    EXPECT_EQ(platform::profile::readString(ini, u"UpDateBak", u"Item[0]", u"", 260), u"Demo/tessel/Quote/Config/*.*");
    EXPECT_EQ(platform::profile::readString(ini, u"UpDateBak", u"Item[1]", u"", 260), u"Demo/tessel/Order/QuickSym/*.*");

    writeBytes(home.company() / "Demo/tessel/Quote/Config/UserSeg1.dat", binary(4, 1000));
    writeBytes(home.company() / "Demo/tessel/Order/QuickSym/QuickSym.dat", binary(5, 100));
    const RunResult bak = home.run({"bak"}, kBakTime);
    ASSERT_EQ(bak.exitCode, 0) << bak.err;
    for (const char* folder : {"Demo/tessel/Quote/Config", "Demo/tessel/Order/QuickSym"})
        EXPECT_EQ(treeOf(home.mirror() / folder), treeOf(home.company() / folder)) << folder;
    EXPECT_TRUE(fs::exists(home.mirror() / "Demo-Bak.ureg"));
    EXPECT_TRUE(fs::exists(home.mirror() / "Demo-Bak.ini"));
}
