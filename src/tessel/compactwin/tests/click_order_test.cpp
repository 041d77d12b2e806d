// A click on a price becomes the trading control's order: one row per market and bar layout.
#include "tessel/compactwin/click_order.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tessel;

namespace {

// Plays the click-order bar with fixed answers, so that each order built by MakeClickOrder can be
// checked against known defaults. A layout switch requested through SaveSettings changes what the
// later getters return, which lets the tests tell whether the defaults were read before or after
// the switch.
class Bar : public ClickOrderBar {
public:
    explicit Bar(bool stockLayout, bool switches = true) : stock(stockLayout), obeys(switches) {}
    Defaults GetOrderDefaults() const override { return {false, !stock, 1, 4}; }
    bool stockLayout() const override { return stock; }
    void SaveSettings(bool toStock, bool option, int) override
    {
        // Counted before the obeys check, so a refused switch still shows up as a try.
        ++switchCount;
        optionLayout = option;
        if (obeys)
            stock = toStock;
    }
    // The stock layout picks one letter by index, so the default index 1 gives "K"; the other
    // layout ignores the index.
    std::string orderTypeData(int index) const override { return stock ? std::string(1, "0K"[index]) : "FOK"; }
    QWidget* widget() override { return nullptr; }

    bool stock;
    bool obeys;
    int switchCount = 0;
    bool optionLayout = false;
};

} // namespace

TEST(ClickOrder, EachMarketAndLayoutMapsToItsOrder)
{
    const struct {
        const char* name;
        ClickedCommodity commodity;
        bool stockLayout;
        int switches;
        char tran, oType;
        std::uint32_t qty;
        const char* fordt;
        const char* prcml;
        char dayTrade;
    } cases[] = {
        {"overseas stock", {3, 0, 1000, false}, true, 0, 'S', '9', 1, "ROD", "LMT", 'N'},
        {"listed stock", {1, 0, 1000, false}, true, 0, 'C', 'K', 4, "ROD", "MKT", 0},
        {"listed stock on a futures bar", {1, 0, 1000, false}, false, 1, 'C', 'K', 4, "ROD", "MKT", 0},
        {"future", {2, 0, 1, false}, false, 0, 'T', '9', 4, "FOK", "LMT", 'N'},
        {"option", {2, 3, 1, true}, false, 0, 'O', '9', 4, "FOK", "LMT", 'N'},
        {"future on a stock bar", {12, 0, 1, false}, true, 1, 'T', '9', 4, "FOK", "LMT", 'N'},
    };
    for (const auto& c : cases) {
        // A fresh bar per row keeps switchCount from carrying over.
        Bar bar(c.stockLayout);
        const ClickOrderResult r = MakeClickOrder(bar, 77, 101.25, c.commodity);
        // A failed outcome ends the whole test, as the order's fields would mean nothing.
        ASSERT_EQ(r.outcome, ClickOrderResult::Send) << c.name;
        EXPECT_EQ(bar.switchCount, c.switches) << c.name;
        const PointOrder& o = r.order;
        EXPECT_EQ(o.hInfo, 77) << c.name;
        // The price travels as text with eight decimals, so 101.25 gains six zeros.
        EXPECT_EQ(o.price, "101.25000000") << c.name;
        EXPECT_EQ(o.side, ordaxis::Side::Sell) << c.name;
        EXPECT_EQ(ordaxis::WireLetter(o.board), c.tran) << c.name;
        // The listed stock on a futures bar expects 'K', which the bar gives only once its layout
        // has switched.
        EXPECT_EQ(ordaxis::WireLetter(o.openClose), c.oType) << c.name;
        // The overseas row expects 1 although the bar offers 4; the other rows take the bar's 4.
        EXPECT_EQ(o.lots, c.qty) << c.name;
        EXPECT_EQ(ordaxis::WireText(o.timeInForce), c.fordt) << c.name;
        EXPECT_EQ(ordaxis::WireText(o.priceKind), c.prcml) << c.name;
        EXPECT_EQ(ordaxis::WireLetter(o.dayTrade), c.dayTrade) << c.name;
    }
}

TEST(ClickOrder, NoPriceNoUnitOrABarThatWillNotSwitchSendNothing)
{
    Bar noPrice(true);
    EXPECT_EQ(MakeClickOrder(noPrice, 1, std::numeric_limits<double>::quiet_NaN(), {1, 0, 1000, false}).outcome,
              ClickOrderResult::NoPrice);
    Bar noUnit(true);
    EXPECT_EQ(MakeClickOrder(noUnit, 1, 10, {1, 0, 0, false}).outcome, ClickOrderResult::NotTradable);
    // This bar records the request but stays in the stock layout, so the option cannot be ordered.
    Bar stuck(true, false);
    EXPECT_EQ(MakeClickOrder(stuck, 1, 10, {2, 3, 1, true}).outcome, ClickOrderResult::WrongLayout);
    EXPECT_EQ(stuck.switchCount, 1) << "one try, never a loop";
    EXPECT_TRUE(stuck.optionLayout) << "sub exchange 3 asks for the option layout";
}
