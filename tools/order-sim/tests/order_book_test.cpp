// The demo server's order book: acceptance, changes, cancels, full and partial fills.
#include "order_book.h"
#include "order_wire.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace ordersim;

namespace {

// Gives each test a fresh feed and book, with helpers that build requests for one symbol and one
// account.
class BookTest : public ::testing::Test {
protected:
    // A price of 0 makes a market order with kind MKT, any other price a limit order with kind
    // LMT. The default account matches owner below, which is what lets the tests change and cancel
    // these orders.
    NewOrder order(char side, double price, int qty, const std::string& account = "0012345") {
        NewOrder o;
        o.account = {"9A95", account, 'T'};
        o.symbol = "2330";
        o.side = side;
        o.price = price;
        o.market = price == 0;
        o.qty = qty;
        o.tran = 'C';
        o.oType = '0';
        o.priceKind = price == 0 ? "MKT" : "LMT";
        return o;
    }
    // Leaves the quantity unset, so the request asks for a new price only.
    static OrderChange priceOf(double price) {
        OrderChange c;
        c.price = price;
        c.priceKind = "LMT";
        return c;
    }
    // The quantity is what should remain working, not the number of lots to take off.
    static OrderChange lowerTo(int qty) {
        OrderChange c;
        c.quantity = qty;
        return c;
    }
    // Uses EXPECT because GoogleTest's fatal ASSERT macros work only in functions returning void;
    // a refused order is therefore recorded as a failure, but the test runs on.
    Report placed(char side, double price, int qty) {
        Report r = book.place(order(side, price, qty));
        EXPECT_TRUE(r.ok) << r.message;
        return r;
    }

    // The feed has to be declared before the book, which is built from it: members are constructed
    // in this order and destroyed in reverse.
    PriceFeed feed;
    OrderBook book{feed};
    OrderAccount owner{"9A95", "0012345", 'T'};
};

} // namespace

TEST_F(BookTest, LimitOrdersFillWhenThePriceReachesThem) {
    feed.set("2330", 600);
    const Report buy = placed('B', 595, 5);
    const Report sell = placed('S', 605, 5);
    EXPECT_EQ(buy.action, 'I');
    EXPECT_NE(buy.order.keyNo, sell.order.keyNo);
    // At 600 neither order can fill: the buy needs 595 or less, the sell 605 or more.
    EXPECT_TRUE(book.match().empty());

    feed.set("2330", 595);
    auto deals = book.match();
    ASSERT_EQ(deals.size(), 1u);
    EXPECT_EQ(deals[0].order.keyNo, buy.order.keyNo);
    EXPECT_EQ(deals[0].dealQty, 5);
    EXPECT_DOUBLE_EQ(deals[0].dealPrice, 595);
    // A filled order can still be looked up by its key; it just no longer counts as working.
    EXPECT_FALSE(book.find(buy.order.keyNo)->working());

    feed.set("2330", 610);
    deals = book.match();
    ASSERT_EQ(deals.size(), 1u);
    EXPECT_EQ(deals[0].order.request.side, 'S');
    // The deal is made at the market's price, not at the order's limit: the sale limited to 605
    // gets 610.
    EXPECT_DOUBLE_EQ(deals[0].dealPrice, 610);
    EXPECT_GT(deals[0].dealSeq, 0);
}

