/*
 * Keeps the orders by key number and turns each request into a Report that carries a copy of the
 * order. place() checks an order, numbers it and has the feed watch its symbols; change() and
 * cancel() reach it through workingOrder(), which checks owner and state. match() then goes
 * through the working orders against the feed's last prices and returns one deal for each fill.
 * There is no lock here, so callers on several threads must take turns.
 */
#include "order_book.h"

#include <algorithm>
#include <cstdio>

namespace ordersim {

namespace {

std::string numbered(const char* format, int n) {
    char text[32];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

} // namespace

Report OrderBook::refuse(char action, const std::string& message, const BookOrder* order) const {
    Report r;
    r.action = action;
    r.ok = false;
    r.message = message;
    if (order) r.order = *order;
    return r;
}

const BookOrder* OrderBook::find(const std::string& keyNo) const {
    auto it = orders_.find(keyNo);
    return it == orders_.end() ? nullptr : &it->second;
}

// An order of another account gives null just like an unknown key, so the refusal does not reveal
// that it exists.
BookOrder* OrderBook::findOwned(const OrderAccount& account, const std::string& keyNo) {
    auto it = orders_.find(keyNo);
    if (it == orders_.end()) return nullptr;
    const OrderAccount& owner = it->second.request.account;
    if (owner.branch != account.branch || owner.account != account.account) return nullptr;
    return &it->second;
}

// A price comes back unchanged unless the request is at a limit price; then "M0" means the upper
// limit and any other code the lower.
double OrderBook::limitOf(const NewOrder& request, double price) {
    if (!request.atLimitPrice()) return price;
    const PriceFeed::Limits limits = feed_.limits(request.symbol);
    return request.priceCode == "M0" ? limits.upper : limits.lower;
}

Report OrderBook::place(const NewOrder& order) {
    BookOrder placed;
    // The request is copied in before the checks so that a refusal still shows what was asked.
    placed.request = order;
    if (order.symbol.empty()) return refuse('I', "Order refused: no symbol.", &placed);
    if (order.side != 'B' && order.side != 'S') return refuse('I', "Order refused: side must be B or S.", &placed);
    if (order.qty <= 0) return refuse('I', "Order refused: quantity must be above 0.", &placed);
    if (!order.market && order.price == 0) return refuse('I', "Order refused: a limit order needs a price.", &placed);
    if (order.fordt == "STI" && order.stopPrice <= 0)
        return refuse('I', "Order refused: a trigger order needs a stop price.", &placed);
    placed.armed = order.fordt != "STI";
    // Both numbers come from one counter: 12 gives K0000012 and 000012. It moves on only after the
    // checks, so a refused order uses up no number.
    placed.keyNo = numbered("K%07d", nextKey_);
    placed.orderNo = numbered("%06d", nextKey_);
    ++nextKey_;
    // The symbol is watched before limitOf() below asks the feed for its limits.
    feed_.watch(order.symbol, order.mExch, order.denominator); // the feed starts quoting the symbol
    if (order.combination()) feed_.watch(order.symbol2, order.mExch, order.denominator);
    placed.price = limitOf(order, order.price);
    placed.qty = order.qty;
    orders_[placed.keyNo] = placed;
    Report r;
    r.action = 'I';
    r.order = placed;
    return r;
}

// Gives either the order or a filled refusal, never both, so callers return the refusal when they
// get null. The action letter also picks the wording.
BookOrder* OrderBook::workingOrder(const OrderAccount& account, const std::string& keyNo, char action,
                                   Report& refusal) {
    const char* what = action == 'C' ? "Change" : "Cancel";
    BookOrder* order = findOwned(account, keyNo);
    if (!order) refusal = refuse(action, std::string(what) + " refused: no such order.");
    else if (!order->working()) refusal = refuse(action, std::string(what) + " refused: the order is no longer working.", order);
    return order && order->working() ? order : nullptr;
}

Report OrderBook::change(const OrderAccount& account, const std::string& keyNo, const OrderChange& change) {
    Report r;
    BookOrder* order = workingOrder(account, keyNo, 'C', r);
    if (!order) return r;
    // The quantity is what shall remain, not what to take off. With 10 remaining, a change to 4
    // cancels 6; 0 is allowed, 10 or more is refused.
    if (change.quantity && (*change.quantity < 0 || *change.quantity >= order->remaining()))
        return refuse('C', "Change refused: the new quantity must be below what remains.", order);
    // A switch between market and limit always counts as a new price. Otherwise market orders
    // compare their price codes and limit orders their prices, so sending the same price again is
    // not reported as a change.
    const bool newPrice = change.price && (change.market != order->request.market ||
                                           (change.market ? change.priceCode != order->request.priceCode
                                                          : *change.price != order->price));
    // A combination may have a negative price, because it can be the difference of two legs. This
    // last check comes before the first assignment, so a refused change leaves the order
    // untouched.
    if (newPrice && !change.market && *change.price < 0 && !order->request.combination())
        return refuse('C', "Change refused: bad price.", order);
    if (newPrice) {
        // The request is updated first because limitOf() reads the new price code from it.
        order->request.market = change.market;
        order->request.priceCode = change.priceCode;
        order->price = limitOf(order->request, change.market ? 0 : *change.price);
        if (!change.priceKind.empty()) order->request.priceKind = change.priceKind;
    }
    if (change.quantity) {
        r.changedQty = order->remaining() - *change.quantity;
        order->cancelled += r.changedQty;
    }
    r.action = 'C';
    r.order = *order;
    r.priceChanged = newPrice;
    return r;
}

Report OrderBook::cancel(const OrderAccount& account, const std::string& keyNo) {
    Report r;
    BookOrder* order = workingOrder(account, keyNo, 'D', r);
    if (!order) return r;
    r.changedQty = order->remaining();
    order->cancelled += r.changedQty;
    r.action = 'D';
    r.order = *order;
    return r;
}

std::vector<Report> OrderBook::match(int maxLot) {
    std::vector<Report> deals;
    for (auto& [key, order] : orders_) {
        if (!order.working()) continue;
        double last = feed_.last(order.request.symbol);
        // A combination fills as one order at the price of its legs: the sum for a straddle or
        // strangle, the difference for the spreads and conversions.
        if (order.request.combination()) {
            const double leg2 = feed_.last(order.request.symbol2);
            // With legs at 30 and 20, types '3' and '4' are priced at 50 and the others at 10.
            last = order.request.mtType == '3' || order.request.mtType == '4' ? last + leg2 : last - leg2;
        }
        if (!order.armed) {
            const double stop = order.request.stopPrice;
            // A buy is armed once the price reaches its stop from below, a sale from above. Arming
            // lasts: a buy with stop 100 armed at 101 stays armed at 98. It can fill in the same
            // pass.
            order.armed = order.request.side == 'B' ? last >= stop : last <= stop;
            if (!order.armed) continue;
        }
        const bool marketable =
            order.request.atMarket() || (order.request.side == 'B' ? order.price >= last : order.price <= last);
        if (!marketable) continue;
        // A maxLot of 0 or less means no cap. With a cap of 3, an order for 10 fills as 3, 3, 3
        // and 1 over four passes while the price allows.
        const int qty = maxLot > 0 ? std::min(maxLot, order.remaining()) : order.remaining();
        order.matched += qty;
        Report r;
        r.kind = Report::Kind::Deal;
        // Copied after matched has grown, so the report shows the order with this fill included.
        r.order = order;
        r.dealQty = qty;
        // The fill is at the last price, not the order's own: a buy at 105 with the last price 103
        // fills at 103.
        r.dealPrice = last;
        r.dealSeq = nextDeal_++;
        deals.push_back(r);
    }
    return deals;
}

bool OrderBook::Immediate(const NewOrder& order) {
    return order.fordt == "IOC" || order.fordt == "FOK" || order.fordt == "FAK";
}

} // namespace ordersim
