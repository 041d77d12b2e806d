// The strategy window's price ladder on its own: rows from a tick table and a quote, the five
// levels, the last-price marking and what a quote changes.
#include "ordaxis/strategy/strategy_ladder.h"

#include "basic/controls/draw_helpers.h"
#include "basic/controls/kt_listctrl.h"
#include "platform/tests/gui_test_app.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

namespace {

using namespace ordaxis;
using Ladder = StrategyLadder;

// Means that the quote has no such field; reader() returns it for whatever is absent from the map.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
// Triples of from, to and step: 0.01 up to 10, then 0.05 up to 50.
const std::vector<double> kTwoBands = {0, 10, 0.01, 10, 50, 0.05};

// The list needs the application before the fixture's members are made.
struct WithApp {
    WithApp() { platform::testing::ensureGuiApp(); }
};

// The fields map plays the part of the quote: a test edits it and hands reader() to Build,
// RefreshFiveLevels or ApplyLastPrice. Its defaults, last price 10 with limits 10.5 and 9.5, give
// 61 rows over two tick bands, with the last price at row 10.
class LadderTest : public ::testing::Test, WithApp {
protected:
    LadderTest() : ladder(list)
    {
        list.resize(600, 400);
        ladder.bidTotalButton = &bidTotal;
        ladder.askTotalButton = &askTotal;
        ladder.setPriceFormat(PriceRecordOf(2, 0, kDecimalDecp), 2);
    }
    QuoteFieldReader reader()
    {
        // Looks the field up at each call, so a reader sees the map as it is then.
        return [this](std::int16_t f) {
            const auto it = fields.find(f);
            return it == fields.end() ? kNone : it->second;
        };
    }
    QString price(int row) const { return list.GetItemText(row, Ladder::kPrice); }
    platform::COLORREF priceBack(int row) { return list.CellStyle(row, Ladder::kPrice)->backTop; }
    int flags(int row, int column)
    {
        const basic::_KTLCITEMTYPE* cell = list.CellStyle(row, column);
        return cell ? cell->flags : 0;
    }
    // Every text and cell style of the ladder, to see what a quote changed.
    std::vector<std::vector<QString>> snapshot()
    {
        std::vector<std::vector<QString>> out;
        for (int r = 0; r < list.GetItemCount(); ++r) {
            std::vector<QString> row;
            for (int c = 0; c < Ladder::kColumnCount; ++c) {
                // A cell without a style is written as -1, which keeps it apart from a styled cell
                // without flags. The flags() helper returns 0 for both.
                const basic::_KTLCITEMTYPE* cell = list.CellStyle(r, c);
                row.push_back(list.GetItemText(r, c) + QStringLiteral("|%1|%2|%3")
                                                           .arg(cell ? cell->flags : -1)
                                                           .arg(cell ? cell->backTop : 0)
                                                           .arg(cell ? cell->lowBandFrom : 0));
            }
            out.push_back(row);
        }
        return out;
    }

