// Full loads: records into bars, the window shown, the last day, week or month bar completed
// from the live quote, and the minute chart's current bar with the slots the clock passed.
#include "bar_fixture.h"

#include <gtest/gtest.h>

using namespace plotrix;
using namespace plotrix::testing;

namespace {

// With 500 day records the window starts at 500 - 150 = 350. With 100 it starts at 0 and keeps
// length 150, so it reaches past the last bar and code that walks the window must stop at the bar
// count.
TEST(BarSeriesLoad, ShowsTheNewestHundredFiftyBarsUpToTheCurrentOne)
{
    struct Case {
        int records;
        bool keep;
        uint32_t drawStart, drawLength;
        int start, length;
    };
    const Case cases[] = {
        {500, false, 0, 0, 350, 150},
        {100, false, 0, 0, 0, 150},
        {500, true, 120, 80, 120, 80}, // a kept window that does not start at 0
        {500, true, 0, 80, 350, 150},  // a window starting at 0 is not kept
    };
    for (const Case& c : cases) {
        TableQuotes q;
        BarSeries s;
        const auto recs = dayRecords(c.records);
        ASSERT_TRUE(s.loadHistory(recs.data(), int32_t(recs.size()), 0, 100, q));
        EXPECT_EQ(s.count(), c.records);
        EXPECT_EQ(s.curBarCount, c.records);
        const BarSeries::Window w = s.window(c.keep, c.drawStart, c.drawLength);
        EXPECT_EQ(w.StartIndex, c.start) << c.records << " keep " << c.keep;
        EXPECT_EQ(w.Length, c.length);
        // The drawn lines hold one entry per loaded record, not just per visible bar, so the same
        // index addresses a bar and its line.
        ASSERT_EQ(s.drawLines().size(), size_t(c.records));
        EXPECT_EQ(s.drawLines()[5].Close, s.bars()[5].Close);
        EXPECT_EQ(s.drawLines()[5].Time, recs[5].Time);
    }
}

TEST(BarSeriesLoad, ConvertsPricesVolumesAmountsAndTrend)
{
    TableQuotes q;
    BarSeries s;
    // The unit has to be set before the load, because the load works out each amount as volume
    // times close times unit.
    s.setSymbol(1000, false);
    std::vector<ChartHisRecord> recs = {record(at(0, 0) - 3 * 86400, 10, 12, 9, 11, 5),
                                        record(at(0, 0) - 2 * 86400, 11, 12, 9, 10, kMissingVolume),
                                        record(at(0, 0) - 86400, 10, 10, 10, 10, 0)};
    // The quote repeats the last record's close and volume, so completing the last bar from it
    // leaves that bar flat.
    q.fields[quotefield::Last] = 10;
    q.fields[quotefield::TotalVolume] = 0;
    ASSERT_TRUE(s.loadHistory(recs.data(), 3, 0, 100, q));
    // 5 traded at a close of 11 with unit 1000 gives 55000.
    EXPECT_EQ(s.bars()[0].Amount, 5 * 11 * 1000.0);
    EXPECT_EQ(s.bars()[0].Trend, TrendUp);
    // A missing volume must give a missing amount; multiplying the marker value would show a huge
    // turnover.
    EXPECT_TRUE(isMissingAmount(s.bars()[1].Amount));
    EXPECT_EQ(s.bars()[1].Trend, TrendDown);
    EXPECT_EQ(s.bars()[2].Trend, TrendFlat);
    // The records count back from 11 December, so three days earlier is the 8th.
    EXPECT_EQ(s.bars()[0].Time.Day, 8);
}

TEST(BarSeriesLoad, AmountsUseTheCloseInDecimalNotInPriceNotation)
{
    TableQuotes q;
    BarSeries s;
    // 99.16 in 32nds is 99.5.
    s.setSymbol(1, false, KtFormatValue{.decimals = 2, .fractionDigits = 0, .fractionDenominator = 32});
    // The amount is checked on the first of two records, since the last one is open to completion
    // from the quote.
    const ChartHisRecord r[2] = {record(at(0, 0) - 86400, 99.16, 99.16, 99.16, 99.16, 10), record(at(0, 0), 99, 99, 99, 99, 0)};
    ASSERT_TRUE(s.loadHistory(r, 2, 0, 100, q));
    // The raw notation would give 991.6 instead of 995.
    EXPECT_DOUBLE_EQ(s.bars()[0].Amount, 10 * 99.5);
}

TEST(BarSeriesLoad, EmptyOrMissingRecordsAreHandledWithoutLosingBars)
{
    TableQuotes q;
    BarSeries s;
    const auto recs = dayRecords(20);
    ASSERT_TRUE(s.loadHistory(recs.data(), 20, 0, 100, q));
    // A null pointer or a negative count is refused with false before the series is touched,
    // whereas a valid pointer with count 0 is a successful load that empties it.
    EXPECT_FALSE(s.loadHistory(nullptr, 5, 0, 100, q));
    EXPECT_FALSE(s.loadHistory(recs.data(), -1, 0, 100, q));
    EXPECT_EQ(s.count(), 20) << "a refused load keeps the old bars";
    ASSERT_TRUE(s.loadHistory(recs.data(), 0, 0, 100, q));
    EXPECT_EQ(s.count(), 0);
    EXPECT_EQ(s.curBarCount, 0);
    EXPECT_TRUE(s.drawLines().empty());
}

// The last day bar is completed from the live quote: last price, then high, low and open,
// then the reference price when nothing traded.
TEST(BarSeriesLoad, CompletesTheLastDayBarFromTheLiveQuote)
{
    struct Case {
        const char* what;
        ChartHisRecord last;
        std::map<int16_t, double> fields;
        double o, h, l, c;
    };
    const int64_t today = at(0, 0);
    // The field keys are 1 open, 2 high, 3 low, 4 last and 5 reference. Prices still missing after
    // the quote is read collapse to the close, so a last price of 22 alone gives 22 four times. In
    // the final case the record's open of 20 stays, while its range of 20 to 21 widens to 17 to
    // 25.
    const Case cases[] = {
        {"last price with the day's range", record(today, kNaN, kNaN, kNaN, kNaN, 0),
         {{1, 20}, {2, 23}, {3, 19}, {4, 22}}, 20, 23, 19, 22},
        {"last price only", record(today, kNaN, kNaN, kNaN, kNaN, 0), {{4, 22}}, 22, 22, 22, 22},
        {"nothing traded: reference price", record(today, kNaN, kNaN, kNaN, kNaN, 0), {{5, 18}}, 18, 18, 18, 18},
        {"the quote widens the record's range", record(today, 20, 21, 20, 21, 0),
         {{2, 25}, {3, 17}, {4, 24}}, 20, 25, 17, 24},
    };
    for (const Case& c : cases) {
        TableQuotes q;
        q.fields = c.fields;
        BarSeries s;
        ASSERT_TRUE(s.loadHistory(&c.last, 1, 0, 100, q));
        const _KLINEDATA& b = s.bars()[0];
        EXPECT_EQ(b.Open, c.o) << c.what;
        EXPECT_EQ(b.High, c.h) << c.what;
        EXPECT_EQ(b.Low, c.l) << c.what;
        EXPECT_EQ(b.Close, c.c) << c.what;
        // The line point carries its own close, so completing the bar has to update it as well.
        EXPECT_EQ(s.drawLines()[0].Close, c.c) << c.what;
    }
}

TEST(BarSeriesLoad, DayVolumeComesFromTheQuoteAndAnIndexAmountIsVolumeTimesThousand)
{
    const ChartHisRecord last = record(at(0, 0), 20, 21, 19, 20, 7);
    for (bool index : {false, true}) {
        TableQuotes q;
        q.fields = {{4, 20}, {8, 1234.9}};
        BarSeries s;
        s.setSymbol(100, index);
        ASSERT_TRUE(s.loadHistory(&last, 1, 0, 100, q));
        // The quote's total replaces the record's 7, and its fraction is cut off, not rounded:
        // 1234.9 becomes 1234.
        EXPECT_EQ(s.bars()[0].Volume, 1234u);
        // The index amount ignores both price and unit, giving 1234000; the stock amount is 1234 *
        // 20 * 100 = 2468000.
        EXPECT_EQ(s.bars()[0].Amount, index ? 1234 * 1000.0 : 1234 * 20 * 100.0);
    }
}

// A week bar already counts the days before today; today's volume is added only while the
// history does not hold it yet.
TEST(BarSeriesLoad, WeekBarAddsTodaysVolumeOnlyWhenTheHistoryLacksIt)
{
    const ChartHisRecord last = record(at(0, 0), 20, 21, 19, 20, 300);
    for (bool trueVol : {false, true}) {
        TableQuotes q;
        q.fields = {{4, 20}, {8, 50}};
        q.trueVol = trueVol;
        BarSeries s;
        s.setCycle(BarSeries::WeekCycle, 1);
        s.setSymbol(10, false);
        ASSERT_TRUE(s.loadHistory(&last, 1, 0, 100, q));
        EXPECT_EQ(s.bars()[0].Volume, trueVol ? 300u : 350u);
        // The amount follows the final volume: 350 gives 70000 and 300 gives 60000.
        EXPECT_EQ(s.bars()[0].Amount, s.bars()[0].Volume * 20 * 10.0);
    }
}

TEST(BarSeriesLoad, MinuteChartFlattensPassedSlotsUpToTheExchangeClock)
{
    TableQuotes q;
    q.clock = at(9, 17, 30); // slot 09:15 is forming
    BarSeries s;
    s.setCycle(BarSeries::MinuteCycle, 5);
    std::vector<ChartHisRecord> recs = dayRecords(3);
    const auto today = minuteSlots(5, 2); // trades at 09:00 and 09:05
    recs.insert(recs.end(), today.begin(), today.end());
    // The third argument tells the load how many records at the end are today's slots, here 54
    // from 09:00 to 13:30; the three before them are history.
    ASSERT_TRUE(s.loadHistory(recs.data(), int32_t(recs.size()), int32_t(today.size()), 100, q));
    // 09:10 passed without trades and is flat at 09:05's close; 09:15 is current.
    EXPECT_EQ(s.curBarCount, 3 + 4);
    const _KLINEDATA& passed = s.bars()[3 + 2];
    EXPECT_EQ(passed.Open, 50.5);
    EXPECT_EQ(passed.Close, 50.5);
    EXPECT_EQ(passed.Volume, 0u);
    EXPECT_EQ(passed.Trend, TrendFlat);
    EXPECT_EQ(s.lastBarTime, at(9, 15));
    EXPECT_EQ(s.bars()[3 + 1].Volume, 10u) << "traded bars keep their trades";
}

TEST(BarSeriesLoad, BeforeTheFirstTradeTodaysFirstSlotIsFlatAtTheLastClose)
{
    TableQuotes q;
    // The clock is ten minutes ahead of the first slot, yet that slot is opened, so the chart has
    // a current bar before trading starts.
    q.clock = at(8, 50);
    q.fields[quotefield::Reference] = 49;
    const auto today = minuteSlots(5, 0);
    // With history: the first slot takes yesterday's close.
    {
        BarSeries s;
        s.setCycle(BarSeries::MinuteCycle, 5);
        std::vector<ChartHisRecord> recs = dayRecords(3);
        recs.insert(recs.end(), today.begin(), today.end());
        ASSERT_TRUE(s.loadMinutes(recs.data(), int32_t(recs.size()), q));
        EXPECT_EQ(s.curBarCount, 4);
        // The history closes at 100, 101 and 102, and the last of these wins over the reference
        // price of 49.
        EXPECT_EQ(s.bars()[3].Close, 102);
        EXPECT_EQ(s.bars()[3].Open, 102);
        EXPECT_EQ(s.bars()[3].Volume, 0u);
    }
    // Today's minutes alone: the reference price.
    {
        BarSeries s;
        s.setCycle(BarSeries::MinuteCycle, 5);
        ASSERT_TRUE(s.loadMinutes(today.data(), int32_t(today.size()), q));
        EXPECT_EQ(s.curBarCount, 1);
        EXPECT_EQ(s.bars()[0].Close, 49);
        // The last bar time is the slot's start, not the clock's 08:50.
        EXPECT_EQ(s.lastBarTime, at(9, 0));
    }
}

} // namespace
