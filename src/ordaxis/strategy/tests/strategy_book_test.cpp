// The strategy orders without a window: placing, firing, arming, trailing and deleting, with a
// ladder of 2-decimal prices and a host that records what would leave the window.
#include "ordaxis/strategy/strategy_book.h"
#include "ordaxis/strategy/strategy_rules.h"
#include "ordaxis/strategy/strategy_send.h"
#include "ordaxis/strategy/strategy_texts.h"

#include "basic/langtext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using namespace ordaxis;

// Rows 0..60 from 10.60 down by 0.01 ... here 100.30 down to 99.70 by 0.01.
class BookRows : public LadderRows {
public:
    // Row r holds 100.30 - 0.01 * r, so row 30 is 100.00 and a row number grows as the price
    // falls: "3 rows above" means the row minus 3. Each price is computed from the top, which
    // keeps rounding errors from adding up down the ladder.
    BookRows()
    {
        for (int r = 0; r <= 60; ++r)
            prices.push_back(100.30 - 0.01 * r);
    }
    std::u16string FormatPrice(double value) const override
    {
        return std::isnan(value) ? u"--" : QString::number(value, 'f', 2).toStdU16String();
    }
    // Compares formatted texts rather than doubles, so float noise in a price cannot hide its row.
    // A text that is not on the ladder gives -1.
    int RowOfText(const std::u16string& text) const override
    {
        for (int r = 0; r < rowCount(); ++r)
            if (FormatPrice(prices[std::size_t(r)]) == text)
                return r;
        return -1;
    }
    // Outside rows 0 to 60 there is no price, only NaN, which FormatPrice turns into "--".
    double PriceOfRow(int row) const override
    {
        return row >= 0 && row < rowCount() ? prices[std::size_t(row)] : std::nan("");
    }
    int rowCount() const override { return int(prices.size()); }
    std::vector<double> prices;
};

// Whatever the book hands out is kept in order in public vectors for the tests to read. Two
// members steer the host: answer is what each send returns, and duringSend runs while a send is
// still in progress, to imitate quotes and reports that arrive in the middle of it.
class BookHost : public StrategyHost {
public:
    BookHost()
    {
        FillStrategyTexts(ui);
        FillStrategyLogTexts(logs);
    }
    // The traditional texts, whatever the interface language of the test run.
    QString logText(int n) const override { return QString::fromStdU16String(logs.GetTextOf(1028, n)); }
    QString uiText(int n) const override { return QString::fromStdU16String(ui.GetTextOf(1028, n)); }
    void WriteLog(const QString& line) override { lines.push_back(line); }
    void showMessage(const QString& text) override { messages.push_back(text); }
    // A fixed time, so that the tooltip of a fired order can be compared as text.
    std::u16string timeOfDay() override { return u"09:30:00"; }
    bool hasCommodity() const override { return true; }
    bool commoditySelected() const override { return true; }
    bool securities() const override { return stock; }
    std::int32_t SendStrategyOrder(const StrategySendRequest& request) override
    {
        // Recorded before the hook runs, so sends started from within the hook would follow in the
        // list and show up in its size.
        sends.push_back(request);
        if (duringSend)
            duringSend();
        return answer;
    }
    void clearPendingCheck() override { ++pendingCleared; }
    void repaintStrategies() override { ++repaints; }
    QString kindCaption(std::int32_t kind) const override
    {
        return kind == kNoStrategy ? QString() : QStringLiteral("kind%1").arg(kind);
    }
    void cancelEntryOrder(const std::u16string& keyNo, const std::u16string& sheet) override
    {
        cancels.push_back(keyNo + u"/" + sheet);
    }
    QString limitRefusal() const override { return uiText(45); }

    bool linesContain(const QString& part) const
    {
        for (const QString& l : lines)
            if (l.contains(part))
                return true;
        return false;
    }

    KtLangText ui, logs;
    bool stock = false;
    // 0 passes for a sent order; the tests use -1 for one the host could not send.
    std::int32_t answer = 0;
    std::function<void()> duringSend;
    std::vector<QString> lines, messages;
    std::vector<StrategySendRequest> sends;
    std::vector<std::u16string> cancels;
    int pendingCleared = 0, repaints = 0;
};

