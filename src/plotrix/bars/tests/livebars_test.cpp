// Live updates between loads: history records on the last day bar, ticks on minute bars,
// the bar clock, and a reload giving the same bars as the live path.
#include "bar_fixture.h"

#include "plotrix/bars/livebars.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace plotrix;
using namespace plotrix::testing;

namespace {

class LiveDay : public ::testing::Test {
protected:
    void SetUp() override
    {
        q.fields = {{4, 20}, {2, 21}, {3, 19}, {1, 20}, {8, 100}};
        const ChartHisRecord last = record(at(0, 0), kNaN, kNaN, kNaN, kNaN, 0);
        std::vector<ChartHisRecord> recs = dayRecords(5);
        recs.push_back(last);
        s.setSymbol(10, false);
        ASSERT_TRUE(s.loadHistory(recs.data(), int32_t(recs.size()), 0, 100, q));
    }
    const _KLINEDATA& lastBar() const { return s.bars().back(); }

    TableQuotes q;
    BarSeries s;
    LiveBars live{s};
};

TEST_F(LiveDay, LastBarFollowsTheLiveRecordsHighOnlyRisingLowOnlyFalling)
{
    struct Step {
        double o, h, l, c;
        double wantHigh, wantLow;
    };
    const Step steps[] = {
        {20, 21, 19, 20.5, 21, 19},
        {20, 20.8, 19.5, 22, 22, 19}, // a close above the high lifts it
        {20, 22, 18.5, 18.7, 22, 18.5},
    };
    for (const Step& st : steps) {
        ChartHisRecord r = record(at(10, 0), st.o, st.h, st.l, st.c, 0);
        r.TickVolume = 2;
        const LiveBars::Change c = live.applyRecord(r, q);
        EXPECT_EQ(c.bar, s.count() - 1);
        EXPECT_EQ(lastBar().Close, st.c);
        EXPECT_EQ(lastBar().High, st.wantHigh);
        EXPECT_EQ(lastBar().Low, st.wantLow);
        EXPECT_EQ(s.drawLines().back().Close, st.c);
    }
    EXPECT_EQ(lastBar().Volume, 100u);
    EXPECT_EQ(lastBar().Trend, TrendDown);
}

TEST_F(LiveDay, RecordsFlaggedNotToMergeOrInAMinuteChartChangeNothing)
{
    const _KLINEDATA before = lastBar();
    ChartHisRecord r = record(at(10, 0), 30, 31, 29, 30, 0);
    r.Flags = kHisNoMerge;
    EXPECT_EQ(live.applyRecord(r, q).bar, -1);
    s.setCycle(BarSeries::MinuteCycle, 5);
    r.Flags = 0;
    EXPECT_EQ(live.applyRecord(r, q).bar, -1);
    EXPECT_EQ(std::memcmp(&before, &lastBar(), sizeof before), 0);
}

TEST_F(LiveDay, IndexAmountIsVolumeTimesThousandAndStockAmountUsesTheUnit)
{
    ChartHisRecord r = record(at(10, 0), 20, 21, 19, 20, 0);
    r.TickVolume = 5;
    const double amountBefore = lastBar().Amount;
    live.applyRecord(r, q);
    EXPECT_EQ(lastBar().Amount, amountBefore + 5 * 20 * 10.0);
    s.setSymbol(10, true);
    q.fields[quotefield::TotalVolume] = 4321;
    live.applyRecord(r, q);
    EXPECT_EQ(lastBar().Volume, 4321u);
    EXPECT_EQ(lastBar().Amount, 4321 * 1000.0);
}

TEST_F(LiveDay, TheClockStopsAtItsFirstFiringWithoutAddingBars)
{
    const int before = s.curBarCount;
    EXPECT_TRUE(s.clockOn);
    EXPECT_EQ(live.addEmptyBars(false, at(10, 0)).added, 0);
    EXPECT_FALSE(s.clockOn);
    EXPECT_EQ(s.curBarCount, before);
}

// A 5-minute chart at 09:02 with a trade in the 09:00 bar.
class LiveMinutes : public ::testing::Test {
protected:
    void SetUp() override
    {
        q.clock = at(9, 2);
        s.setCycle(BarSeries::MinuteCycle, 5);
        s.setSymbol(1, false);
        minutes = minuteSlots(5, 1);
        ASSERT_TRUE(s.loadMinutes(minutes.data(), int32_t(minutes.size()), q));
        ASSERT_EQ(s.curBarCount, 1);
    }
    LiveBars::Change send(int64_t t, double price, uint32_t volume)
    {
        q.clock = std::max(q.clock, t);
        return live.applyTick(tick(t, price, volume), q);
    }
    const _KLINEDATA& bar(int i) const { return s.bars()[size_t(i)]; }