TEST_F(BookTest, PartialFillsThenAChangeAndACancel) {
    feed.set("2330", 600);
    const std::string key = placed('B', 0, 10).order.keyNo; // at the market
    std::vector<int> lots;
    // The argument caps the lots one order fills in a pass, so two passes take 3 and 3 of the 10
    // and leave 4.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& d : book.match(3)) lots.push_back(d.dealQty);
    EXPECT_EQ(lots, (std::vector<int>{3, 3}));

    // Lowering 4 to 2 takes off 2 lots, and the book counts them as cancelled, which matters for
    // the total checked below.
    const Report changed = book.change(owner, key, lowerTo(2));
    ASSERT_TRUE(changed.ok) << changed.message;
    EXPECT_EQ(changed.changedQty, 2) << "four lowered to two";
    EXPECT_EQ(changed.order.remaining(), 2);
    EXPECT_FALSE(changed.priceChanged);
    EXPECT_FALSE(book.change(owner, key, lowerTo(2)).ok) << "not lower than what remains";
    EXPECT_FALSE(book.change(owner, key, lowerTo(3)).ok) << "more than remains";

    for (const auto& d : book.match(1)) lots.push_back(d.dealQty);
    const Report cancelled = book.cancel(owner, key);
    ASSERT_TRUE(cancelled.ok);
    // One of the last two lots was filled in the pass above, so the cancel itself takes off a
    // single lot.
    EXPECT_EQ(cancelled.changedQty, 1);
    EXPECT_EQ(cancelled.order.matched, 7);
    // The 2 lots lowered away plus the 1 cancelled here make 3; with the 7 matched they account
    // for all 10 ordered.
    EXPECT_EQ(cancelled.order.cancelled, 3);
    EXPECT_FALSE(cancelled.order.working());
    EXPECT_FALSE(book.cancel(owner, key).ok) << "nothing left to cancel";
    EXPECT_TRUE(book.match().empty());
}

TEST_F(BookTest, LimitPriceChangeMakesTheOrderMarketable) {
    feed.set("2330", 600);
    const std::string key = placed('B', 590, 4).order.keyNo;
    EXPECT_TRUE(book.match().empty());
    // A buy limit equal to the market price is enough to fill, so the same four lots that rested
    // at 590 go in the next pass.
    const Report changed = book.change(owner, key, priceOf(600));
    ASSERT_TRUE(changed.ok) << changed.message;
    EXPECT_TRUE(changed.priceChanged);
    EXPECT_EQ(changed.changedQty, 0) << "a new price for all four";
    EXPECT_EQ(changed.order.remaining(), 4);
    const auto deals = book.match();
    ASSERT_EQ(deals.size(), 1u);
    EXPECT_EQ(deals[0].dealQty, 4);
}

TEST_F(BookTest, AMarketOrderBecomesALimitOrderAndBack) {
    // No pass is run in this test, so the order stays whole through every change and the symbol
    // needs no price.
    const std::string resting = placed('B', 10, 4).order.keyNo;
    OrderChange market;
    market.price = 0;
    market.market = true;
    market.priceKind = "MKT";
    Report r = book.change(owner, resting, market);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_TRUE(r.priceChanged);
    EXPECT_TRUE(r.order.request.market);
    EXPECT_EQ(r.order.request.priceKind, "MKT");
    r = book.change(owner, resting, priceOf(11));
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_FALSE(r.order.request.market);
    EXPECT_EQ(r.order.request.priceKind, "LMT");
    EXPECT_DOUBLE_EQ(r.order.price, 11);
    EXPECT_EQ(r.order.remaining(), 4);
    // Repeating the current price must not be reported as a change; the test checks only that
    // flag, not whether the request is accepted.
    EXPECT_FALSE(book.change(owner, resting, priceOf(11)).priceChanged) << "the same price is no new price";
}

