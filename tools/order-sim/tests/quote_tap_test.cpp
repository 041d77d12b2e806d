// The order server's prices beside the demo quote server: a price service of a few lines stands
// in for the quote server, answering by a table of its own.
#include "price_feed.h"
#include "price_lines.h"

#include <gtest/gtest.h>

using namespace ordersim;

TEST(QuoteTap, TheFeedTakesTheQuotedPricesAndKeepsTheLastWhereNoneComes) {
    PriceLines service({{"last 1 2330", "1 2330 59350 2 65250 53450"},
                        {"last 30 OTN2612", "30 OTN2612 11205 2"},
                        {"last 1 1101", "1 9999 4530 2"}});   // another symbol's answer is no answer
    PriceFeed feed;
    feed.follow(std::make_unique<QuoteTap>(service.port));
    feed.watch("2330", 1);
    EXPECT_DOUBLE_EQ(feed.last("2330"), 593.5);
    EXPECT_DOUBLE_EQ(feed.limits("2330").upper, 652.5) << "the day's limits as the quotes carry them";
    EXPECT_DOUBLE_EQ(feed.limits("2330").lower, 534.5);
    feed.watch("OTN2612", 30, 32);
    EXPECT_DOUBLE_EQ(feed.last("OTN2612"), 112 + 5.0 / 32) << "the numerator in the decimal digits";
    EXPECT_GT(feed.limits("OTN2612").upper, feed.last("OTN2612")) << "no limits told: limits of its own around it";
    feed.set("1101", 45.3);
    feed.watch("1101", 1);
    feed.watch("2454", 1);   // refused by the service
    EXPECT_DOUBLE_EQ(feed.last("1101"), 45.3);
    const double own = feed.last("2454");
    EXPECT_GT(own, 0) << "a price of its own";

    // The service goes away: every price stays where it was.
    service.stop();
    feed.step();
    EXPECT_DOUBLE_EQ(feed.last("2330"), 593.5);
    EXPECT_DOUBLE_EQ(feed.last("2454"), own);
}
