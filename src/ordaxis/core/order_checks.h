#pragma once
// The checks an order passes before its confirmation opens, alike in every order window and in
// the control's send, and the words of each refusal in the interface languages: a trader reads
// one reason in one wording whichever window he ordered from.
//
// A price of 0 is no limit price: on the wire it reads as a market price (the order library
// writes it "S0", which the stock market takes as its fixed price and the futures market as the
// market), so an order typed at 0 would go out at a price the trader never saw. Only the codes
// below stand for the prices the exchange sets.

#include "ordaxis/core/order_ticket.h"
#include "ordaxis/core/preset_ranges.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class QWidget;

namespace ordaxis {

enum class OrderCheck : int {
    Passed,
    NotLoggedIn,
    NoCommodity,
    NoPrice,            // a net price of two legs that is no number
    PriceNotAboveZero,  // a limit price that is empty, no number, 0 or below
    LotsOutOfRange,
    LotsNotANumber,     // a quantity typed as no whole number ("1.5", "-3", "1e2"), or none on a
                        // ticket
    AccountNotForMarket,  // a securities account for a futures commodity, or the other way round
    NoSide,               // a side other than buy or sell
};

// The price codes: limit up "M0", limit down "D0", market (the block board's fixed price) "S0",
// range market "T0".
bool IsPriceCode(std::string_view price);

// The value of a limit price as typed: a plain decimal number ("-5", "76.29", ".5"), its whole
// part grouped by "," in threes ("1,234.5"), or a fraction written whole part, blank, numerator
// "/" denominator ("112 5/32"); blanks around it are allowed. False for anything else: a comma
// out of its place ("1,2", "0,5"), an exponent ("1e3"), hexadecimal ("0x10"), words.
bool ReadLimitPrice(std::string_view text, double& value);

// A price as the order library is given it: a limit price ReadLimitPrice reads without the
// blanks around it and without its grouping commas ("1,234.5" goes as "1234.5"), so that the
// number sent is the number checked; any other text (a price code) as it is.
std::string PlainPrice(std::string_view price);

// Whether the ticket's price is the net price of two legs (a spread, a combination), which may be
// 0 or below.
bool NetPriced(const OrderTicket& t);

// The ticket's price: the market kinds and the price codes pass; a limit price must be a number
// above 0, or any number for a net price. A foreign ticket's price value counts when it has one.
OrderCheck CheckPrice(const OrderTicket& t);

// Whether the ticket's account trades its commodity's market (the market rule AccountKindsFor);
// a foreign commodity, or a ticket that names no account kind, is not held to it.
OrderCheck CheckAccount(const OrderTicket& t);

// The market whose lot range (Order\PreSet) holds an order on its board: the securities boards
// counted in lots (regular, emerging, fixed price), futures, options. None for odd shares and
// foreign orders, whose windows hold them to ranges of their own.
std::optional<LotMarket> LotMarketOf(Board board);

// What every order is checked for on its way to the order library, whichever way it came in (a
// window, a script, the automatic-order file, a host's call): an account that trades its
// commodity, a side of buy or sell, a quantity (lots) above 0 and within the order windows' lot
// range of its market (LotMarketOf; a closing futures or options order is held to what is open
// instead), and the price (CheckPrice). Without `lotRange` the range is not looked at: a stock
// order in shares whose lots nobody can count (the data centre does not know its commodity).
OrderCheck CheckOrder(const OrderTicket& t, bool lotRange = true);

// What the control's send checks of every window's ticket: trading logged in, a commodity, then
// CheckOrder.
OrderCheck CheckTicket(const OrderTicket& t, bool loggedIn);

// The lots as typed: ASCII digits only, blanks around them allowed. Any other text ("1.5",
// "-3", "1e2", "7,0", empty) is no quantity and is refused whole, never read as another number
// (a field that dropped the "." would have made 1.5 lots 15). Digits past the 64-bit range read
// as its largest value, which every range refuses.
bool ReadLots(std::u16string_view text, std::int64_t& lots);

// Lots within a window's range.
constexpr OrderCheck CheckLots(std::int64_t lots, LotRange range)
{
    return lots < range.low || lots > range.high ? OrderCheck::LotsOutOfRange : OrderCheck::Passed;
}

// The typed lots within a window's range: LotsNotANumber for a text that is no number,
// LotsOutOfRange for a number outside the range or an empty text, else Passed.
OrderCheck CheckLotsText(std::u16string_view text, LotRange range);

// The words of a refusal in the interface language (empty for Passed). LotsOutOfRange names the
// range: "Out of range1~499", in Chinese with the stock lots (張數) or the futures and options
// lots (口數) of the market.
std::u16string OrderCheckText(OrderCheck check, LotMarket market = LotMarket::Stock, LotRange range = {1, 1});

// Shows the words of a refusal (OK, the module's message caption) over a window.
void ShowOrderCheck(QWidget* parent, OrderCheck check, LotMarket market = LotMarket::Stock, LotRange range = {1, 1});

} // namespace ordaxis
