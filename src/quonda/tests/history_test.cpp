// History end to end: demo server -> history request -> resolver -> file -> OnHistory and
// OnTick -> HistoryAux and TickAux; live trades -> OnTick.
#include "quondafixture.h"

#include "quonda/auxobjects/historyaux.h"
#include "quonda/auxobjects/tickaux.h"
#include "quonda/quotes/fieldvalue.h"
#include "simprocess.h"

#include <cmath>
#include <ctime>
#include <filesystem>

using namespace quonda;
using namespace quondatest;
using platform::Variant;
using quotesim::SimProcess;

namespace {

int64_t local(int y, int mo, int d)
{
    std::tm t{};
    t.tm_year = y - 1900, t.tm_mon = mo - 1, t.tm_mday = d, t.tm_isdst = -1;
    return std::mktime(&t);
}

class HistoryLink : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        ASSERT_TRUE(sim.start({"--accounts", "demo:demo", "--quote-rate", "20"}));
        basics::BasicsTables& t = ctrl->basicsTables();
        _PRCTBL* p = t.prctbl.Add();
        p->Exch = 1, p->PrcTp = 1, p->Dp = 2;
        _SINFO* s = t.sinfo.Add();
        t.sinfo.SetPart(-1, 0, 0, "2330");
        t.sinfo.SetPart(-1, 1, 0, "TSMC");
        s->Exch = 1, s->sExch = 0xFFFF, s->PrcTp = 1;
        _EXCINFODATE* e = t.excInfo.Add();
        e->Exch = 1;
        e->AppDate = local(2024, 7, 1);
        sink.on(quondactrl::kOnHistory, [this](platform::Args a) { history.emplace_back(a[0].toInt64(), a[1].toInt64()); });
        sink.on(quondactrl::kOnTick, [this](platform::Args a) { ticks.emplace_back(a[0].toInt64(), a[1].toInt64()); });
        ctrl->ConnectServer(u"127.0.0.1", sim.port());
        ctrl->LogServer(std::u16string(u"demo"), std::u16string(u"demo"), u"TSL", u"1.0", u"0001", std::nullopt);
        ASSERT_TRUE(pump([&] { return sawNotice({kNoticeLogin, 25, 0, -1}); }, Clock::FollowsWall));
    }
    void TearDown() override
    {
        // What this link left in the shared data root (the basics cache with its quote
        // registrations, the history files) must not reach the next test.
        const std::string root = ctrl->paths().dataRoot;
        ControlTest::TearDown();
        std::filesystem::remove_all(root + "Quote/Basics");
        std::filesystem::remove_all(root + "Quote/HistData");
    }
    bool completed(const std::vector<std::pair<int64_t, int64_t>>& events, int64_t handle) const
    {
        for (const auto& [h, data] : events)
            if (h == handle && data == 0)
                return true;
        return false;
    }

    SimProcess sim;
    std::vector<std::pair<int64_t, int64_t>> history, ticks;
};

TEST_F(HistoryLink, YearsOfDayBarsArriveAndMeetTheLiveQuotes)
{
    const int64_t days = ctrl->RegHistoryData(u"2330", 1, -1, 16, 1, -1);
    ASSERT_NE(days, 0);
    ASSERT_TRUE(pump([&] { return completed(history, days); }, Clock::FollowsWall));

    CHistoryAux aux;
    aux.SetOcxHandle(ctrl->GetHandle());
    aux.put(historyaux::kHandle, Variant(days));
    aux.UpDate(false, 1, 100000); // leaves out the current day's bar
    // From 1970 the server goes 40 years back: about 260 weekdays a year.
    ASSERT_GT(aux.Count(), 40 * 255);
    const _HISDATA* bars = aux.Data();
    const _HISDATA& newest = bars[aux.Count() - 1];
    EXPECT_EQ(newest.Time, local(2024, 6, 28));
    for (int i = 1; i < aux.Count(); ++i)
        ASSERT_LT(bars[i - 1].Time, bars[i].Time);
    // The newest bar closes at the price the live quotes start from.
    ASSERT_TRUE(pump([&] { return !quotes::IsEmptyValue(aux.GetData(5)); }, Clock::FollowsWall));
    EXPECT_DOUBLE_EQ(newest.Close, aux.GetData(5));

    // Registering again asks for nothing more: the file is current up to the day before.
    // Weeks are made of the same days.
    const int64_t weeks = ctrl->RegHistoryData(u"2330", 1, -1, 17, 1, -1);
    ASSERT_TRUE(pump([&] { return completed(history, weeks); }, Clock::FollowsWall));
    CHistoryAux weekAux;
    weekAux.SetOcxHandle(ctrl->GetHandle());
    weekAux.put(historyaux::kHandle, Variant(weeks));
    weekAux.UpDate(false, 1, 100000); // leaves out the current week's bar
    ASSERT_GT(weekAux.Count(), 40 * 50);
    const _HISDATA& week = weekAux.Data()[weekAux.Count() - 1];
    EXPECT_EQ(week.Time, local(2024, 6, 28));
    EXPECT_EQ(week.SecondDate, local(2024, 6, 24));
    EXPECT_DOUBLE_EQ(week.Close, newest.Close);
}

