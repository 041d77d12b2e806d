// tessel: the main program. Registers the classes of the libraries it hosts, then lets the
// application object run the start-up stages: loading splash, logo video, main frame.
#include "faultry/error_manage_object.h"
#include "ordaxis/core/ordaxis_register.h"
#include "penlet/linora_tool.h"
#include "platform/classtable.h"
#include "platform/webengine/web_engine_browser.h"
#include "plotrix/control/plotrixctrl.h"
#include "quonda/quondaregister.h"
#include "tessel/child/copy_window.h"
#include "tessel/child/quote_documents.h"
#include "tessel/child/view_types.h"
#include "tessel/classtree/class_tree_bars.h"
#include "tessel/compactwin/compact_feature.h"
#include "tessel/frame/loading_window.h"
#include "tessel/frame/logo_dialog.h"
#include "tessel/frame/main_frame.h"
#include "tessel/frame/system_init.h"
#include "tessel/shell/register_order_windows.h"
#include "tessel/shell/program_log.h"
#include "tessel/shell/shutdown_signals.h"
#include "tessel/riskwin/risk_and_radar.h"
#include "tessel/notices/notices.h"
#include "tessel/researchwin/info_windows.h"
#include "tessel/scripts/interface_windows.h"
#include "tessel/shell/tessel_app.h"
#include "tessel/tech/tech_windows.h"
#include "tessel/views/dlg_goods_related.h"
#include "tessel/views/register_views.h"
#include "tessel/watchwin/alerts.h"
#include "tessel/watchwin/watch_lists.h"

#include <QApplication>
#include <QPointer>

#include <cstdio>
#include <memory>
#include <vector>

