#pragma once
// The texts of one order request as the order windows fill them, and a symbol chosen in a picker
// window. Every text starts as "--".

#include "ordaxis/core/char_buf.h"

#include <cstdint>
#include <string>

namespace ordaxis {

struct StockOrderText {
    CharBuf BranchNo, Account, Symbol, Price, OrderInfo, Info, Fordt, Prcml;
};

struct FutureOrderText {
    StockOrderText stock;
    char lType = 0;
    std::uint16_t mExch = 0;
    std::uint16_t sExch = 0;
    char Tran = 0;
    char oType = 0;
    char BuySell = 0;
    std::int32_t Qty = 0;
    CharBuf Fordt, Prcml, Symbol2;
    char DayTrade = 0;
    char BuySell2 = 0;
    char MTType = 0;
    std::uint16_t FTimes = 0;
};

struct SymbolPick {
    std::u16string Symbol;
    std::uint16_t Exch = 0;
    std::uint16_t sExch = 0;
    std::u16string Name;
    std::u16string Extra;
    std::int32_t Unit = 0;
    std::int64_t HInfo = 0;   // the data centre's symbol handle
};

} // namespace ordaxis
