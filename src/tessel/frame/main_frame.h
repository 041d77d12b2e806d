#pragma once
// CMainFrame: the main window of the program. It owns the one hidden data-centre control, the
// trading control (unless registry value OrderOff is set), the Aux objects other windows reach
// through it, the toolbars, the tray icon and the features, and three parts of its own: the
// status panes (FramePanes), the menus (FrameMenus) and the session with the servers
// (FrameSession). Control events are re-sent on the message bus; the frame's own bus handler
// hands the link's notices to the session and the panes.

#include "basic/controls/kt_statusbar.h"
#include "basic/langtext.h"
#include "ordaxis/drivers/cdordaxis.h"
#include "platform/dispatch.h"
#include "platform/gdi.h"
#include "platform/host_msg.h"
#include "platform/message_bus.h"
#include "quonda/drivers/cdquonda.h"
#include "platform/dispatch_driver.h"
#include "plotrix/drivers/aux_drivers.h"
#include "quonda/drivers/aux_drivers.h"
#include "tessel/frame/bus_records.h"
#include "tessel/frame/feature_list.h"
#include "tessel/frame/frame_feature_host.h"
#include "tessel/frame/frame_panes.h"
#include "tessel/frame/frame_menus.h"
#include "tessel/frame/frame_session.h"
#include "tessel/frame/msg_wnd.h"
#include "tessel/frame/window_withdrawal.h"
#include "tessel/shell/frame_commands.h"

#include <QDialog>
#include <QMainWindow>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QAction;

class QDockWidget;
class QMdiArea;
class QMenu;
class QSystemTrayIcon;
class QToolBar;

namespace quonda {
class CommodityLookup;
}

namespace tessel {

class Dlg_Login;
class TesselApp;
class ToolBarConfig;

// Private window message of the frame: the tray icon's mouse message.
constexpr platform::UINT WM_TRAYNOTIFY = 0x503;

// Bus record types the frame's commands send.
enum FrameBusType : std::int32_t {
    BUS_FONT_ZOOM_IN = 12,
    BUS_FONT_ZOOM_OUT = 13,
    BUS_FONT_DEFAULT = 15,
    BUS_SKIN_CHANGED = 26,
};

class CMainFrame : public QMainWindow {
public:
    // The features are made once the frame is built (src/tessel/main.cpp names the program's).
    explicit CMainFrame(TesselApp& app, std::vector<FeatureMaker> features = {});
    ~CMainFrame() override;

    // Builds everything in order; -1 when the window could not be built.
    int OnCreate();
    // Adds a feature to the built frame (tests; the program names its features when it makes
    // the frame), and the frame as its features see it.
    void plugFeature(const FeatureMaker& make);
    FeatureHost& featureHost() { return featureHost_; }

    platform::HWND busWindow() const { return wnd_.handle(); }
    platform::LRESULT sendMessage(platform::UINT msg, platform::WPARAM wParam = 0, platform::LPARAM lParam = 0)
    {
        return wnd_.sendMessage(msg, wParam, lParam);
    }
    platform::Wnd& messageWindow() { return wnd_; }

    // Runs a menu, toolbar or tray command.
    void OnCommand(int id);
    // The session ends: close without asking.
    void OnEndSession();
    // SIGTERM, SIGINT or SIGHUP: close as Exit does, without the question; a dialog or question
    // still open is cancelled first.
    void OnShutdownSignal();
    // The tray icon's mouse message (WM_LBUTTONDBLCLK, WM_RBUTTONUP, NIN_BALLOONUSERCLICK).
    void OnTrayNotify(std::uint32_t mouseMessage);
    // Whether the desktop shows tray icons (tests answer it); null asks the desktop.
    std::function<bool()> systemTrayAvailable;
    // Offers a key message to both controls' message filters.
    void PreTranslateMessage(const platform::HostMsg& msg);

    // State for other windows and for tests.
    TesselApp& app() { return app_; }
    quonda::CDQuonda* quote() const { return quote_.get(); }
    ordaxis::CDOrdaxis* order() const { return order_.get(); }
    FramePanes& panes() { return panes_; }
    FrameSession& session() { return session_; }
    FrameMenus& menus() { return menus_; }
    QSystemTrayIcon* tray() const { return tray_; }
    QMenu* trayMenu() const { return trayMenu_; }
    // The menus' first item of a command, a menu of the table and a popup of the context menu.
    QAction* action(int id) const { return menus_.action(id); }
    QMenu* menuAt(MenuPlace place) const { return menus_.at(place); }
    QMenu* contextPopup(int n) const { return menus_.contextPopup(n); }
    const std::u16string& editionType() const { return editionType_; }
    std::uint8_t orderOff() const { return orderOff_; }
    bool quoteLoggedIn() const { return session_.loggedIn(); }
    std::int32_t tradeLoginReady() const { return session_.tradeLoginReady(); }
    // The application's current commodity (0: none).
    std::int64_t currentCommodity() const;
    std::int32_t skinType() const { return skinType_; }
    void setConfirmOnClose(bool ask) { confirmOnClose_ = ask ? 1 : 0; }
    KtLangText& msgText() { return msgText_; }
    platform::Dispatch* auxObject(std::u16string_view name) const;
    bool destroyed() const { return destroyed_; }
    ToolBarConfig* toolBars() const { return toolBars_.get(); }
    // True when the frame carries out the command now; commands whose window does not exist
    // yet are shown disabled.
    bool commandAvailable(int id) const;
    // Items and buttons follow what can be done now (also when a menu shows).
    void updateCommandStates();
    bool barOShown() const { return showBarO_; }
    bool barTShown() const { return showBarT_; }