class StrategyBookTest : public ::testing::Test {
protected:
    StrategyBookTest()
    {
        book.decimals = 2;
        book.orderTag = u"1S";
        book.off = false;
        // 100.00 is row 30. Orders placed above it wait for a price at or over theirs, orders
        // below it for one at or under.
        book.setLastPrice(100.00);
    }
    double row(int r) const { return rows.PriceOfRow(r); }
    const tagSTRATEGYQUICKSYMINFO* levelAt(double price, char side)
    {
        // Levels are keyed by price text and side. The result points into the book's own levels,
        // so fetch it again after any call that may add, move or remove one.
        const auto it = book.index().find({rows.FormatPrice(price), side});
        return it == book.index().end() ? nullptr : &book.levels()[std::size_t(it->second)];
    }
    void oco(char side, double price, std::int32_t quantity = 1)
    {
        // Each click flips the pair state before its leg is added, so two calls make one pair. A
        // failed assertion here leaves only this helper, and the calling test runs on.
        ASSERT_TRUE(book.FlipOcoPair());
        book.AddOcoOrder(side, quantity, price, 0);
    }
    // The entry of a stop strategy: its working report (528), then its fill.
    EntryReport entry(char side, double price, std::int32_t quantity) const
    {
        EntryReport r;
        // 528 is the working report; the tests change the type to 4 to turn the same entry into
        // its fill.
        r.type = 528;
        r.keyNo = u"K1";
        r.orderSheet = u"W0001";
        r.side = side;
        r.orderPrice = price;
        r.matchPrice = price;
        r.quantity = quantity;
        // Comes back as the pairNumber of the orders that the fill arms.
        r.tradeNo = 77;
        return r;
    }

    // Trailing kind: a sell entry filled at row 30 (100.00) with a stop 3 rows up arms a buy
    // stop at row 27.
    void armTrailingBuyStop()
    {
        // The entry has to be waiting in the book before its fill arrives, since the stop distance
        // is given with the waiting order and not with the fill. Row 30 - 3 = row 27, which is
        // 100.03.
        book.kind = kTrailingStop;
        EntryReport fill = entry('S', row(30), 1);
        book.AddWaitingOrder(fill, 3, 0, 0);
        fill.type = 4;
        book.ArmFromFill(fill, 0);
    }

    BookRows rows;
    BookHost host;
    // Declared last because its initialiser takes the rows and the host, and members are built in
    // declaration order.
    StrategyBook book{rows, host};
};

} // namespace

TEST(StrategyRules, LabelsSummariesAndTheTriggerTest)
{
    // Letters count from 1 with no zero: 26 is Z, 27 is AA, 53 = 2 * 26 + 1 is BA. The last label
    // is 675 = 25 * 26 + 25, YY; numbers outside 1 to 675 give an empty text.
    const std::pair<int, std::u16string> labels[] = {{1, u"A"},   {26, u"Z"},  {27, u"AA"}, {52, u"AZ"},
                                                     {53, u"BA"},  {675, u"YY"}, {676, u""},  {0, u""}};
    for (const auto& [n, text] : labels)
        EXPECT_EQ(MakeStrategyLabel(n, true), text) << n;
    // 28 = 26 + 2, and false asks for small letters, the form used for waiting entries.
    EXPECT_EQ(MakeStrategyLabel(28, false), u"ab");

    tagSTRATEGYQUICKSYMINFO level;
    level.Orders.resize(2);
    level.Orders[0].label = u"A";
    level.Orders[1].label = u"b";
    level.Orders[1].remaining = 2;
    // An order with nothing remaining is still listed, as "A-0".
    EXPECT_EQ(BuildLevelSummary(level), u"A-0,b-2");

    // 2 decimals: ">=" at 100.00 fires at 100.00 and 100.01, "<=" at 100.00 and 99.99.
    const struct {
        double last;
        int direction;
        bool fires;
    } cases[] = {{100.00, 1, true}, {100.01, 1, true}, {99.99, 1, false}, {100.00, 0, true},
                 {99.99, 0, true},  {100.01, 0, false}, {std::nan(""), 1, false}, {std::nan(""), 0, false}};
    for (const auto& c : cases) {
        // The price goes in both as text and as number. A missing one is "--" with NaN and must
        // fire in neither direction.
        const std::u16string last = std::isnan(c.last) ? u"--" : QString::number(c.last, 'f', 2).toStdU16String();
        EXPECT_EQ(StrategyFires(u"100.00", last, 100.00, c.last, c.direction, 2), c.fires)
            << c.last << " " << c.direction;
    }
}

