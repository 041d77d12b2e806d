/*
 * Turns a click on a price into a point order, using the defaults of the click order bar. The bar
 * is first brought into the layout that fits the commodity's exchange, then its defaults are read,
 * and the order is filled in one of three ways: foreign, stock, or futures and options. Each
 * refusal returns early with its outcome, before any order field is set.
 */
#include "tessel/compactwin/click_order.h"

#include "ordaxis/drivers/market_rules.h"

#include <cmath>
#include <cstdio>

namespace tessel {

ClickOrderResult MakeClickOrder(ClickOrderBar& bar, std::int64_t hInfo, double price, const ClickedCommodity& commodity)
{
    ClickOrderResult result;
    if (std::isnan(price)) {
        result.outcome = ClickOrderResult::NoPrice;
        return result;
    }
    // Futures and options are ordered from the futures layout, everything else from the stock
    // layout. One switch is enough; a bar that did not switch sends nothing.
    const bool futures = ordaxis::IsFuturesExchange(commodity.exch);
    // Equal values mean the wrong layout: stock layout with a futures commodity (true, true), or
    // futures layout with a stock (false, false).
    if (bar.stockLayout() == futures) {
        bar.SaveSettings(!futures, futures && commodity.sExch == 3, 0);
        if (bar.stockLayout() == futures) {
            result.outcome = ClickOrderResult::WrongLayout;
            return result;
        }
    }
    // Read after the switch, so the defaults are those of the layout now in use.
    const ClickOrderBar::Defaults d = bar.GetOrderDefaults();
    if (commodity.unit == 0) {
        result.outcome = ClickOrderResult::NotTradable;
        return result;
    }

    PointOrder& o = result.order;
    o.hInfo = hInfo;
    char text[64];
    // 101.5 becomes "101.50000000".
    std::snprintf(text, sizeof text, "%0.8f", price);
    o.price = text;
    o.side = d.buy ? ordaxis::Side::Buy : ordaxis::Side::Sell;
    const std::string typeData = bar.orderTypeData(d.typeIndex);
    // Tested before the layout, so foreign futures come here too; they order one lot whatever the
    // default size.
    if (!ordaxis::IsDomesticExchange(commodity.exch)) {
        o.board = ordaxis::Board::Foreign;
        o.openClose = ordaxis::OpenClose::Automatic;
        o.lots = 1;
        o.timeInForce = ordaxis::TimeInForce::ROD;
        o.priceKind = ordaxis::PriceKind::Limit;
        o.dayTrade = ordaxis::DayTrade::No;
    } else if (bar.stockLayout()) {
        o.board = ordaxis::Board::Regular;
        // The empty test guards the access to the first character.
        o.openClose = typeData.empty() ? ordaxis::OpenClose::Unset : ordaxis::OpenClose{typeData[0]};
        o.lots = d.size;
        o.timeInForce = ordaxis::TimeInForce::ROD;
        o.priceKind = ordaxis::PriceKind::Market;
        o.dayTrade = ordaxis::DayTrade::Unset;
    } else {
        o.board = commodity.hasPoc ? ordaxis::Board::Options : ordaxis::Board::Futures;
        o.openClose = ordaxis::OpenClose::Automatic;
        o.lots = d.size;
        // Type data that names no time in force gives None.
        o.timeInForce = ordaxis::TimeInForceOf(typeData).value_or(ordaxis::TimeInForce::None);
        o.priceKind = ordaxis::PriceKind::Limit;
        o.dayTrade = ordaxis::DayTrade::No;
    }
    return result;
}

} // namespace tessel