// The price codes an exchange sets: a limit-up or limit-down order is a limit order at that
// price, so a limit-down buy and a limit-up sell rest until the market gets there, while the
// market codes and a limit price across the market fill at once.
TEST_F(BookTest, AnOrderAtALimitPriceRestsThereUntilTheMarketReachesIt) {
    feed.set("2330", 600);   // its reference: the day's limits are 540 and 660 (ticks of 1)
    struct Case {
        char side;
        const char* code;
        double limit;     // where it stands; 0 at the market
        bool atOnce;      // filled at 600 in the first pass
        double reaches;   // else the price that fills it
    };
    // M0 stands at the upper limit and D0 at the lower, whichever the side, while S0 and T0 have
    // no limit. A buy at 660 or a sale at 540 is already across the market at 600, so it fills at
    // once, at 600 and not at its limit.
    for (const Case c : {Case{'B', "M0", 660, true, 0}, Case{'S', "D0", 540, true, 0}, Case{'B', "S0", 0, true, 0},
                         Case{'S', "T0", 0, true, 0}, Case{'B', "D0", 540, false, 540},
                         Case{'S', "M0", 660, false, 660}}) {
        SCOPED_TRACE(std::string(1, c.side) + " " + c.code);
        // A price of 0 makes order() set the market flag and kind MKT; the code set next still
        // decides where the order stands, so D0 rests at 540 despite the flag.
        NewOrder o = order(c.side, 0, 3);
        o.priceCode = c.code;
        const Report r = book.place(o);
        ASSERT_TRUE(r.ok) << r.message;
        EXPECT_DOUBLE_EQ(r.order.price, c.limit);
        EXPECT_EQ(r.order.request.priceCode, c.code) << "its reports give the code back";
        auto deals = book.match();
        if (!c.atOnce) {
            EXPECT_TRUE(deals.empty()) << "rests while the market is away from its limit";
            EXPECT_TRUE(book.find(r.order.keyNo)->working());
            // One tick on the wrong side of the limit: 541 for the buy at 540, 659 for the sale at
            // 660. Moving the price does not move the day's limits, which stay tied to the first
            // price set.
            feed.set("2330", c.side == 'B' ? c.reaches + 1 : c.reaches - 1);
            EXPECT_TRUE(book.match().empty()) << "a tick short of its limit";
            feed.set("2330", c.reaches);
            deals = book.match();
        }
        // The book is shared by all the cases, so a single deal also shows that no order of an
        // earlier case is still resting.
        ASSERT_EQ(deals.size(), 1u);
        EXPECT_EQ(deals[0].dealQty, 3);
        EXPECT_DOUBLE_EQ(deals[0].dealPrice, c.atOnce ? 600 : c.reaches);
        // Puts the market back to 600, where the next case expects to start.
        feed.set("2330", 600);
    }
}

// A change to a limit price code moves the order to that limit; a change from one limit code to
// the other is a new price.
TEST_F(BookTest, AChangeToALimitPriceCodeStandsAtThatLimit) {
    feed.set("2330", 600);
    const std::string key = placed('B', 590, 2).order.keyNo;
    OrderChange down;
    // The request carries no price and has the market flag set, yet the order ends up at a limit,
    // because the code takes precedence.
    down.price = 0;
    down.market = true;
    down.priceCode = "D0";
    down.priceKind = "LMT";
    Report r = book.change(owner, key, down);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_TRUE(r.priceChanged);
    EXPECT_DOUBLE_EQ(r.order.price, 540);
    EXPECT_TRUE(book.match().empty());
    // Both requests carry a price of 0 and differ only in their code, so comparing the sent prices
    // would miss the change; the limit itself moves from 540 to 660.
    OrderChange up = down;
    up.priceCode = "M0";
    r = book.change(owner, key, up);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_TRUE(r.priceChanged) << "limit-down to limit-up is a new price";
    EXPECT_DOUBLE_EQ(r.order.price, 660);
    const auto deals = book.match();
    ASSERT_EQ(deals.size(), 1u);
    EXPECT_DOUBLE_EQ(deals[0].dealPrice, 600);
}

TEST_F(BookTest, RefusesBadOrdersAndOtherAccountsActions) {
    NewOrder noSymbol = order('B', 10, 1);
    noSymbol.symbol.clear();
    // One fault each: no quantity, an unknown side, no symbol, and a price of 0 without the market
    // flag. The last is built with a price that is zeroed afterwards, since order() would
    // otherwise set the flag itself.
    const NewOrder bad[] = {order('B', 10, 0), order('X', 10, 1), noSymbol, [&] {
                                NewOrder o = order('B', 10, 1);
                                o.market = false;
                                o.price = 0;
                                return o;
                            }()};
    for (const auto& o : bad) {
        const Report r = book.place(o);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.message.empty());
    }
    // A refused order must leave no trace in the book, not even as one that is no longer working.
    EXPECT_TRUE(book.orders().empty());

    const std::string key = placed('B', 10, 1).order.keyNo;
    // Differs from the owner in the account number alone, so the refusals below show that knowing
    // a valid key is not enough.
    const OrderAccount stranger{"9A95", "0099999", 'T'};
    EXPECT_FALSE(book.cancel(stranger, key).ok);
    EXPECT_FALSE(book.change(stranger, key, priceOf(11)).ok);
    EXPECT_FALSE(book.cancel(owner, "K9999999").ok);
}