TEST_F(StrategyBookTest, TouchOrdersOfOneRowAddUpAndFireOnceEach)
{
    book.kind = kTouchPrice;
    book.AddTouchOrder('B', 2, row(10), 0);   // 100.20, above the last price: ">="
    book.AddTouchOrder('B', 3, row(10), 0);
    book.AddTouchOrder('S', 1, row(10), 0);
    // Three orders but two levels: the buys share the level of their price and side, 2 + 3 = 5,
    // while the sell gets its own at the same price.
    ASSERT_EQ(book.levels().size(), 2u);
    const tagSTRATEGYQUICKSYMINFO* buy = levelAt(row(10), 'B');
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->Quantity, 5);
    EXPECT_EQ(buy->Text, u"5");
    EXPECT_EQ(buy->Orders[0].direction, 1);
    book.AddTouchOrder('B', 1, row(40), 0);   // 99.90, below: "<="
    EXPECT_EQ(levelAt(row(40), 'B')->Orders[0].direction, 0);

    // One tick short of 100.20, so nothing may leave yet.
    book.Evaluate(100.19);
    EXPECT_TRUE(host.sends.empty());
    book.Evaluate(100.20);
    ASSERT_EQ(host.sends.size(), 3u);   // both buy orders and the sell of the row
    EXPECT_EQ(host.sends[0].quantity, 2);
    EXPECT_EQ(host.sends[1].quantity, 3);
    for (const StrategySendRequest& s : host.sends) {
        // With the send price kind left as it is, these are market orders: "S0" stands in place of
        // a price, and the tag is the book's orderTag "1S" followed by "SOTSO".
        EXPECT_EQ(s.price, u"S0");
        EXPECT_EQ(s.priceKindText, u"MKT");
        EXPECT_EQ(s.tag, u"1SSOTSO");
        EXPECT_TRUE(s.market);
    }
    EXPECT_EQ(levelAt(row(10), 'B'), nullptr) << "a used-up touch level leaves at the repaint";
    EXPECT_TRUE(host.linesContain(QStringLiteral("<策略條件達成><觸到價格送單><策略：觸價><委託單：買賣：Buy,委託價格：市價")));
    // The price passes on and comes back to the level, but its orders are used up. The buy at
    // 99.90 is not reached.
    book.Evaluate(100.21);
    book.Evaluate(100.20);
    EXPECT_EQ(host.sends.size(), 3u);
}

TEST_F(StrategyBookTest, AnOcoPairSharesItsLabelAndTheFirstLegToFireFinishesTheOther)
{
    book.kind = kOco;
    oco('B', row(30));   // 100.00
    EXPECT_EQ(levelAt(row(30), 'B')->Text, u"(腳一)");
    oco('S', row(30));   // the first leg's price again: taken back
    // Taking the first leg back also returns its label, so the next click starts pair A again.
    EXPECT_EQ(book.labelCounter(), 0);
    EXPECT_TRUE(book.ocoFirstLeg());
    EXPECT_EQ(levelAt(row(30), 'B'), nullptr);

    oco('B', row(30));
    oco('S', row(25));   // 100.05
    const tagSTRATEGYQUICKSYMINFO* buy = levelAt(row(30), 'B');
    const tagSTRATEGYQUICKSYMINFO* sell = levelAt(row(25), 'S');
    ASSERT_TRUE(buy && sell);
    // Both levels carry the pair's one label, followed by the units remaining.
    EXPECT_EQ(buy->Text, u"A-1");
    EXPECT_EQ(sell->Text, u"A-1");

    // While a pair waits for its second leg nothing is evaluated.
    oco('B', row(50));
    // 100.05 reaches the sell leg of pair A, which would fire if the second pair were complete.
    book.Evaluate(100.05);
    EXPECT_TRUE(host.sends.empty());
    oco('S', row(55));
    book.Evaluate(100.06);
    ASSERT_EQ(host.sends.size(), 1u);
    EXPECT_EQ(host.sends[0].side, 'S');
    EXPECT_EQ(levelAt(row(30), 'B')->Text, u"A-0") << "the partner is finished";
    // Both prices are at or next to the buy leg's 100.00. It has 0 remaining, so the pair cannot
    // send a second order.
    book.Evaluate(99.99);
    book.Evaluate(100.00);
    EXPECT_EQ(host.sends.size(), 1u);

    // Deleting one leg deletes its partner too and readies the next pair.
    book.DeleteStrategiesAt('B', row(50));
    // The partner's level stays in the book, empty and marked Done, so look at its Orders rather
    // than at whether the level exists.
    EXPECT_TRUE(levelAt(row(55), 'S')->Orders.empty());
    EXPECT_TRUE(levelAt(row(55), 'S')->Done);
    EXPECT_TRUE(book.ocoFirstLeg());
}

