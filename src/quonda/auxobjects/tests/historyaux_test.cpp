/*
 * Tests the history and tick readers through their dispatch members, on files the tests write
 * themselves. The base fixture holds one stock on exchange 1, where the current date is Monday
 * 2024-07-01 and the last trading date is the Friday before; the tick fixture adds a tick
 * registration and trading sessions. A typical test saves records for a registration, puts Handle,
 * calls UpDate and reads the result through a pointer and a count. For minute bars MakeMinute has
 * to be called before the result is read.
 */
#include "auxfixture.h"

#include "quonda/auxobjects/historyaux.h"
#include "quonda/auxobjects/tickaux.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

using namespace quonda;
using platform::Variant;
using quotes::ToHandle;

namespace {

using auxtest::local;

class HisAuxTest : public auxtest::AuxTest {
protected:
    void SetUp() override
    {
        AuxTest::SetUp();
        stock = addSymbol("2330", 1, 0xFFFF, "TSMC");
        exchange = ctrl->basicsTables().excInfo.Add();
        exchange->Exch = 1;
        exchange->AppDate = local(2024, 7, 1);
        exchange->LastDate = local(2024, 6, 28);
    }
    _REGHIS* registration(int16_t period)
    {
        return quotes::FromHandle<_REGHIS>(ctrl->RegHistoryData2(ToHandle(stock), period, 1, -1));
    }
    void write(_REGHIS* reg, const std::vector<_HISDATA>& records)
    {
        HisTable t;
        // The table takes over the registration's head before it is saved, so the file belongs to
        // that symbol and period.
        t.SetBlob(reg->Head());
        for (const _HISDATA& r : records)
            *t.Add() = r;
        t.SetChanged();
        // A failed ASSERT leaves only this helper, not the calling test, which would go on without
        // the file.
        ASSERT_TRUE(ctrl->historyCentre().Files().Save(*reg, t));
    }
    // Daily bars ending on the last trading date, closes 1, 2, 3 ...
    std::vector<_HISDATA> days(int n)
    {
        std::vector<_HISDATA> out;
        for (int i = 0; i < n; ++i) {
            _HISDATA r{};
            // The last record falls on 06-28 and each earlier one a day before, weekends included:
            // days(3) covers 06-26, 06-27 and 06-28, with closes 1, 2 and 3.
            r.Time = r.SecondDate = local(2024, 6, 28) - int64_t{n - 1 - i} * 86400;
            r.Open = r.High = r.Low = r.Close = i + 1;
            r.Volume = 1000;
            r.Flags = history::kFlagKeep;
            out.push_back(r);
        }
        return out;
    }
    std::vector<_HISDATA> bars(platform::Dispatch& aux)
    {
        const auto* p = reinterpret_cast<const _HISDATA*>(static_cast<intptr_t>(aux.get(historyaux::kDataPtr).toInt64()));
        const int n = static_cast<int>(aux.get(historyaux::kCount).toInt64());
        // Copies the bars out, so a test can compare them after further calls; a null pointer
        // counts as no bars.
        return p == nullptr ? std::vector<_HISDATA>{} : std::vector<_HISDATA>(p, p + n);
    }

