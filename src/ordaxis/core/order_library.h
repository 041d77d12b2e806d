#pragma once
// The way to the order library's send exports: CallSendStockOrder, CallSendFutureOrder and
// CallSendFutureOrderS put the control's own argument order onto them, and every new order of
// the program leaves through them, whichever way it came in: the control's sends (its order
// windows, a host's calls, confirmed or not), trading scripts and the automatic-order file. Each
// order is checked there (CheckOrder): one that fails is not handed on and the call answers the
// check's refusal code. A limit price goes without its grouping commas (PlainPrice), so the
// number sent is the number checked.

#include "ordaxis/core/order_checks.h"

#include <cstdint>
#include <optional>

namespace ordaxis {

// The result of a send the check refused: below every result of the order library's own.
int RefusalCode(OrderCheck check);
// The check that refused a send with this result, none for any other result.
std::optional<OrderCheck> RefusedCheck(int result);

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
