/*
 * Runs the program's start and exit from outside, as copies of a probe program in separate
 * processes, and once inside the test process with stage callbacks. The tests steer a probe
 * through files in its folder: "quit" ends it, while "raised" and "message.txt" show what it did.
 * Exit codes and the shutdown flag in the shared registry tell how a run ended. A probe that is
 * meant to keep running must have sent its ready line before a test relies on its effects.
 */
#include "shell_fixture.h"

#include "basic/ktregistry.h"
#include "faultry/error_manage_object.h"
#include "platform/classtable.h"
#include "tessel/shell/single_instance.h"
#include "tessel/shell/tessel_app.h"
#include "platform/tests/text_files.h"

#include <QDir>
#include <QLockFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

namespace fs = std::filesystem;
using namespace tessel;
using platform::testing::readText;

namespace {

std::uint8_t offOk()
{
    std::uint8_t v = 0xEE;
    KtRegistry(u"Tessel\\Config").ReadByte(u"OffOk", v);
    return v;
}

class AppTest : public ShellTest {
protected:
    // A copy of the probe program in its own folder, with Config.ini when DefPath is given.
    fs::path installProbe(const std::string& folder, const char* defPath = nullptr)
    {
        // Each folder gets a real copy, so each has a path of its own and counts as another
        // program. TESSEL_BIN_DIR must be set to the folder with the built probe.
        fs::path dir = root_ / folder;
        fs::create_directories(dir);
        fs::path program = dir / "probe";
        fs::copy_file(fs::path(std::getenv("TESSEL_BIN_DIR")) / "tessel_shell_probe", program, fs::copy_options::overwrite_existing);
        // Without DefPath no Config.ini is written, and two such copies share one data root.
        if (defPath)
            std::ofstream(dir / "Config.ini") << "[Registry]\r\nDefPath=" << defPath << "\r\n";
        return program;
    }

    std::unique_ptr<QProcess> start(const fs::path& program)
    {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("TESSEL_PROGRAM_DIR");
        env.insert("ASAN_OPTIONS", "detect_leaks=0");
        // 1033 is US English; the tests compare the beginning of English messages.
        env.insert("TESSEL_UI_LANGUAGE", "1033");
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QString::fromStdString(program.string()), {});
        EXPECT_TRUE(p->waitForStarted(5000));
        return p;
    }

    static bool waitReady(QProcess& p)
    {
        // Data may arrive in parts, so the loop goes on until a whole line is there; the 10
        // seconds count for each wait, not for the sum.
        while (!p.canReadLine())
            if (!p.waitForReadyRead(10000))
                return false;
        return p.readLine() == "ready\n";
    }