TEST_F(StrategyBookTest, ARefusedOcoClickPastTheLastLabelKeepsThePairState)
{
    book.kind = kOco;
    // A pair takes two flips but only one label, so this uses up every label.
    for (int n = 0; n < kLastStrategyLabel; ++n) {
        ASSERT_TRUE(book.FlipOcoPair());
        ASSERT_TRUE(book.FlipOcoPair());
    }
    // The refusal comes before any state changes: the next click is still a first leg and the
    // counter stays at the last label. A half-open pair left behind here would stop evaluation.
    EXPECT_FALSE(book.FlipOcoPair());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], QStringLiteral("策略數量已上限"));
    EXPECT_TRUE(book.ocoFirstLeg());
    EXPECT_EQ(book.labelCounter(), kLastStrategyLabel);
}

TEST_F(StrategyBookTest, AFilledEntryArmsItsStopAndTakeProfitOnceAndTheTakeProfitFinishesTheStop)
{
    book.kind = kStopLossTakeProfit;
    const EntryReport waiting = entry('B', row(10), 2);
    // The 3 and 5 are distances in rows from the entry. For a buy at row 10 (100.20) the stop
    // lands 3 rows lower at row 13 (100.17), the take-profit 5 rows higher at row 5 (100.25).
    book.AddWaitingOrder(waiting, 3, 5, 0);
    const tagSTRATEGYQUICKSYMINFO* level = levelAt(row(10), 'B');
    ASSERT_NE(level, nullptr);
    // A waiting entry has a small-letter label; the orders armed from it have a capital one.
    EXPECT_EQ(level->Text, u"a-2");

    EntryReport fill = waiting;
    fill.type = 4;
    book.ArmFromFill(fill, 0);
    const tagSTRATEGYQUICKSYMINFO* stop = levelAt(row(13), 'S');
    const tagSTRATEGYQUICKSYMINFO* profit = levelAt(row(5), 'S');
    ASSERT_TRUE(stop && profit);
    for (const tagSTRATEGYQUICKSYMINFO* l : {stop, profit}) {
        ASSERT_EQ(l->Orders.size(), 1u);
        EXPECT_EQ(l->Orders[0].label, u"A");
        EXPECT_EQ(l->Orders[0].remaining, 2);
        // Both orders carry the fill's trade number, which ties them together, and the entry price
        // as their base.
        EXPECT_EQ(l->Orders[0].pairNumber, 77);
        EXPECT_EQ(l->Orders[0].baseText, u"100.20");
    }
    EXPECT_EQ(stop->Orders[0].direction, 0);
    // The fill uses up the waiting entry. The same report coming again must not double the stop,
    // or the position would be closed twice over.
    EXPECT_EQ(levelAt(row(10), 'B')->Orders[0].remaining, 0);
    book.ArmFromFill(fill, 0);   // the same fill reported again
    EXPECT_EQ(levelAt(row(13), 'S')->Orders.size(), 1u);

    book.Evaluate(100.25);   // the take-profit
    ASSERT_EQ(host.sends.size(), 1u);
    EXPECT_EQ(host.sends[0].side, 'S');
    EXPECT_EQ(host.sends[0].quantity, 2);
    // The stop is finished along with the take-profit; otherwise the fall to 100.17 would sell
    // another 2 units that are no longer held.
    EXPECT_EQ(levelAt(row(13), 'S')->Orders[0].remaining, 0);
    book.Evaluate(100.17);
    EXPECT_EQ(host.sends.size(), 1u) << "the stop went with its take-profit";
}

