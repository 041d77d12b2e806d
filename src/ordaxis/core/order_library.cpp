#include "ordaxis/core/order_library.h"

#include "brokel/brokel.h"

#include <QtGlobal>

#include <string>

namespace ordaxis {

namespace {

// The order library's own results go down to -6.
constexpr int kRefusalBase = -100;

const char* text(const char* s)
{
    return s ? s : "";
}

// The fields the check reads, as a ticket.
OrderTicket ticketOf(char accountType, std::uint16_t mExch, char tran, char buySell, const char* price,
                     const char* priceKind, int qty, char mtType = ' ', std::uint16_t fTimes = 0)
{
    OrderTicket t;
    t.accountType = accountType;
    t.exch = mExch;
    t.board = Board{tran};
    t.side = Side{buySell};
    t.price = text(price);
    t.priceKind = PriceKindOf(text(priceKind)).value_or(PriceKind::Limit);
    t.lots = qty;
    t.combination = mtType;
    t.legs = fTimes;
    return t;
}

// The check's answer for an order; logged when it refuses.
OrderCheck check(const OrderTicket& t, const char* symbol)
{
    const OrderCheck result = CheckOrder(t);
    if (result != OrderCheck::Passed)
        qWarning("order not sent (check %d): symbol \"%s\", side '%c', price \"%s\", quantity %lld",
                 static_cast<int>(result), text(symbol), static_cast<char>(t.side), t.price.c_str(),
                 static_cast<long long>(t.lots));
    return result;
}

} // namespace

int RefusalCode(OrderCheck check)
{
    return kRefusalBase - static_cast<int>(check);
}

std::optional<OrderCheck> RefusedCheck(int result)
{
    const int n = kRefusalBase - result;
    if (n <= 0 || n > static_cast<int>(OrderCheck::NoSide))   // the last check
        return std::nullopt;
    return static_cast<OrderCheck>(n);
}

int CallSendStockOrder(char accountType, const char* branch, const char* account, std::uint16_t mExch,
                       std::uint16_t sExch, const char* symbol, char tran, char oType, char buySell, const char* price,
                       int qty, const char* text195, const char* text188, int send, const char* text101,
                       const char* priceKind)
{
    if (const OrderCheck c = check(ticketOf(accountType, mExch, tran, buySell, price, priceKind, qty), symbol);
        c != OrderCheck::Passed)
        return RefusalCode(c);
    const std::string plain = PlainPrice(text(price));
    return MV_SendStockOrder(accountType, branch, account, mExch, sExch, symbol, tran, oType, buySell, plain.c_str(),
                             qty, text101, priceKind, text195, send, text188);
}

int CallSendFutureOrder(char accountType, const char* branch, const char* account, std::uint16_t mExch,
                        std::uint16_t sExch, const char* symbol, char tran, char oType, char buySell, const char* fordt,
                        const char* prcml, char dayTrade, const char* price, int qty, const char* symbol2,
                        char buySell2, char mtType, std::uint16_t fTimes, const char* text195, const char* text188,
                        int send)
{
    if (const OrderCheck c = check(ticketOf(accountType, mExch, tran, buySell, price, prcml, qty, mtType, fTimes), symbol);
        c != OrderCheck::Passed)
        return RefusalCode(c);
    const std::string plain = PlainPrice(text(price));
    return MV_SendFutureOrder(accountType, branch, account, mExch, sExch, symbol, tran, oType, buySell, fordt, prcml,
                              dayTrade, plain.c_str(), qty, symbol2, buySell2, mtType, fTimes, text195, send, text188);
}

int CallSendFutureOrderS(char accountType, const char* branch, const char* account, std::uint16_t mExch,
                         std::uint16_t sExch, const char* symbol, char tran, char oType, char buySell,
                         const char* fordt, const char* prcml, char dayTrade, const char* price,
                         unsigned char denominator, std::uint16_t stopType, const char* stopPrice,
                         const char* recoverPrice, int qty, int reverseQty, const char* symbol2, char buySell2,
                         char mtType, std::uint16_t fTimes, const char* text195)
{
    if (const OrderCheck c = check(ticketOf(accountType, mExch, tran, buySell, price, prcml, qty, mtType, fTimes), symbol);
        c != OrderCheck::Passed)
        return RefusalCode(c);
    const std::string plain = PlainPrice(text(price));
    return MV_SendFutureOrder_S(accountType, branch, account, mExch, sExch, symbol, tran, oType, buySell, fordt, prcml,
                                dayTrade, plain.c_str(), denominator, stopType, stopPrice, recoverPrice, qty,
                                reverseQty, symbol2, buySell2, mtType, fTimes, text195, 1, "AT");
}

} // namespace ordaxis
