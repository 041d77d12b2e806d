// The price ladder: its rows from a tick table, damaged tables, centring on the last price,
// market sizes, click codes and the colours of its end rows.
#include "plotrix/control/plotrixctrl.h"
#include "plotrix/snatchprice/snatchpriceaux.h"

#include "plotrix/common/tests/live_market.h"
#include "plotrix/common/tests/map_source.h"

#include "platform/tests/gui_test_app.h"
#include "platform/tests/image_probe.h"

#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>

using namespace plotrix;

namespace {

// Ticks 0.01 below 10, 0.05 from 10 to 50, 0.1 from 50 to 100.
const double kTicks[] = {0, 10, 0.01, 10, 50, 0.05, 50, 100, 0.1};

using plotrixtest::MapSource;

// Returns the prices in row order, which is descending, so index 0 is the upper limit and back()
// the lowest tick reached.
std::vector<double> pricesOf(const PriceLadder& l)
{
    std::vector<double> out;
    for (int r = 0; r < l.rowCount(); ++r)
        out.push_back(l.price(r));
    return out;
}

// Shows a ladder in a 520 by 600 control and records each item-check event in checks. The quote
// starts with 43 and 44 as the upper and lower limits (55 and 45) and 4 as the last price (50.1).
// SetUp does not refresh the list, so a test has to call Refresh with quote before it reads any
// rows.
class LadderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::testing::ensureGuiApp();
        ctrl.resize(520, 20 * 30);
        ctrl.SetAppType(CPlotrixCtrl::kSnatchPrice);
        ctrl.show();
        // Lets the pending show and resize events run, so that the viewport has its real size
        // before a test relies on visibleRows() or on column positions.
        QCoreApplication::processEvents();
        events.on(plotrixctrl::event::kItemCheck, [this](platform::Args a) {
            checks.push_back({a[0].toInt64(), a[1].toDouble(), int(a[2].toInt64())});
        });
        ctrl.advise(&events);
        // 9 counts the doubles, not the bands: each band takes three of them (from, to, step).
        list().SetPriceTable(kTicks, 9, 2);
        quote.values = {{43, 55}, {44, 45}, {4, 50.1}};
    }
    KtSnatchPriceList& list() { return *ctrl.snatchPrice(); }
    // Presses the button in the vertical middle of a row, x pixels from the viewport's left edge.
    // sendEvent delivers synchronously, so checks already holds the result when this returns.
    void click(int row, int x, Qt::MouseButton button)
    {
        // Rows are placed relative to the first visible one: with topRow 40, row 49 is hit at 9
        // row heights plus a half. The row has to be scrolled into view.
        const QPointF at(x, (row - list().topRow()) * list().rowHeight() + list().rowHeight() / 2);
        QWidget* v = list().viewport();
        QMouseEvent e(QEvent::MouseButtonPress, at, v->mapToGlobal(at), button, button, Qt::NoModifier);
        QCoreApplication::sendEvent(v, &e);
    }
    struct Check {
        int64_t hInfo;
        double price;
        int code;
    };
    CPlotrixCtrl ctrl;
    platform::EventSinkMap events;
    std::vector<Check> checks;
    MapSource quote;
};

} // namespace

