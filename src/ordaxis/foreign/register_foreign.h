#pragma once
// Enters the foreign futures windows into a control's window table: the confirmation of foreign
// orders and the order ticket of the COM order object.

namespace ordaxis {

struct OrderWindowFactories;

void RegisterForeignWindows(OrderWindowFactories& table);

} // namespace ordaxis
