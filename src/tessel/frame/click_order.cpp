/*
 * Turns a click on a price into an order filled from the order bar's defaults. The steps run in
 * order: reject a missing price, bring the bar into the layout that suits the commodity's market,
 * read the defaults, then fill the fields by market. Each refusal returns early with its own
 * outcome.
 */
#include "tessel/frame/click_order.h"

#include <cmath>
#include <cstdio>

namespace tessel {

namespace {

bool futuresMarket(std::uint16_t exch) { return exch == 2 || exch == 12; }

} // namespace

ClickOrderResult MakeClickOrder(ClickOrderBar& bar, std::int64_t hInfo, double price, const ClickedCommodity& commodity)
{
    ClickOrderResult result;
    if (std::isnan(price)) {
        result.outcome = ClickOrderResult::NoPrice;
        return result;
    }
    // Futures and options are ordered from the futures layout, everything else from the stock
    // layout. One switch is enough; a bar that did not switch sends nothing.
    const bool futures = futuresMarket(commodity.exch);
    // Equality means a mismatch, as one flag says stock and the other futures. Exchange 2 gives
    // futures true, so a bar in stock layout (true) has to switch, while one already in futures
    // layout (false) is left alone.
    if (bar.stockLayout() == futures) {
        bar.SaveSettings(!futures, futures && commodity.sExch == 3, 0);
        if (bar.stockLayout() == futures) {
            result.outcome = ClickOrderResult::WrongLayout;
            return result;
        }
    }
    // Read after the switch, so that the defaults come from the bar in its final layout.
    const ClickOrderBar::Defaults d = bar.GetOrderDefaults();
    // A unit of 0 is refused only here, so the bar may already have changed layout although no
    // order results.
    if (commodity.unit == 0) {
        result.outcome = ClickOrderResult::NotTradable;
        return result;
    }

    PointOrder& o = result.order;
    o.hInfo = hInfo;
    char text[64];
    // Eight decimals at all times: 101.5 becomes 101.50000000.
    std::snprintf(text, sizeof text, "%0.8f", price);
    o.price = text;
    o.buySell = d.buy ? 'B' : 'S';
    const std::string typeData = bar.orderTypeData(d.typeIndex);
    // Any exchange other than 1, 2 and 12 lands here. The quantity is 1 whatever size the bar
    // holds.
    if (commodity.exch != 1 && !futures) {
        o.tran = 'S';
        o.oType = '9';
        o.qty = 1;
        o.fordt = "ROD";
        o.prcml = "LMT";
        o.dayTrade = 'N';
    } else if (bar.stockLayout()) {
        o.tran = 'C';
        // Only the first character of the type data counts, and empty data gives 0.
        o.oType = typeData.empty() ? 0 : typeData[0];
        o.qty = d.size;
        o.fordt = "ROD";
        o.prcml = "MKT";
        o.dayTrade = 0;
    } else {
        o.tran = commodity.hasPoc ? 'O' : 'T';
        o.oType = '9';
        o.qty = d.size;
        o.fordt = typeData;
        o.prcml = "LMT";
        o.dayTrade = 'N';
    }
    return result;
}

} // namespace tessel
