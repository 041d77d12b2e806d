/*
 * Adds three classes to the caller's class table, each as a class id, a program id and a factory.
 * Nothing is constructed at registration; each factory call makes a new object owned by its
 * caller.
 */
#include "ordaxis/core/ordaxis_register.h"

#include "ordaxis/core/com_order.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/trade_script.h"
#include "ordaxis/drivers/com_order_ids.h"
#include "ordaxis/drivers/ordaxis_ctrl_ids.h"
#include "ordaxis/drivers/trade_script_ids.h"

namespace ordaxis {

void OrdaxisRegisterClasses(platform::ClassTable& table)
{
    table.add({ctrl::kClsid, ctrl::kProgId, [] { return std::make_unique<COrdaxisCtrl>(); }});
    table.add({com_order::kClsid, com_order::kProgId, [] { return std::make_unique<CCOMOrder>(); }});
    table.add({trade_script::kClsid, trade_script::kProgId, [] { return std::make_unique<CCQVTradeScript>(); }});
}

} // namespace ordaxis
