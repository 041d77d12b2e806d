#pragma once
// Dlg_ZoomOut: the compact window the user keeps on screen instead of the main window. A small
// easy quote board of a chart control shows the commodities of the watch lists he picked and
// pages through them on a timer; the window can stay on top and be made translucent. In trade
// mode a click on a price sends an order through the trading control, with the defaults of the
// click-order bar. Its feature (compact_feature.h) makes it hidden with the main window;
// "Recovery" brings the main window back. The watch lists are the ones the application's watch
// host lends every watch-list window.

#include "basic/langtext.h"
#include "ordaxis/drivers/order_drivers.h"
#include "platform/message_bus.h"
#include "plotrix/drivers/aux_drivers.h"
#include "plotrix/drivers/cdplotrix.h"
#include "tessel/compactwin/click_order.h"
#include "tessel/compactwin/compact_settings.h"
#include "tessel/frame/msg_wnd.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QMenu;

namespace tessel {

class DlgZoomOutSetup;
class FeatureHost;
class UserCom;

class Dlg_ZoomOut : public QDialog {
public:
    enum Command : int {
        ID_QUOTE_MODE = 32850,
        ID_TRADE_MODE = 32851,
        ID_SETTINGS = 32852,
        ID_RECOVERY = 32853,
        ID_LESS_OPAQUE = 33011,
        ID_MORE_OPAQUE = 33012,
    };
    static constexpr platform::UINT_PTR kPageTimer = 65281;
    static constexpr int kOrderBarHeight = 65;
    static constexpr std::int32_t kAppType = 0x10000000;

    // `hidden` runs when the window is closed or toggled off (not when the desktop minimises it).
    Dlg_ZoomOut(FeatureHost& host, std::function<void()> hidden);
    ~Dlg_ZoomOut() override;

    platform::HWND busWindow() const { return wnd_.handle(); }
    platform::Wnd& messageWindow() { return wnd_; }

    // The click-order bar (not owned); none leaves trade mode without orders.
    void setOrderBar(ClickOrderBar* bar);
    // The object that takes PointValueOrder: the trading control unless set otherwise.
    void setTradingControl(platform::Dispatch* control) { orders_.attach(control); }

    void OnCommand(int id);
    // The chart control's events.
    void OnItemCheck(std::int64_t hInfo, double price);
    void OnMouseDown(int button);

    // Fills the board from the selected watch lists (the two fixed commodities without one).
    void LoadSymbols();
    void ApplySettings();
    void SetMode(bool quoteMode);
    // Runs the settings dialog through this function (tests answer it); null runs it modally.
    std::function<bool(DlgZoomOutSetup&)> runSetup;

    const CompactSettings& settings() const { return settings_; }
    CompactSettings& settings() { return settings_; }
    const std::vector<std::int64_t>& shownHandles() const { return handles_; }
    plotrix::CDPlotrix* chart() const { return chart_; }
    platform::Dispatch* easyQuoteAux() const { return easyAux_.get(); }
    QMenu* popupMenu() const { return menu_; }
    KtLangText& messageTexts() { return msgText_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam);
    void onBus(const platform::BusEvent& event);
    void buildMenu();
    void fitGroupSelection();
    void openSettings();
    void recover();
    void placeOrderBar();
    std::u16string skinFile(bool user) const;
    // The user's watch lists, or null while no watch host lends them.
    UserCom* watchLists() const;
    int groupCount() const;

    FeatureHost& host_;
    std::function<void()> hidden_;
    MsgWnd wnd_;
    plotrix::CDPlotrix* chart_ = nullptr;
    std::unique_ptr<platform::Dispatch> easyAux_;
    plotrix::EasyQuoteAuxDriver easy_;
    ordaxis::PointOrderDriver orders_;
    ClickOrderBar* bar_ = nullptr;
    bool barPending_ = true;
    KtLangText menuText_, msgText_;
    CompactSettings settings_;
    QMenu* menu_ = nullptr;
    std::vector<std::int64_t> handles_;
    bool created_ = false;
};

} // namespace tessel
