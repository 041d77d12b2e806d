/*
 * Exercises the crash dialog from file to window: a report is gzipped, read back, cut to its brief
 * form and shown, then the restart button is pressed and the captions are checked in several
 * languages. Each test builds its QtApp first, because widgets need a live QApplication, and the
 * dialogs declared after it are destroyed before it. Files go below the folder named by
 * TESSEL_TEST_SCRATCH, which must be set before the tests run.
 */
#include "faultry/dialog/crash_dialog.h"
#include "faultry/gzip_writer.h"
#include "basic/tests/caption_check.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace faultry;

namespace {

// One application object per test, gone again at its end.
struct QtApp {
    // QApplication keeps references to argc and argv, so both are members that live as long as it
    // does, declared ahead of app because members are initialised in order of declaration.
    int argc = 1;
    char name[16] = "faultry_tests";
    char* argv[2] = {name, nullptr};
    QApplication app{argc, argv};
};

const std::string kReport = "PathName:\t/opt/t/tessel\r\nVersion:\t\t1.2.3.4\r\n\r\nAllocationBase:\t0000000000400000\r\n"
                            "Address:\t\t0000000000401234\r\nPathName:\t/lib/libc.so.6\r\n[OsInfo]\r\n";

} // namespace

TEST(CrashDialog, ReadsTheReportAndShowsTheBriefOrFullText)
{
    QtApp qt;
    const fs::path dir = fs::path(std::getenv("TESSEL_TEST_SCRATCH")) / "dialog";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string file = (dir / "tessel,gz,0000000000000000.KTE").string();
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    // The extra byte puts the string's terminating zero into the stream; the comparison below
    // expects readReport to return the text without it.
    GzipWriter().write(fd, kReport.c_str(), kReport.size() + 1);
    ::close(fd);

    EXPECT_EQ(readReport(file), kReport);
    EXPECT_EQ(readReport((dir / "missing").string()), "");
    // The brief text keeps the PathName and Version lines of both modules in their order and drops
    // the blank line, AllocationBase, Address and [OsInfo].
    EXPECT_EQ(briefOf(kReport), "PathName:\t/opt/t/tessel\r\nVersion:\t\t1.2.3.4\r\nPathName:\t/lib/libc.so.6\r\n");

    CrashDialog brief(readReport(file), false, "/opt/t/tessel", 1028);
    EXPECT_EQ(brief.textBox()->toPlainText().toStdString(), "PathName:\t/opt/t/tessel\nVersion:\t\t1.2.3.4\nPathName:\t/lib/libc.so.6\n");
    EXPECT_TRUE(brief.textBox()->isReadOnly());
    EXPECT_EQ(brief.windowTitle(), QString::fromUtf16(u"發生未知錯誤"));
    EXPECT_EQ(brief.restartButton()->text(), QString::fromUtf16(u"重開軟體"));
    EXPECT_TRUE(brief.closeButton()->isDefault());

    CrashDialog full(readReport(file), true, "/opt/t/tessel", 2052);
    EXPECT_NE(full.textBox()->toPlainText().indexOf("AllocationBase"), -1);
    EXPECT_EQ(full.closeButton()->text(), QString::fromUtf16(u"关闭软件"));
}

TEST(CrashDialog, RestartStartsTheProgramFromItsFolderWithRerun)
{
    QtApp qt;
    const fs::path dir = fs::path(std::getenv("TESSEL_TEST_SCRATCH")) / "restart";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path program = dir / "tessel";
    const fs::path marker = dir / "started.txt";
    // The script writes a .tmp file and renames it, so the marker never exists half written and
    // can be read as soon as it appears.
    std::ofstream(program) << "#!/bin/sh\necho \"$1|$PWD\" > '" << marker.string() << ".tmp'\nmv '" << marker.string()
                           << ".tmp' '" << marker.string() << "'\n";
    fs::permissions(program, fs::perms::owner_all);

    CrashDialog dialog("PathName:\tx\r\n", false, program.string(), 1033);
    dialog.show();
    dialog.restartButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Waits up to 30 seconds (3000 turns of 10 ms), since the started script runs in its own
    // process.
    for (int i = 0; i < 3000 && !fs::exists(marker); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(marker);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "/rerun|" + dir.string());
}

TEST(CrashDialog, SpeaksTheInterfaceLanguageWithEveryCaptionWhole)
{
    QtApp qt;
    const struct {
        unsigned language;
        const char16_t* title;
        const char16_t* restart;
    } cases[] = {{1033, u"Unknown Error", u"Restart"}, {2052, u"出现未知错误", u"重启软件"}, {1028, u"發生未知錯誤", u"重開軟體"},
                 {1031, u"Unknown Error", u"Restart"}};
    // 1031 has no captions of its own here and must fall back to the English ones.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        CrashDialog dialog(kReport, false, "/opt/t/tessel", c.language);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf16(c.title));
        EXPECT_EQ(dialog.restartButton()->text(), QString::fromUtf16(c.restart));
        EXPECT_EQ(captioncheck::cutCaptions(dialog), std::vector<std::string>());
        if (c.language == 1033 || c.language == 1031) {
            EXPECT_EQ(captioncheck::chineseCaptions(dialog), std::vector<std::string>());
        }
        EXPECT_TRUE(dialog.grab().save(QString::fromLocal8Bit(std::getenv("TESSEL_TEST_SCRATCH")) +
                                       QStringLiteral("/crash_dialog_%1.png").arg(c.language)));
    }
}
