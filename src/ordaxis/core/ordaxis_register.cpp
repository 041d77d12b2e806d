#include "ordaxis/core/ordaxis_register.h"

#include "ordaxis/core/com_order.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/trade_script.h"

namespace ordaxis {

void OrdaxisRegisterClasses(platform::ClassTable& table)
{
    table.add({COrdaxisCtrl::kClsid, COrdaxisCtrl::kProgId, [] { return std::make_unique<COrdaxisCtrl>(); }});
    table.add({CCOMOrder::kClsid, CCOMOrder::kProgId, [] { return std::make_unique<CCOMOrder>(); }});
    table.add({CCQVTradeScript::kClsid, CCQVTradeScript::kProgId, [] { return std::make_unique<CCQVTradeScript>(); }});
}

} // namespace ordaxis
