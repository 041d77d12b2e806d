/*
 * Starts an order ticket from an account and a commodity, completes its leg fields and flattens it
 * into the send record. A caller takes the ticket from TicketFor, fills in board, side, price and
 * quantity, and for futures calls SetFuturesLegs before the ticket is converted. The conversion
 * copies everything, so a later change to the ticket does not reach a record already made.
 */
#include "ordaxis/core/order_ticket.h"

#include "ordaxis/drivers/market_rules.h"

namespace ordaxis {

bool OrderTicket::stock() const
{
    // Also decides which time-in-force and price-kind fields ToOrderRecord fills: a board not
    // listed here, Foreign among them, takes the non-stock pair.
    return board == Board::Regular || board == Board::OddLot || board == Board::Emerging ||
           board == Board::FixedPrice;
}

void SetFuturesLegs(OrderTicket& t)
{
    // The result depends on the side at this moment; a side changed afterwards needs another call,
    // or the leg fields stay those of the old one.
    const FuturesLegs legs = LegsOf(t.exch, t.subExch, t.side);
    t.side2 = legs.side2;
    t.combination = legs.combination;
    t.legs = legs.legs;
}

OrderTicket TicketFor(const tagSETACCOUNTEVENT& account, std::uint16_t exch, std::uint16_t subExch,
                      std::string symbol)
{
    OrderTicket t;
    t.accountType = account.AccountType;
    t.branch = account.BranchNo.view();
    t.account = account.Account.view();
    t.exch = exch;
    t.subExch = subExch;
    t.symbol = std::move(symbol);
    return t;
}

OrderStrRecordEx ToOrderRecord(const OrderTicket& t)
{
    OrderStrRecordEx r;
    r.lType = t.accountType;
    r.BranchNo.Assign(t.branch.c_str());
    r.Account.Assign(t.account.c_str());
    r.mExch = t.exch;
    r.sExch = t.subExch;
    r.Symbol.Assign(t.symbol.c_str());
    r.Tran = WireLetter(t.board);
    r.oType = WireLetter(t.openClose);
    r.BuySell = WireLetter(t.side);
    r.Price.Assign(t.price.c_str());
    // Lots become shares here: 3 lots of 1000 give 3000, while the default lot size of 1 leaves
    // lots unchanged.
    r.Qty = static_cast<std::int32_t>(t.shares());   // the send refuses a ticket that does not fit
    r.OrderInfo.Assign(t.orderInfo.c_str());
    r.Info.Assign(t.info.c_str());
    const std::string tif = WireText(t.timeInForce);
    const std::string priceKind = WireText(t.priceKind);
    // A securities order carries its time in force and price kind in fields of its own.
    if (t.stock()) {
        r.StockFordt.Assign(tif.c_str());
        r.StockPrcml.Assign(priceKind.c_str());
    } else {
        r.Fordt.Assign(tif.c_str());
        r.Prcml.Assign(priceKind.c_str());
    }
    r.DayTrade = WireLetter(t.dayTrade);
    r.Symbol2.Assign(t.symbol2.c_str());
    r.BuySell2 = WireLetter(t.side2);
    r.MtType = t.combination;
    r.FTimes = t.legs;
    r.PriceValue = t.priceValue;
    r.PriceDecimals = t.priceDecimals;
    r.Denominator = t.denominator;
    r.StopType = t.stopType;
    r.RevQty = t.reverseQty;
    r.StopPrc.Assign(t.stopPrice.c_str());
    r.RecoverPrc.Assign(t.recoverPrice.c_str());
    return r;
}

} // namespace ordaxis