TEST(PriceLadderRows, WalkFromLimitUpToLimitDownWithEachBandsStep)
{
    PriceLadder l;
    l.SetPriceTable(kTicks, 9, 2);
    l.BuildRows(55, 45);
    const std::vector<double> p = pricesOf(l);
    // 51 rows from 55.0 to 50.0 and 100 more from 49.95 to 45.0 make 151. The 50.0 on the border
    // of the two bands appears once.
    ASSERT_EQ(p.size(), 151u); // 55.0 .. 50.0 by 0.1, then 49.95 .. 45.0 by 0.05
    EXPECT_NEAR(p[0], 55.0, 1e-9);
    EXPECT_NEAR(p[1], 54.9, 1e-9);
    EXPECT_NEAR(p[49], 50.1, 1e-9);
    EXPECT_NEAR(p[50], 50.0, 1e-9);
    EXPECT_NEAR(p[51], 49.95, 1e-9) << "below a band's lower price the smaller band's step";
    EXPECT_NEAR(p.back(), 45.0, 1e-9);
    EXPECT_EQ(l.FindRow(49.95), 51);
    EXPECT_EQ(l.FindRow(49.95 + 5e-9), 51) << "prices within 1e-8 are equal";
    // 49.97 lies between the ticks 49.95 and 50.0. FindRow doesn't round to a neighbour but
    // answers -1.
    EXPECT_EQ(l.FindRow(49.97), -1);

    // A limit-down off the grid ends on the last tick above it.
    l.BuildRows(55, 49.97);
    // The tick after 50.0 would be 49.95, already below the limit of 49.97, so the walk stops at
    // 50.0.
    EXPECT_NEAR(pricesOf(l).back(), 50.0, 1e-9);
    // No limits, no tick table: no rows.
    l.BuildRows(std::nan(""), std::nan(""));
    EXPECT_EQ(l.rowCount(), 0);
    l.SetPriceTable(nullptr, 0, 2);
    l.BuildRows(55, 45);
    EXPECT_EQ(l.rowCount(), 0);
}

// Each case pairs a table or limits that could keep the downward walk from ending with the exact
// number of rows still expected. A bad step in the first band gives no rows. A 0 step in the lower
// band keeps the 50 rows from 55.0 to 50.1 that the good band yields. A span of 1e6 at 0.01 would
// need 1e8 steps and is cut at kMaxRows.
TEST(PriceLadderRows, ADamagedTickTableNeverLoopsOrGrowsWithoutEnd)
{
    struct Case {
        const char* name;
        std::vector<double> ticks;
        double upper, lower;
        int rows;
    };
    const Case cases[] = {
        {"a step of 0", {0, 100, 0}, 55, 45, 0},
        {"a negative step", {0, 100, -0.1}, 55, 45, 0},
        {"a step that is no number", {0, 100, std::nan("")}, 55, 45, 0},
        {"a 0 step in the lower band", {0, 50, 0, 50, 100, 0.1}, 55, 45, 50},
        {"limits too far apart", {0, 1e9, 0.01}, 1e6, 0, PriceLadder::kMaxRows},
    };
    for (const Case& c : cases) {
        PriceLadder l;
        l.SetPriceTable(c.ticks.data(), int(c.ticks.size()), 2);
        l.BuildRows(c.upper, c.lower);
        // EXPECT rather than ASSERT, so one failing table does not hide the results of the others;
        // the name tells which one it was.
        EXPECT_EQ(l.rowCount(), c.rows) << c.name;
    }
}

TEST_F(LadderTest, ForcedUpdatesCentreTheLastPriceAndLaterOnesOnlyWithAutoRoll)
{
    list().autoRoll = false;
    // The forced flag centres the row even though auto-roll is off. 50.1 is 49 steps of 0.1 below
    // 55, hence row 49.
    list().Refresh(quote, true);
    const int visible = list().visibleRows();
    ASSERT_GT(visible, 6);
    EXPECT_EQ(list().ladder().lastRow(), 49);
    EXPECT_EQ(list().topRow(), 49 - visible / 2);
    EXPECT_EQ(list().currentRow(), 49);

    quote.values[4] = 47.0;
    list().Refresh(quote, false);
    // The highlight follows the price to 47.0 (row 110: 50 rows down to 50.0, then 60 steps of
    // 0.05) although the view stays where it was.
    EXPECT_EQ(list().ladder().lastRow(), list().ladder().FindRow(47.0));
    EXPECT_EQ(list().topRow(), 49 - visible / 2) << "auto-roll off: no scrolling";

    list().autoRoll = true;
    quote.values[4] = 53.0;
    list().Refresh(quote, false);
    // 53.0 is 20 steps of 0.1 below 55, so row 20 is now the centred one.
    EXPECT_EQ(list().topRow(), 20 - visible / 2);

    quote.values[4] = 80.0; // outside the limits: nothing highlighted, scrolled to the top
    list().Refresh(quote, false);
    EXPECT_EQ(list().ladder().lastRow(), -1);
    EXPECT_EQ(list().topRow(), 0);

    quote.values.erase(4); // no last price: the previous close stands in
    quote.values[5] = 50.0;
    list().Refresh(quote, false);
    // 50.0 sits at row 50, which differs from the rows used before, so a highlight left over from
    // an earlier update cannot pass.
    EXPECT_EQ(list().ladder().lastRow(), 50);
}

