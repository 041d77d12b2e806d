#pragma once
// The trading control's market rules, written once: which main exchanges trade futures and
// options, which markets are foreign, which accounts trade a market, the lot size of a securities
// commodity, the two-leg futures products, and the price step of a commodity at a price. Every
// order window, the control and the main program's click order ask here; the data centre's basics
// (a commodity's exchanges, code, Unit and price-step table) are the inputs.

#include "ordaxis/drivers/order_kinds.h"

#include <cstdint>
#include <span>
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

// Spread contracts (sub exchanges 5 and 7 of either futures exchange): the order windows switch
// to their two-leg mode and price label for them, and every window sends them as two legs.
constexpr bool IsSpreadContract(std::uint16_t exch, std::uint16_t subExch)
{
    return IsFuturesExchange(exch) && (subExch == 5 || subExch == 7);
}

// The legs a futures order of a commodity goes with: a spread contract as two legs, the second
// on the other side (combination kind '2', FTimes 1); any other as one leg with no second side.
// One rule for every window: a spread marked as such with no second side is a malformed order.
struct FuturesLegs {
    char combination;
    std::int32_t legs;
    Side side2;
};
constexpr FuturesLegs LegsOf(std::uint16_t exch, std::uint16_t subExch, Side side)
{
    if (!IsSpreadContract(exch, subExch))
        return {' ', 0, Side::None};
    return {'2', 1, side == Side::Buy ? Side::Sell : Side::Buy};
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

// The most shares an odd-lot order of a securities commodity takes, as the odd-lot windows hold
// it: 999 on the emerging board, elsewhere one share less than a lot of its Unit; 0 when the Unit
// is unknown (no limit can be told).
constexpr std::int64_t OddLotLimit(std::uint16_t subExch, std::int64_t unit)
{
    if (subExch == kEmergingSubExchange)
        return 999;
    return unit > 1 ? unit - 1 : 0;
}

// Two prices of a commodity with `decimals` places (held to 0 .. 8) are one price when they differ
// by less than 10^-(decimals + 2): 0.01 for 0 decimals down to 1e-10 for 8. A price that is not a
// number equals none.
bool IsPriceEqual(double a, double b, int decimals);

// The price step of a commodity at a price. `steps` is its price-step table as the data centre's
// basics give it for the commodity's price class (SymbolAux GetFmtprc): bands {low, high, step},
// ascending; a securities table, for instance, steps 0.01 below 10, 0.05 from 10 to 50, 0.1 to
// 100, 0.5 to 500, 1 to 1,000 and 5 above. Band bounds are compared with IsPriceEqual, so a
// price a rounding error off a bound stands on it.
//
// Up: the step of the first band whose high lies above the price, so a price on a bound goes up
// by the upper band's step. Down: the step of the last band whose low lies below the price (the
// first band when none does), so a price on a bound goes down by the lower band's step.
// 0 when there is no step: a table of fewer than three numbers, a price at or past the last
// band's high going up, or a band whose step is not above 0 (it would never leave the price).
double PriceStepUp(std::span<const double> steps, double price, int decimals);
double PriceStepDown(std::span<const double> steps, double price, int decimals);

} // namespace ordaxis
