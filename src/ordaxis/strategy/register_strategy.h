#pragma once
// The strategy windows' family in the control's window table: the program calls this at start,
// as it registers the other order windows.

#include "ordaxis/core/order_windows.h"

namespace ordaxis {

void RegisterStrategyWindows(OrderWindowFactories& table);

} // namespace ordaxis