    basic::KtListCtrl list;
    Ladder ladder;
    QPushButton bidTotal, askTotal;
    std::map<std::int16_t, double> fields{{Ladder::kLast, 10}, {Ladder::kLimitUp, 10.5}, {Ladder::kLimitDown, 9.5}};
};

TEST_F(LadderTest, RowsRunFromTheLimitUpToTheLimitDownOneTickOfTheirBandApart)
{
    ASSERT_EQ(ladder.Build(kTwoBands, reader()), 0);
    // Ten steps of 0.05 from 10.50 to 10.00 and fifty of 0.01 down to 9.50, plus the starting row:
    // 61.
    ASSERT_EQ(list.GetItemCount(), 61);
    EXPECT_EQ(price(0), "10.50");
    EXPECT_EQ(price(9), "10.05");   // 0.05 steps above 10
    EXPECT_EQ(price(10), "10.00");
    EXPECT_EQ(price(11), "9.99");   // 0.01 steps below it
    EXPECT_EQ(price(60), "9.50");
    EXPECT_EQ(ladder.RowOfPrice(10.0 + 1e-12), 10);   // found by its text, whatever the float noise
    EXPECT_NEAR(ladder.PriceOfRow(60), 9.5, 1e-9);
    EXPECT_EQ(list.GetItemText(0, Ladder::kBuyCancel), "X");
    EXPECT_EQ(flags(0, Ladder::kBuyDelete), basic::cellflag::Button);
    EXPECT_EQ(flags(0, Ladder::kSellCancel), basic::cellflag::Button);
    // The highest price red, the lowest green, the last price's row marked.
    EXPECT_EQ(priceBack(0), platform::rgb(255, 0, 0));
    EXPECT_EQ(priceBack(60), platform::rgb(0, 255, 0));
    EXPECT_EQ(ladder.markedRow(), 10);
    EXPECT_EQ(priceBack(10), platform::rgb(192, 192, 0));
    EXPECT_EQ(priceBack(11), platform::rgb(252, 255, 128));
}

TEST_F(LadderTest, TheTableAndTheLimitsBoundTheRows)
{
    struct Case {
        const char* what;
        std::vector<double> steps;
        double last, up, down;
        // Written as the rows above the last price plus those from it downwards, itself included:
        // 10.05 to 10.55 are 11 rows and 10.00 to 9.50 are 51.
        int rows;
        const char* top;
    } cases[] = {
        {"no limits: 9,999 each way", {0, 1e6, 0.01}, 500, kNone, kNone, 9999 + 9999, "599.99"},
        {"a limit-up off the grid: the first tick above it", kTwoBands, 10, 10.52, 9.5, 11 + 51, "10.55"},
        {"a tick of 0 stops", {0, 50, 0}, 10, 10.5, 9.5, 1, "10.00"},
        {"a last band ending below the limit-up stops at its end", {0, 10.2, 0.1}, 10, 11, 9.8, 2 + 3, "10.20"},
    };
    for (const Case& c : cases) {
        fields[Ladder::kLast] = c.last;
        fields[Ladder::kLimitUp] = c.up;
        fields[Ladder::kLimitDown] = c.down;
        // The same ladder is built again for each case, so Build has to replace the rows of the
        // case before.
        ladder.Build(c.steps, reader());
        EXPECT_EQ(list.GetItemCount(), c.rows) << c.what;
        EXPECT_EQ(price(0), c.top) << c.what;
    }
}

TEST_F(LadderTest, WithoutAnyPriceTheTemplateRowsWaitAndTheNextQuoteBuilds)
{
    fields.erase(Ladder::kLast);
    EXPECT_EQ(ladder.Build(kTwoBands, reader()), -1);
    // The list shows 100 template rows while the ladder's own rowCount() is 0, so the list's item
    // count says nothing about whether prices exist.
    EXPECT_EQ(list.GetItemCount(), 100);
    EXPECT_EQ(price(0), "--");
    EXPECT_EQ(ladder.rowCount(), 0);
    EXPECT_TRUE(std::isnan(ladder.centrePrice()));
    fields[Ladder::kLast] = 10;
    // With no rows to mark yet, this call builds the ladder itself, which is why it takes the tick
    // table as well.
    EXPECT_TRUE(ladder.ApplyLastPrice(reader(), kTwoBands));
    EXPECT_EQ(list.GetItemCount(), 61);
    EXPECT_EQ(ladder.markedRow(), 10);
}

TEST_F(LadderTest, FiveLevelsOffTheLadderCountInTheTotalsOnly)
{
    ladder.Build(kTwoBands, reader());
    fields[Ladder::kBid1] = 9.99;
    fields[Ladder::kBidVolume1] = 7;
    // Levels have consecutive field numbers, so + 1 is the second bid. Its 5 finds no row but
    // still counts: 7 + 5 = 12.
    fields[Ladder::kBid1 + 1] = 9.0;   // below the limit-down: no row
    fields[Ladder::kBidVolume1 + 1] = 5;
    fields[Ladder::kAsk1] = 10.05;
    fields[Ladder::kAskVolume1] = 3;
    ladder.RefreshFiveLevels(reader());
    EXPECT_EQ(list.GetItemText(11, Ladder::kBidVolume), "7");
    EXPECT_EQ(list.GetItemText(9, Ladder::kAskVolume), "3");
    EXPECT_EQ(bidTotal.text(), "12");
    EXPECT_EQ(askTotal.text(), "3");
    // The next quote blanks what the last one wrote.
    fields[Ladder::kBid1] = 9.98;
    ladder.RefreshFiveLevels(reader());
    EXPECT_EQ(list.GetItemText(11, Ladder::kBidVolume), "");
    EXPECT_EQ(list.GetItemText(12, Ladder::kBidVolume), "7");
}

TEST_F(LadderTest, TheLastPriceBandIsRedWhileTheTrendIsAboveZeroAndMovesWithThePrice)
{
    fields[Ladder::kTrend] = 0.5;
    ladder.Build(kTwoBands, reader());
    // The band covers the columns from kBuyOrders to kSellOrders; the flag must be clear in those
    // outside.
    for (int c = 0; c < Ladder::kColumnCount; ++c)
        EXPECT_EQ(flags(10, c) & basic::cellflag::LowBand, c >= Ladder::kBuyOrders && c <= Ladder::kSellOrders ? 2 : 0) << c;
    EXPECT_EQ(list.CellStyle(10, Ladder::kPrice)->lowBandFrom, platform::rgb(255, 0, 0));
    // One row down and with a trend below zero: the old row loses its band and gets the plain
    // price colour back, while the new row's band starts white instead of red.
    fields[Ladder::kLast] = 9.99;
    fields[Ladder::kTrend] = -0.1;
    ASSERT_TRUE(ladder.ApplyLastPrice(reader(), kTwoBands));
    EXPECT_EQ(ladder.markedRow(), 11);
    EXPECT_EQ(flags(10, Ladder::kPrice), 0);
    EXPECT_EQ(priceBack(10), platform::rgb(252, 255, 128));
    EXPECT_EQ(list.CellStyle(11, Ladder::kPrice)->lowBandFrom, platform::rgb(255, 255, 255));
}

TEST_F(LadderTest, AQuoteWithTheSameLastPriceTextChangesOnlyTheVolumeColumns)
{
    ladder.Build(kTwoBands, reader());
    fields[Ladder::kBid1] = 9.99;
    fields[Ladder::kBidVolume1] = 7;
    ladder.RefreshFiveLevels(reader());
    // Taken after the first volumes are in, so that only the second quote's changes are counted.
    const auto before = snapshot();
    fields[Ladder::kLast] = 10.001;   // "10.00" again
    fields[Ladder::kBidVolume1] = 8;
    fields[Ladder::kAsk1] = 10.05;
    fields[Ladder::kAskVolume1] = 2;
    ladder.RefreshFiveLevels(reader());
    // False because 10.001 still reads "10.00": the comparison is by text, and the marking is left
    // alone.
    EXPECT_FALSE(ladder.ApplyLastPrice(reader(), kTwoBands));
    const auto after = snapshot();
    ASSERT_EQ(after.size(), before.size());
    int changed = 0;
    for (std::size_t r = 0; r < after.size(); ++r)
        for (int c = 0; c < Ladder::kColumnCount; ++c)
            if (after[r][std::size_t(c)] != before[r][std::size_t(c)]) {
                ++changed;
                EXPECT_TRUE(c == Ladder::kBidVolume || c == Ladder::kAskVolume) << r << "," << c;
            }
    // The bid volume going from 7 to 8, and the ask volume 2 appearing at 10.05.
    EXPECT_EQ(changed, 2);
}

TEST_F(LadderTest, MoreDecimalsThanTheToleranceTableHoldsStillBuild)
{
    ladder.setPriceFormat(PriceRecordOf(12, 0, kDecimalDecp), 12);
    // Three ticks up and two down make 6 rows by arithmetic. Only 4 are asked for, since rounding
    // at so small a step can cost a row at either end.
    fields = {{Ladder::kLast, 1.0}, {Ladder::kLimitUp, 1.0 + 3e-12}, {Ladder::kLimitDown, 1.0 - 2e-12}};
    EXPECT_EQ(ladder.Build({0, 10, 1e-12}, reader()), 0);
    EXPECT_GE(list.GetItemCount(), 4);
}

} // namespace
