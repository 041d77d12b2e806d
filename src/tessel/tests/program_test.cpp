// The tessel program as a user starts it from a terminal: offscreen, with a registry store and
// a data folder of its own. A second start only raises the first; SIGTERM, SIGINT and SIGHUP
// close it as Exit does, with nothing on the terminal but the line that says so.
#include "basic/ktregistry.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::path(std::getenv("TESSEL_TEST_SCRATCH")) / info->name();
        fs::remove_all(root_);
        fs::create_directories(root_ / "data");
        // The test reads the same store the program writes.
        ::setenv("TESSEL_REGISTRY_FILE", (root_ / "registry.dat").c_str(), 1);
        ::unsetenv("TESSEL_PROGRAM_DIR");
    }

    // clearHandle: forget the last run's window handle, so that waitForFrame waits for this one.
    std::unique_ptr<QProcess> start(bool clearHandle = true)
    {
        if (clearHandle)
            KtRegistry(u"Tessel\\Config").WriteInt64(u"Hwnd", 0);
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", QString::fromStdString((root_ / "data").string()));
        env.insert("TESSEL_UI_LANGUAGE", "1033");
        env.insert("ASAN_OPTIONS", "detect_leaks=0");
        p->setProcessEnvironment(env);
        p->start(QString::fromStdString((fs::path(std::getenv("TESSEL_BIN_DIR")) / "tessel").string()), {});
        EXPECT_TRUE(p->waitForStarted(10000));
        return p;
    }

    // The program is up once its main frame has written its window handle.
    static bool waitForFrame()
    {
        for (int i = 0; i < 600; ++i) {
            std::int64_t hwnd = 0;
            if (KtRegistry(u"Tessel\\Config").ReadInt64(u"Hwnd", hwnd) && hwnd != 0)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    static std::uint8_t offOk()
    {
        std::uint8_t v = 0xEE;
        KtRegistry(u"Tessel\\Config").ReadByte(u"OffOk", v);
        return v;
    }

    fs::path root_;
};

TEST_F(ProgramTest, ASecondStartSaysTheFirstRunsAndRaisedItsWindow)
{
    auto first = start();
    ASSERT_TRUE(waitForFrame());
    auto second = start(false);
    ASSERT_TRUE(second->waitForFinished(30000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(second->readAllStandardOutput(), "Tessel is already running; its window was raised.\n");
    EXPECT_EQ(second->readAllStandardError(), "");
    EXPECT_EQ(first->state(), QProcess::Running);
    first->terminate();
    ASSERT_TRUE(first->waitForFinished(30000));
}

TEST_F(ProgramTest, EndingSignalsCloseItAsExitDoesAndTheTerminalStaysQuiet)
{
    for (const auto& [signal, name] : {std::pair{SIGTERM, "SIGTERM"}, std::pair{SIGINT, "SIGINT"}, std::pair{SIGHUP, "SIGHUP"}}) {
        auto run = start();
        ASSERT_TRUE(waitForFrame()) << name;
        EXPECT_EQ(offOk(), 0) << name;
        ::kill(static_cast<pid_t>(run->processId()), signal);
        // No question is asked: a modal question would keep it running.
        ASSERT_TRUE(run->waitForFinished(30000)) << name;
        EXPECT_EQ(run->exitStatus(), QProcess::NormalExit) << name;
        EXPECT_EQ(run->exitCode(), 0) << name;
        // The frame was destroyed in order and the application object ended: a clean run.
        EXPECT_EQ(offOk(), 1) << name;
        EXPECT_EQ(run->readAllStandardError().toStdString(), std::string("Tessel: ") + name + " received; saving and closing.\n");
        EXPECT_EQ(run->readAllStandardOutput(), "") << name;
    }
}

} // namespace
