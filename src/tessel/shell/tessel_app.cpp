/*
 * Runs the main program's life from the instance check to the updater and offers shared services
 * to its windows. initInstance works through fixed steps, some of them callbacks in stages_, and a
 * step that ends the start records its reason in ended_. The order matters: the locks come before
 * anything that changes the data root, and the settings are loaded before the main frame is made.
 * exitInstance writes the settings, and the destructor marks the run as finished. The remaining
 * methods serve the main window, copy windows and window menu.
 */
#include "tessel/shell/tessel_app.h"

#include "tessel/shell/layout/seg_layout.h"


#include "platform/language.h"
#include "platform/messagebox.h"
#include "platform/programdir.h"
#include "tessel/shell/app_texts.h"
#include "basic/ktregistry.h"
#include "tessel/shell/clean_shutdown.h"
#include "tessel/shell/config_ini_report.h"
#include "tessel/shell/program_icon.h"
#include "tessel/shell/program_log.h"
#include "tessel/shell/updater.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>

namespace tessel {

namespace {

TesselApp* g_current = nullptr;

// Has no parent window, because it is used before the main frame exists.
void tell(const char16_t* text)
{
    platform::messageBox(nullptr, text, {}, platform::MB_OK | platform::MB_ICONWARNING);
}

} // namespace

// state_ gets a callback instead of the path itself, since settings_ is loaded only later, in
// initInstance. The texts are loaded here because initInstance may need a message long before
// that.
TesselApp::TesselApp(Stages stages) : stages_(std::move(stages)), state_([this] { return settings_.layoutFile; })
{
    g_current = this;
    loadAppTexts(texts_);
}

TesselApp::~TesselApp()
{
    // The window uses the application's state and bus in its destruction.
    relatedGoods.reset();
    windowMenu_.reset();
    errorReporter_.release();
    instance_.reset();
    // A start that was turned away by a lock never owned the run and must not mark the other
    // instance's run as finished.
    if (ownsRun_)
        finishRun();
    // Leaves the pointer alone if a later object has taken its place.
    if (g_current == this)
        g_current = nullptr;
}

TesselApp* TesselApp::current()
{
    return g_current;
}

bool TesselApp::initInstance(const QStringList& arguments)
{
    // One instance per program file.
    instance_ = std::make_unique<SingleInstance>(platform::programFilePath());
    // Comes before any path or log is set up, so a second start ends without touching the
    // installation's data.
    switch (instance_->acquire()) {
    case SingleInstance::Result::First:
        break;
    case SingleInstance::Result::RaisedOther:
        ended_ = Ended::OtherInstance;
        return false;
    case SingleInstance::Result::Unreachable:
        // Never a second full instance on the same data: tell the user and end.
        tell(texts_.GetText(TEXT_INSTANCE_NOT_ANSWERING));
        ended_ = Ended::InstanceUnreachable;
        return false;
    }
    QObject::connect(instance_.get(), &SingleInstance::raiseRequested, [this] { raiseMainWindow(); });

    installQtTexts(platform::userUiLanguage());
    // The log folder, the configuration report and the data root lock below all depend on these
    // paths.
    paths_ = AppPaths::init();
    programlog::setFolder(paths_.dataRoot + "Quote/Log/");
    reportConfigIni(KtRegistry::ConfigIniPath(), paths_);
    if (!instance_->lockDataRoot(paths_.dataRoot)) {
        tell(texts_.GetText(TEXT_DATA_ROOT_IN_USE));
        ended_ = Ended::DataRootInUse;
        return false;
    }
    // From here on the destructor calls finishRun, even when a later stage ends the start.
    ownsRun_ = true;

    // Must come before settings_.load, so that the load reads the restored files. A failure is
    // reported but does not end the start.
    if (stages_.applyPendingSettings && !stages_.applyPendingSettings(*this))
        platform::messageBox(nullptr, texts_.GetText(TEXT_IMPORT_FAILED), {}, platform::MB_OK);

    // Any answer but 1 means the previous run did not end in order. The files in Quote/Basics/ may
    // then be incomplete, so they are dropped, and the flag tells the main frame to rebuild from
    // fresh ones.
    if (beginRun() != 1) {
        uncleanStart_ = true;
        clearFolderFiles(paths_.dataRoot + "Quote/Basics/");
    }

    errorReporter_.create(faultry::ErrorManageDriver::kClsid);
    errorReporter_.put_Detailed(true);

    // An installation's own icon beside the program, else the program's logo.
    const QString customIcon = QString::fromStdString(paths_.programFolder) + QStringLiteral("Logo.ico");
    QApplication::setWindowIcon(QFileInfo::exists(customIcon) ? QIcon(customIcon) : programIcon());

    settings_.load(paths_.dataRoot);
    loadViewTitles(viewTitles_);

    if (stages_.showLoading)
        stages_.showLoading(*this);
    if (stages_.componentCheck && !stages_.componentCheck(*this)) {
        ended_ = Ended::ComponentCheck;
        return false;
    }
    if (stages_.showLogo)
        stages_.showLogo(*this);

    // A missing factory is treated like one that returned null: without a main frame the start
    // ends.
    mainWindow_ = stages_.createMainFrame ? stages_.createMainFrame(*this) : nullptr;
    if (!mainWindow_) {
        ended_ = Ended::NoMainFrame;
        return false;
    }
    // Runs while the main frame exists but before show() is called on it; a false result ends the
    // start at that point.
    if (stages_.processCommandLine && !stages_.processCommandLine(*this, arguments)) {
        ended_ = Ended::CommandLine;
        return false;
    }
    mainWindow_->show();
    return true;
}

int TesselApp::exitInstance()
{
    const std::string programFolder = paths_.programFolder;
    // Windows close first, so that whatever they change in the settings as they close is still
    // written. The updater starts only after the settings are saved.
    if (stages_.closeWindows)
        stages_.closeWindows(*this);
    settings_.saveAtExit(paths_.dataRoot);
    startUpdater(programFolder);
    errorReporter_.release();
    return 0;
}

void TesselApp::frameDestroyed()
{
    // mainWindow_ is a plain pointer and does not notice the deletion; cleared here, it makes a
    // late raise request do nothing.
    markFrameDestroyed();
    mainWindow_ = nullptr;
}

void TesselApp::raiseMainWindow()
{
    if (!mainWindow_)
        return;
    mainWindow_->hide();
    mainWindow_->show();
    // The window comes back maximized whatever its size was before. The alert below has no time
    // limit, so it lasts until the window becomes active.
    mainWindow_->showMaximized();
    mainWindow_->raise();
    mainWindow_->activateWindow();
    QApplication::alert(mainWindow_);
}

std::int32_t TesselApp::GetWndSegType(int key, const QWidget* window) const
{
    // Technical-analysis windows keep layouts of their own; none is open in this program yet.
    const SegLayout* layout = key == -1 ? currentSegLayout : nullptr;
    if (!layout)
        return kSegUnset;
    // A window that no segment holds gives a null item, and the result is the same as without a
    // layout.
    const _SEGITEM* item = layout->find(layout->FindWndID(window));
    return item ? item->viewType : kSegUnset;
}

bool TesselApp::OpenCopyWindow()
{
    // Takes the first slot whose window is gone or hidden and tries no further: if the factory
    // gives null there, the result is false even with other slots free.
    for (QPointer<QWidget>& slot : copySlots_) {
        if (slot && slot->isVisible())
            continue;
        slot = createCopyWindow ? createCopyWindow(*this) : nullptr;
        return slot != nullptr;
    }
    return false;
}

basic::ViewMenu& TesselApp::windowMenu()
{
    if (!windowMenu_) {
        windowMenu_ = std::make_unique<basic::ViewMenu>();
        windowMenu_->setObjectName(QStringLiteral("menuWindow"));
    }
    return *windowMenu_;
}

bool TesselApp::EnterWindowMenu(QWidget* window)
{
    if (!window)
        return false;
    basic::ViewMenu& menu = windowMenu();
    // A command id alone is not enough: if the menu no longer gives a window for it, the entry is
    // stale and the window is added again under a new id.
    if (const unsigned listed = menu.commandOf(window); listed && menu.windowOf(listed))
        return true;
    return menu.AddWindowItem(window, menu.NextCommandId());
}

} // namespace tessel
