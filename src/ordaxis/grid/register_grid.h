#pragma once
// The grid order window the control makes through its window factories.

#include "ordaxis/core/order_windows.h"

namespace ordaxis {

void RegisterGridWindows(OrderWindowFactories& table);

} // namespace ordaxis
