#pragma once
// Every order window the program offers, registered in the process's table of order-window
// makers at once: the program and the tests that assemble it as the program does register the
// same set. Header only, so the shell library does not link the order windows; a caller links
// the six order-window libraries it registers.

#include "ordaxis/accounts/register_accounts.h"
#include "ordaxis/foreign/register_foreign.h"
#include "ordaxis/grid/register_grid.h"
#include "ordaxis/order-entry/register_order_entry.h"
#include "ordaxis/order-report/register_order_report.h"
#include "ordaxis/strategy/register_strategy.h"

namespace tessel {

inline void RegisterOrderWindows(ordaxis::OrderWindowFactories& table)
{
    ordaxis::RegisterOrderEntryWindows(table);
    ordaxis::RegisterForeignWindows(table);
    ordaxis::RegisterStrategyWindows(table);
    ordaxis::RegisterAccountWindows(table);
    ordaxis::RegisterOrderReportWindows(table);
    ordaxis::RegisterGridWindows(table);
}

} // namespace tessel
