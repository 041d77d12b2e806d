/*
 * Fills three slots of an order window table with factories that build the foreign confirmation,
 * the ticket and the futures ladder, returned as their base types. A window is built when its
 * factory is called and belongs to the caller; registering again replaces the slots.
 */
#include "ordaxis/foreign/register_foreign.h"

#include "ordaxis/core/order_windows.h"
#include "ordaxis/foreign/dlg_foreign_order.h"
#include "ordaxis/foreign/dlg_fproxy.h"
#include "ordaxis/foreign/futures_order_dlg.h"

namespace ordaxis {

void RegisterForeignWindows(OrderWindowFactories& table)
{
    table.confirmations[kConfirmForeign] = [](COrdaxisCtrl& owner, ConfirmationKind, const OrderStrRecordEx& order) {
        return std::unique_ptr<OrderConfirmation>(std::make_unique<DlgFProxy>(owner, order));
    };
    table.foreignTicket = [](COrdaxisCtrl& owner, bool normalSize) {
        return std::unique_ptr<ForeignTicket>(std::make_unique<DlgForeignOrder>(owner, normalSize));
    };
    table.futuresLadder = [](COrdaxisCtrl& owner, bool normalSize) {
        return std::unique_ptr<FuturesLadderWindow>(std::make_unique<CFuturesOrderDlg>(owner, normalSize));
    };
}

} // namespace ordaxis
