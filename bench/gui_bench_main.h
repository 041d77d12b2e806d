#pragma once
// The main of a benchmark program that paints widgets: an offscreen widget application around
// Google Benchmark's own run, so the figures do not depend on a display.

#include <QApplication>

#include <benchmark/benchmark.h>

namespace benchsupport {

inline int runOffscreenBenchmarks(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace benchsupport