    TableQuotes q;
    BarSeries s;
    LiveBars live{s};
    std::vector<ChartHisRecord> minutes;
};

TEST_F(LiveMinutes, ATickInsideTheCurrentBarMergesIntoIt)
{
    const LiveBars::Change c = send(at(9, 0, 30), 52, 3);
    EXPECT_EQ(c.bar, 0);
    EXPECT_TRUE(c.closeChanged);
    EXPECT_EQ(bar(0).Close, 52);
    EXPECT_EQ(bar(0).High, 52);
    EXPECT_EQ(bar(0).Volume, 13u);
    EXPECT_EQ(bar(0).Amount, 10 * 50.5 + 3 * 52.0);
    EXPECT_EQ(s.curBarCount, 1);
}

TEST_F(LiveMinutes, ALaterTickFirstOpensFlatBarsThenLandsInItsOwn)
{
    const LiveBars::Change c = send(at(9, 10, 30), 49, 4);
    EXPECT_EQ(c.added, 2);
    EXPECT_EQ(c.bar, 2);
    EXPECT_EQ(s.curBarCount, 3);
    const _KLINEDATA& flat = bar(1);
    EXPECT_EQ(flat.Open, 50.5);
    EXPECT_EQ(flat.High, 50.5);
    EXPECT_EQ(flat.Low, 50.5);
    EXPECT_EQ(flat.Close, 50.5);
    EXPECT_EQ(flat.Volume, 0u);
    EXPECT_EQ(flat.Trend, TrendFlat);
    // The first trade of a bar sets all four prices.
    EXPECT_EQ(bar(2).Open, 49);
    EXPECT_EQ(bar(2).High, 49);
    EXPECT_EQ(bar(2).Volume, 4u);
    EXPECT_EQ(s.lastBarTime, at(9, 10));
}

TEST_F(LiveMinutes, ALateTickGoesIntoItsOwnBarAndTheCurrentBarStays)
{
    send(at(9, 10, 30), 49, 4);
    const LiveBars::Change c = send(at(9, 6), 53, 2); // late, belongs to the flat 09:05 bar
    EXPECT_EQ(c.bar, 1);
    EXPECT_EQ(s.curBarCount, 3);
    EXPECT_EQ(bar(1).Open, 53);
    EXPECT_EQ(bar(1).Volume, 2u);
    // The clock carries on from the current bar and never flattens the bars before it.
    live.addEmptyBars(false, at(9, 15, 1));
    EXPECT_EQ(s.curBarCount, 4);
    EXPECT_EQ(bar(1).Volume, 2u);
    EXPECT_EQ(bar(2).Volume, 4u);
    EXPECT_EQ(bar(3).Close, 49);
    // Older than every bar: dropped.
    EXPECT_EQ(send(at(8, 50), 60, 1).bar, -1);
}

TEST_F(LiveMinutes, AfterTheLastSlotTheClockStopsAndATickAtItsEndStillMerges)
{
    live.addEmptyBars(false, at(13, 40));
    EXPECT_EQ(s.curBarCount, s.count());
    EXPECT_FALSE(s.clockOn);
    const int last = s.count() - 1;
    EXPECT_EQ(s.barStart(last), at(13, 25));
    EXPECT_EQ(send(at(13, 30), 48, 7).bar, last);
    EXPECT_EQ(bar(last).Close, 48);
    EXPECT_EQ(send(at(13, 31), 47, 7).bar, -1);
    EXPECT_EQ(bar(last).Close, 48);
}

// Ticks replayed live and the same trades loaded as minute records give the same bars.
TEST(LiveReload, MinuteBarsMatchAFullReloadBarByBar)
{
    struct Trade {
        int64_t t;
        double price;
        uint32_t volume;
    };
    const std::vector<Trade> trades = {{at(9, 0, 5), 50, 10}, {at(9, 1, 0), 51, 5},  {at(9, 12, 0), 49.5, 3},
                                       {at(9, 13, 0), 49, 1}, {at(9, 21, 30), 52, 8}};
    TableQuotes q;
    q.clock = at(8, 59);
    q.fields[quotefield::Reference] = 50;
    BarSeries live;
    live.setCycle(BarSeries::MinuteCycle, 5);
    live.setSymbol(200, false);
    const auto empty = minuteSlots(5, 0);
    ASSERT_TRUE(live.loadMinutes(empty.data(), int32_t(empty.size()), q));
    LiveBars updates(live);
    for (const Trade& tr : trades) {
        q.clock = tr.t;
        updates.applyTick(tick(tr.t, tr.price, tr.volume), q);
    }
    q.clock = at(9, 23);
    updates.addEmptyBars(false, q.clock);

    // The data centre's minute records of the same trades.
    auto recs = minuteSlots(5, 0);
    for (const Trade& tr : trades) {
        ChartHisRecord& r = recs[size_t((tr.t - at(9, 0)) / 300)];
        if (r.Volume == kMissingVolume)
            r = record(r.Time, tr.price, tr.price, tr.price, tr.price, 0);
        r.High = std::max(r.High, tr.price), r.Low = std::min(r.Low, tr.price), r.Close = tr.price;
        r.Volume += tr.volume;
    }
    for (size_t i = 1; i < 4; ++i) // slots between trades: no trades, close carried
        if (recs[i].Volume == kMissingVolume)
            recs[i] = record(recs[i].Time, recs[i - 1].Close, recs[i - 1].Close, recs[i - 1].Close, recs[i - 1].Close, 0);
    BarSeries reload;
    reload.setCycle(BarSeries::MinuteCycle, 5);
    reload.setSymbol(200, false);
    ASSERT_TRUE(reload.loadMinutes(recs.data(), int32_t(recs.size()), q));

    ASSERT_EQ(live.curBarCount, reload.curBarCount);
    for (int i = 0; i < live.curBarCount; ++i) {
        const _KLINEDATA& a = live.bars()[size_t(i)];
        const _KLINEDATA& b = reload.bars()[size_t(i)];
        EXPECT_EQ(a.Open, b.Open) << "bar " << i;
        EXPECT_EQ(a.High, b.High) << "bar " << i;
        EXPECT_EQ(a.Low, b.Low) << "bar " << i;
        EXPECT_EQ(a.Close, b.Close) << "bar " << i;
        EXPECT_EQ(a.Volume, b.Volume) << "bar " << i;
    }
    // Amounts: live sums trade by trade, a reload prices the bar's volume at its close.
    EXPECT_EQ(live.bars()[4].Amount, reload.bars()[4].Amount);
}

} // namespace