    _SINFO* stock = nullptr;
    _EXCINFODATE* exchange = nullptr;
};

// With false as first argument, UpDate takes the number of newest bars to leave out and the number
// of bars to copy; with true it takes a time range.
TEST_F(HisAuxTest, UpDateCopiesTheAskedRangeAndAddsTheCurrentBar)
{
    _REGHIS* reg = registration(history::kPeriodDay);
    ASSERT_NE(reg, nullptr);
    write(reg, days(250));
    auto aux = make(CHistoryAux::kClsid);
    aux->put(historyaux::kHandle, Variant(ToHandle(reg)));

    struct Case {
        int64_t start, end;
        size_t count;
        double firstClose;
    };
    // With the current day's bar the table holds 251 bars.
    for (const Case& c : {Case{0, 100, 100, 152}, Case{10, 100, 100, 142}, Case{300, 100, 0, 0}}) {
        // The file's closes run from 1 to 250 and the current bar is the 251st. Leaving out 0 and
        // taking 100 gives bars 152 to 251, so the first close is 152; leaving out 10 gives bars
        // 142 to 241. Leaving out 300 passes the whole table and gives none.
        aux->call(historyaux::kUpDate, {Variant(false), Variant(c.start), Variant(c.end)});
        const std::vector<_HISDATA> got = bars(*aux);
        ASSERT_EQ(got.size(), c.count) << c.start;
        if (!got.empty()) {
            EXPECT_DOUBLE_EQ(got.front().Close, c.firstClose);
            // By count the bars come oldest first.
            EXPECT_LT(got.front().Time, got.back().Time);
        }
    }
    // One bar with none left out is the current day's bar alone.
    aux->call(historyaux::kUpDate, {Variant(false), Variant(int64_t{0}), Variant(int64_t{1})});
    const _HISDATA current = bars(*aux).at(0);
    EXPECT_EQ(current.Time, local(2024, 7, 1));
    EXPECT_EQ(current.SecondDate, local(2024, 7, 1));
    // No trade has reached the current bar, so its volume has all bits set instead of being 0.
    EXPECT_EQ(current.Volume, 0xFFFFFFFFu);

    // By time: newest first.
    aux->call(historyaux::kUpDate, {Variant(true), Variant(local(2024, 6, 26)), Variant(local(2024, 6, 27))});
    const std::vector<_HISDATA> range = bars(*aux);
    // Both ends of the time range are included.
    ASSERT_EQ(range.size(), 2u);
    EXPECT_EQ(range[0].Time, local(2024, 6, 27));
    EXPECT_EQ(range[1].Time, local(2024, 6, 26));

    // A negative number of bars to leave out is taken as none.
    aux->call(historyaux::kUpDate, {Variant(false), Variant(int64_t{-5}), Variant(int64_t{3})});
    EXPECT_EQ(bars(*aux).size(), 3u);
}

TEST_F(HisAuxTest, WeekBarIsAddedOnlyInANewWeek)
{
    _REGHIS* reg = registration(history::kPeriodWeek);
    auto aux = make(CHistoryAux::kClsid);
    aux->put(historyaux::kHandle, Variant(ToHandle(reg)));
    _HISDATA last{};
    last.Time = local(2024, 6, 24);
    last.Flags = history::kFlagKeep;
    // 2024-07-01 is a Monday: its week began on Sunday 2024-06-30.
    for (const auto& [second, added] : {std::pair{local(2024, 6, 29), true}, std::pair{local(2024, 6, 30), false}}) {
        // Only SecondDate moves between the rounds while Time stays at 06-24, so it is SecondDate
        // that decides whether the bar belongs to the current week.
        last.SecondDate = second;
        write(reg, {last});
        // The file was rewritten but Handle was not put again, so UpDate itself has to read the
        // new contents.
        aux->call(historyaux::kUpDate, {Variant(false), Variant(int64_t{0}), Variant(int64_t{10})});
        EXPECT_EQ(bars(*aux).size(), added ? 2u : 1u);
    }
}

// An event changes the bars before its date: prices are multiplied by its factor and volumes
// divided by it, and a bar older than several events takes each in turn.
TEST_F(HisAuxTest, ExRightsEventsAdjustOlderBarsInTurn)
{
    auto addDrd = [&](int64_t time, double factor) {
        _DRD* d = ctrl->basicsTables().drd.Add();
        ctrl->basicsTables().drd.SetPart(-1, 0, 0, "2330");
        d->Exch = 1;
        d->Time = time;
        d->Factor = factor;
    };
    // The events are added out of date order on purpose of coverage: the result must not depend on
    // their order in the table.
    addDrd(local(2024, 6, 27), 0.8);
    addDrd(local(2024, 6, 20), 0.5);
    // A factor of 0 has to be passed over; if it were applied, the closes before 06-25 would
    // become 0.
    addDrd(local(2024, 6, 25), 0);
    _REGHIS* reg = registration(history::kPeriodDay);
    std::vector<_HISDATA> file = days(10); // 2024-06-19 .. 06-28
    file[0].Volume = 333;
    write(reg, file);
    auto aux = make(CHistoryAux::kClsid);
    aux->put(historyaux::kHandle, Variant(ToHandle(reg)));
    EXPECT_TRUE(aux->get(historyaux::kHaveDrdInfo).toBool());
    aux->put(historyaux::kDrdType, Variant(uint16_t{1}));
    // Leaving out one bar drops the current day's, so exactly the file's 10 bars remain.
    aux->call(historyaux::kUpDate, {Variant(false), Variant(int64_t{1}), Variant(int64_t{100})});
    const std::vector<_HISDATA> got = bars(*aux);
    ASSERT_EQ(got.size(), 10u);
    EXPECT_DOUBLE_EQ(got[0].Close, 1 * 0.5 * 0.8);
    // The volume is rounded to a whole number after each event: 333 / 0.5 gives 666, then 666 /
    // 0.8 is 832.5 and becomes 833.
    EXPECT_EQ(got[0].Volume, static_cast<uint32_t>(std::floor(std::floor(333 / 0.5 + 0.5) / 0.8 + 0.5)));
    EXPECT_DOUBLE_EQ(got[5].Close, 6 * 0.8); // 06-24: after the first event only
    EXPECT_DOUBLE_EQ(got[9].Close, 10);      // after the last event
}

TEST_F(HisAuxTest, MergeStatisticsAndDates)
{
    _REGHIS* reg = registration(history::kPeriodDay);
    write(reg, days(3));
    auto aux = make(CHistoryAux::kClsid);
    // Called before any Handle and with a null result pointer: the answer must be 1 and nothing
    // may be written.
    EXPECT_EQ(aux->call(historyaux::kIsTrueVol, {Variant(int64_t{0}), Variant(int64_t{0})}).toInt64(), 1); // no Handle
    EXPECT_EQ(aux->get(historyaux::kAppDate).toInt64(), 0);
    aux->put(historyaux::kHandle, Variant(ToHandle(reg)));
    // Without the current day's bar the object holds the file's 3 bars, to which the merge below
    // is added.
    aux->call(historyaux::kUpDate, {Variant(false), Variant(int64_t{1}), Variant(int64_t{100})});

    auto* merged = static_cast<_HISDATA*>(std::malloc(2 * sizeof(_HISDATA)));
    merged[0] = days(3)[1];
    merged[0].Volume = 4321; // the same bar, finished since the file was written
    merged[1] = days(3)[2];
    // A minute behind the last bar, so this one matches no time in the table and has to be
    // appended.
    merged[1].Time += 60;
    aux->call(historyaux::kMinuteMerge, {Variant(ToHandle(merged)), Variant(int32_t{2}), Variant(true)});
    // Three bars, one of them replaced and one appended, make 4.
    ASSERT_EQ(bars(*aux).size(), 4u);
    EXPECT_EQ(bars(*aux).back().Time, days(3)[2].Time + 60);
    EXPECT_EQ(bars(*aux)[1].Volume, 4321u) << "a given bar replaces the file's of the same time";

    // Statistics line up with the bars by time.
    history::NHisTable stats;
    stats.SetBlob(reg->Head());
    _NHISDATA* s = stats.Add();
    // Every byte becomes 0xFF, so integer fields not set below read as -1.
    std::memset(s, 0xFF, sizeof *s);
    s->Day = days(3)[1].Time;
    s->TMb = 42;
    stats.SetChanged();
    ASSERT_TRUE(ctrl->dailyStats().SaveDailyStats(stats));
    int32_t count = -1;
    const auto* lined = quotes::FromHandle<_NHISDATA>(
        aux->call(historyaux::kNDataPtr, {Variant(uint16_t{1}), Variant(ToHandle(&count))}).toInt64());
    // One statistics record is given per bar, 4 in all, though only one was saved. Bars without
    // statistics get their own day and -1 in the fields, as the first one shows.
    ASSERT_EQ(count, 4);
    EXPECT_EQ(lined[0].Day, days(3)[0].Time);
    EXPECT_EQ(lined[0].TMb, -1);
    EXPECT_EQ(lined[1].TMb, 42);
    aux->call(historyaux::kNDataPtr, {Variant(uint16_t{65535}), Variant(ToHandle(&count))});
    // With 65535 the records are not lined up with the 4 bars; the count is 1, as many as were
    // saved.
    EXPECT_EQ(count, 1);

    // Starts at 5, a value neither call gives, so each check proves that the result was written.
    int32_t ok = 5;
    aux->call(historyaux::kIsTrueVol, {Variant(local(2024, 7, 1)), Variant(ToHandle(&ok))});
    // The exchange's current date gives -1, while the day before it gives 0.
    EXPECT_EQ(ok, -1);
    aux->call(historyaux::kIsTrueVol, {Variant(local(2024, 6, 30)), Variant(ToHandle(&ok))});
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(aux->get(historyaux::kLastDate).toInt64(), local(2024, 6, 28));
    EXPECT_EQ(aux->get(historyaux::kSymbol).toBstr(), u"2330");
}

// Adds a tick registration of the same stock. The minute bars depend on the trading session, so a
// test calls session() before MakeMinute.
class TickAuxTest : public HisAuxTest {
protected:
    void SetUp() override
    {
        HisAuxTest::SetUp();
        reg = registration(history::kPeriodTick);
        aux = make(CTickAux::kClsid);
        aux->put(tickaux::kHandle, Variant(ToHandle(reg)));
    }
    // Times are pairs of start and end written as hour times 100 plus minute, so 900 and 1130 mean
    // 9:00 to 11:30. Each call replaces the earlier session.
    void session(std::vector<int16_t> times)
    {
        basics::BasicsTables& t = ctrl->basicsTables();
        t.excts.RemoveAll(true);
        _EXCTS* s = t.excts.Add();
        t.excts.SetPart(-1, 2, times.size() * sizeof(int16_t), times.data());
        s->Exch = 1;
        // Has to equal the PrcTp that addSymbol gives the stock, or the session would not be found
        // for it.
        s->PrcTp = 1;
    }
    _HISDATA tick(int h, int mi, int s, double price, uint32_t volume, uint8_t flags = 0)
    {
        _HISDATA r{};
        r.Time = local(2024, 7, 1, h, mi, s);
        r.SecondDate = local(2024, 7, 1);
        r.Close = price;
        r.TickVol = volume;
        // Volume is the running total of the day and TickVol the single trade, so ticks must be
        // created in time order. The total starts at 0 in each test, as every test gets a new
        // fixture.
        r.Volume = running += volume;
        r.Flags = flags;
        return r;
    }
    std::vector<_HISDATA> minutes()
    {
        const auto* p = quotes::FromHandle<_HISDATA>(aux->get(tickaux::kMinutePtr).toInt64());
        return std::vector<_HISDATA>(p, p + aux->get(tickaux::kMinuteCount).toInt64());
    }
    // Runs parallel to the minute bars: entry i is the average up to and including slot i.
    const double* averages() { return quotes::FromHandle<double>(aux->get(tickaux::kAvgPtr).toInt64()); }

