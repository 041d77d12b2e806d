#pragma once
// The way to the order library's send exports: CallSendStockOrder, CallSendFutureOrder and
// CallSendFutureOrderS put the control's own argument order onto them, and every new order of
// the program leaves through them, whichever way it came in: the control's sends (its order
// windows, a host's calls, confirmed or not), trading scripts and the automatic-order file. Each
// order is checked there (CheckOrder): one that fails is not handed on and the call answers the
// check's refusal code. A limit price goes without its grouping commas (PlainPrice), so the
// number sent is the number checked. The quantity these calls take is the order's as it goes on
// the wire, a securities order's in shares; the check counts it in the lots of the order windows
// (CountWindowLots).

#include "ordaxis/core/order_checks.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ordaxis {

// The result of a send the check refused: below every result of the order library's own. A
// quantity out of range carries the market whose range it is.
int RefusalCode(OrderCheck check, LotMarket market = LotMarket::Stock);
// The check that refused a send with this result, none for any other result.
std::optional<OrderCheck> RefusedCheck(int result);
// The market of a quantity out of range refused with this result (the stock market for any other
// refusal).
LotMarket RefusedMarket(int result);
// The words of the check's refusal with this result (OrderCheckText, a quantity out of range with
// its market's range as it stands in Order\PreSet); empty for any other result.
std::u16string RefusalText(int result);

// A ticket whose quantity is given in shares per lot of 1, as the send calls take it, counted in
// the lots of the order windows: an order on a board counted in lots (LotMarketOf) of a
// securities commodity the data centre knows takes its shares per lot (SharesPerLot with the
// commodity's Unit) and its lots, a part lot counting as one. Any other ticket stays as it is.
// False when its lots stay uncounted: shares of a commodity the data centre does not know.
bool CountWindowLots(OrderTicket& t);

int CallSendStockOrder(char accountType, const char* branch, const char* account, std::uint16_t mExch,
                       std::uint16_t sExch, const char* symbol, char tran, char oType, char buySell, const char* price,
                       int qty, const char* text195, const char* text188, int send, const char* text101,
                       const char* priceKind);
int CallSendFutureOrder(char accountType, const char* branch, const char* account, std::uint16_t mExch,
                        std::uint16_t sExch, const char* symbol, char tran, char oType, char buySell, const char* fordt,
                        const char* prcml, char dayTrade, const char* price, int qty, const char* symbol2,
                        char buySell2, char mtType, std::uint16_t fTimes, const char* text195, const char* text188,
                        int send);
// A foreign or stop order: sent (send 1) with the origin text "AT".
int CallSendFutureOrderS(char accountType, const char* branch, const char* account, std::uint16_t mExch,
                         std::uint16_t sExch, const char* symbol, char tran, char oType, char buySell,
                         const char* fordt, const char* prcml, char dayTrade, const char* price,
                         unsigned char denominator, std::uint16_t stopType, const char* stopPrice,
                         const char* recoverPrice, int qty, int reverseQty, const char* symbol2, char buySell2,
                         char mtType, std::uint16_t fTimes, const char* text195);

} // namespace ordaxis