// Limits of its own: 10 % either side of a symbol's first price, in whole ticks, at least a
// tick; the walk never leaves them, and a price set outside only comes back.
TEST(PriceFeed, KeepsItsOwnLimitsAroundTheFirstPrice) {
    // The distance is 10 % of the reference, cut to whole ticks and counted from the reference
    // itself. For 12.34 that is 1.234, or 24 ticks of 0.05, giving 11.14 and 13.54. For 0.05 it is
    // less than a tick, so one tick is used; for 0.01 the lower limit stays at 0.01 rather than
    // reaching zero.
    const struct {
        double reference, lower, upper;
    } cases[] = {{105.5, 95, 116}, {600, 540, 660}, {12.34, 11.14, 13.54}, {0.05, 0.04, 0.06}, {0.01, 0.01, 0.02}, {5000, 4500, 5500}};
    for (const auto& c : cases) {
        PriceFeed feed;
        feed.set("X", c.reference);
        feed.set("X", c.reference * 2);   // a later price moves no limit
        const PriceFeed::Limits limits = feed.limits("X");
        EXPECT_DOUBLE_EQ(limits.lower, c.lower) << c.reference;
        EXPECT_DOUBLE_EQ(limits.upper, c.upper) << c.reference;
    }
    PriceFeed feed(3);
    feed.set("Y", 10.05);   // ticks of 0.05: the limits are 9.05 and 11.05
    feed.set("Z", 20);
    feed.set("Z", 30);      // above its limit of 22
    // The extremes start beyond any price the walk can reach, so the first step sets both; z holds
    // the price of Z before each step.
    double highest = 0, lowest = 1e9, z = 30;
    for (int i = 0; i < 5000; ++i) {
        feed.step();
        highest = std::max(highest, feed.last("Y"));
        lowest = std::min(lowest, feed.last("Y"));
        // While Z is still above 22 a step may leave it or lower it, but not raise it. The small
        // margin absorbs floating-point error.
        if (z > 22 + 1e-9) {
            EXPECT_LE(feed.last("Z"), z + 1e-9) << "only back towards the limits";
        }
        z = feed.last("Z");
    }
    // Within the 5000 steps Z must have come back inside its limits, not merely have stopped
    // rising.
    EXPECT_LE(z, 22 + 1e-9);
    EXPECT_LE(highest, 11.05 + 1e-9);
    EXPECT_GE(lowest, 9.05 - 1e-9);
}

TEST(PriceFeed, WalksOnTheTickGridAndStaysPositive) {
    PriceFeed feed(7);
    // No price was set for this symbol, so the feed makes up a starting one, which depends on the
    // symbol and not on the seed.
    const double start = feed.last("2330");
    EXPECT_GE(start, 10);
    EXPECT_EQ(start, PriceFeed(8).last("2330")) << "a symbol starts at the same price whatever the seed";
    // At the smallest price a step down of one tick would reach zero, so this is where a missing
    // lower bound would show.
    feed.set("X", 0.01);
    for (int i = 0; i < 200; ++i) feed.step();
    EXPECT_GT(feed.last("X"), 0);
    const double moved = feed.last("2330");
    // The distance walked, measured in ticks of the starting price, must be a whole number; the
    // tolerance below allows for rounding in the division.
    const double ticks = (moved - start) / PriceFeed::tickSize(start);
    EXPECT_NEAR(ticks, std::round(ticks), 1e-6);
}

