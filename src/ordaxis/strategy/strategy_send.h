#pragma once
// The trading control's arguments of the strategy window's orders: a strategy order (fired,
// or the entry of a stop-loss or trailing strategy), a direct order from the ladder or the
// market buttons, and the chunks a closing order is cut into.

#include "ordaxis/strategy/strategy_book.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ordaxis {

struct StrategyOrderArgs {
    bool stock = false;       // SendStockOrder, else SendFutureOrder
    char tran = 'T';          // 'C' stocks, 'O' options, 'T' futures
    char oType = '9';
    char buySell = 'B';
    std::u16string price;
    std::int32_t qty = 0;     // shares for stocks
    std::u16string fordt;     // time in force
    std::u16string prcml;     // price kind
    char dayTrade = 'N';
    std::u16string orderInfo; // the tag
    std::u16string info;      // "AA" strategy and closing orders, "AB" direct ones
};

// What the window knows of its commodity and quantity for a send.
struct OrderContext {
    bool stock = false;                // main exchange 1
    bool option = false;               // the commodity has a call/put code
    std::u16string quantityText;       // edit 489
    std::int32_t kind = kNoStrategy;
    std::u16string windowTag;          // "<no>S"
};

// A strategy order; nothing when its quantity is 0 outside the stop kinds.
std::optional<StrategyOrderArgs> MakeStrategyOrder(const StrategySendRequest& request, const OrderContext& context);
// A direct order at a price ("S0": market) with the window's position kind and time in force.
std::optional<StrategyOrderArgs> MakeDirectOrder(const std::u16string& price, char side, char positionKind,
                                                 const std::u16string& timeInForce, const OrderContext& context);
// A closing quantity cut into orders of at most `maximum` (below 1 counts as 1).
std::vector<std::int32_t> CloseChunks(std::int32_t units, std::int32_t maximum);

} // namespace ordaxis