TEST_F(StrategyBookTest, TheLevelTooltipShowsEveryOrderOfTheHoveredSideByKind)
{
    // Touch: one block per order of the buy level; the sell side and other rows have none.
    book.kind = kTouchPrice;
    book.AddTouchOrder('B', 2, row(10), 0);
    book.AddTouchOrder('B', 3, row(10), 2);
    const QString touch = book.LevelTooltip('B', 10);
    EXPECT_EQ(touch, QStringLiteral("##策略模式：觸價##\r\n數量：2\r\n倉別：自動\r\n條件：成交價>=100.20執行買\r\n價格：市價\r\n"
                                    "##策略模式：觸價##\r\n數量：3\r\n倉別：自動\r\n條件：成交價>=100.20執行買\r\n價格：市價\r\n"))
        << "the second order is a market order too: the offset counts for limit sends only";
    EXPECT_TRUE(book.LevelTooltip('S', 10).isEmpty());
    EXPECT_TRUE(book.LevelTooltip('B', 11).isEmpty());
    // One row before and one row past the ladder must give an empty text too.
    EXPECT_TRUE(book.LevelTooltip('B', -1).isEmpty());
    EXPECT_TRUE(book.LevelTooltip('B', rows.rowCount()).isEmpty());
    // -1 switches to limit sends, where the offset counts: a sell at row 40 (99.90) with offset 2
    // is sent at row 42, 99.88.
    book.sendPriceKind = -1;
    book.AddTouchOrder('S', 1, row(40), 2);   // a limit sell two rows below its level
    EXPECT_TRUE(book.LevelTooltip('S', 40).contains(QStringLiteral("條件：成交價<=99.90執行賣\r\n價格：99.88\r\n")));
    book.DeleteAllStrategies();

    // OCO: the label, and once a leg fired, the state of its firing.
    book.kind = kOco;
    book.sendPriceKind = 0;
    oco('B', row(20));
    oco('S', row(40));
    EXPECT_TRUE(book.LevelTooltip('B', 20).contains(QStringLiteral("編號：A\r\n數量：1\r\n")));
    EXPECT_TRUE(book.LevelTooltip('B', 20).endsWith(QStringLiteral("狀態：--\r\n")));
    // Row 20 is 100.10, so the buy leg fires. Unlike a used-up touch level, the level remains, and
    // its state changes from "--" to the host's time.
    book.Evaluate(100.10);
    const QString fired = book.LevelTooltip('B', 20);
    EXPECT_TRUE(fired.contains(QStringLiteral("狀態：達成。09:30:00成交價"))) << fired.toStdString();
    book.DeleteAllStrategies();

    // Stop-loss/take-profit: the waiting entry, then its armed stop with its cost.
    book.kind = kStopLossTakeProfit;
    // The tooltip of the waiting entry gives both distances but no condition; cost and trigger
    // price appear only on the orders its fill arms.
    EntryReport fill = entry('B', row(10), 2);
    book.AddWaitingOrder(fill, 3, 5, 0);
    EXPECT_EQ(book.LevelTooltip('B', 10),
              QStringLiteral("##策略模式：停損停利##\r\n==洗價中==\r\n編號：a\r\n數量：2\r\n停損：3、停利：5\r\n"));
    fill.type = 4;
    book.ArmFromFill(fill, 0);
    const QString stop = book.LevelTooltip('S', 13);
    EXPECT_TRUE(stop.contains(QStringLiteral("編號：A\r\n數量：2\r\n倉別：自動\r\n停損：3、停利：5\r\n成本：100.20\r\n"
                                             "條件：成交價<=100.17執行停損賣\r\n"))) << stop.toStdString();
    EXPECT_TRUE(book.LevelTooltip('S', 5).contains(QStringLiteral("執行停利賣")));
}

TEST_F(StrategyBookTest, AFillTooNearTheLadderEndArmsNothing)
{
    book.kind = kStopLossTakeProfit;
    // Row 2 is 100.28. The stop would fit at row 5, but the take-profit 5 rows higher would need
    // row -3, so neither is armed and one message is shown.
    EntryReport fill = entry('B', row(2), 2);
    book.AddWaitingOrder(fill, 3, 5, 0);
    fill.type = 4;
    book.ArmFromFill(fill, 0);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_TRUE(host.messages[0].startsWith(QStringLiteral("商品%s,超過漲跌停價")));
    EXPECT_EQ(book.levels().size(), 1u);
    // The entry is used up all the same, so its level is the only one left, with nothing
    // remaining.
    EXPECT_EQ(book.levels()[0].Orders[0].remaining, 0);
}

TEST_F(StrategyBookTest, ATrailingStopFollowsTheMarketAndNeverMovesBack)
{
    armTrailingBuyStop();
    ASSERT_NE(levelAt(row(27), 'B'), nullptr);
    // The trailing kind arms a stop alone, with no take-profit distance.
    EXPECT_EQ(levelAt(row(27), 'B')->Orders[0].profitTicks, 0);

    // Ticks of 2 on a stop 3 rows above the market: it moves to 2 rows above the last price.
    book.levels()[std::size_t(book.index().at({u"100.03", 'B'}))].Orders[0].stopTicks = 2;
    book.Evaluate(99.99);   // row 31: the stop follows to row 29
    // The order moves as a whole: the old level goes and the label is kept.
    EXPECT_EQ(levelAt(row(27), 'B'), nullptr);
    ASSERT_NE(levelAt(row(29), 'B'), nullptr);
    EXPECT_EQ(levelAt(row(29), 'B')->Orders[0].label, u"A");
    // Two rows above row 30 would be row 28, further from the market than row 29. A buy stop moves
    // only downwards, so it stays.
    book.Evaluate(100.00);   // the market rises again
    EXPECT_NE(levelAt(row(29), 'B'), nullptr);
    EXPECT_TRUE(host.sends.empty());
    // Past the stop at row 29 (100.01), so the buy leaves.
    book.Evaluate(100.02);
    ASSERT_EQ(host.sends.size(), 1u);
    EXPECT_EQ(host.sends[0].side, 'B');
}

