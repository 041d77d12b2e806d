#pragma once
// OrderTicket: one new order as an order window fills it, with typed fields, and the one place
// that writes a ticket as the send record the control, its confirmations and the order library
// read. The kinds' letters and texts are those of order_kinds.h.

#include "ordaxis/core/order_send.h"
#include "ordaxis/core/trading_records.h"
#include "ordaxis/drivers/order_kinds.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace ordaxis {

struct OrderTicket {
    // The account.
    char accountType = 0;
    std::string branch, account;
    // The commodity.
    std::uint16_t exch = 0, subExch = 0;
    std::string symbol;
    Board board = Board::Regular;
    OpenClose openClose = OpenClose::Unset;
    Side side = Side::Buy;
    TimeInForce timeInForce = TimeInForce::None;
    PriceKind priceKind = PriceKind::Limit;
    DayTrade dayTrade = DayTrade::Unset;
    // Price as entered (a code such as "S0" or "T0" for market prices), and, for foreign orders,
    // as a number written with priceDecimals when the confirmation sends it (NaN: the text counts).
    std::string price;
    double priceValue = std::numeric_limits<double>::quiet_NaN();
    std::int32_t priceDecimals = 0;
    // Quantity: lots, and shares per lot (1 for futures, options and odd shares). 64-bit, so
    // that lots times shares per lot cannot wrap: a quantity the send record's 32-bit field
    // cannot hold is refused at the send (FitsOrderRecord), never cut to another number.
    std::int64_t lots = 0;
    std::int64_t lotSize = 1;
    // Second leg of a spread or combination.
    std::string symbol2;
    Side side2 = Side::None;
    char combination = ' ';   // combination kind (MtType): ' ' none, '1'-'5' spreads
    std::int32_t legs = 0;    // FTimes: 1 for a two-leg order
    // Stop orders and foreign orders.
    char denominator = 0;
    std::uint16_t stopType = 0;
    std::string stopPrice, recoverPrice;
    std::int32_t reverseQty = 0;
    // Origin marks: the order tag's prefix ("H") and the sender ("AA", "AB", "AT").
    std::string orderInfo = "H";
    std::string info;

    std::int64_t shares() const { return lots * lotSize; }
    bool stock() const;
};

// The largest quantity the send record's quantity field holds.
inline constexpr std::int64_t kMaxOrderQuantity = std::numeric_limits<std::int32_t>::max();

// Whether the ticket's quantity goes into the send record as it is: lots and shares per lot
// each within the field (so their product cannot overflow 64 bits) and the shares as well.
constexpr bool FitsOrderRecord(const OrderTicket& t)
{
    return t.lots >= 0 && t.lots <= kMaxOrderQuantity && t.lotSize >= 0 && t.lotSize <= kMaxOrderQuantity &&
           t.shares() <= kMaxOrderQuantity;
}

// The ticket's second side, combination kind and leg count by the market rule (LegsOf) for its
// commodity and side: set once its side is.
void SetFuturesLegs(OrderTicket& t);

// A ticket for an account and a commodity, everything else at its defaults.
OrderTicket TicketFor(const tagSETACCOUNTEVENT& account, std::uint16_t exch, std::uint16_t subExch,
                      std::string symbol);

// The ticket as the record the control, its confirmations and the order library read: the one
// writer of the order's letters and texts. Missing texts stay "--" as a record's do.
OrderStrRecordEx ToOrderRecord(const OrderTicket& ticket);

} // namespace ordaxis
