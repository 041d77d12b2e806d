#pragma once
// The text tables of the order report window: its window texts (by number, 106 of them) and
// the titles of the report list's 18 column types.

#include "basic/langtext.h"

namespace ordaxis::reporttext {

// Window texts used by the window, by number.
enum : int {
    kFutures = 0,
    kStock = 1,
    kDeleteChange = 2,
    kCommodity = 4,
    kCombinationFirst = 19,   // 19 to 25: ' ', '1' to '5', 'Z'
    kBuy = 26,
    kSell = 27,
    kLimitUp = 28,
    kLimitDown = 29,
    kMarket = 30,
    kBlockPrice = 31,
    kNotTradable = 74,
    kRange = 77,
    kFlush = 78,
    kGeneral = 79,
    kBlock = 80,
    kOdd = 81,
    kCash = 82,
    kShort = 83,
    kMargin = 84,
    kAllOrders = 85,
    kGeneralOrders = 86,
    kAutoOrders = 87,
    kNewPosition = 89,
    kClosePosition = 90,
    kAutomatic = 91,
    kDayTrade = 92,
    kNotes = 93,
    kSubtotal = 94,
    kGrandTotal = 95,
    kExport = 96,
    kExportPrefix = 97,
    kConfirmCancelBuy = 98,
    kConfirmCancelSell = 99,
    kConfirmCancelAll = 100,
    kConfirmCancelChecked = 101,
    kStockFutures = 102,
    kFuturesMarket = 103,
    kOptionsMarket = 104,
    kEmerging = 105,
    kCount = 106
};

constexpr int kColumnTypes = 18;

void FillWindowTexts(KtLangText& table);
void FillColumnTitles(KtLangText& table);

} // namespace ordaxis::reporttext
