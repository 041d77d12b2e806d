#pragma once
// The report window the control's COM object makes for DlgNReport.

#include "ordaxis/core/order_windows.h"

namespace ordaxis {

void RegisterOrderReportWindows(OrderWindowFactories& table);

} // namespace ordaxis