    static int finish(QProcess& p)
    {
        EXPECT_TRUE(p.waitForFinished(20000));
        // A crash gives -1, which equals none of the expected codes 0, 3, 4 and 5.
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    static bool waitFor(const fs::path& file)
    {
        for (int i = 0; i < 3000 && !fs::exists(file); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return fs::exists(file);
    }
};

} // namespace

TEST_F(AppTest, ASecondStartOfTheSameProgramRaisesTheFirstAndEnds)
{
    const fs::path first = installProbe("a");
    auto running = start(first);
    ASSERT_TRUE(waitReady(*running));

    auto second = start(first);
    EXPECT_EQ(finish(*second), 3);
    EXPECT_TRUE(waitFor(first.parent_path() / "raised"));

    // Another installation (its own DefPath) runs beside it.
    const fs::path other = installProbe("b", "Other\\");
    auto beside = start(other);
    ASSERT_TRUE(waitReady(*beside));

    // A copy elsewhere that would share the first one's data root does not start.
    const fs::path sameData = installProbe("c");
    // No DefPath and the same file name probe lead to the first copy's root, Haldmere/probe/,
    // though the program path differs. Hence 4 and not the 3 of a second start of the same file.
    auto sharing = start(sameData);
    EXPECT_EQ(finish(*sharing), 4);
    EXPECT_EQ(readText(sameData.parent_path() / "message.txt").rfind("Another copy of the program is running", 0), 0u);

    for (const fs::path& program : {first, other})
        std::ofstream(program.parent_path() / "quit") << "";
    EXPECT_EQ(finish(*running), 0);
    EXPECT_EQ(finish(*beside), 0);
    // Looked at after both have ended, so neither can still write the file.
    EXPECT_FALSE(fs::exists(other.parent_path() / "raised"));
}

TEST_F(AppTest, AnInstanceThatDoesNotAnswerIsNotJoinedByASecondOne)
{
    const fs::path program = installProbe("a");
    const std::string key = instanceKey(fs::canonical(program).string());
    // The test takes the lock itself and answers no one, which to the probe looks like a hung
    // first instance. The key must match the one the probe works out, hence the canonical path.
    QLockFile held(QString::fromStdString(instanceLockFile(key)));
    ASSERT_TRUE(held.tryLock(0));
    auto p = start(program);
    EXPECT_EQ(finish(*p), 5);
    EXPECT_EQ(readText(program.parent_path() / "message.txt").rfind("The program is already running but does not answer", 0), 0u);
}

TEST_F(AppTest, CleanShutdownFlagAcrossACleanAndAKilledRun)
{
    const fs::path program = installProbe("a");
    const fs::path basics = appData_ / "Haldmere" / "probe" / "Quote" / "Basics";

    auto run = start(program);
    ASSERT_TRUE(waitReady(*run));
    EXPECT_EQ(offOk(), 0);
    std::ofstream(program.parent_path() / "quit") << "";
    EXPECT_EQ(finish(*run), 0);
    EXPECT_EQ(offOk(), 1);

    // A killed run leaves 0; the next start empties the basics cache and keeps sub-folders.
    fs::remove(program.parent_path() / "quit");
    // The quit file had to go first, as it would end this run too.
    run = start(program);
    ASSERT_TRUE(waitReady(*run));
    run->kill();
    // The process has to be gone before the flag is read and the next one starts, or it could
    // still hold the instance lock.
    run->waitForFinished(5000);
    EXPECT_EQ(offOk(), 0);

    fs::create_directories(basics / "keep");
    std::ofstream(basics / "TWSE.dat") << "old";
    std::ofstream(basics / "keep" / "inner.dat") << "x";
    run = start(program);
    ASSERT_TRUE(waitReady(*run));
    EXPECT_FALSE(fs::exists(basics / "TWSE.dat"));
    EXPECT_TRUE(fs::exists(basics / "keep" / "inner.dat"));
    std::ofstream(program.parent_path() / "quit") << "";
    EXPECT_EQ(finish(*run), 0);
    EXPECT_EQ(offOk(), 1);
}

TEST_F(AppTest, StartAndExitInProcess)
{
    // Comes before initInstance, which creates the error reporter through this table.
    faultry::registerFaultryClasses(platform::ClassTable::process());
    QWidget* frame = nullptr;
    int order = 0, checked = 0, frameMade = 0;
    TesselApp::Stages stages;
    // The counter numbers the stages as they are called: the check must get 1 and the frame 2.
    stages.componentCheck = [&](TesselApp&) { checked = ++order; return true; };
    stages.createMainFrame = [&](TesselApp&) {
        frameMade = ++order;
        frame = new QWidget;
        return frame;
    };
    {
        TesselApp app(stages);
        EXPECT_EQ(TesselApp::current(), &app);
        ASSERT_TRUE(app.initInstance());
        EXPECT_EQ(std::make_pair(checked, frameMade), std::make_pair(1, 2));
        EXPECT_TRUE(frame->isVisible());
        EXPECT_EQ(offOk(), 0);
        EXPECT_FALSE(app.uncleanStart());
        EXPECT_EQ(app.paths().dataRoot, appData_.string() + "/Haldmere/tessel_shell_tests/");
        EXPECT_EQ(app.settings().layoutFile, app.paths().dataRoot + "Quote/Config/UserSeg1.dat");
        EXPECT_EQ(std::u16string(app.viewTitles().GetTextOf(1028, 8)), u"當日走勢");
        EXPECT_EQ(std::u16string(app.viewTitles().GetTextOf(1033, 13)), u"Index Trend");

        // The error reporter is created through the class table, detailed.
        ASSERT_NE(app.errorReporter(), nullptr);
        EXPECT_EQ(app.errorReporter()->get(1).toInt64(), platform::VARIANT_TRUE);

        app.settings().drawing.lineWidth = 4;
        // The frame goes first, then frameDestroyed sets the flag to 2; by the end of the block
        // the flag is 1 and the changed lineWidth is in the registry.
        delete frame;
        app.frameDestroyed();
        EXPECT_EQ(offOk(), 2);
        EXPECT_EQ(app.exitInstance(), 0);
        EXPECT_EQ(app.errorReporter(), nullptr);
    }
    EXPECT_EQ(TesselApp::current(), nullptr);
    EXPECT_EQ(offOk(), 1);
    std::int32_t width = 0;
    EXPECT_TRUE(KtRegistry(u"Tessel\\UserData").ReadInt(u"LineWidth", width));
    EXPECT_EQ(width, 4);

    // A failed component check ends the start before any frame exists.
    stages.componentCheck = [](TesselApp&) { return false; };
    // Still holds 2 from the first run; only from 0 can it show that no frame was made.
    frameMade = 0;
    TesselApp refused(stages);
    EXPECT_FALSE(refused.initInstance());
    EXPECT_EQ(refused.ended(), TesselApp::Ended::ComponentCheck);
    EXPECT_EQ(frameMade, 0);
}
