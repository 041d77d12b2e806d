// The start-up component check and the version dialog.
#include "frame_fixture.h"

#include "platform/classtable.h"
#include "platform/messagebox.h"
#include "tessel/frame/system_init.h"
#include "tessel/frame/about_dlg.h"
#include "tessel/frame/version_info_dlg.h"
#include "tessel/shell/app_paths.h"

#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <tuple>

namespace fs = std::filesystem;
using namespace tessel;

namespace {

// Takes the picture with grab(), so nothing else on the screen gets into it. A failed save is an
// EXPECT: the test is marked failed but goes on.
void saveShot(QWidget& window, const char* name)
{
    window.adjustSize();
    window.show();
    const QImage shot = window.grab().toImage();
    EXPECT_TRUE(shot.save(QString::fromUtf8(std::getenv("TESSEL_TEST_SCRATCH")) + "/" + name));
}

// A component that counts its lives.
struct Lives {
    int created = 0;
    int alive = 0;
};
// Reports its construction and destruction to a Lives kept outside the object, so a test can still
// read the counts after the component is gone. The Lives must therefore outlive each object.
class Counted : public platform::Dispatch {
public:
    explicit Counted(Lives& lives) : lives_(lives) { ++lives_.created, ++lives_.alive; }
    ~Counted() override { --lives_.alive; }

private:
    Lives& lives_;
};

// Puts a counted component into the process-wide class table under the given class id. The result
// is false if that id is already there, and the ASSERT_TRUE around each call then stops the test
// rather than let it count another class's objects.
bool registerCounted(const char16_t* clsid, Lives& lives)
{
    platform::ClassTable& table = platform::ClassTable::process();
    if (table.find(clsid))
        return false;
    // The factory stays in the process table after the test has ended and holds lives by
    // reference, so callers must pass an object with static lifetime.
    return table.add({clsid, QString::fromUtf16(clsid).toStdU16String() + u".check",
                      [&lives] { return std::make_unique<Counted>(lives); }, {}});
}

using SystemInitTest = FrameTest;

// Runs the same component list through three checks: one component missing and no diagnosis
// program, the same with the program in place, and lastly all components registered. The order
// matters, because a class once registered stays in the table and the counters run on from one
// check to the next.
TEST_F(SystemInitTest, AMissingComponentStartsTheDiagnosisOrEndsTheStart)
{
    // Classes of this test only: a counted error reporter and trading control, the real data
    // centre, a chart control that is not registered until the end.
    static Lives tool, reporter, trading, chart;
    constexpr char16_t kReporter[] = u"{5E1F0001-0000-4000-8000-000000000001}";
    constexpr char16_t kTrading[] = u"{5E1F0001-0000-4000-8000-000000000002}";
    constexpr char16_t kChart[] = u"{5E1F0001-0000-4000-8000-000000000003}";
    // Entries 0 and 2 are the program's own list entries, the other three belong to this test. The
    // chart control is the one that cannot be created until kChart is registered further down.
    const StartupComponent components[] = {
        kStartupComponents[0],
        {u"error reporter", kReporter, 0, true},
        kStartupComponents[2],
        {u"trading control", kTrading, 61697, true},
        {u"chart control", kChart, 61442, true},
    };
    ASSERT_TRUE(registerCounted(kStartupComponents[0].clsid, tool));
    ASSERT_TRUE(registerCounted(kReporter, reporter));
    ASSERT_TRUE(registerCounted(kTrading, trading));

    // Without the diagnosis program: the reinstall message and the start ends.
    {
        platform::MessageBoxRecorder boxes;
        SystemInit check(programFolder_.string() + "/", nullptr, components);
        // The dialog is already shown here, before exec() runs it. The counts of 1 below also tell
        // that showing it and running it make only one check between them.
        saveShot(check, "system_init.png");
        EXPECT_EQ(check.exec(), QDialog::Rejected);
        ASSERT_EQ(boxes.calls().size(), 1u);
        EXPECT_EQ(boxes.calls()[0].text, u"I'm sorry system appear serious mistakes, please reinstall.");
        EXPECT_EQ(boxes.calls()[0].type, platform::MB_OK | platform::MB_ICONERROR);
    }
    EXPECT_EQ(tool.created, 1) << "the drawing-line tool is checked";
    EXPECT_EQ(reporter.created, 1);
    EXPECT_EQ(trading.created, 1);
    // The sum is 0 only if each counted object was destroyed, since no counter can go below zero
    // while each destruction follows a construction.
    EXPECT_EQ(tool.alive + reporter.alive + trading.alive, 0) << "everything the check created is released";

    // With it: started by path with "reg" in the program folder, and the start goes on 2 s later.
    const fs::path diagnose = programFolder_ / SystemInit::kDiagnoseProgram;
    // A shell script stands for the diagnosis program. It writes the arguments it was given to
    // diagnose.args beside itself, found through $0, so the result does not depend on the working
    // folder it is started in.
    std::ofstream(diagnose) << "#!/bin/sh\necho \"$@\" > \"$(dirname \"$0\")/diagnose.args\"\n";
    // A file written by ofstream is not executable, so without this the script could not be
    // started by its path.
    fs::permissions(diagnose, fs::perms::owner_all);
    {
        platform::MessageBoxRecorder boxes;
        SystemInit check(programFolder_.string() + "/", nullptr, components);
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(check.exec(), QDialog::Accepted);
        // The clock starts after the dialog is built, so only exec() is measured. The 20 ms allow
        // for a timer that fires slightly early.
        EXPECT_GE(clock.elapsed(), SystemInit::kDiagnoseWaitMs - 20);
        EXPECT_TRUE(boxes.calls().empty());
        EXPECT_EQ(check.report().front(), QStringLiteral("drawing-line tool: created and released"));
        EXPECT_TRUE(check.report().contains(QStringLiteral("data-centre control: created and released")));
        EXPECT_TRUE(check.report().contains(QStringLiteral("chart control: cannot be created")));
    }
    // The script runs in a process of its own and may finish after exec() has returned, so the
    // file is polled for up to 600 x 50 ms, that is 30 seconds.
    for (int i = 0; i < 600 && !fs::exists(programFolder_ / "diagnose.args"); ++i)
        QThread::msleep(50);
    std::ifstream args(programFolder_ / "diagnose.args");
    std::string line;
    std::getline(args, line);
    EXPECT_EQ(line, "reg");
    // One object from each of the two checks so far: the second check creates its components anew.
    EXPECT_EQ(trading.created, 2);

    // Everything there: the check ends at once, without the diagnosis program.
    ASSERT_TRUE(registerCounted(kChart, chart));
    // Removes the file left by the second check; otherwise the last expectation on it would fail
    // even if the program was not started again.
    fs::remove(programFolder_ / "diagnose.args");
    SystemInit check(programFolder_.string() + "/", nullptr, components);
    EXPECT_EQ(check.exec(), QDialog::Accepted);
    for (const QString& entry : check.report())
        EXPECT_FALSE(entry.endsWith(QStringLiteral("cannot be created"))) << entry.toStdString();
    EXPECT_TRUE(check.report().contains(QStringLiteral("chart control: created and released")));
    EXPECT_FALSE(fs::exists(programFolder_ / "diagnose.args"));
    EXPECT_EQ(chart.created, 1);
    EXPECT_EQ(chart.alive, 0);
}

// Config.ini's structure values: the bytes in hexadecimal and a checksum byte.
std::string structValue(const std::u16string& text, std::size_t size)
{
    // The buffer starts as zeros, so a text shorter than size is padded with them. With size 4,
    // u"AB" gives the bytes 41 00 42 00 and the result "4100420083", as 41 + 42 is 83 in
    // hexadecimal.
    std::string bytes(size, '\0');
    // Size counts bytes and a UTF-16 unit takes two, so 40 holds 20 units and 520 holds 260. A
    // longer text is cut without notice.
    std::memcpy(bytes.data(), text.data(), std::min(size, text.size() * 2));
    std::string out;
    unsigned sum = 0;
    char hex[3];
    // The bytes are read as unsigned: where char is signed, a value from 80 up would turn
    // negative, print as FF in the three-character buffer and spoil the sum.
    for (unsigned char b : bytes) {
        std::snprintf(hex, sizeof hex, "%02X", b);
        out += hex;
        sum += b;
    }
    // Only the low byte of the sum is kept, so the checksum is always two digits and the whole
    // value is 2 x size + 2 characters long.
    std::snprintf(hex, sizeof hex, "%02X", sum & 0xFF);
    return out + hex;
}

class VersionDialogTest : public FrameTest {
protected:
    std::string ini() const { return (programFolder_ / "Config.ini").string(); }
    void writeVersionInfo(const std::string& entries)
    {
        // The caller's entries come straight after the section's fixed lines, so they belong to
        // [versionInfo] and each needs its own line ending.
        writeConfigIni("[versionInfo]\r\nversion=5.2.1\r\ndate=2026/12/01\r\n" + entries);
    }
    // Ends in a slash because the tests append relative paths directly to it. The folder is not
    // created here.
    std::string dataRoot() const { return (appData_ / "root").string() + "/"; }
};

// Each numbered entry holds a name, and that name in brackets is the key of its explanation. The
// part after the x is compared with the language: 2052 is 804 in hexadecimal and 1028 is 404.
TEST_F(VersionDialogTest, TheExplanationFollowsTheSystemLanguage)
{
    const std::string entries =
        "Count=3\r\n"
        "0explain=" + structValue(u"Simplified_x804", 40) + "\r\n"
        "explain[Simplified_x804]=" + structValue(u"简体说明", 520) + "\r\n"
        "1explain=" + structValue(u"Traditional_x404", 40) + "\r\n"
        "explain[Traditional_x404]=" + structValue(u"繁體說明", 520) + "\r\n"
        "2explain=" + structValue(u"Other_xc04", 40) + "\r\n"
        "explain[Other_xc04]=" + structValue(u"suffix read as 0", 520) + "\r\n";
    writeVersionInfo(entries);
    const struct {
        std::uint16_t language;
        const char* explanation;
    } cases[] = {
        {2052, "简体说明"},
        {1028, "繁體說明"},
        {3076, "suffix read as 0"},   // "c04" and "c04" both read as 0
        {1033, ""},                   // "409": no entry
    };
    for (const auto& c : cases) {
        CVersionInfoDlg dialog(ini(), dataRoot(), c.language);
        EXPECT_EQ(dialog.version(), QStringLiteral("5.2.1"));
        EXPECT_EQ(dialog.date(), QStringLiteral("2026/12/01"));
        EXPECT_EQ(dialog.explanation(), QString::fromUtf8(c.explanation)) << c.language;
        // No trading Config.ini has been written under the data root yet, and the dialog shows
        // this placeholder for it.
        EXPECT_EQ(dialog.orderVersion(), QStringLiteral("<NULL>"));
    }

    // Count 0 leaves the explanation empty; the trading version comes from the data root.
    writeVersionInfo("Count=0\r\n0explain=" + structValue(u"Simplified_x804", 40) + "\r\n");
    fs::create_directories(dataRoot() + "Order/Config");
    std::ofstream(dataRoot() + "Order/Config/Config.ini") << "[VersionInfo]\r\nVersion=5.20260101\r\n";
    CVersionInfoDlg dialog(ini(), dataRoot(), 2052);
    EXPECT_EQ(dialog.explanation(), QString());
    EXPECT_EQ(dialog.orderVersion(), QStringLiteral("5.20260101"));
}

TEST_F(VersionDialogTest, TheAboutDialogShowsTheVersionAsTheVersionDialogReadsIt)
{
    writeVersionInfo("Count=0\r\n");
    CAboutDlg about(ini());
    CVersionInfoDlg version(ini(), dataRoot(), 1033);
    EXPECT_TRUE(about.versionLine().contains(version.version())) << about.versionLine().toStdString();
    EXPECT_TRUE(about.versionLine().contains(version.date())) << about.versionLine().toStdString();
    // Every string contains the empty one, so without this the version comparison above would pass
    // even if nothing had been read.
    EXPECT_FALSE(version.version().isEmpty());
    saveShot(about, "about.png");
}

// `make run` writes its installation's version texts: the dialog shows them in the interface's
// language, and the trading version beside them.
TEST_F(VersionDialogTest, TheDemoInstallationHasAVersionToShow)
{
    // Runs the real settings program instead of writing the file by hand, so the test fails if
    // what it writes and what the dialog reads drift apart.
    QProcess demo;
    demo.start(QString::fromLocal8Bit(std::getenv("TESSEL_BIN_DIR")) + QStringLiteral("/demo-settings"), {QStringLiteral("5000")});
    ASSERT_TRUE(demo.waitForFinished(30000));
    ASSERT_EQ(demo.exitCode(), 0) << demo.readAllStandardError().toStdString();
    // The data root is worked out by the program's own path rules from the fixture's folders, and
    // must come out as the place the settings program wrote to.
    const std::string root =
        AppPaths::make((programFolder_ / "tessel").string(), programFolder_.string(), appData_.string(), u"Demo\\").dataRoot;
    // Both tuples must deduce to the same type to form one braced list, hence the casts on the
    // language numbers; the string literals become const char pointers.
    for (const auto& [language, shot, words] :
         {std::tuple{std::uint16_t(1033), "version_info_demo_en.png", "Demo installation"},
          std::tuple{std::uint16_t(1028), "version_info_demo_zh.png", "示範安裝"}}) {
        CVersionInfoDlg dialog(ini(), root, language);
        EXPECT_FALSE(dialog.version().isEmpty());
        EXPECT_FALSE(dialog.date().isEmpty());
        EXPECT_TRUE(dialog.explanation().startsWith(QString::fromUtf8(words))) << language;
        EXPECT_EQ(dialog.orderVersion(), dialog.version());
        saveShot(dialog, shot);
    }
}

// Makes a picture of the dialog with all its fields filled, for looking at. The one thing it
// checks is that the image could be saved.
TEST_F(VersionDialogTest, Screenshot)
{
    writeVersionInfo("Count=1\r\n0explain=" + structValue(u"Traditional_x404", 40) + "\r\n"
                     "explain[Traditional_x404]=" + structValue(u"本版修正K線圖縮放與自選股同步。", 520) + "\r\n");
    fs::create_directories(dataRoot() + "Order/Config");
    std::ofstream(dataRoot() + "Order/Config/Config.ini") << "[VersionInfo]\r\nVersion=5.20260101\r\n";
    CVersionInfoDlg dialog(ini(), dataRoot(), 1028);
    saveShot(dialog, "version_info.png");
}

} // namespace