    _REGHIS* reg = nullptr;
    std::unique_ptr<platform::Dispatch> aux;
    uint32_t running = 0;
};

TEST_F(TickAuxTest, SlotsFollowTheTradingPeriods)
{
    session({900, 1330});
    aux->call(tickaux::kMakeMinute, {Variant(int16_t{60}), Variant(int16_t{0})});
    std::vector<_HISDATA> m = minutes();
    // 9:00 to 13:30 is 270 minutes. A slot carries its start time, so the last one reads 13:29 and
    // the closing time has no slot.
    ASSERT_EQ(m.size(), 270u);
    EXPECT_EQ(m[1].Time, local(2024, 7, 1, 9, 1));
    EXPECT_EQ(m[269].Time, local(2024, 7, 1, 13, 29));

    session({900, 1130, 1300, 1500});
    aux->call(tickaux::kMakeMinute, {Variant(int16_t{60}), Variant(int16_t{0})});
    m = minutes();
    // The count spans 9:00 to 15:00 with the pause, 360 minutes. The morning takes slots 0 to 149
    // and the afternoon 150 to 269; the 90 left over, as many as the pause has minutes, stand at
    // 15:00.
    ASSERT_EQ(m.size(), 360u);
    EXPECT_EQ(m[149].Time, local(2024, 7, 1, 11, 29));
    EXPECT_EQ(m[150].Time, local(2024, 7, 1, 13, 0));
    EXPECT_EQ(m[269].Time, local(2024, 7, 1, 14, 59));
    EXPECT_EQ(m[270].Time, local(2024, 7, 1, 15, 0));
    EXPECT_EQ(m[359].Time, local(2024, 7, 1, 15, 0));

    // An offset below the bar length shifts the grid; one at or above it does not.
    aux->call(tickaux::kMakeMinute, {Variant(int16_t{60}), Variant(int16_t{30})});
    EXPECT_EQ(minutes()[0].Time, local(2024, 7, 1, 9, 0, 30));
    aux->call(tickaux::kMakeMinute, {Variant(int16_t{60}), Variant(int16_t{60})});
    EXPECT_EQ(minutes()[0].Time, local(2024, 7, 1, 9, 0));
    aux->call(tickaux::kMakeMinute, {Variant(int16_t{0}), Variant(int16_t{0})}); // no bar length: nothing changes
    EXPECT_EQ(minutes().size(), 360u);
}

TEST_F(TickAuxTest, TicksFillTheirSlotsAndTheRunningAverage)
{
    session({900, 1130, 1300, 1500});
    HisTable t;
    t.SetBlob(reg->Head());
    // A braced list is evaluated from left to right, so the running volume in tick() grows in the
    // order written.
    for (const _HISDATA& r : {tick(9, 0, 5, 10, 100), tick(9, 1, 0, 12, 100), tick(9, 1, 30, 11, 200),
                              tick(9, 1, 40, 50, 1, history::kFlagKeep), tick(9, 4, 0, 13, 100),
                              tick(12, 0, 0, 14, 100)})
        *t.Add() = r;
    t.SetChanged();
    ASSERT_TRUE(ctrl->historyCentre().Files().Save(*reg, t));
    aux->call(tickaux::kUpDate);
    // All six ticks are loaded, the flagged one included; it is left out only when the minute bars
    // are made.
    ASSERT_EQ(aux->get(tickaux::kTickCount).toInt64(), 6);
    aux->call(tickaux::kMakeMinute, {Variant(int16_t{60}), Variant(int16_t{0})});
    const std::vector<_HISDATA> m = minutes();
    const double* avg = averages();

    EXPECT_DOUBLE_EQ(m[0].Close, 10);
    EXPECT_EQ(m[0].Volume, 100u);
    EXPECT_DOUBLE_EQ(avg[0], 10);
    // The tick at 09:01:00 starts slot 1; the flagged tick is left out.
    EXPECT_DOUBLE_EQ(m[1].Open, 12);
    EXPECT_DOUBLE_EQ(m[1].Low, 11);
    EXPECT_EQ(m[1].Volume, 300u);
    // Turnover so far over volume so far: 1000, 1200 and 2200 over 400 shares give 11.
    EXPECT_DOUBLE_EQ(avg[1], (1000 + 1200 + 2200) / 400.0);
    // Slots without trades repeat the close.
    EXPECT_DOUBLE_EQ(m[2].Close, 11);
    EXPECT_EQ(m[2].Volume, 0u);
    EXPECT_DOUBLE_EQ(m[4].Close, 13);
    // A tick in the pause goes to the afternoon's first slot.
    EXPECT_DOUBLE_EQ(m[150].Close, 14);
    // Continues from 4400 over 400: the ticks at 9:04 and 12:00 add 1300 and 1400, which makes
    // 7100 over 600.
    EXPECT_DOUBLE_EQ(avg[150], (4400 + 1300 + 1400) / 600.0);
    // Slots after the last trade keep their empty bytes.
    EXPECT_EQ(m[151].Volume, 0xFFFFFFFFu);
    // Eight bytes of 0xFF read as a double are a NaN.
    EXPECT_TRUE(std::isnan(avg[151]));

    // One more trade continues the averages.
    const double next = aux->call(tickaux::kGetAvg, {Variant(20.0), Variant(int32_t{400})}).toDouble();
    // 400 more at 20 add 8000 to the 7100, and 15100 over 1000 is 15.1.
    EXPECT_DOUBLE_EQ(next, (7100 + 8000) / 1000.0);
}

TEST_F(TickAuxTest, AutoExtendGivesLateTicksSlotsOfTheirOwn)
{
    // One hour makes 60 slots, and the second tick comes two and a half minutes after its end.
    session({900, 1000});
    HisTable t;
    t.SetBlob(reg->Head());
    *t.Add() = tick(9, 30, 0, 10, 1);
    *t.Add() = tick(10, 2, 30, 11, 1);
    t.SetChanged();
    ASSERT_TRUE(ctrl->historyCentre().Files().Save(*reg, t));
    aux->call(tickaux::kUpDate);
    aux->call(tickaux::kMakeMinute, {Variant(int16_t{60}), Variant(int16_t{0})});
    EXPECT_EQ(minutes().size(), 60u);
    // Had the late tick gone into the last slot, its volume would be 1.
    EXPECT_EQ(minutes().back().Volume, 0u); // the late tick was dropped
    aux->put(tickaux::kAutoExp, Variant(true));
    // AutoExp takes effect at the next MakeMinute, without another UpDate.
    aux->call(tickaux::kMakeMinute, {Variant(int16_t{60}), Variant(int16_t{0})});
    // Slots for 10:00, 10:01 and 10:02 are added, just enough to hold the tick at 10:02:30.
    ASSERT_EQ(minutes().size(), 63u);
    EXPECT_DOUBLE_EQ(minutes().back().Close, 11);
    EXPECT_EQ(minutes().back().Time, local(2024, 7, 1, 10, 2));
}

TEST_F(TickAuxTest, UpDateFlushesBufferedTicksFirst)
{
    // With the file gone, the one tick counted below can only come from the registration's buffer.
    ctrl->historyCentre().Files().Delete(*reg); // no tick file yet
    *reg->TickBuffer->Add() = tick(9, 0, 1, 10, 5);
    aux->call(tickaux::kUpDate);
    EXPECT_EQ(aux->get(tickaux::kTickCount).toInt64(), 1);
    // The buffer has to be empty afterwards, or the next UpDate would take the same tick again.
    EXPECT_EQ(reg->TickBuffer->GetCount(), 0);
    EXPECT_EQ(aux->get(tickaux::kOcxHandle).toInt64(), ctrl->GetHandle());
}

} // namespace
