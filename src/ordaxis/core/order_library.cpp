#include "ordaxis/core/order_library.h"

#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/drivers/market_rules.h"

#include "brokel/brokel.h"

#include <QtGlobal>

#include <string>

namespace ordaxis {

namespace {

// The order library's own results go down to -6. A refusal's code counts down from the base by
// its check, and by kMarketStep for each market after the stock market.
constexpr int kRefusalBase = -100;
constexpr int kMarketStep = 16;

const char* text(const char* s)
{
    return s ? s : "";
}

// The fields the check reads, as a ticket, its lots counted as the windows count them.
OrderTicket ticketOf(char accountType, std::uint16_t mExch, std::uint16_t sExch, const char* symbol, char tran,
                     char oType, char buySell, const char* price, const char* priceKind, int qty, char mtType = ' ',
                     std::uint16_t fTimes = 0)
{
    OrderTicket t;
    t.accountType = accountType;
    t.exch = mExch;
    t.subExch = sExch;
    t.symbol = text(symbol);
    t.board = Board{tran};
    t.openClose = OpenClose{oType};
    t.side = Side{buySell};
    t.price = text(price);
    t.priceKind = PriceKindOf(text(priceKind)).value_or(PriceKind::Limit);
    t.lots = qty;
    t.combination = mtType;
    t.legs = fTimes;
    return t;
}

// The check's answer for an order as a result: 0 when it passed, else its refusal code, logged.
int check(OrderTicket t)
{
    const bool inLots = CountWindowLots(t);
    if (!inLots)
        qWarning("order quantity not held to the lot range: the data centre does not know \"%s\"", t.symbol.c_str());
    const OrderCheck result = CheckOrder(t, inLots);
    if (result == OrderCheck::Passed)
        return 0;
    qWarning("order not sent (check %d): symbol \"%s\", side '%c', price \"%s\", quantity %lld lots of %lld",
             static_cast<int>(result), t.symbol.c_str(), static_cast<char>(t.side), t.price.c_str(),
             static_cast<long long>(t.lots), static_cast<long long>(t.lotSize));
    return RefusalCode(result, LotMarketOf(t.board).value_or(LotMarket::Stock));
}

struct Refusal {
    OrderCheck check;
    LotMarket market;
};

std::optional<Refusal> refusalOf(int result)
{
    const int n = kRefusalBase - result;
    const int check = n % kMarketStep, market = n / kMarketStep;
    if (n <= 0 || check == 0 || check > static_cast<int>(OrderCheck::NoSide) ||   // the last check
        market > static_cast<int>(LotMarket::Options) ||
        (market != 0 && check != static_cast<int>(OrderCheck::LotsOutOfRange)))
        return std::nullopt;
    return Refusal{static_cast<OrderCheck>(check), static_cast<LotMarket>(market)};
}

// Shares per lot of a securities order as the order windows count them: SharesPerLot with the
// commodity's Unit from the trading control's data centre; 0 when it does not know the commodity.
std::int64_t sharesPerLot(const OrderTicket& t)
{
    COrdaxisCtrl* control = COrdaxisCtrl::instance();
    const std::uint32_t unit = control ? control->CommodityUnit(t.exch, t.symbol) : 0;
    return unit == 0 ? 0 : SharesPerLot(t.board, t.subExch, t.symbol, unit);
}

} // namespace

int RefusalCode(OrderCheck check, LotMarket market)
{
    const int step = check == OrderCheck::LotsOutOfRange ? kMarketStep * static_cast<int>(market) : 0;
    return kRefusalBase - static_cast<int>(check) - step;
}

std::optional<OrderCheck> RefusedCheck(int result)
{
    const std::optional<Refusal> r = refusalOf(result);
    return r ? std::optional<OrderCheck>(r->check) : std::nullopt;
}

LotMarket RefusedMarket(int result)
{
    const std::optional<Refusal> r = refusalOf(result);
    return r ? r->market : LotMarket::Stock;
}

std::u16string RefusalText(int result)
{
    const std::optional<Refusal> r = refusalOf(result);
    return r ? OrderCheckText(r->check, r->market, PresetLotRange(r->market)) : std::u16string();
}

bool CountWindowLots(OrderTicket& t)
{
    if (LotMarketOf(t.board) != LotMarket::Stock || t.lotSize != 1)
        return true;
    const std::int64_t perLot = sharesPerLot(t);
    if (perLot <= 0)
        return false;
    t.lots = t.lots <= 0 ? t.lots : (t.lots - 1) / perLot + 1;
    t.lotSize = perLot;
    return true;
}

int CallSendStockOrder(char accountType, const char* branch, const char* account, std::uint16_t mExch,
                       std::uint16_t sExch, const char* symbol, char tran, char oType, char buySell, const char* price,
                       int qty, const char* text195, const char* text188, int send, const char* text101,
                       const char* priceKind)
{
    if (const int refusal = check(ticketOf(accountType, mExch, sExch, symbol, tran, oType, buySell, price, priceKind, qty)))
        return refusal;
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
    if (const int refusal =
            check(ticketOf(accountType, mExch, sExch, symbol, tran, oType, buySell, price, prcml, qty, mtType, fTimes)))
        return refusal;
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
    if (const int refusal =
            check(ticketOf(accountType, mExch, sExch, symbol, tran, oType, buySell, price, prcml, qty, mtType, fTimes)))
        return refusal;
    const std::string plain = PlainPrice(text(price));
    return MV_SendFutureOrder_S(accountType, branch, account, mExch, sExch, symbol, tran, oType, buySell, fordt, prcml,
                                dayTrade, plain.c_str(), denominator, stopType, stopPrice, recoverPrice, qty,
                                reverseQty, symbol2, buySell2, mtType, fTimes, text195, 1, "AT");
}

} // namespace ordaxis
