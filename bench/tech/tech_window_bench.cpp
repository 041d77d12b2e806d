// A technical-analysis window opened beside a real main frame logged in to the demo market
// (quote-sim --market): the window with four chart rows and its catalog built over every
// market set, first without a layout of its own (maximised, rows divided) and then reopened
// from the layout it saved. Each iteration closes the window again, outside the timing.
#include "../gui_bench_main.h"
#include "basic/ktregistry.h"
#include "platform/classtable.h"
#include "plotrix/control/plotrixctrl.h"
#include "quonda/quondaregister.h"
#include "simprocess.h"
#include "tessel/child/view_types.h"
#include "tessel/classtree/class_tree_bars.h"
#include "tessel/frame/login_dialog.h"
#include "tessel/frame/main_frame.h"
#include "tessel/shell/layout/seg_layout.h"
#include "tessel/shell/tessel_app.h"
#include "tessel/tech/tech_frame.h"
#include "tessel/tech/tech_windows.h"
#include "tessel/views/register_views.h"
#include "tessel/watchwin/watch_lists.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;

using benchsupport::waitFor;

// The main program's application and main frame over the demo market, in a scratch
// installation of its own.
struct Terminal {
    quotesim::SimProcess sim;
    std::unique_ptr<tessel::TesselApp> app;
    tessel::CMainFrame* frame = nullptr;
    bool ready = false;

    Terminal()
    {
        const fs::path root = fs::temp_directory_path() / "bench_tech_window";
        fs::remove_all(root);
        fs::create_directories(root / "program");
        ::setenv("TESSEL_REGISTRY_FILE", (root / "registry.dat").c_str(), 1);
        ::setenv("TESSEL_PROGRAM_DIR", (root / "program").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        ::setenv("TESSEL_UI_LANGUAGE", "1033", 1);
        const fs::path bin = QCoreApplication::applicationDirPath().toStdString();
        if (qEnvironmentVariableIsEmpty("TESSEL_BIN_DIR"))
            ::setenv("TESSEL_BIN_DIR", bin.c_str(), 1);
        for (const char* lib : {"libWardex.so", "libLogrell.so"})
            fs::create_symlink(fs::path(std::getenv("TESSEL_BIN_DIR")) / lib, root / "program" / lib);
        QFile ini(QString::fromStdString((root / "program" / "Config.ini").string()));
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[Registry]\r\nDefPath=Demo\\\r\n");
        ini.close();

        platform::ClassTable& classes = platform::ClassTable::process();
        quonda::QuondaRegisterClasses(classes);
        plotrix::RegisterPlotrixClasses(classes);
        tessel::RegisterQuoteViews(tessel::ViewTypeTable::process());
        if (!sim.start({"--market"}))
            return;
        sim.writeTerminalSettings();

        tessel::TesselApp::Stages stages;
        stages.createMainFrame = [this](tessel::TesselApp& a) -> QWidget* {
            // The features the window's catalog needs: the watch lists and the class tree.
            auto* f = new tessel::CMainFrame(a, {tessel::WatchLists::make, tessel::ClassTreeBars::make});
            if (f->OnCreate() != 0) {
                delete f;
                return nullptr;
            }
            frame = f;
            return f;
        };
        app = std::make_unique<tessel::TesselApp>(stages);
        if (!app->initInstance({}) || !frame)
            return;
        tessel::Dlg_Login* login = frame->session().dialog();
        if (!waitFor([login] { return login->isVisible(); }, 10000))
            return;
        login->accountEdit()->setText(QStringLiteral("demo"));
        login->passwordEdit()->setText(QStringLiteral("demo"));
        login->onLogin();
        if (!waitFor([this] { return frame->quoteLoggedIn(); }, 30000))
            return;
        // The basics of every exchange arrive one after the other: wait until the tree has
        // been quiet a few seconds, so that the window's catalog holds the whole market.
        QTreeWidget* tree = frame->findChild<QTreeWidget*>(QStringLiteral("1014"));
        if (!tree)
            return;
        int items = -1;
        QElapsedTimer quiet;
        quiet.start();
        waitFor([&] {
            int now = 0;
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                ++now;
            if (now != items) {
                items = now;
                quiet.restart();
            }
            return quiet.elapsed() > 4000;
        }, 180000);
        tessel::InstallTechFrames(*app, frame);
        writeLayout(QString::fromStdString(app->paths().dataRoot) + QStringLiteral("Quote/Config/TechSeg.dat"));
        ready = true;
    }

    // Four chart rows: a K-line row and three indicator rows.
    static void writeLayout(const QString& path)
    {
        QDir().mkpath(QFileInfo(path).path());
        tessel::SegLayout layout;
        tessel::_SEGITEM root;
        root.parentId = -1;
        root.viewType = tessel::kSegContainer;
        root.rows = 4;
        root.cols = 1;
        layout.append(root);
        for (int r = 0; r < 4; ++r) {
            tessel::_SEGITEM pane;
            pane.parentId = 0;
            pane.row = r;
            pane.viewType = static_cast<std::int16_t>(r == 0 ? tessel::TVT_KLINE : tessel::TVT_INDICATOR);
            layout.append(pane);
        }
        layout.Save(path);
    }

    QString numberedLayout() const
    {
        return QString::fromStdString(app->paths().dataRoot) + QStringLiteral("Quote/Config/TechSeg[0].dat");
    }

    // Opens window 1 and lets it settle (shown, rows divided).
    tessel::TechnicalAnalysisFrm* open()
    {
        app->OpenTechFrame(0);
        QCoreApplication::processEvents();
        return dynamic_cast<tessel::TechnicalAnalysisFrm*>(app->GetTemplateFrame(0));
    }
    void close()
    {
        if (QWidget* w = app->GetTemplateFrame(0)) {
            w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
};

// Made once and never destroyed: its widgets would outlive the application object.
Terminal& terminal()
{
    static Terminal* t = new Terminal;
    return *t;
}

void runOpen(benchmark::State& state, bool savedLayout)
{
    Terminal& t = terminal();
    if (!t.ready) {
        state.SkipWithError("no logged-in terminal (TESSEL_BIN_DIR, quote-sim)");
        return;
    }
    int items = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!savedLayout) {
            // A first opening: no layout of its own, no placement.
            QFile::remove(t.numberedLayout());
            QFile::remove(t.numberedLayout() + QStringLiteral(".pt"));
            KtRegistry(u"Tessel").DeleteKey(t.app->state().auxKey(0, -1));
        }
        state.ResumeTiming();
        tessel::TechnicalAnalysisFrm* w = t.open();
        state.PauseTiming();
        if (w) {
            items = 0;
            for (QTreeWidgetItemIterator it(w->tree()); *it; ++it)
                ++items;
        }
        t.close();
        state.ResumeTiming();
    }
    state.counters["catalogItems"] = items;
}

void BM_OpenWindowFourRowsFirstTime(benchmark::State& state)
{
    runOpen(state, false);
}
BENCHMARK(BM_OpenWindowFourRowsFirstTime)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ReopenWindowFromSavedLayout(benchmark::State& state)
{
    runOpen(state, true);
}
BENCHMARK(BM_ReopenWindowFromSavedLayout)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runOffscreenBenchmarks(argc, argv);
}
