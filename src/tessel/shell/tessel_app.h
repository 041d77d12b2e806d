#pragma once
// The application object of the main program: start-up (one instance per program file, paths,
// clean-shutdown flag, error reporter, settings) and shut-down (settings, updater), and the
// shared services every window reaches through it: the window registry of the message bus and
// the window-state store.
//
// The windows themselves (loading and logo windows, component check, main frame, command line)
// belong to the main program, which hands them in as start-up stages; a stage left empty is not
// part of the start.

#include "basic/controls/view_menu.h"
#include "basic/langtext.h"
#include "faultry/drivers/error_manage_driver.h"
#include "platform/dispatch.h"
#include "platform/message_bus.h"
#include "tessel/shell/alert_lists.h"
#include "tessel/shell/app_paths.h"
#include "tessel/shell/app_settings.h"
#include "tessel/shell/purview.h"
#include "tessel/shell/single_instance.h"
#include "tessel/shell/tech_frames.h"
#include "tessel/shell/watch_list_host.h"
#include "tessel/shell/window_state.h"

#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace tessel {

class SegLayout;

class TesselApp {
public:
    struct Stages {
        // Applies a settings package imported during the previous run; false shows application
        // text 1 and the start goes on.
        std::function<bool(TesselApp&)> applyPendingSettings;
        std::function<void(TesselApp&)> showLoading;
        // The start-up component check; false ends the start.
        std::function<bool(TesselApp&)> componentCheck;
        std::function<void(TesselApp&)> showLogo;
        // Creates the main frame; null ends the start.
        std::function<QWidget*(TesselApp&)> createMainFrame;
        // Opens what the command line asks for; false ends the start.
        std::function<bool(TesselApp&, const QStringList&)> processCommandLine;
        // At exit, before the settings are written: close the loading window and the like.
        std::function<void(TesselApp&)> closeWindows;
    };

    enum class Ended {
        Running,            // started, or not started yet
        OtherInstance,      // the running instance was brought to the front
        InstanceUnreachable,
        DataRootInUse,
        ComponentCheck,
        NoMainFrame,
        CommandLine,
    };

    explicit TesselApp(Stages stages = {});
    ~TesselApp();
    TesselApp(const TesselApp&) = delete;
    TesselApp& operator=(const TesselApp&) = delete;

    // The one application object of the process (null when there is none).
    static TesselApp* current();

    // False ends the process; ended() tells why.
    bool initInstance(const QStringList& arguments = {});
    int exitInstance();
    // The main frame calls this from its destruction.
    void frameDestroyed();

    // The settings package: export to a file the user picks (false when cancelled or not
    // written); import copies a package for the next start and always gives false; the start
    // restores a waiting package (false when one could not be loaded).
    bool ExportSettings(QWidget* parent);
    bool ImportSettings(QWidget* parent);
    bool ApplyPendingSettings();

    // Window registry and bus.
    void addHWnd(platform::HWND hwnd) { windows_.addHWnd(hwnd); }
    void delHWnd(platform::HWND hwnd) { windows_.delHWnd(hwnd); }
    void sendBusEvent(platform::BusEvent* event, platform::WPARAM wParam, platform::HWND exclude) const
    {
        windows_.sendBusEvent(event, wParam, exclude);
    }
    // Quotes go only to the windows that watch them: the registrations a window holds, or every
    // quote for a window whose registrations live in its chart control or its rows.
    void watchQuotes(platform::HWND hwnd, std::span<const std::int64_t> registrations)
    {
        windows_.watchKeys(hwnd, registrations);
    }
    void watchAllQuotes(platform::HWND hwnd) { windows_.watchAllKeys(hwnd); }
    void sendQuoteEvent(platform::BusEvent* event, platform::WPARAM wParam, std::int64_t registration) const
    {
        windows_.sendKeyedEvent(event, wParam, registration);
    }
    const platform::WindowRegistry& windows() const { return windows_; }

    WindowState& state() { return state_; }
    const AppPaths& paths() const { return paths_; }
    AppSettings& settings() { return settings_; }
    KtLangText& viewTitles() { return viewTitles_; }
    KtLangText& texts() { return texts_; }
    Purview& purview() { return purview_; }
    platform::Dispatch* errorReporter() const { return errorReporter_.object(); }
    QWidget* mainWindow() const { return mainWindow_; }
    Ended ended() const { return ended_; }

    // Set when the previous run did not end in order; the main frame clears it after it has
    // rebuilt the document over fresh basics.
    bool uncleanStart() const { return uncleanStart_; }
    void setUncleanStart(bool unclean) { uncleanStart_ = unclean; }
    std::int32_t reloadCountdown = 0;

