#pragma once
// The accounts windows the control makes through its window factories: the market-state notice,
// the fill and report pop-ups and the order-and-account window.

#include "ordaxis/core/order_windows.h"

namespace ordaxis {

void RegisterAccountWindows(OrderWindowFactories& table);

} // namespace ordaxis