TEST_F(StrategyBookTest, ATrailingCloseSplitsByTheLotMaximum)
{
    struct Case {
        std::int32_t quantity, lotMax;
        // 1234 = 499 + 499 + 236. A maximum of 0 counts as 1, which gives 3 orders of 1 instead of
        // a split that cannot advance.
        std::vector<std::int32_t> orders;
    } cases[] = {{1234, 499, {499, 499, 236}}, {499, 499, {499}}, {3, 0, {1, 1, 1}}};
    for (const Case& c : cases) {
        // A new book for each case, because a second close in the same book would replace the
        // first, and the labels are expected to start at "A".
        BookHost caseHost;
        StrategyBook closing{rows, caseHost};
        closing.kind = kTrailingStop;
        closing.off = false;
        closing.PlaceTrailingClose({'S', c.quantity, c.lotMax, 2, 0, row(32), '9', 100.00});
        SCOPED_TRACE(c.quantity);
        ASSERT_EQ(closing.levels().size(), 1u);
        const tagSTRATEGYQUICKSYMINFO& level = closing.levels()[0];
        EXPECT_EQ(level.Side, 'S');
        // All parts stay on one level whose quantity is their sum, with one label recorded for
        // each part.
        EXPECT_EQ(level.Quantity, c.quantity);
        std::vector<std::int32_t> sizes;
        for (const StrategyOrder& o : level.Orders)
            sizes.push_back(o.remaining);
        EXPECT_EQ(sizes, c.orders);
        EXPECT_EQ(closing.closeLabels().size(), c.orders.size());
        EXPECT_EQ(closing.closeLabels().front(), u"A");
    }
}

TEST_F(StrategyBookTest, AnotherTrailingCloseReplacesTheOrdersOfTheLastOneAndItsStopsTrailAndFire)
{
    armTrailingBuyStop();   // another strategy's stop: label "A"
    ASSERT_NE(levelAt(row(27), 'B'), nullptr);

    book.PlaceTrailingClose({'S', 1234, 499, 2, 0, row(32), '9', 100.00});
    // "A" is taken by the buy stop, so the three parts 499, 499 and 236 get B, C and D.
    EXPECT_EQ(book.closeLabels(), (std::vector<std::u16string>{u"B", u"C", u"D"}));
    const tagSTRATEGYQUICKSYMINFO* first = levelAt(row(32), 'S');
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Orders[2].label, u"D");
    EXPECT_EQ(first->Orders[2].direction, 0) << "a sell stop below the market";
    EXPECT_EQ(first->Orders[2].stopTicks, 2);

    // Again, 600 units at the same price, 3 ticks: the earlier orders go (and their units with
    // them), their first two labels come back.
    book.PlaceTrailingClose({'S', 600, 499, 3, 0, row(32), '9', 100.00});
    const tagSTRATEGYQUICKSYMINFO* second = levelAt(row(32), 'S');
    ASSERT_NE(second, nullptr);
    // 600 = 499 + 101, so two orders. A level quantity of 1834 would mean that the earlier close
    // had not been taken off.
    ASSERT_EQ(second->Orders.size(), 2u);
    EXPECT_EQ(second->Orders[0].label, u"B");
    EXPECT_EQ(second->Orders[1].label, u"C");
    EXPECT_EQ(second->Quantity, 600);
    EXPECT_EQ(book.closeLabels(), (std::vector<std::u16string>{u"B", u"C"}));
    // A, B and C are in use; the third label of the earlier close has been given back.
    EXPECT_EQ(book.labelCounter(), 3);
    ASSERT_NE(levelAt(row(27), 'B'), nullptr) << "the other strategy's stop stays";

    // The market rises 5 rows (the other strategy's buy stop fires): the close's stops follow
    // to 3 rows below it; 3 rows back down they fire, once.
    const auto sold = [&] {
        // Only sells are added up, as the buy stop at row 27 fires on the same rise and sends too.
        std::int32_t units = 0;
        for (const StrategySendRequest& r : host.sends)
            units += r.side == 'S' ? r.quantity : 0;
        return units;
    };
    // Row 25 with 3 ticks puts the stops at row 28 (100.02). The price then falls to exactly that
    // row, which is enough to fire both, 499 + 101 units; row 29 finds nothing left to send.
    book.Evaluate(row(25));
    EXPECT_EQ(levelAt(row(32), 'S'), nullptr);
    ASSERT_NE(levelAt(row(28), 'S'), nullptr);
    EXPECT_EQ(sold(), 0);
    book.Evaluate(row(28));
    book.Evaluate(row(29));
    EXPECT_EQ(sold(), 600);
}

