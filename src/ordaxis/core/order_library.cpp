/*
 * Turns the loose arguments of a send call into an OrderTicket, runs the checks on that ticket,
 * and calls the matching MV_ export when they pass. The ticket exists for checking: the library
 * still receives the caller's own arguments, with the prices rewritten by PlainPrice. A failed
 * check comes back as one negative int that packs the check with its market or share limit, so the
 * refusal can later be put into words from the result alone. RefusalCode packs that int and
 * refusalOf unpacks it, so the two must change together. Counting lots, bounds and the side to
 * close depend on the control's data, and the code copes with there being no control.
 */
#include "ordaxis/core/order_library.h"

#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/drivers/market_rules.h"

#include "brokel/brokel.h"

#include <QtGlobal>

#include <algorithm>

#include <string>

namespace ordaxis {

namespace {

// The order library's own results go down to -6. A refusal's code counts down from the base by
// its check, and by kMarketStep for each market after the stock market.
constexpr int kRefusalBase = -100;
// Must stay above the highest OrderCheck value, now 11 (OddSharesOutOfRange), or the remainder
// taken in refusalOf would no longer give the check back.
constexpr int kMarketStep = 16;

// Constructing or assigning a std::string from a null pointer is undefined, so a null argument is
// read as empty text.
const char* text(const char* s)
{
    return s ? s : "";
}

// The fields the check reads, as a ticket.
OrderTicket ticketOf(char accountType, std::uint16_t mExch, std::uint16_t sExch, const char* symbol, char tran,
                     char oType, char buySell, const char* price, const char* priceKind, std::int64_t qty,
                     const char* symbol2 = "", char mtType = ' ', std::uint16_t fTimes = 0)
{
    OrderTicket t;
    t.accountType = accountType;
    t.exch = mExch;
    t.subExch = sExch;
    t.symbol = text(symbol);
    t.board = Board{tran};
    t.openClose = OpenClose{oType};
    // An unknown letter is kept as it came, so that CheckOrder can refuse it with NoSide.
    t.side = Side{buySell};
    t.price = text(price);
    // A price kind that PriceKindOf does not know is checked as a limit, so its price must then
    // pass as a limit price.
    t.priceKind = PriceKindOf(text(priceKind)).value_or(PriceKind::Limit);
    t.lots = qty;
    t.symbol2 = text(symbol2);
    t.combination = mtType;
    t.legs = fTimes;
    return t;
}

// The check's answer for an order as a result: 0 when it passed, else its refusal code, logged.
int check(OrderTicket t, const char* branch, const char* account)
{
    // Branch and account must be on the ticket before BoundsOf, which looks up the open lots by
    // them.
    t.branch = text(branch);
    t.account = text(account);
    // Changes this function's own copy of the ticket; the caller's quantity stays in shares for
    // the send.
    const bool counted = CountWindowLots(t);
    OrderBounds bounds = BoundsOf(t, COrdaxisCtrl::instance());
    bounds.counted = counted;
    if (!counted)
        qWarning("order quantity not held to the lot range: the data centre does not know \"%s\"", t.symbol.c_str());
    const OrderCheck result = CheckOrder(t, bounds);
    if (result == OrderCheck::Passed)
        return 0;
    qWarning("order not sent (check %d): symbol \"%s\", side '%c', price \"%s\", quantity %lld lots of %lld",
             static_cast<int>(result), t.symbol.c_str(), static_cast<char>(t.side), t.price.c_str(),
             static_cast<long long>(t.lots), static_cast<long long>(t.lotSize));
    return RefusalCodeOf(result, t, bounds);
}

// The market matters for LotsOutOfRange and is Stock for other checks; oddShares is 0 except for
// OddSharesOutOfRange.
struct Refusal {
    OrderCheck check;
    LotMarket market;
    std::int64_t oddShares;
};

// The most odd shares a refusal code carries.
constexpr std::int64_t kMostOddShares = 9'999'999;

// Undoes RefusalCode. For example -121 gives n = 21, so check 5 (LotsOutOfRange) and rest 1, the
// market one step after stock.
std::optional<Refusal> refusalOf(int result)
{
    const int n = kRefusalBase - result;
    const int check = n % kMarketStep, rest = n / kMarketStep;
    // The library's own results down to -6 give n of -94 or less, and a remainder of 0 would be
    // Passed, which is no refusal.
    if (n <= 0 || check == 0 || check > static_cast<int>(OrderCheck::OddSharesOutOfRange))   // the last check
        return std::nullopt;
    const OrderCheck c = static_cast<OrderCheck>(check);
    // Here the rest is a share count, not a market; RefusalCode writes at least 1, so 0 is no code
    // of its making.
    if (c == OrderCheck::OddSharesOutOfRange)
        return rest > 0 ? std::optional<Refusal>(Refusal{c, LotMarket::Stock, rest}) : std::nullopt;
    if (rest > static_cast<int>(LotMarket::Options) || (rest != 0 && c != OrderCheck::LotsOutOfRange))
        return std::nullopt;
    return Refusal{c, static_cast<LotMarket>(rest), 0};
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

int RefusalCode(OrderCheck check, LotMarket market, std::int64_t oddShares)
{
    int steps = 0;
    if (check == OrderCheck::LotsOutOfRange)
        steps = static_cast<int>(market);
    else if (check == OrderCheck::OddSharesOutOfRange)
        steps = static_cast<int>(std::clamp<std::int64_t>(oddShares, 1, kMostOddShares));
    // With 999 odd shares this is -100 - 11 - 16 * 999 = -16095. The clamp keeps the largest
    // product near 160 million, well within an int.
    return kRefusalBase - static_cast<int>(check) - kMarketStep * steps;
}

int RefusalCodeOf(OrderCheck check, const OrderTicket& t, const OrderBounds& bounds)
{
    // Without this a pass would become -100, and callers that test for a nonzero result would take
    // it for a refusal.
    if (check == OrderCheck::Passed)
        return 0;
    return RefusalCode(check, LotMarketOf(t.board).value_or(LotMarket::Stock), bounds.oddShares);
}

std::optional<OrderCheck> RefusedCheck(int result)
{
    const std::optional<Refusal> r = refusalOf(result);
    return r ? std::optional<OrderCheck>(r->check) : std::nullopt;
}

std::u16string RefusalText(int result)
{
    const std::optional<Refusal> r = refusalOf(result);
    if (!r)
        return {};
    const LotRange range = r->check == OrderCheck::OddSharesOutOfRange
                               ? LotRange{1, static_cast<std::int32_t>(r->oddShares)}
                               : PresetLotRange(r->market);
    return OrderCheckText(r->check, r->market, range);
}

void ShowRefusal(QWidget* parent, int result)
{
    ShowOrderWords(parent, RefusalText(result));
}

bool CountWindowLots(OrderTicket& t)
{
    // A lot size other than 1 means the ticket is already counted, so a second call does not
    // divide again.
    if (LotMarketOf(t.board) != LotMarket::Stock || t.lotSize != 1)
        return true;
    const std::int64_t perLot = sharesPerLot(t);
    if (perLot <= 0)
        return false;
    // At 1000 shares per lot, 1000 shares make 1 lot and 1001 make 2. Zero and below are kept,
    // since 0 would otherwise come out as 1 lot and could pass the check.
    t.lots = t.lots <= 0 ? t.lots : (t.lots - 1) / perLot + 1;
    t.lotSize = perLot;
    return true;
}

OrderBounds BoundsOf(const OrderTicket& t, COrdaxisCtrl* control)
{
    OrderBounds bounds;
    if (!control)
        return bounds;
    if (t.openClose == OpenClose::Close && !t.stock())
        bounds.open = control->OpenToClose(t.branch, t.account, t.symbol, t.side);
    if (t.board == Board::OddLot)
        bounds.oddShares = OddLotLimit(t.subExch, control->CommodityUnit(t.exch, t.symbol));
    return bounds;
}

int CallSendStockOrder(char accountType, const char* branch, const char* account, std::uint16_t mExch,
                       std::uint16_t sExch, const char* symbol, char tran, char oType, char buySell, const char* price,
                       std::int64_t qty, const char* text195, const char* text188, int send, const char* text101,
                       const char* priceKind)
{
    const OrderTicket t = ticketOf(accountType, mExch, sExch, symbol, tran, oType, buySell, price, priceKind, qty);
    if (const int refusal = check(t, branch, account))
        return refusal;
    // The check held the quantity to the send record's field.
    const std::string plain = PlainPrice(text(price));
    // The export takes its texts in another order than this function, and many are plain const
    // char*, so a swapped pair would still compile.
    return MV_SendStockOrder(accountType, branch, account, mExch, sExch, symbol, tran, oType, buySell, plain.c_str(),
                             static_cast<int>(qty), text101, priceKind, text195, send, text188);
}

int CallSendFutureOrder(char accountType, const char* branch, const char* account, std::uint16_t mExch,
                        std::uint16_t sExch, const char* symbol, char tran, char oType, char buySell, const char* fordt,
                        const char* prcml, char dayTrade, const char* price, std::int64_t qty, const char* symbol2,
                        char buySell2, char mtType, std::uint16_t fTimes, const char* text195, const char* text188,
                        int send)
{
    if (const int refusal = check(ticketOf(accountType, mExch, sExch, symbol, tran, oType, buySell, price, prcml, qty,
                                           symbol2, mtType, fTimes),
                                  branch, account))
        return refusal;
    const std::string plain = PlainPrice(text(price));
    return MV_SendFutureOrder(accountType, branch, account, mExch, sExch, symbol, tran, oType, buySell, fordt, prcml,
                              dayTrade, plain.c_str(), static_cast<int>(qty), symbol2, buySell2, mtType, fTimes,
                              text195, send, text188);
}

int CallSendFutureOrderS(char accountType, const char* branch, const char* account, std::uint16_t mExch,
                         std::uint16_t sExch, const char* symbol, char tran, char oType, char buySell,
                         const char* fordt, const char* prcml, char dayTrade, const char* price,
                         unsigned char denominator, std::uint16_t stopType, const char* stopPrice,
                         const char* recoverPrice, std::int64_t qty, int reverseQty, const char* symbol2, char buySell2,
                         char mtType, std::uint16_t fTimes, const char* text195)
{
    OrderTicket t =
        ticketOf(accountType, mExch, sExch, symbol, tran, oType, buySell, price, prcml, qty, symbol2, mtType, fTimes);
    // On a stop order only "MKT" is a market price: the order library sends the price of any
    // other kind as a limit.
    if (t.priceKind == PriceKind::MarketRange)
        t.priceKind = PriceKind::Limit;
    // Set before the check, which holds the stop price to its own rules as well.
    t.stopPrice = text(stopPrice);
    if (const int refusal = check(std::move(t), branch, account))
        return refusal;
    const std::string plain = PlainPrice(text(price)), plainStop = PlainPrice(text(stopPrice));
    // The caller's prcml goes out unchanged; the switch to a limit above affects the check alone.
    return MV_SendFutureOrder_S(accountType, branch, account, mExch, sExch, symbol, tran, oType, buySell, fordt, prcml,
                                dayTrade, plain.c_str(), denominator, stopType, plainStop.c_str(), recoverPrice,
                                static_cast<int>(qty), reverseQty, symbol2, buySell2, mtType, fTimes, text195, 1, "AT");
}

} // namespace ordaxis