    // Shared state that windows of other parts read and set through the application object.
    std::int32_t printPreviewState = 0;   // 0, or the command (35000, 35001) that opened a preview
    QRect printArea;                      // empty until a print snapshot is taken
    QImage printSurface;                  // the snapshot, printArea's size, drawn at (0, 0)
    QString printTitle;                   // the print document's title
    std::int32_t lastPrintCommand = 0;    // the last command that reached the print frame
    std::int32_t quoteListMode = -1;
    bool layoutSaveArmed = true;          // the child frame stores its layout only while set
    // The commodity last chosen anywhere (every commodity-change record sets it, whoever sent
    // it); the main frame loads it at start and keeps it when it closes. 0 for none.
    std::int64_t currentCommodity = 0;
    // The commodity of the quote windows: the last one chosen for the main window (a record
    // meant for another window, a technical-analysis window's, leaves it), at start the one
    // kept from the last run. Every pane of a quote window opens on it. 0 for none.
    std::int64_t quoteWindowCommodity = 0;
    // Raised by a view whose own skin file failed to load; the main frame re-applies the skin
    // set at its next activation and clears it.
    bool skinFallback = false;
    // The quote list view that last passed on a selection: the broker list hands it the keys.
    QPointer<QWidget> lastListView;
    // The commodities a quote list showed last, as an option chain or as a list: a list opened
    // where its layout keeps none of its own (a layout opened for the first time during a run)
    // shows them, as the window before did.
    struct ShownGroup {
        std::vector<std::int64_t> handles;
        bool optionChain = false;
    };
    ShownGroup lastShownGroup;
    // The one broker buy/sell window, made by the first detail quote that needs it.
    QPointer<QWidget> brokerList;
    // The quote list views' context menu (sub-menu "ListQuote" of the main frame's popups);
    // the first view fills it.
    QPointer<QMenu> listQuoteMenu;
    // The symbol a technical-analysis window opens on: set by whoever opens the window for a
    // chosen symbol right before it opens, cleared right after. Its K-line and indicator views
    // take it in place of their stored symbol. 0: none.
    std::int64_t pendingTechSymbol = 0;
    // The main frame's watch lists and what goes with them (null without a frame).
    WatchListHost* watchHost = nullptr;
    // The alert lists while the alerts feature lives (null without).
    AlertLists* alerts = nullptr;
    // The default indicator of an indicator view in segment S is entry S - 2.
    static constexpr std::array<std::uint8_t, 30> kDefaultIndicators = {
        0, 12, 11, 3, 4, 5, 6, 7, 8, 9, 10, 2, 1, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29};

    // Screen layouts. The layout of the quote window constructed last is the current one: views
    // of a newly built screen find their segment in it.
    SegLayout* currentSegLayout = nullptr;
    // The view type of the segment that holds `window` (key -1: in the current layout), or -2.
    std::int32_t GetWndSegType(int key, const QWidget* window) const;

    // Detached copy windows. The opener sets the copy type first; each slot holds one window
    // and a closed one is reused. There are no slots, so nothing opens and the result is false.
    std::int32_t copyType = 0;
    std::function<QWidget*(TesselApp&)> createCopyWindow;
    bool OpenCopyWindow();

    // Technical-analysis windows 1 to 5 (index 0 to 4; -1 reopens window 1).
    TechFrames& techFrames() { return techFrames_; }
    bool OpenTechFrame(int index) { return techFrames_.Open(index); }
    int FindTechFrame(const QWidget* frame) const { return techFrames_.Find(frame); }
    QWidget* GetTemplateFrame(int index) const { return techFrames_.GetTemplateFrame(index); }
    // The main frame's destruction: the technical-analysis windows close and their slots go,
    // and the related-goods window with them.
    void CloseAuxWindows()
    {
        techFrames_.CloseAll();
        relatedGoods.reset();
    }

    // The related-goods window (command 32963): made on first use, kept from then on (closing
    // it only hides it) until the main frame's windows go. The quote views plug in what makes
    // and shows it; null until then.
    std::unique_ptr<QWidget> relatedGoods;
    std::function<void(TesselApp&)> showRelatedGoods;

    // The main window's window menu: the windows that list themselves there enter through it,
    // each under the menu's next command id. Made when first asked for.
    basic::ViewMenu& windowMenu();
    // Lists a window in the window menu under the next command id (a window listed already
    // keeps its entry); false without a window.
    bool EnterWindowMenu(QWidget* window);

private:
    void raiseMainWindow();

    Stages stages_;
    AppPaths paths_;
    AppSettings settings_;
    platform::WindowRegistry windows_;
    WindowState state_;
    KtLangText viewTitles_;
    KtLangText texts_;
    Purview purview_;
    std::unique_ptr<SingleInstance> instance_;
    faultry::ErrorManageDriver errorReporter_;
    QWidget* mainWindow_ = nullptr;
    Ended ended_ = Ended::Running;
    bool ownsRun_ = false;       // passed the single-instance checks and keeps OffOk
    bool uncleanStart_ = false;
    std::vector<QPointer<QWidget>> copySlots_;
    TechFrames techFrames_{*this};
    std::unique_ptr<basic::ViewMenu> windowMenu_;
};

} // namespace tessel