    // Closes and reopens the quote document (the document templates plug in here).
    std::function<void()> reopenDocument;
    QMdiArea* mdiArea() const { return mdi_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Creation steps.
    void loadTitle();
    void buildMenus();
    void createControls();
    void createAuxObjects();
    void createTray();
    void updateTrayChecks();
    bool trayAvailable() const;
    void applySkin();

    // Commands of their own (main_frame_commands.cpp); false for a command they do not know.
    bool OnFrameCommand(int id);
    // The commands that go to the application object: permissions first, then the settings
    // package and the version dialog. True when the command was taken (or refused).
    bool OnShellCommand(int id);
    void buildToolBars();
    void showBarO(bool show);
    void showBarT(bool show);
    void toggleFullScreen();
    void toggleTreeAndList();
    // Shows or hides the features' bars placed here (the trader's choice: side bars a view
    // put aside stay as the trader left them).
    void showDocks(DockPlace place, bool show);
    // A view whose panes need the width of the side bars (the class tree and the list) puts the
    // shown ones aside while it needs it, and brings them back after.
    void setSideBarsAside(bool aside);
    void sendBus(std::int32_t type, std::int32_t size, void* data);
    void fontCommand(std::int32_t busType);
    void setSkin(int n);
    void copySkinFiles(int n);
    void openForeignTicket(int id);
    void openQuickOrder(int id);
    void openSitePage(int id);

    // Event relay (control events -> bus).
    void sinkEvents();
    void relay(platform::BusEvent& event, platform::WPARAM wParam);

    // Bus handler.
    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam);
    void OnBusEvent(platform::WPARAM wParam, const platform::BusEvent& event);
    void onQuoteNotice(std::int32_t mainType, std::int32_t subType, std::int64_t objHandle);

    // Timers.
    void OnTimer(platform::UINT_PTR id);

    // Closing: the question, then the saves.
    bool askToClose();
    void OnClose();
    void OnDestroy();
    void OnActivate();
    // A view fell back to a default skin: the skin set is put in place again.
    void reapplySkinAfterFallback();

    std::u16string barStateName() const;

    TesselApp& app_;
    MsgWnd wnd_;
    std::unique_ptr<quonda::CDQuonda> quote_;
    std::unique_ptr<quonda::CommodityLookup> lookup_;
    std::unique_ptr<ordaxis::CDOrdaxis> order_;
    std::map<std::u16string, std::unique_ptr<platform::Dispatch>, std::less<>> aux_;
    platform::DispatchDriver comOrder_;
    quonda::SymbolAuxDriver symbolAux_;
    plotrix::DDEAuxDriver ddeAux_;
    // The main window away to the tray or the compact window, and back as it was.
    WindowWithdrawal withdrawal_{*this};
    std::unique_ptr<ToolBarConfig> toolBars_;

    std::uint8_t orderOff_ = 0;
    std::uint8_t confirmOnClose_ = 1;
    KtLangText msgText_;
    std::int32_t placementKey_ = -2;
    std::int32_t skinType_ = 0;
    std::u16string editionType_;
    std::u16string title_;
    bool showBarO_ = true, showBarT_ = true;

    bool destroyed_ = false;
    bool created_ = false;

    QMdiArea* mdi_ = nullptr;
    std::vector<std::pair<QDockWidget*, DockPlace>> docks_;   // the features' bars, where they were placed
    std::vector<QPointer<QDockWidget>> sideBarsAside_;        // side bars a view put aside
    QSystemTrayIcon* tray_ = nullptr;
    QMenu* trayMenu_ = nullptr;
    FramePanes panes_;
    FrameMenus menus_;
    FrameSession session_;
    friend class FrameFeatureHost;
    // The features plugged in, their makers until the frame is built, and their face of it.
    FrameFeatureHost featureHost_;
    std::vector<FeatureMaker> featureMakers_;
    FeatureList features_;
};

} // namespace tessel