// A chart opened before the data centre had a price: the clock opens bars flat at no price. The
// first tick prices them at the reference price, or at its own when the reference is still
// unknown; a reload after later trades puts the slots before them at the reference too, not at
// the newest price.
TEST(LiveReload, BarsOpenedBeforeTheFirstQuoteTakeTheReferencePrice)
{
    for (const bool referenceKnown : {true, false}) {
        SCOPED_TRACE(referenceKnown ? "reference known" : "no reference");
        TableQuotes q;
        q.clock = at(9, 2);
        BarSeries live;
        live.setCycle(BarSeries::MinuteCycle, 5);
        live.setSymbol(1, false);
        const auto empty = minuteSlots(5, 0);
        ASSERT_TRUE(live.loadMinutes(empty.data(), int32_t(empty.size()), q));
        ASSERT_TRUE(std::isnan(live.bars()[0].Close));
        LiveBars updates(live);
        updates.addEmptyBars(false, at(9, 11));
        ASSERT_EQ(live.curBarCount, 3);
        if (referenceKnown)
            q.fields[quotefield::Reference] = 50;
        q.clock = at(9, 12);
        const LiveBars::Change c = updates.applyTick(tick(at(9, 12), 51, 4), q);
        EXPECT_EQ(c.first, 0);
        EXPECT_EQ(c.bar, 2);
        const double flat = referenceKnown ? 50 : 51;
        for (int i : {0, 1}) {
            const _KLINEDATA& b = live.bars()[size_t(i)];
            EXPECT_EQ(b.Open, flat) << i;
            EXPECT_EQ(b.High, flat) << i;
            EXPECT_EQ(b.Low, flat) << i;
            EXPECT_EQ(b.Close, flat) << i;
            EXPECT_EQ(b.Volume, 0u) << i;
        }
        EXPECT_EQ(live.bars()[2].Open, 51);
        // Priced once: a later tick leaves them alone.
        EXPECT_EQ(updates.applyTick(tick(at(9, 13), 52, 1), q).first, -1);
    }

    TableQuotes q;
    q.clock = at(9, 14);
    q.fields[quotefield::Reference] = 50;
    q.fields[quotefield::Last] = 52;
    auto recs = minuteSlots(5, 0);
    recs[2] = record(at(9, 10), 51, 52, 51, 52, 5);
    BarSeries reload;
    reload.setCycle(BarSeries::MinuteCycle, 5);
    reload.setSymbol(1, false);
    ASSERT_TRUE(reload.loadMinutes(recs.data(), int32_t(recs.size()), q));
    ASSERT_EQ(reload.curBarCount, 3);
    EXPECT_EQ(reload.bars()[0].Close, 50);
    EXPECT_EQ(reload.bars()[1].Close, 50);
    EXPECT_EQ(reload.bars()[2].Close, 52);
}
