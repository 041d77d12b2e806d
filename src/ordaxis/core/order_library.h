#pragma once
// The way to the order library's send exports: CallSendStockOrder, CallSendFutureOrder and
// CallSendFutureOrderS put the control's own argument order onto them, and every new order of
// the program leaves through them, whichever way it came in: the control's sends (its order
// windows, a host's calls, confirmed or not), trading scripts and the automatic-order file. Each
// order is checked there (CheckOrder): one that fails is not handed on and the call answers the
// check's refusal code. A limit or stop price goes as PlainPrice writes it, so the number and
// the text sent are the ones checked. The quantity these calls take is the order's as it goes on
// the wire, a securities order's in shares, in 64 bits so that no quantity is wrapped on its way
// to the check; the check counts it in the lots of the order windows (CountWindowLots), and only
// a quantity the order library's 32-bit field holds goes on.

#include "ordaxis/core/order_checks.h"

#include <cstdint>
#include <optional>
#include <string>

class QWidget;

namespace ordaxis {

class COrdaxisCtrl;

// The result of a send the check refused: below every result of the order library's own. A
// quantity out of range carries the market whose range it is, odd shares the most an odd-lot
// order takes.
int RefusalCode(OrderCheck check, LotMarket market = LotMarket::Stock, std::int64_t oddShares = 0);
// The refusal code of a check of this ticket under these bounds (0 when it passed).
int RefusalCodeOf(OrderCheck check, const OrderTicket& t, const OrderBounds& bounds);
// The check that refused a send with this result, none for any other result.
std::optional<OrderCheck> RefusedCheck(int result);
// The words of the check's refusal with this result (OrderCheckText, a quantity out of range with
// its market's range as it stands in Order\PreSet); empty for any other result.
std::u16string RefusalText(int result);
// Shows the words of the check's refusal with this result over a window (ShowOrderWords).
void ShowRefusal(QWidget* parent, int result);

// A ticket whose quantity is given in shares per lot of 1, as the send calls take it, counted in
// the lots of the order windows: an order on a board counted in lots (LotMarketOf) of a
// securities commodity the data centre knows takes its shares per lot (SharesPerLot with the
// commodity's Unit) and its lots, a part lot counting as one. Any other ticket stays as it is.
// False when its lots stay uncounted: shares of a commodity the data centre does not know.
bool CountWindowLots(OrderTicket& t);

// What the control knows of a ticket whose lots are counted: the lots a closing futures or
// options order may close (COrdaxisCtrl::OpenToClose) and the most shares of an odd-lot order
// (OddLotLimit with the commodity's Unit). The control may be none: nothing is then known beyond
// the ticket.
OrderBounds BoundsOf(const OrderTicket& t, COrdaxisCtrl* control);

int CallSendStockOrder(char accountType, const char* branch, const char* account, std::uint16_t mExch,
                       std::uint16_t sExch, const char* symbol, char tran, char oType, char buySell, const char* price,
                       std::int64_t qty, const char* text195, const char* text188, int send, const char* text101,
                       const char* priceKind);
int CallSendFutureOrder(char accountType, const char* branch, const char* account, std::uint16_t mExch,
                        std::uint16_t sExch, const char* symbol, char tran, char oType, char buySell, const char* fordt,
                        const char* prcml, char dayTrade, const char* price, std::int64_t qty, const char* symbol2,
                        char buySell2, char mtType, std::uint16_t fTimes, const char* text195, const char* text188,
                        int send);
// A foreign or stop order: sent (send 1) with the origin text "AT". The order library sends the
// price of such an order with price kind "MTL" as a limit: it is checked as one.
int CallSendFutureOrderS(char accountType, const char* branch, const char* account, std::uint16_t mExch,
                         std::uint16_t sExch, const char* symbol, char tran, char oType, char buySell,
                         const char* fordt, const char* prcml, char dayTrade, const char* price,
                         unsigned char denominator, std::uint16_t stopType, const char* stopPrice,
                         const char* recoverPrice, std::int64_t qty, int reverseQty, const char* symbol2, char buySell2,
                         char mtType, std::uint16_t fTimes, const char* text195);

} // namespace ordaxis