TEST_F(LadderTest, MarketSizesShowOnlyBetweenTheDeepestLevelsAndClearWhenALevelMoves)
{
    // Asks 50.2 .. 50.6, bids 50.1 .. 49.9 (three levels).
    for (int k = 0; k < 5; ++k) {
        // Ask prices go to 266 to 270 and their sizes to 271 to 275; bid prices start at 256 and
        // their sizes at 261. Level k of a price belongs to level k of the size.
        quote.values[int16_t(266 + k)] = 50.2 + 0.1 * k;
        quote.values[int16_t(271 + k)] = 10 + k;
    }
    for (int k = 0; k < 3; ++k) {
        quote.values[int16_t(256 + k)] = 50.1 - 0.1 * k;
        quote.values[int16_t(261 + k)] = 20 + k;
    }
    list().Refresh(quote, true);
    const PriceLadder& l = list().ladder();
    // askRow and bidRow mark the outermost levels, not the best ones: 50.6 is the highest ask and
    // 49.9 the lowest bid. inDepth accepts 50.3 between them and refuses 50.7 and 49.8 just
    // outside.
    EXPECT_EQ(l.askRow(), l.FindRow(50.6));
    EXPECT_EQ(l.bidRow(), l.FindRow(49.9));
    EXPECT_EQ(l.sizes(l.FindRow(50.2))[PriceLadder::kAsk], 10u);
    EXPECT_EQ(l.sizes(l.FindRow(50.6))[PriceLadder::kAsk], 14u);
    EXPECT_EQ(l.sizes(l.FindRow(50.0))[PriceLadder::kBid], 21u);
    EXPECT_TRUE(l.inDepth(l.FindRow(50.3)));
    EXPECT_FALSE(l.inDepth(l.FindRow(50.7)));
    EXPECT_FALSE(l.inDepth(l.FindRow(49.8)));

    // The best bid moves down a tick: 50.1 loses its size at the next update.
    quote.values[256] = 49.9;
    quote.values[257] = 49.8;
    quote.values[258] = 49.7;
    list().Refresh(quote, false);
    EXPECT_EQ(l.sizes(l.FindRow(50.1))[PriceLadder::kBid], 0u);
    EXPECT_EQ(l.sizes(l.FindRow(49.7))[PriceLadder::kBid], 22u);
    EXPECT_EQ(l.bidRow(), l.FindRow(49.7));
}

