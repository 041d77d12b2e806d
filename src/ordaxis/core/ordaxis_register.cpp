#include "ordaxis/core/ordaxis_register.h"

#include "ordaxis/core/ordaxis_ctrl.h"

namespace ordaxis {

void OrdaxisRegisterClasses(platform::ClassTable& table)
{
    table.add({COrdaxisCtrl::kClsid, COrdaxisCtrl::kProgId, [] { return std::make_unique<COrdaxisCtrl>(); }});
}

} // namespace ordaxis