TEST_F(BookTest, TriggerOrdersWaitForTheirStopPriceThenWorkAsLimits) {
    feed.set("2330", 600);
    // A buy with a trigger at 610 and a limit of 612. At 605 the limit alone would let it fill,
    // but the trigger holds it back; at 611 the trigger is passed and the price is still within
    // the limit.
    NewOrder stop = order('B', 612, 2);
    stop.fordt = "STI";
    stop.stopPrice = 610;
    ASSERT_TRUE(book.place(stop).ok);
    feed.set("2330", 605);   // marketable as a limit, but the trigger is not reached
    EXPECT_TRUE(book.match().empty());
    feed.set("2330", 611);
    const auto deals = book.match();
    ASSERT_EQ(deals.size(), 1u);
    EXPECT_EQ(deals[0].dealQty, 2);
    // The same kind of order without a stop price has nothing to wait for and is refused.
    NewOrder noStop = order('S', 590, 1);
    noStop.fordt = "STI";
    EXPECT_FALSE(book.place(noStop).ok);
    EXPECT_TRUE(OrderBook::Immediate([] { NewOrder o; o.fordt = "FAK"; return o; }()));
    EXPECT_FALSE(OrderBook::Immediate([] { NewOrder o; o.fordt = "OCO"; return o; }()));
}

TEST(OrderWire, ReadsDecimalAndFractionalPrices) {
    // With a denominator, the digits after the point are a numerator: 112.05 in 32nds is 112 +
    // 5/32 = 112.15625, and 350.3 in quarters is 350.75. With 0 they are plain decimals, and a
    // fraction written with a slash is read as it stands.
    const struct {
        const char* text;
        int denominator;
        double price;
    } cases[] = {{"S4500.25", 0, 4500.25}, {"S112 5/32", 0, 112.15625}, {"S112.05", 32, 112.15625},
                 {"S350.3", 4, 350.75},     {"S3/4", 0, 0.75},          {"S112.16", 32, 112.5}};
    for (const auto& c : cases) {
        // Starts as true so that the check below proves requestPrice clears it for a priced order,
        // rather than leaving it alone.
        bool market = true;
        EXPECT_DOUBLE_EQ(requestPrice(c.text, "LMT", market, c.denominator), c.price) << c.text;
        EXPECT_FALSE(market) << c.text;
    }
}

TEST_F(BookTest, ACombinationFillsAsOneOrderAtThePriceOfItsLegs) {
    feed.set("TXO17800C", 120);
    feed.set("TXO17800P", 80);
    feed.set("TXO17900C", 70);
    struct Case {
        char kind;
        const char* leg2;
        double limit;     // bought at this combination price
        double filledAt;  // the legs' combination price, or 0: not marketable
    };
    // Kind 3 buys both legs, so its price is their sum, 120 + 80 = 200. Kind 1 buys the first and
    // sells the second, so it is the difference, 120 - 70 = 50. A limit one point lower leaves the
    // order resting.
    for (const Case c : {Case{'3', "TXO17800P", 200, 200}, Case{'3', "TXO17800P", 199, 0}, Case{'1', "TXO17900C", 50, 50},
                         Case{'1', "TXO17900C", 49, 0}}) {
        NewOrder o = order('B', c.limit, 2);
        o.symbol = "TXO17800C";
        o.tran = 'O';
        o.symbol2 = c.leg2;
        o.side2 = c.kind == '3' ? 'B' : 'S';
        o.mtType = c.kind;
        const Report r = book.place(o);
        ASSERT_TRUE(r.ok) << r.message;
        const auto deals = book.match();
        // A fill gives one deal for the whole combination, not one for each leg.
        ASSERT_EQ(deals.size(), c.filledAt > 0 ? 1u : 0u) << c.kind << " " << c.limit;
        if (c.filledAt > 0) {
            EXPECT_EQ(deals[0].dealQty, 2);
            EXPECT_DOUBLE_EQ(deals[0].dealPrice, c.filledAt);
        } else {
            // Takes the resting order out, so that each case is matched alone in the shared book.
            book.cancel(owner, r.order.keyNo);
        }
    }
}
