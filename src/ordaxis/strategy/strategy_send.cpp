/*
 * Turns a send request or a ladder click into the arguments of one order, and cuts closing
 * quantities into chunks. Both makers start from commonArgs, which sets market, side and day-trade
 * flag, and then add price, quantity and time in force. Nothing is sent here and no state is kept.
 */
#include "ordaxis/strategy/strategy_send.h"

#include <QString>

#include <algorithm>

namespace ordaxis {

namespace {

// Text that is not a whole number, such as "1.5", gives 0.
std::int32_t wholeNumber(const std::u16string& text)
{
    return QString::fromStdU16String(text).trimmed().toInt();
}

// The fields a strategy and a direct order share.
StrategyOrderArgs commonArgs(char side, char positionKind, const OrderContext& context)
{
    StrategyOrderArgs args;
    args.stock = context.stock;
    args.tran = context.stock ? 'C' : context.option ? 'O' : 'T';
    args.oType = positionKind;
    args.buySell = side;
    args.dayTrade = positionKind == '2' ? 'Y' : 'N';
    return args;
}

} // namespace

std::optional<StrategyOrderArgs> MakeStrategyOrder(const StrategySendRequest& request, const OrderContext& context)
{
    std::int32_t qty = request.quantity;
    // The stop kinds may leave the quantity at 0 and then take it from the window's edit field.
    if (qty == 0) {
        if (context.kind != kStopLossTakeProfit && context.kind != kTrailingStop)
            return std::nullopt;
        qty = wholeNumber(context.quantityText.substr(0, 200));
    }
    StrategyOrderArgs args = commonArgs(request.side, request.positionKind, context);
    args.price = request.price;
    args.orderInfo = !request.tag.empty() ? request.tag : context.windowTag + (request.market ? u"SO" : u"");
    args.info = u"AA";
    if (context.stock) {
        // A stock strategy order is always a limit order for the day: a price, "M0" or "D0".
        args.qty = qty * 1000;
        args.fordt = u"ROD";
        args.prcml = u"LMT";
    } else {
        args.qty = qty;
        // Only a market request whose price kind is not -1 (limit by ticks) goes out as IOC.
        args.fordt = request.market && request.sendPriceKind != -1 ? u"IOC" : u"ROD";
        args.prcml = request.priceKindText;
    }
    return args;
}

std::optional<StrategyOrderArgs> MakeDirectOrder(const std::u16string& price, char side, char positionKind,
                                                 const std::u16string& timeInForce, const OrderContext& context)
{
    StrategyOrderArgs args = commonArgs(side, positionKind, context);
    const std::int32_t qty = wholeNumber(context.quantityText.substr(0, 200));
    args.price = price;
    // Stock quantities are typed in lots of 1000 shares: 3 becomes 3000.
    args.qty = context.stock ? qty * 1000 : qty;
    args.fordt = timeInForce;
    args.prcml = price == u"S0" ? u"MKT" : u"LMT";
    args.orderInfo = u"H";
    args.info = u"AB";
    return args;
}

std::vector<std::int32_t> CloseChunks(std::int32_t units, std::int32_t maximum)
{
    maximum = std::max(maximum, 1);
    std::vector<std::int32_t> chunks;
    // Stops at units equal to the maximum, leaving the last chunk to the push below: 25 by 10
    // gives 10, 10, 5, and 20 gives 10, 10. Zero or negative units give an empty list.
    for (; units > maximum; units -= maximum)
        chunks.push_back(maximum);
    if (units > 0)
        chunks.push_back(units);
    return chunks;
}

} // namespace ordaxis
