#pragma once
// CCOMOrder: the host's way to the trading windows. The host makes one, binds it to the trading
// control through OcxHandle, and asks it for the login dialog, the multi-account list and the
// other order windows; a member whose window needs a login answers with the login refusal and a
// 0 handle while nobody is logged in. Windows of order-entry subsystems that this program does
// not have yet answer a 0 handle as well. Windows of the order-entry and accounts folders come
// from the control's window factories.

#include "basic/langtext.h"
#include "ordaxis/core/order_windows.h"

#include "platform/dispatch.h"

#include <QPointer>

#include <cstdint>
#include <memory>
#include <vector>

class QWidget;

namespace ordaxis {

class COrdaxisCtrl;
class CAutoSendOrderDlg;
class Dlg_MAccountSet;

class CCOMOrder : public platform::Dispatch {
public:
    // The id_cmt of an account that may send automatic orders.
    static constexpr std::int32_t kAutoOrderRight = 131072;

    CCOMOrder();
    ~CCOMOrder() override;

    std::int64_t get_OcxHandle() const;
    // Binds this object to a control (0: to none); the windows made for the control bound before go.
    void put_OcxHandle(std::int64_t control);
    void SendStockOrder() {}
    void DlgSOrder();
    void Login(std::int64_t parent, const platform::Bstr& account, const platform::Bstr& password,
               const platform::Variant& autoLogin, std::int64_t* rdata);
    void LogOut();
    void PointValue(std::int64_t hInfo, double price, std::uint32_t type);
    void DlgMQuery(std::int64_t* hWnd);
    void DlgQOrder(std::int64_t* hWnd);
    void DlgMAccountSet(std::int64_t* hWnd);
    void DlgForeign(std::int64_t* hWnd);
    void FuturesOrderDlg();
    void DlgUserService();
    void DlgStrategyOrder(std::int64_t* hWnd);
    void DlgNOrder(std::int64_t parent, std::int64_t* rWnd);
    void DlgNReport(std::int64_t parent, std::int64_t* rWnd);
    void DlgOrderSet(std::int64_t* hWnd);
    void DlgAutoSendOrderDlg(std::int64_t* rWnd);
    void IsCheckLogin(const platform::Variant& checkLogin);

    bool checksLogin() const { return checkLogin_; }
    Dlg_MAccountSet* accountWindow() const { return accountWindow_.get(); }
    CAutoSendOrderDlg* autoOrderWindow() const { return autoOrderWindow_.get(); }
    // The order settings dialog DlgOrderSet opened last (null before).
    QWidget* settingsWindow() const { return settingsWindow_.get(); }
    // The simple-order window, made by the first DlgSOrder (null before).
    QWidget* simpleOrderWindow() const { return simpleOrderWindow_.get(); }
    // The strategy windows DlgStrategyOrder made and has not purged yet, in opening order.
    const std::vector<std::unique_ptr<QWidget>>& strategyWindows() const { return strategyWindows_; }
    // The quick-order window DlgQOrder made last (null before and after it went).
    QWidget* quickOrderWindow() const { return quickOrderWindow_.get(); }
    // The order-and-account window DlgMQuery or PointValue made last (null before).
    QWidget* moneyQueryWindow() const { return moneyQueryWindow_.get(); }
    // A new order-and-account window in place of the one before (null without its factory); for a
    // host's pane, the trader's open window stays (DlgMQuery).
    QWidget* makeMoneyQuery(bool standard, bool forPane = false);
    // Where the newest quick-order or order-and-account window is hidden (a pane given back, or
    // closed) and the trader keeps one of its kind open, that one is the window of its kind again.
    void reviveKeptWindows();
    // The foreign futures ticket DlgForeign or a foreign PointValue made last (null before).
    ForeignTicket* foreignTicket() const { return foreignTicket_.get(); }
    // The foreign price-ladder window FuturesOrderDlg made last (null before).
    FuturesLadderWindow* futuresWindow() const { return futuresWindow_.get(); }
    // The report window DlgNReport made last (null when none or gone with its parent).
    QWidget* reportWindow() const { return reportWindow_.data(); }
    // The grid order window DlgNOrder made last (null when none or gone with its parent).
    QWidget* gridWindow() const { return gridWindow_.data(); }
    // The control is going: its windows go first, and nothing refers to it any more.
    void ControlGone();
    // Enables or disables every window this object keeps open (around the control's messages).
    void EnableWindows(bool enable);

private:
    void openHostChild(const HostChildWindowFactory& make, QPointer<QWidget>& window, std::int64_t parent,
                       std::int64_t* rWnd);
    // Destroys the foreign ticket held and makes a new one by the order-panel switch.
    ForeignTicket* recreateForeignTicket();
    // Lets the window go before a new one of its kind is made; a window a host holds as a pane,
    // and the trader's open window when the new one is asked for as a pane, are kept in `kept`
    // (see the definition).
    static void releaseWindow(std::unique_ptr<QWidget>& window, std::vector<std::unique_ptr<QWidget>>& kept, bool forPane);
    // The newest window of a kind, once a hidden window (given back by its host, or closed),
    // makes way for a window of that kind still open on screen.
    static bool reviveKept(std::unique_ptr<QWidget>& window, std::vector<std::unique_ptr<QWidget>>& kept);
    // The login refusal: false (and *handle 0) while nobody is logged in.
    bool loggedInOrRefuse(std::int64_t* handle);
    bool loggedIn() const;
    COrdaxisCtrl* control_ = nullptr;
    KtLangText texts_;
    bool checkLogin_ = true;
    std::unique_ptr<Dlg_MAccountSet> accountWindow_;
    std::unique_ptr<CAutoSendOrderDlg> autoOrderWindow_;
    std::unique_ptr<QWidget> settingsWindow_;
    std::unique_ptr<QWidget> simpleOrderWindow_;
    std::unique_ptr<QWidget> quickOrderWindow_;
    std::unique_ptr<QWidget> moneyQueryWindow_;
    std::unique_ptr<ForeignTicket> foreignTicket_;
    std::unique_ptr<FuturesLadderWindow> futuresWindow_;
    std::vector<std::unique_ptr<QWidget>> strategyWindows_;   // at most five
    // Quick-order and order-and-account windows kept beside the newest of their kind: panes a
    // host still holds, and windows the trader had open when a host asked for its panes.
    std::vector<std::unique_ptr<QWidget>> keptQuickOrders_;
    std::vector<std::unique_ptr<QWidget>> keptMoneyQueries_;
    QPointer<QWidget> reportWindow_;   // owned by its parent, else by this object
    QPointer<QWidget> gridWindow_;     // the same
};

} // namespace ordaxis
