#pragma once
// The records of the strategy window: a strategy price level with its orders, the aggregate of
// the account's working orders at one price and side, and a five-level entry written into the
// ladder. A level keeps its orders as one list of order records (instead of one list per
// field): an order is added by appending a record and removed by erasing its index, and the
// order of orders within a level is their placing order.

#include "ordaxis/core/char_buf.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ordaxis {

// Strategy kinds of the window.
enum StrategyKind : std::int32_t { kNoStrategy = 0, kTouchPrice = 1, kOco = 2, kStopLossTakeProfit = 3, kTrailingStop = 4 };

// One strategy order waiting at a level. Which fields an order uses depends on the kind that
// placed it; a touch order has no label.
struct StrategyOrder {
    std::u16string label;                 // the strategy number; a small first letter: not evaluated
    bool moved = false;                   // moved to another level during the current pass
    std::int32_t remaining = 0;           // 0: finished
    std::int32_t stopTicks = 0;
    std::int32_t profitTicks = 0;
    std::int32_t direction = 0;           // 1: fire at last >= level price, 0: at last <= level price
    char positionKind = '9';
    std::u16string fireTime = u"--";      // "HH:mm:ss" once finished
    std::u16string baseText = u"--";      // trailing base of a moved order
    std::int32_t pairNumber = 0;          // trade sequence number of the fill that armed it
    std::int32_t priceKind = 0;           // -1 limit by ticks, 0 market, 1 range market
    std::int32_t tickOffset = 0;
    std::u16string keyNo, orderSheet;     // of the entry order that armed it
};

struct tagSTRATEGYQUICKSYMINFO {
    std::u16string StampText;        // condition or time of the latest firing
    std::u16string LevelPriceText;   // formatted level price of that firing
    std::u16string FiredPriceText;   // formatted last price of that firing
    double Price = 0;
    std::u16string PriceText;        // Price as the ladder formats it, kept with the price
    char Side = 'B';
    std::int32_t Quantity = 0;       // sum of the orders' remaining quantities
    std::u16string Text;             // what the ladder shows in the side's strategy column
    bool Done = false;
    std::vector<StrategyOrder> Orders;

    // Whether any order carries a label (touch orders do not).
    bool HasLabels() const
    {
        for (const StrategyOrder& o : Orders)
            if (!o.label.empty())
                return true;
        return false;
    }
    std::int32_t RemainingSum() const
    {
        std::int32_t sum = 0;
        for (const StrategyOrder& o : Orders)
            sum += o.remaining;
        return sum;
    }
};

// The account's working and filled quantity at one price and side.
struct tagSTRATEGY {
    CharBuf PriceText;
    std::int32_t Ordered = 0;
    std::int32_t Filled = 0;
    char Side = 'B';
};

// A five-level price written into the ladder, blanked again by the next quote.
struct tagFIVEPRICE {
    std::u16string PriceText;
    std::int32_t Row = 0;
    char Side = 'B';
};

// (formatted price, side) -> index in the window's level list.
using LevelIndex = std::map<std::pair<std::u16string, char>, int>;

} // namespace ordaxis
