// History end to end: demo server -> history request -> resolver -> file -> OnHistory and
// OnTick -> HistoryAux and TickAux; live trades -> OnTick.
#include "quondafixture.h"

#include "quonda/auxobjects/historyaux.h"
#include "quonda/auxobjects/tickaux.h"
#include "quonda/quotes/fieldvalue.h"
#include "simprocess.h"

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
        sink.on(kEventHistory, [this](platform::Args a) { history.emplace_back(a[0].toInt64(), a[1].toInt64()); });
        sink.on(kEventTick, [this](platform::Args a) { ticks.emplace_back(a[0].toInt64(), a[1].toInt64()); });
        ctrl->ConnectServer(u"127.0.0.1", sim.port());
        ctrl->LogServer(std::u16string(u"demo"), std::u16string(u"demo"), u"TSL", u"1.0", u"0001", std::nullopt);
        ASSERT_TRUE(pump([&] { return sawNotice({kNoticeLogin, 25, 0, -1}); }, 100));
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
    ASSERT_TRUE(pump([&] { return completed(history, days); }, 100));

    CHistoryAux aux;
    aux.SetOcxHandle(ctrl->GetHandle());
    aux.put(2, Variant(days));
    aux.UpDate(false, 1, 100000); // leaves out the current day's bar
    // From 1970 the server goes 40 years back: about 260 weekdays a year.
    ASSERT_GT(aux.Count(), 40 * 255);
    const _HISDATA* bars = aux.Data();
    const _HISDATA& newest = bars[aux.Count() - 1];
    EXPECT_EQ(newest.Time, local(2024, 6, 28));
    for (int i = 1; i < aux.Count(); ++i)
        ASSERT_LT(bars[i - 1].Time, bars[i].Time);
    // The newest bar closes at the price the live quotes start from.
    ASSERT_TRUE(pump([&] { return !quotes::IsEmptyValue(aux.GetData(5)); }, 100));
    EXPECT_DOUBLE_EQ(newest.Close, aux.GetData(5));

    // Registering again asks for nothing more: the file is current up to the day before.
    // Weeks are made of the same days.
    const int64_t weeks = ctrl->RegHistoryData(u"2330", 1, -1, 17, 1, -1);
    ASSERT_TRUE(pump([&] { return completed(history, weeks); }, 100));
    CHistoryAux weekAux;
    weekAux.SetOcxHandle(ctrl->GetHandle());
    weekAux.put(2, Variant(weeks));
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
    ASSERT_TRUE(pump([&] { return completed(ticks, reg); }, 100));
    // Live trades come as ticks with their records.
    auto live = [&] {
        int n = 0;
        for (const auto& [h, data] : ticks)
            n += h == reg && data != 0 ? 1 : 0;
        return n;
    };
    ASSERT_TRUE(pump([&] { return live() >= 5; }, 100));
    CTickAux aux;
    aux.put(2, Variant(reg));
    aux.UpDate(); // writes the buffered ticks first
    const int first = aux.TickCount();
    EXPECT_GE(first, 5);

    // Asked again, the server sends the day's trades; merged with the file they stay one
    // record per trade, in time and volume order.
    ticks.clear();
    ctrl->RegTick(u"2330", 1, -1);
    ASSERT_TRUE(pump([&] { return completed(ticks, reg); }, 100));
    aux.UpDate();
    ASSERT_GE(aux.TickCount(), first);
    const _HISDATA* t = aux.Ticks();
    for (int i = 1; i < aux.TickCount(); ++i) {
        ASSERT_LE(t[i - 1].Time, t[i].Time);
        ASSERT_LT(t[i - 1].Volume, t[i].Volume);
        ASSERT_EQ(t[i].Volume - t[i - 1].Volume, t[i].TickVol);
    }
}

} // namespace
