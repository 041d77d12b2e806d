#pragma once
// The accounts windows the control makes through its window factories: the market-state notice
// and the fill and report pop-ups.

#include "ordaxis/core/order_windows.h"

namespace ordaxis {

void RegisterAccountWindows(OrderWindowFactories& table);

} // namespace ordaxis