TEST_F(StrategyBookTest, LimitSendsMoveByTheOffsetAndAnOrderNotSentIsToldAndNeverResent)
{
    book.kind = kTouchPrice;
    book.sendPriceKind = -1;
    book.AddTouchOrder('B', 1, row(20), 2);   // 100.10, sent 2 rows higher
    book.AddTouchOrder('S', 1, row(59), 5);   // 99.71, 5 rows lower: off the ladder
    book.Evaluate(100.10);
    ASSERT_EQ(host.sends.size(), 1u);
    EXPECT_EQ(host.sends[0].price, u"100.12");
    EXPECT_EQ(host.sends[0].priceKindText, u"LMT");
    EXPECT_EQ(host.sends[0].sendPriceKind, -1);

    // The sell would need row 64, but the ladder ends at row 60. Without a price the host is never
    // asked, so the sends stay at 1 and a message tells of the order instead.
    book.Evaluate(99.71);
    EXPECT_EQ(host.sends.size(), 1u);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_TRUE(host.messages[0].startsWith(QStringLiteral("策略委託未送出：買賣：Sell")));
    EXPECT_FALSE(host.linesContain(QStringLiteral("<觸到價格送單><策略：觸價><委託單：買賣：Sell")));

    // Here the request does reach the host and is turned down: it counts among the sends and
    // brings a second message. Going up and back to 100.00 does not retry it.
    host.answer = -1;
    book.AddTouchOrder('B', 4, row(30), 0);
    book.Evaluate(100.00);
    EXPECT_EQ(host.sends.size(), 2u);
    EXPECT_EQ(host.messages.size(), 2u);
    book.Evaluate(100.01);
    book.Evaluate(100.00);
    EXPECT_EQ(host.sends.size(), 2u);
}

TEST_F(StrategyBookTest, QuotesAndReportsArrivingDuringASendSendNothingTwice)
{
    book.kind = kStopLossTakeProfit;
    EntryReport fill = entry('B', row(10), 1);
    book.AddWaitingOrder(fill, 3, 5, 0);
    fill.type = 4;
    book.ArmFromFill(fill, 0);
    // Runs inside the first send: a quote for each leg, then another fill of the same entry. None
    // of them may lead to a second send.
    host.duringSend = [&] {
        book.Evaluate(100.25);
        book.Evaluate(100.17);
        EntryReport again = fill;
        // With a new trade number it is not a plain repeat, so telling reports apart by that
        // number would not be enough to keep it from arming again.
        again.tradeNo = 78;
        book.ArmFromFill(again, 0);
    };
    book.Evaluate(100.25);
    book.Evaluate(100.17);
    EXPECT_EQ(host.sends.size(), 1u);

    // Not a number or not above 0: no evaluation.
    book.kind = kTouchPrice;
    book.AddTouchOrder('S', 1, row(30), 0);
    book.Evaluate(std::nan(""));
    // A price of 0 would meet any "at or under" condition, so it has to be refused before the
    // triggers are looked at.
    book.Evaluate(0);
    EXPECT_EQ(host.sends.size(), 1u);
}

