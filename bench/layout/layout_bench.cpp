// Screen layouts, offscreen: a layout switch (the quote window of nine placeholder panes
// closed, its layout saved, and a new one built from the file), and applying the pane shares
// after one resize of a quote window.

#include "../gui_bench_main.h"
#include "tessel/child/child_frame.h"
#include "tessel/child/quote_documents.h"
#include "tessel/shell/layout/noset_view.h"
#include "tessel/shell/tessel_app.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The switch is timed as a whole: close, destruction of the closed windows, rebuild from the
// layout file, and the events the new window has queued.
void BM_LayoutSwitch(benchmark::State& state)
{
    QTemporaryDir dir;
    tessel::TesselApp app;
    const QString path = dir.filePath(QStringLiteral("UserSeg1.dat"));
    {
        tessel::SegLayout standard;
        standard.BuildStandardScreen();
        standard.Save(path);
    }
    // Set before the first OnFileNew, so that the window opened ahead of the loop already has the
    // saved standard layout to load.
    app.settings().layoutFile = path.toStdString();
    QMainWindow window;
    auto* mdi = new QMdiArea(&window);
    window.setCentralWidget(mdi);
    window.resize(1600, 1000);
    window.show();
    tessel::DocumentHost host;
    host.window = &window;
    host.mdi = mdi;
    auto* docs = new tessel::QuoteDocuments(app, host);
    // One window is opened untimed, so the first iteration has something to close; after that each
    // pass closes the window the previous one opened.
    docs->OnFileNew();
    for (auto _ : state) {
        docs->OnFileClose();
        // Objects released with deleteLater stay alive until their DeferredDelete event is
        // handled. Sending these events here charges the destruction to this iteration and keeps
        // closed windows from piling up over the run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        tessel::CChildFrame* child = docs->OnFileNew();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(child);
    }
}
BENCHMARK(BM_LayoutSwitch)->Unit(benchmark::kMillisecond);

void BM_ApplyProportionsOnResize(benchmark::State& state)
{
    QWidget frame;
    tessel::SegLayout layout;
    layout.BuildStandardScreen();
    tessel::ViewContext context;
    context.layout = &layout;
    context.defaultView = &tessel::NoSet::create;
    layout.CreateWindows(&frame, context, {});
    frame.resize(1600, 1000);
    frame.show();
    layout.root()->setGeometry(0, 0, 1600, 1000);
    layout.RecalcAll();
    // The shares are taken at 1600 x 1000, after the panes have been placed; ApplyProportions in
    // the loop works from them.
    layout.ComputeProportions(0);
    int step = 0;
    for (auto _ : state) {
        // The step alternates 1, 0, 1, so the root goes to 1560 x 970 and back to 1600 x 1000, and
        // no iteration repeats the size before it.
        step = (step + 1) % 2;
        layout.root()->setGeometry(0, 0, 1600 - 40 * step, 1000 - 30 * step);
        layout.ApplyProportions();
    }
}
BENCHMARK(BM_ApplyProportionsOnResize)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runOffscreenBenchmarks(argc, argv);
}
