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
    PriceTooLong,         // a price with more characters than the order library's price field holds
    StopPriceNotAboveZero,  // a stop order's stop price that is no number, 0 or below
    OddSharesOutOfRange,  // an odd-lot order of a lot or more (or of no shares)
};

// The characters of a limit price the order library carries: its price field holds 15, the
// first of them the "S" it writes before a limit price. A stop price goes as it is, in 15.
inline constexpr std::size_t kPriceCharacters = 14;
inline constexpr std::size_t kStopPriceCharacters = 15;

// The price codes: limit up "M0", limit down "D0", market (the block board's fixed price) "S0",
// range market "T0".
bool IsPriceCode(std::string_view price);

// The value of a limit price as typed: a plain decimal number ("-5", "76.29", ".5"), its whole
// part grouped by "," in threes ("1,234.5"), or a fraction written whole part, blank, numerator
// "/" denominator ("112 5/32"); blanks around it are allowed. False for anything else: a comma
// out of its place ("1,2", "0,5"), an exponent ("1e3"), hexadecimal ("0x10"), words.
bool ReadLimitPrice(std::string_view text, double& value);

// A price as the order library is given it: a limit price ReadLimitPrice reads without the
// blanks around it, without its grouping commas and without zeros before its first digit
// ("1,234.5" goes as "1234.5", "0005" as "5", "00.5" as "0.5"), so that the number sent is the
// number checked and its length is the length checked; any other text (a price code) as it is.
std::string PlainPrice(std::string_view price);

// Whether the ticket's price is the net price of two legs, which may be 0 or below. That follows
// the commodity, never the combination kind or leg count a caller writes on the ticket: a spread
// contract (IsSpreadContract, as LegsOf sends it), or an options combination that names its
// second leg.
bool NetPriced(const OrderTicket& t);

// The ticket's price: the market kinds and the price codes pass; a limit price must be a number
// above 0, or any number for a net price, of at most kPriceCharacters as PlainPrice gives it. A
// foreign ticket's price value counts when it has one. A stop price, when the ticket has one
// (neither empty nor "--"), is held alike: above 0 (any number for a net price), at most
// kStopPriceCharacters.
OrderCheck CheckPrice(const OrderTicket& t);

// Whether the ticket's account trades its commodity's market (the market rule AccountKindsFor);
// a foreign commodity, or a ticket that names no account kind, is not held to it.
OrderCheck CheckAccount(const OrderTicket& t);

// The market whose lot range (Order\PreSet) holds an order on its board: the securities boards
// counted in lots (regular, emerging, fixed price), futures, options. None for odd shares and
// foreign orders, whose windows hold them to ranges of their own.
std::optional<LotMarket> LotMarketOf(Board board);

// What the control knows of an order beyond its ticket, for CheckOrder.
struct OrderBounds {
    // Whether the ticket's lots are the order windows' lots: false for a stock order in shares
    // whose lots nobody can count (the data centre does not know its commodity), whose lot range
    // is then not looked at.
    bool counted = true;
    // The lots of the commodity open on the side a closing futures or options order closes.
    std::int64_t open = 0;
    // The most shares an odd-lot order takes (OddLotLimit); 0 when the data centre does not know
    // the commodity.
    std::int64_t oddShares = 0;
};

// What every order is checked for on its way to the order library, whichever way it came in (a
// window, a script, the automatic-order file, a host's call): an account that trades its
// commodity, a side of buy or sell, a quantity (lots) above 0 that the send record holds and
// within the order windows' lot range of its market (LotMarketOf; a closing futures or options
// order may close all that is open beyond it), odd shares within the odd-lot windows' range, and
// the price (CheckPrice).
OrderCheck CheckOrder(const OrderTicket& t, const OrderBounds& bounds = {});

// What the control's send checks of every window's ticket: trading logged in, a commodity, then
// CheckOrder.
OrderCheck CheckTicket(const OrderTicket& t, bool loggedIn, const OrderBounds& bounds = {});

// The lots as typed: ASCII digits only, blanks around them allowed. Any other text ("1.5",
// "-3", "1e2", "2,000", empty) is no quantity and is refused whole, never read as another number
// (a field that dropped the "." would have made 1.5 lots 15, a reader of leading digits "2,000"
// 2). Digits past the 64-bit range read as its largest value, which every range refuses.
bool ReadLots(std::u16string_view text, std::int64_t& lots);
bool ReadLots(std::string_view text, std::int64_t& lots);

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
// lots (口數) of the market; OddSharesOutOfRange the range's top, the most shares.
std::u16string OrderCheckText(OrderCheck check, LotMarket market = LotMarket::Stock, LotRange range = {1, 1});

// Shows the words of a refusal (OK, the module's message caption) over a window; nothing for
// empty words.
void ShowOrderWords(QWidget* parent, const std::u16string& words);
void ShowOrderCheck(QWidget* parent, OrderCheck check, LotMarket market = LotMarket::Stock, LotRange range = {1, 1});

} // namespace ordaxis
