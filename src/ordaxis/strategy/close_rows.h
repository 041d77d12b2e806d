#pragma once
// What the trailing close can close of a position: six rows by position kind (securities), or
// the long and the short row (futures and options), each with its quantity and whether it is
// offered, read from the trading control's position lists for one account and commodity.

#include "basic/listbase.h"
#include "ordaxis/core/trading_records.h"
#include "ordaxis/order-entry/quick_records.h"

#include <array>
#include <cstdint>

namespace ordaxis {

// The rows in the order the first closable one is chosen.
enum CloseRow : int { kCashLong, kCashShort, kMarginPurchase, kShortSale, kTodayMargin, kTodayShort, kCloseRowCount };

struct CloseRows {
    std::array<std::int32_t, kCloseRowCount> quantity{};   // board lots of 1,000 shares, or units
    std::array<bool, kCloseRowCount> shown{};
    int selected = -1;                                      // the first shown row; -1: none
    // 'S' for the long rows, 'B' for the short ones.
    static char sideOf(int row) { return row == kCashLong || row == kMarginPurchase || row == kTodayMargin ? 'S' : 'B'; }
};

// Securities: the first matching record with a row to close; a matching record without one
// gives its rows until a later matching record replaces them.
CloseRows StockCloseRows(const ListBase<tagSETOPENINTERESTEVENTSTOCK>& positions, const tagSETACCOUNTEVENT& account,
                         const _KT_SYMINFO& commodity);
// Futures and options: the first matching record's long and short units of today.
CloseRows FutureCloseRows(const ListBase<tagSETOPENINTERESTEVENTOPTION>& positions, const tagSETACCOUNTEVENT& account,
                          const _KT_SYMINFO& commodity);

} // namespace ordaxis