TEST_F(StrategyBookTest, DeletingAWaitingEntryCancelsItsOrderAndDeletingAllLogsItsFrame)
{
    book.kind = kStopLossTakeProfit;
    book.AddWaitingOrder(entry('B', row(10), 2), 3, 5, 0);
    // The entry behind a waiting strategy is an order already at work, so removing the strategy
    // must also cancel it, by the key and sheet number from its report.
    book.DeleteStrategiesAt('B', row(10));
    ASSERT_EQ(host.cancels.size(), 1u);
    EXPECT_EQ(host.cancels[0], u"K1/W0001");
    // Deleting at one price empties the level but leaves it in the book; DeleteAllStrategies
    // removes the levels themselves.
    EXPECT_EQ(levelAt(row(10), 'B')->Orders.size(), 0u);

    // Cleared so that front() is the first line of the full deletion and not one from the steps
    // before.
    host.lines.clear();
    book.DeleteAllStrategies();
    EXPECT_TRUE(book.levels().empty());
    ASSERT_GE(host.lines.size(), 3u);
    EXPECT_EQ(host.lines.front(), QStringLiteral("<清除所有洗價設定>"));
    EXPECT_EQ(host.lines[1], QStringLiteral("<全部刪除停損單設定><開始>"));
    EXPECT_EQ(host.lines.back(), QStringLiteral("<全部刪除停損單設定><結束>"));
}

TEST(StrategySends, TheControlsArgumentsOfStrategyAndDirectOrders)
{
    StrategySendRequest market;
    market.price = u"S0";
    market.priceKindText = u"MKT";
    market.side = 'S';
    market.quantity = 2;
    market.positionKind = '2';
    market.market = true;
    market.tag = u"1SSOTSO";
    // The first flag chooses stocks or futures; the "7" is the quantity edit's text, used only by
    // orders that bring no quantity of their own.
    OrderContext futures{false, false, u"7", kTouchPrice, u"1S"};
    std::optional<StrategyOrderArgs> a = MakeStrategyOrder(market, futures);
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->stock);
    EXPECT_EQ(a->tran, 'T');
    EXPECT_EQ(a->fordt, u"IOC");
    EXPECT_EQ(a->prcml, u"MKT");
    // Follows the position kind: '2' gives 'Y' here, '0' gives 'N' below.
    EXPECT_EQ(a->dayTrade, 'Y');
    EXPECT_EQ(a->qty, 2);
    EXPECT_EQ(a->orderInfo, u"1SSOTSO");
    EXPECT_EQ(a->info, u"AA");

    // The copy keeps market set to true, so the "ROD" expected below follows from the changed
    // price fields and not from that flag.
    StrategySendRequest limit = market;
    limit.sendPriceKind = -1;
    limit.price = u"100.12";
    limit.priceKindText = u"LMT";
    limit.positionKind = '0';
    a = MakeStrategyOrder(limit, futures);
    EXPECT_EQ(a->fordt, u"ROD");
    EXPECT_EQ(a->dayTrade, 'N');

    // Stocks: always "ROD" and "LMT", units of a thousand shares.
    OrderContext stocks{true, false, u"7", kTouchPrice, u"1S"};
    StrategySendRequest buy = market;
    buy.price = u"M0";
    buy.priceKindText = u"";
    buy.quantity = 3;
    a = MakeStrategyOrder(buy, stocks);
    // 3 units * 1000 shares.
    EXPECT_EQ(a->qty, 3000);
    EXPECT_EQ(a->fordt, u"ROD");
    EXPECT_EQ(a->prcml, u"LMT");
    EXPECT_EQ(a->tran, 'C');

    // An entry order takes the edit's quantity in the stop kinds only, and the window's tag.
    StrategySendRequest entryOrder;
    entryOrder.price = u"100.20";
    entryOrder.priceKindText = u"LMT";
    // In the touch kind an entry request gives no order at all, so callers must test the result
    // before using it.
    EXPECT_FALSE(MakeStrategyOrder(entryOrder, futures));
    futures.kind = kStopLossTakeProfit;
    a = MakeStrategyOrder(entryOrder, futures);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->qty, 7);
    EXPECT_EQ(a->orderInfo, u"1S");
    EXPECT_EQ(a->fordt, u"ROD");

    // A direct order keeps the time condition it is given, and its orderInfo is "H" instead of a
    // strategy tag. "MKT" comes from the price text "S0".
    a = MakeDirectOrder(u"S0", 'B', '9', u"FOK", futures);
    EXPECT_EQ(a->prcml, u"MKT");
    EXPECT_EQ(a->fordt, u"FOK");
    EXPECT_EQ(a->orderInfo, u"H");
    EXPECT_EQ(a->info, u"AB");

    // Full chunks first, then the rest. A maximum of 0 counts as 1, and a quantity of 0 gives no
    // chunk rather than an empty one.
    EXPECT_EQ(CloseChunks(250, 100), (std::vector<std::int32_t>{100, 100, 50}));
    EXPECT_EQ(CloseChunks(3, 0), (std::vector<std::int32_t>{1, 1, 1}));
    EXPECT_TRUE(CloseChunks(0, 100).empty());
}
