#pragma once
// The trading control's market rules, written once: which main exchanges trade futures and
// options, which markets are foreign, which accounts trade a market, the lot size of a securities
// commodity and the two-leg futures products. Every order window, the control and the main
// program's click order ask here; the data centre's basics (a commodity's exchanges, code and
// Unit) are the inputs.

#include "ordaxis/drivers/order_kinds.h"

#include <cstdint>
#include <string_view>

namespace ordaxis {

// Main exchanges whose commodities are futures and options, ordered through a futures account.
constexpr bool IsFuturesExchange(std::uint16_t exch)
{
    return exch == 2 || exch == 12;
}

// Domestic main exchanges: securities and the futures exchanges; any other is a foreign market.
constexpr bool IsDomesticExchange(std::uint16_t exch)
{
    return exch == 1 || IsFuturesExchange(exch);
}

constexpr bool IsForeignExchange(std::uint16_t exch)
{
    return exch > 2 && !IsFuturesExchange(exch);
}

// The account types that trade a main exchange's commodities: securities accounts ('T') or
// futures accounts ('F'), and the combined account ('M') for both.
constexpr std::string_view AccountKindsFor(std::uint16_t exch)
{
    return IsFuturesExchange(exch) ? "FM" : "TM";
}
inline constexpr std::string_view kStockAccountKinds = "TM";
inline constexpr std::string_view kFuturesAccountKinds = "FM";

// Spread contracts (sub exchanges 5 and 7 of a futures exchange): the order windows switch to
// their two-leg mode and price label for them.
constexpr bool IsSpreadContract(std::uint16_t exch, std::uint16_t subExch)
{
    return IsFuturesExchange(exch) && (subExch == 5 || subExch == 7);
}

// Spread contracts sent as two legs (the second leg's side opposite, FTimes 1): those of main
// exchange 2 only.
constexpr bool SendsAsTwoLegs(std::uint16_t exch, std::uint16_t subExch)
{
    return exch == 2 && (subExch == 5 || subExch == 7);
}

// The emerging board of the securities exchange.
inline constexpr std::uint16_t kEmergingSubExchange = 4;

namespace detail {
template <class Char>
constexpr bool goldCode(std::basic_string_view<Char> code)
{
    return code.size() >= 2 && code[0] == Char('A') && code[1] == Char('U');
}
} // namespace detail

// Gold on the emerging board (a code beginning with "AU"): traded in lots of 10, and in regular
// lots only (no odd shares).
constexpr bool IsEmergingGold(std::uint16_t subExch, std::u16string_view code)
{
    return subExch == kEmergingSubExchange && detail::goldCode(code);
}
constexpr bool IsEmergingGold(std::uint16_t subExch, std::string_view code)
{
    return subExch == kEmergingSubExchange && detail::goldCode(code);
}

// Shares per lot of a securities commodity: on the emerging board 10 for gold and 1,000 for the
// others, whatever the commodity's Unit; elsewhere its Unit (0: the commodity cannot be ordered).
constexpr std::int64_t LotSize(std::uint16_t subExch, std::u16string_view code, std::int64_t unit)
{
    if (subExch != kEmergingSubExchange)
        return unit;
    return IsEmergingGold(subExch, code) ? 10 : 1000;
}
constexpr std::int64_t LotSize(std::uint16_t subExch, std::string_view code, std::int64_t unit)
{
    if (subExch != kEmergingSubExchange)
        return unit;
    return IsEmergingGold(subExch, code) ? 10 : 1000;
}

// Shares per lot of a securities order on a board: odd shares go one by one, regular lots by the
// lot size above, other boards by the commodity's Unit.
constexpr std::int64_t SharesPerLot(Board board, std::uint16_t subExch, std::u16string_view code, std::int64_t unit)
{
    return board == Board::OddLot ? 1 : board == Board::Regular ? LotSize(subExch, code, unit) : unit;
}
constexpr std::int64_t SharesPerLot(Board board, std::uint16_t subExch, std::string_view code, std::int64_t unit)
{
    return board == Board::OddLot ? 1 : board == Board::Regular ? LotSize(subExch, code, unit) : unit;
}

} // namespace ordaxis