TEST_F(HistoryLink, TicksOfTheDayThenLiveTicks)
{
    const int64_t reg = ctrl->RegTick(u"2330", 1, -1);
    ASSERT_NE(reg, 0);
    ASSERT_TRUE(pump([&] { return completed(ticks, reg); }, Clock::FollowsWall));
    // Live trades come as ticks with their records.
    auto live = [&] {
        int n = 0;
        for (const auto& [h, data] : ticks)
            n += h == reg && data != 0 ? 1 : 0;
        return n;
    };
    ASSERT_TRUE(pump([&] { return live() >= 5; }, Clock::FollowsWall));
    CTickAux aux;
    aux.put(historyaux::kHandle, Variant(reg));
    aux.UpDate(); // writes the buffered ticks first
    const int first = aux.TickCount();
    EXPECT_GE(first, 5);

    // Asked again, the server sends the day's trades; merged with the file they stay one
    // record per trade, in time and volume order.
    ticks.clear();
    ctrl->RegTick(u"2330", 1, -1);
    ASSERT_TRUE(pump([&] { return completed(ticks, reg); }, Clock::FollowsWall));
    aux.UpDate();
    ASSERT_GE(aux.TickCount(), first);
    const _HISDATA* t = aux.Ticks();
    for (int i = 1; i < aux.TickCount(); ++i) {
        ASSERT_LE(t[i - 1].Time, t[i].Time);
        ASSERT_LT(t[i - 1].Volume, t[i].Volume);
        ASSERT_EQ(t[i].Volume - t[i - 1].Volume, t[i].TickVol);
    }
    // Each trade, sent live or again in the answer, has the bid and ask it left.
    for (int i = 0; i < aux.TickCount(); ++i) {
        ASSERT_TRUE(std::isfinite(t[i].F6) && std::isfinite(t[i].F7)) << i;
        ASSERT_LT(t[i].F6, t[i].F7) << i;
    }
}

TEST_F(HistoryLink, AnOptionsUnderlyingGetsItsHistoricalVolatilityFromItsDailyBars)
{
    basics::BasicsTables& t = ctrl->basicsTables();
    _SINFO* s = t.sinfo.Add();
    t.sinfo.SetPart(-1, 0, 0, "C100");
    t.sinfo.SetPart(-1, 2, 0, "TXO");
    t.sinfo.SetPart(-1, 6, 0, "C");
    s->Exch = 1, s->sExch = 0xFFFF, s->PrcTp = 1, s->Eprc = 100;
    s->Ldate = std::time(nullptr) + 200 * 86400;
    t.sinfo.SortByCode();
    t.stkr.Add();
    t.stkr.SetPart(-1, 0, 0, "TXO");
    t.stkr.SetPart(-1, 4, 0, "1:65535:2330:1;"); // the option's underlying
    t.stkr.GetAt(t.stkr.GetCount() - 1)->Exch = 1;
    t.stkr.GetAt(t.stkr.GetCount() - 1)->sExch = 0xFFFF;
    t.stkr.SortByCode();

    const int64_t hOption = ctrl->RegSymbol(1, 0xFFFF, u"C100", 0);
    auto* option = quotes::FromHandle<_REGQUOTE>(hOption);
    std::vector<int64_t> announced;
    sink.on(quondactrl::kOnQuote, [&](platform::Args a) {
        if (a[0].toInt64() == hOption && a[1].toInt64() == 1) announced.push_back(hOption);
    });
    // The first option field lists the option and asks for its underlying's daily bars; until
    // they come the model uses 0.1.
    EXPECT_NEAR(ctrl->GetFieldValue(option, 2016), 10.0, 1e-12);
    _HIVDATA key = KtHivData::KeyOf("2330", 1, -1);
    ASSERT_TRUE(ctrl->hivData().Get(&key));
    auto* daily = quotes::FromHandle<_REGHIS>(key.hRegHis);
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(daily->Period, history::kPeriodDay);
    ASSERT_TRUE(pump([&] { return completed(history, key.hRegHis); }, Clock::FollowsWall));

    // The last 21 closes the file now holds: 20 daily log returns, annualised.
    HisTable bars;
    ASSERT_TRUE(ctrl->historyCentre().Files().Load(bars, *daily));
    ASSERT_GT(bars.GetCount(), 21);
    double r[20], mean = 0, squares = 0;
    for (int i = 0; i < 20; ++i) {
        const int n = bars.GetCount() - 20 + i;
        r[i] = std::log(bars.GetAt(n)->Close / bars.GetAt(n - 1)->Close);
        mean += r[i] / 20;
    }
    for (double x : r) squares += (x - mean) * (x - mean);
    const double expected = std::sqrt(squares / 19) * std::sqrt(252.0);
    ASSERT_GT(expected, 0.0);

    ASSERT_TRUE(ctrl->hivData().Get(&key));
    EXPECT_NEAR(key.Hiv, expected, 1e-12);
    EXPECT_EQ(key.Time, bars.Last()->Time);
    EXPECT_EQ(key.hRegHis, 0) << "no request is waiting any more";
    EXPECT_NEAR(ctrl->optionLists().Volatility(), expected, 1e-12);
    EXPECT_NEAR(ctrl->GetFieldValue(option, 2016), expected * 100, 1e-9);
    EXPECT_EQ(daily->Holders, 0) << "the daily bars were released";
    EXPECT_FALSE(announced.empty()) << "the option's new values were announced";

    // Listed again once the daily file is current (nothing to ask for), with the record's
    // volatility lost: the file's bars give it at once.
    ASSERT_TRUE(ctrl->CloseSymbol(hOption, 0));
    ASSERT_EQ(ctrl->optionLists().Count(), 0);
    ctrl->historyCentre().ExchangeInfo(1)->AppDate = bars.Last()->Time;
    _HIVDATA lost = KtHivData::KeyOf("2330", 1, -1);
    ctrl->hivData().Set(&lost);
    option = quotes::FromHandle<_REGQUOTE>(ctrl->RegSymbol(1, 0xFFFF, u"C100", 0));
    EXPECT_NEAR(ctrl->GetFieldValue(option, 2016), expected * 100, 1e-9);
    ASSERT_TRUE(ctrl->hivData().Get(&lost));
    EXPECT_EQ(lost.hRegHis, 0);
}

} // namespace
