/*
 * Fills the caller's factory table with functions that build the order-entry windows on demand, so
 * nothing is constructed here except the gesture watch, which starts first. Each function wraps
 * its new window in a pointer to the base class the table deals in, and ownership passes to
 * whoever called the factory. The settings and order windows take only the control, while the
 * confirmations also take the order they show.
 */
#include "ordaxis/order-entry/register_order_entry.h"

#include "ordaxis/order-entry/dlg_chioce_proxy.h"
#include "ordaxis/order-entry/dlg_option_proxy.h"
#include "ordaxis/order-entry/dlg_preset.h"
#include "ordaxis/order-entry/dlg_quick_order.h"
#include "ordaxis/order-entry/dlg_simple_order.h"
#include "ordaxis/order-entry/dlg_stock_proxy.h"
#include "ordaxis/order-entry/trader_gesture.h"

namespace ordaxis {

void RegisterOrderEntryWindows(OrderWindowFactories& table)
{
    // From the start: the forms tell the trader's own Confirm from any other opening.
    TraderGesture::watch();
    table.confirmations[kConfirmStock] = [](COrdaxisCtrl& owner, ConfirmationKind, const OrderStrRecordEx& order) {
        return std::unique_ptr<OrderConfirmation>(std::make_unique<DlgStockProxy>(owner, order));
    };
    // Go by the slot, not the class name: futures orders get DlgOptionProxy and option orders get
    // DlgChioceProxy.
    table.confirmations[kConfirmFutures] = [](COrdaxisCtrl& owner, ConfirmationKind, const OrderStrRecordEx& order) {
        return std::unique_ptr<OrderConfirmation>(std::make_unique<DlgOptionProxy>(owner, order));
    };
    table.confirmations[kConfirmOption] = [](COrdaxisCtrl& owner, ConfirmationKind, const OrderStrRecordEx& order) {
        return std::unique_ptr<OrderConfirmation>(std::make_unique<DlgChioceProxy>(owner, order));
    };
    table.orderSettings = [](COrdaxisCtrl& owner) {
        return std::unique_ptr<QWidget>(std::make_unique<DlgPreSet>(owner));
    };
    table.simpleOrder = [](COrdaxisCtrl& owner) {
        return std::unique_ptr<QWidget>(std::make_unique<DlgSimpleOrder>(owner));
    };
    table.quickOrder = [](COrdaxisCtrl& owner) {
        return std::unique_ptr<QWidget>(std::make_unique<DlgQuickOrder>(owner));
    };
}

} // namespace ordaxis
