#pragma once
// The control's table of window factories, keyed by window kind: the confirmations (one per
// order kind), the market-status notice, the fill and report pop-ups, the order settings and
// the strategy windows' family.
// The core never includes a window folder: the program fills the process's table at start-up
// (as it fills the class table), every control copies it when it is made, and tests fill a
// control's own copy with stand-ins.

#include "ordaxis/core/ladder_window.h"
#include "ordaxis/core/account_windows.h"
#include "ordaxis/core/order_panels.h"
#include "ordaxis/core/order_send.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace ordaxis {

class COrdaxisCtrl;
struct tagORDERREPORT;

// A notice pop-up the control owns for its whole life (the fill and the report pop-ups): made
// hidden with the control, it registers itself on the control's bus and shows what it gets.
class NoticePopup {
public:
    virtual ~NoticePopup() = default;
    virtual QWidget* widget() = 0;
};

// The foreign futures ticket of the COM order object.
class ForeignTicket {
public:
    virtual ~ForeignTicket() = default;
    virtual QWidget* widget() = 0;
    // A commodity and a price clicked elsewhere: type 1 takes the sell side, 2 the buy side.
    virtual void SetPointValue(std::int64_t hInfo, std::int32_t type, double price) = 0;
};

// Makes the confirmation of a kind for an order of the control (read during the call only).
using ConfirmationMaker = std::function<std::unique_ptr<OrderConfirmation>(COrdaxisCtrl& owner, ConfirmationKind kind,
                                                                         const OrderStrRecordEx& order)>;
using NoticePopupFactory = std::function<std::unique_ptr<NoticePopup>(COrdaxisCtrl& owner)>;
// A modeless window of the COM order object, made with the control as its owner.
using OrderDialogFactory = std::function<std::unique_ptr<QWidget>(COrdaxisCtrl& owner)>;

// The strategy windows of a control: one object of the strategy folder that numbers the
// windows, knows the one the user works in and keeps what they share. The COM order object
// keeps the windows it asked for, places and shows them.
class StrategyWindowFamily {
public:
    virtual ~StrategyWindowFamily() = default;
    // A new window, hidden, numbered after the `open` windows still open; it becomes the
    // current one. Null when none could be made.
    virtual std::unique_ptr<QWidget> makeWindow(std::size_t open) = 0;
    // The window the user works in (null when none).
    virtual QWidget* currentWindow() const = 0;
};
using StrategyFamilyFactory = std::function<std::unique_ptr<StrategyWindowFamily>(COrdaxisCtrl& owner)>;

// A window of the COM order object that is a child of the given widget (none: a window of its
// own), as the report and grid windows are; its parent or the COM object deletes it.
using HostChildWindowFactory = std::function<QWidget*(COrdaxisCtrl& owner, QWidget* parent)>;
using ReportWindowFactory = HostChildWindowFactory;
// Runs a modal dialog on one report of a report list (the report's row in that list).
using ReportDialogRunner =
    std::function<void(COrdaxisCtrl& owner, QWidget* parent, tagORDERREPORT& report, int row)>;

struct OrderWindowFactories {
    ConfirmationMaker confirmations[4];   // by ConfirmationKind
    ExchInfoFactory exchInfo;
    NoticePopupFactory dealInfo, reportInfo;
    OrderDialogFactory orderSettings;
    OrderDialogFactory simpleOrder;   // the simple-order window of the COM order object
    OrderDialogFactory quickOrder;    // the quick-order window of the COM order object
    // The order-and-account window of the COM order object, in its standard layout when
    // `standard` (else large print); it registers itself as the control's money-query window.
    std::function<std::unique_ptr<QWidget>(COrdaxisCtrl& owner, bool standard)> orderAndAccount;
    StrategyFamilyFactory strategyWindows;
    ReportWindowFactory reportWindow;
    // The price change and the order detail of a report, and the column chooser of the report
    // lists (absent until those dialogs exist).
    ReportDialogRunner changePrice, reportDetail;
    std::function<void(COrdaxisCtrl& owner, QWidget* opener)> columnEditor;
    // The grid order window of the COM object, a child of the given widget; its parent or the
    // COM object deletes it.
    HostChildWindowFactory gridWindow;
    // The grid order window of the control's COM object, or null when none is open.
    std::function<GridOrderPanels*(COrdaxisCtrl& owner)> gridOrderWindow;
    // The COM object's order and account window: the one it holds, or a new one made with the
    // control (from its wide dialog when `widePanel`); null until that window exists.
    std::function<MoneyQueryPositionForm*(COrdaxisCtrl& owner, bool widePanel)> moneyQuery;
    // A new foreign futures ticket, shown, in its normal size (else its large one).
    std::function<std::unique_ptr<ForeignTicket>(COrdaxisCtrl& owner, bool normalSize)> foreignTicket;
    // A new foreign futures price-ladder window, shown, in its normal size (else its large one).
    std::function<std::unique_ptr<FuturesLadderWindow>(COrdaxisCtrl& owner, bool normalSize)> futuresLadder;

    // The table every new control copies.
    static OrderWindowFactories& process();
};

} // namespace ordaxis