int main(int argc, char** argv)
{
    // Diagnostics (Qt's included) go to the program's log, not to the terminal.
    tessel::programlog::install();
    // Comes before QApplication is constructed: Qt honours some application attributes, such as
    // the shared OpenGL contexts WebEngine relies on, only when they are set by then.
    platform::prepareWebEngine();
    QApplication qapp(argc, argv);
    platform::useWebEngine();
    QApplication::setApplicationName(QStringLiteral("Tessel"));
    QGuiApplication::setDesktopFileName(QStringLiteral("tessel"));
    // One process-wide table takes the classes of the libraries. The registrations are done before
    // initInstance() runs the stages, which create the windows.
    platform::ClassTable& classes = platform::ClassTable::process();
    quonda::QuondaRegisterClasses(classes);
    faultry::registerFaultryClasses(classes);
    ordaxis::OrdaxisRegisterClasses(classes);
    tessel::RegisterOrderWindows(ordaxis::OrderWindowFactories::process());
    plotrix::RegisterPlotrixClasses(classes);
    penlet::RegisterPenletClasses(classes);
    tessel::RegisterQuoteViews(tessel::ViewTypeTable::process());

    // SIGTERM (logout), SIGINT (Ctrl+C) and SIGHUP close the program as Exit does, without the
    // question: caches and settings are written. One that comes before the main frame exists
    // cancels any open window and closes the frame as soon as it is there.
    QPointer<tessel::CMainFrame> mainFrame;
    // Remembers a signal that finds no main frame yet; it is looked at again once initInstance()
    // has succeeded.
    bool endRequested = false;
    tessel::ShutdownSignals endSignals;
    // The handler holds references to mainFrame and endRequested. Both are declared before
    // endSignals and so outlive it.
    QObject::connect(&endSignals, &tessel::ShutdownSignals::received, [&](int signal) {
        std::fprintf(stderr, "Tessel: %s received; saving and closing.\n", tessel::ShutdownSignals::name(signal));
        endRequested = true;
        // The QPointer turns null when the frame is deleted, so a late signal does not reach a
        // dead frame.
        if (mainFrame)
            mainFrame->OnShutdownSignal();
        else
            tessel::closeModalWindows();
    });

    // The main window's features, each in the folder of the windows it opens: one line each.
    const std::vector<tessel::FeatureMaker> features = {
        tessel::WatchLists::make,
        tessel::ClassTreeBars::make,
        tessel::InterfaceWindows::make,
        tessel::Notices::make,
        tessel::RiskAndRadar::make,
        tessel::InfoWindows::make,
        tessel::CompactWindow::make,
        tessel::Alerts::make,
    };

    // Shared by three of the stages below through references, so it is declared before the
    // application object that runs them.
    std::unique_ptr<tessel::Dlg_Loading> loading;
    tessel::TesselApp::Stages stages;
    stages.applyPendingSettings = [](tessel::TesselApp& app) { return app.ApplyPendingSettings(); };
    // Runs as a modal dialog; any result but Accepted makes the stage return false.
    stages.componentCheck = [](tessel::TesselApp& app) {
        tessel::SystemInit check(app.paths().programFolder);
        return check.exec() == QDialog::Accepted;
    };
    stages.showLoading = [&loading](tessel::TesselApp& app) {
        // A repeated call reuses the window. The file name is appended without a separator, so
        // programFolder has to end with one. When no picture could be loaded, the window stays
        // hidden.
        if (!loading)
            loading = std::make_unique<tessel::Dlg_Loading>(QString::fromStdString(app.paths().programFolder) +
                                                            QStringLiteral("Loading.qud"));
        if (!loading->picture().isNull())
            loading->show();
    };
    stages.showLogo = [](tessel::TesselApp& app) {
        tessel::Dlg_MdaLogo logo(QString::fromStdString(app.paths().programFolder) + QStringLiteral("logo.wmv"));
        // Blocks this stage until the logo dialog closes.
        logo.exec();
    };
    stages.createMainFrame = [&loading, &mainFrame, &features](tessel::TesselApp& app) -> QWidget* {
        auto* frame = new tessel::CMainFrame(app, features);
        // A non-zero result means the frame could not be set up. It is deleted by hand here, as
        // neither WA_DeleteOnClose nor mainFrame has been set yet.
        if (frame->OnCreate() != 0) {
            delete frame;
            return nullptr;
        }
        // From here on the frame deletes itself when it is closed, so no owner in main() may
        // delete it.
        frame->setAttribute(Qt::WA_DeleteOnClose);
        tessel::InstallRelatedGoods(app, *frame, *tessel::QuoteDocuments::attach(app, *frame));
        tessel::InstallTechFrames(app, frame);
        // The copy window gets the address of the frame's quote, or 0 when the frame has none.
        app.createCopyWindow = [frame](tessel::TesselApp& owner) -> QWidget* {
            auto* copy = new tessel::FromCopyWnd(owner, frame->quote() ? frame->quote()->address() : 0);
            copy->show();
            return copy;
        };
        // The session manager asks for this at logout. With the frame as context object, Qt drops
        // the connection when the frame is deleted.
        QObject::connect(qApp, &QGuiApplication::commitDataRequest, frame, [frame] { frame->OnEndSession(); });
        if (loading)
            loading->hide();
        // Set last, so a signal handled while the frame is still being built takes the branch
        // without a frame and is made good after initInstance().
        mainFrame = frame;
        return frame;
    };
    // The command line opens the first quote window.
    stages.processCommandLine = [](tessel::TesselApp& app, const QStringList&) {
        // The arguments are not read: whatever the command line holds, one new quote window is
        // opened. If the main window is not a CMainFrame, nothing is opened and the stage still
        // succeeds.
        if (auto* frame = dynamic_cast<tessel::CMainFrame*>(app.mainWindow()))
            frame->OnCommand(tessel::ID_FILE_NEW);
        return true;
    };
    stages.closeWindows = [&loading](tessel::TesselApp&) { loading.reset(); };

    tessel::TesselApp app(stages);
    if (!app.initInstance(QApplication::arguments())) {
        // Finding another instance counts as a normal end, with exit code 0; any other failure to
        // start gives 1.
        if (app.ended() == tessel::TesselApp::Ended::OtherInstance) {
            std::printf("Tessel is already running; its window was raised.\n");
            return 0;
        }
        return 1;
    }
    // Makes good a signal that came during start-up, when the handler had no frame to close.
    if (endRequested && mainFrame)
        mainFrame->OnShutdownSignal();
    const int result = QApplication::exec();
    // Runs after the event loop has ended but while the QApplication still exists. The loop's
    // result is kept first, so it remains the exit code.
    app.exitInstance();
    return result;
}
