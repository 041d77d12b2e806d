#pragma once
// The order-entry windows the control makes through its window factories: the three order forms
// and the order settings.

#include "ordaxis/core/order_windows.h"

namespace ordaxis {

void RegisterOrderEntryWindows(OrderWindowFactories& table);

} // namespace ordaxis
