#pragma once
// The cells of the position list's rows, made from one position record, its price and the
// symbol's data: the stock positions row, the futures positions row and the profit row, and
// the columns a quote rewrites. An empty optional text is a cell the row leaves as it is.

#include "ordaxis/core/trading_records.h"

#include "platform/gdi.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quonda {
class SymbolAuxDriver;
}

namespace ordaxis::positioncell {

using platform::COLORREF;
constexpr COLORREF kRed = 0x0000FF;            // RGB(255,0,0)
constexpr COLORREF kGreen = 0x009900;          // RGB(0,153,0)
constexpr COLORREF kDefault = platform::CLR_NONE;   // the list's own text colour
constexpr COLORREF kCurrencyFill = 0xAAFFFF;   // RGB(255,255,170)

// The symbol as the data centre describes it.
struct SymbolInfo {
    std::uint16_t sExch = 0;
    std::u16string symbol, name, currency;
    std::uint32_t unit = 0;
    int decimals = 0;
    double bet = 0;
};

template <int N>
struct Row {
    std::array<std::optional<QString>, N> text;
    std::array<bool, N> button{};
    std::array<std::optional<COLORREF>, N> colour;   // text colours
    bool currencyFill = false;   // the currency cell gets kCurrencyFill
};
using StockRow = Row<26>;
using FuturesRow = Row<17>;
using ProfitRow = Row<15>;

// The lot unit of a stock: 10 for "AU" symbols and 1000 for the others on sub exchange 4, else
// the symbol's unit.
std::uint32_t LotUnit(const SymbolInfo& symbol);
// The commodity hInfo as the data centre describes it, read through a bound symbol driver (a bet
// the data centre does not have reads as 0).
SymbolInfo ReadSymbol(quonda::SymbolAuxDriver& aux, std::int64_t hInfo);
// "%.0f" with thousands separators, or "--" for 0.
QString Total(double value);
// A cell text back as its number ("--" and an empty text: 0).
double ValueOf(const QString& text);
// The name column: the record's own display name when set (not empty and not "--"), the symbol's
// name in it as the data centre gives it (ShownRecordText), else the prefix followed by the
// symbol's name (a blank between them where they would run together).
QString NameCell(const CharBuf& ownName, const QString& prefix, const std::u16string& symbolName);

// The whole stock positions row (unit not 0).
void Stock(const tagSETOPENINTERESTEVENTSTOCK& r, const SymbolInfo& symbol, std::uint32_t unit, double price,
           StockRow& row);
// What a quote rewrites in a stock positions row: the price (12), the odd-lot value (2) and the
// stock value (13).
void StockQuote(const tagSETOPENINTERESTEVENTSTOCK& r, int decimals, double price, StockRow& row);
// The whole futures positions row; a symbol that was not found has no name, decimals, multiplier
// or currency (`known` false).
void Futures(const tagSETOPENINTERESTEVENTOPTION& r, const SymbolInfo& symbol, bool known, double price,
             FuturesRow& row);
// What a quote rewrites in a futures row: the price (10), the differences (13, 14) and the
// floating profit (15), with their colours.
void FuturesQuote(const tagSETOPENINTERESTEVENTOPTION& r, int decimals, double bet, double price, FuturesRow& row);
// The whole profit row (unit not 0).
void Profit(const tagSETOPENINTERESTEVENTSTOCK& r, const SymbolInfo& symbol, std::uint32_t unit, double price,
            ProfitRow& row);
// What a quote rewrites in a profit row: the four floating profits (3, 7, 10, 13), each only
// while its group holds shares.
void ProfitQuote(const tagSETOPENINTERESTEVENTSTOCK& r, double price, ProfitRow& row);

} // namespace ordaxis::positioncell
