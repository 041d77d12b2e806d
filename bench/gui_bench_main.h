#pragma once
// The main of a benchmark program that paints widgets: an offscreen widget application around
// Google Benchmark's own run, so the figures do not depend on a display.

#include "bench_main.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace benchsupport {

// Runs the event loop until cond() holds or ms have passed; whether it holds.
inline bool waitFor(const std::function<bool()>& cond, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!cond() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return cond();
}

// Waits as the program's window thread does, asleep in its event loop until something comes
// (a 1 ms timer looks at the condition), instead of spinning: the threads of a measured path
// keep the processors to themselves.
inline bool waitAsleep(const std::function<bool()>& cond, int ms)
{
    QTimer look;
    look.start(1);
    QElapsedTimer t;
    t.start();
    while (!cond() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return cond();
}

// A fresh installation for the program's files under the temporary folder (registry file and
// user data), with the demo servers looked for beside this program unless TESSEL_BIN_DIR says
// otherwise; the folder.
inline std::filesystem::path useScratchInstallation(const char* name)
{
    const std::filesystem::path root = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    setenv("TESSEL_REGISTRY_FILE", (root / "registry.dat").c_str(), 1);
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    if (!std::getenv("TESSEL_BIN_DIR"))
        setenv("TESSEL_BIN_DIR", QCoreApplication::applicationDirPath().toLocal8Bit().constData(), 1);
    return root;
}

inline int runOffscreenBenchmarks(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return runCheckedBenchmarks(argc, argv);
}

} // namespace benchsupport