// A click on a delete button reports the own quantity of that side as hInfo and gives no event
// when the row has none. Clicks on the five inner columns report with hInfo 0, on rows without an
// own quantity too.
TEST_F(LadderTest, ClicksReportTheirCodeAndOnlyDeleteClicksOnOwnQuantities)
{
    list().Refresh(quote, true);
    list().SetOwnSize(50.1, 3, true);
    list().SetOwnSize(50.1, 7, false);
    const int row = list().ladder().FindRow(50.1);
    const int empty = list().ladder().FindRow(50.0);
    const int w = list().viewport()->width();
    const int b = list().deleteButtonWidth();
    // The viewport is laid out as a delete button, five equal columns and a second delete button.
    // columnX(k) is the middle of inner column k, far enough from the borders that rounding in the
    // division does not matter.
    const int inner = (w - 2 * b) / 5;
    auto columnX = [&](int k) { return b + k * inner + inner / 2; };
    struct Case {
        int row, x;
        Qt::MouseButton button;
        int64_t hInfo;
        int code; // 0: no event
    };
    // In these codes the left button contributes 0x4 and the right one 0x8. The column adds one
    // bit, from 0x10 for the left delete button through 0x20 to 0x200 for the inner columns up to
    // 0x400 for the right delete button. The delete buttons also carry 0x1 (left) or 0x2 (right),
    // so a left click at the far left gives 0x10 + 0x4 + 0x1 = 0x15.
    const Case cases[] = {
        {row, b / 2, Qt::LeftButton, 3, 0x15},
        {row, w - b / 2, Qt::LeftButton, 7, 0x406},
        {row, b / 2, Qt::RightButton, 3, 0x19},
        {empty, b / 2, Qt::LeftButton, 0, 0},  // no own quantity: nothing
        {empty, w - b / 2, Qt::RightButton, 0, 0},
        {row, columnX(0), Qt::LeftButton, 0, 0x24},
        {row, columnX(1), Qt::LeftButton, 0, 0x44},
        {row, columnX(2), Qt::RightButton, 0, 0x88},
        {row, columnX(3), Qt::LeftButton, 0, 0x104},
        {empty, columnX(4), Qt::RightButton, 0, 0x208},
    };
    for (const Case& c : cases) {
        // Drops the previous case's event, so that the size check counts this click alone.
        checks.clear();
        click(c.row, c.x, c.button);
        if (c.code == 0) {
            EXPECT_TRUE(checks.empty()) << c.x;
            continue;
        }
        // ASSERT, because the lines below read checks[0], which must exist.
        ASSERT_EQ(checks.size(), 1u) << c.x;
        EXPECT_EQ(checks[0].hInfo, c.hInfo);
        EXPECT_EQ(checks[0].code, c.code) << std::hex << c.code;
        EXPECT_NEAR(checks[0].price, list().ladder().price(c.row), 1e-9);
    }
}

TEST_F(LadderTest, TheFirstPriceCellIsRedAndTheLastGreen)
{
    list().Refresh(quote, true);
    const int h = list().rowHeight();
    const int b = list().deleteButtonWidth();
    const int w = list().viewport()->width();
    // Left edge of the third inner column, the price cells, with allowance for the separator
    // pixels.
    const int priceLeft = b + 1 + 2 * ((w - 2 * b - 3) / 5);
    // Scrolls to the row, then takes y from topRow() as read back, so the sample still hits the
    // row if the list could not scroll it to the top, as may happen with the last rows. The point
    // lies 3 pixels inside the cell's corner.
    auto pixelOf = [&](int row) {
        list().setTopRow(row);
        const QImage img = list().viewport()->grab().toImage();
        return img.pixel(priceLeft + 3, (row - list().topRow()) * h + 3);
    };
    EXPECT_TRUE(platform::testing::near(pixelOf(0), platform::rgb(255, 0, 0)));
    EXPECT_TRUE(platform::testing::near(pixelOf(list().ladder().rowCount() - 1), platform::rgb(0, 255, 0)));
    // Row 5 (54.5) is neither an end row nor the last price, so it shows the ordinary price
    // background.
    EXPECT_TRUE(platform::testing::near(pixelOf(5), platform::rgb(255, 255, 170)));
}

TEST(LadderCaptions, EachDeleteButtonShowsItsWholeCaptionInEveryLanguage)
{
    platform::testing::ensureGuiApp();
    for (const char* language : {"1033", "2052", "1028"}) {
        setenv("TESSEL_UI_LANGUAGE", language, 1);
        // A new list is built for each language, after the variable is set, so no list carries
        // over a caption or a width from the previous language.
        KtSnatchPriceList list(nullptr);
        const QString caption = list.deleteCaption();
        EXPECT_FALSE(caption.trimmed().isEmpty()) << language;
        EXPECT_GE(list.deleteButtonWidth(), QFontMetrics(list.font()).horizontalAdvance(caption) + 2) << language;
    }
    // Removes the variable so that later tests in this process do not run in the loop's last
    // language. The EXPECTs above do not return early, so a failed one still gets here.
    unsetenv("TESSEL_UI_LANGUAGE");
}
