/*
 * Checks how session period lists turn into absolute local times, and how a moment is tested
 * against them. The tests fill in-memory tables with exchange and session records and compare
 * GetTradingPeriods with times built through mktime, so the expected values follow the machine's
 * time zone. One test runs over a generated market's sessions and checks order and length instead
 * of exact values.
 */
#include "quotesfixture.h"

#include "quonda/basics/recordfields.h"
#include "quonda/quotes/tradingperiods.h"

#include "universe.h"

#include <gtest/gtest.h>

#include <ctime>
#include <set>

namespace {

// tm counts years from 1900 and months from 0, so June 2024 goes in as 124 and 5. With tm_isdst at
// -1, mktime works out whether summer time applies on that day.
int64_t local(int y, int mo, int d, int h, int mi)
{
    std::tm t{};
    t.tm_year = y - 1900, t.tm_mon = mo - 1, t.tm_mday = d, t.tm_hour = h, t.tm_min = mi, t.tm_isdst = -1;
    return std::mktime(&t);
}

class TradingPeriods : public ::testing::Test {
protected:
    _EXCTS* session(int16_t exch, int32_t prcTp, std::vector<int16_t> times, int64_t date2 = 0)
    {
        _EXCTS* s = tables.excts.Add();
        tables.excts.SetPart(-1, 2, times.size() * sizeof(int16_t), times.data());
        s->Exch = exch;
        s->PrcTp = prcTp;
        s->Date2 = date2;
        return s;
    }
    basics::BasicsTables tables;
};

TEST_F(TradingPeriods, DayAndEveningSessions)
{
    quotestest::AddExchangeInfo(tables, 1, local(2024, 6, 19, 0, 0));
    session(1, 1, {930, 1130, 1300, 1500});
    // The -101 moves 21:00 and 23:30 by -101 + 100 = -1 day and yields no boundary itself, so five
    // entries give four times.
    session(1, 2, {2100, 2330, -101, 900, 1015});
    EXPECT_EQ(quotes::GetTradingPeriods(tables, 1, 1),
              (std::vector<int64_t>{local(2024, 6, 19, 9, 30), local(2024, 6, 19, 11, 30), local(2024, 6, 19, 13, 0),
                                    local(2024, 6, 19, 15, 0)}));
    // Over a month boundary too.
    tables.excInfo.GetAt(0)->AppDate = local(2024, 7, 1, 0, 0);
    EXPECT_EQ(quotes::GetTradingPeriods(tables, 1, 2),
              (std::vector<int64_t>{local(2024, 6, 30, 21, 0), local(2024, 6, 30, 23, 30), local(2024, 7, 1, 9, 0),
                                    local(2024, 7, 1, 10, 15)}));
}

TEST_F(TradingPeriods, SessionAndDateChoice)
{
    _EXCINFODATE* e = quotestest::AddExchangeInfo(tables, 1, local(2024, 6, 19, 0, 0));
    session(1, -1, {900, 1000}, 5);
    session(1, 3, {800, 1200}, 9);
    session(1, 4, {1000, 1100}, 1);
    session(2, 4, {1000, 1100}, 99);
    // The greatest date wins among the sessions of the table and those for any table.
    EXPECT_EQ(quotes::GetTradingPeriods(tables, 1, 3).front(), local(2024, 6, 19, 8, 0));
    // Table 4 has its own session, but its date 1 loses to the 5 of the -1 session, so the start
    // is 9:00 and not 10:00. The date 99 belongs to exchange 2 and must not count.
    EXPECT_EQ(quotes::GetTradingPeriods(tables, 1, 4).front(), local(2024, 6, 19, 9, 0));
    EXPECT_EQ(quotes::GetTradingPeriods(tables, 1, 7).front(), local(2024, 6, 19, 9, 0));

    // TDate outranks AppDate, and RunDate below outranks TDate; each step moves the same 9:00
    // start on by a day.
    e->TDate = local(2024, 6, 20, 0, 0);
    EXPECT_EQ(quotes::GetTradingPeriods(tables, 1, 7).front(), local(2024, 6, 20, 9, 0));
    e->RunDate = local(2024, 6, 21, 0, 0);
    EXPECT_EQ(quotes::GetTradingPeriods(tables, 1, 7).front(), local(2024, 6, 21, 9, 0));

    EXPECT_TRUE(quotes::GetTradingPeriods(tables, 2, 4).empty()); // no exchange record
    EXPECT_TRUE(quotes::GetTradingPeriods(tables, 5, 4).empty()); // no session
    e->RunDate = e->TDate = e->AppDate = 0;
    EXPECT_TRUE(quotes::GetTradingPeriods(tables, 1, 4).empty());
}

TEST_F(TradingPeriods, EveryDemoSessionGivesPeriodsInTimeOrderWithinADay)
{
    // The demo market's session table as the data centre reads it: each exchange's periods
    // must follow one another (the intraday chart lays its minutes out over them), night
    // sessions past midnight included.
    const quotesim::Universe u({.seed = 2, .stocks = 20});
    ASSERT_FALSE(u.sessions().isEmpty());
    const int64_t day = local(2026, 12, 14, 0, 0);
    std::set<int16_t> exchanges;
    for (const quotesim::USession& s : u.sessions())
        if (exchanges.insert(int16_t(s.exch)).second)
            quotestest::AddExchangeInfo(tables, int16_t(s.exch), day);
    for (const quotesim::USession& s : u.sessions()) {
        // Sessions added here share date 0, and among equal dates the first found wins, so the
        // previous one has to go before the next is checked.
        tables.excts.RemoveAll(true);
        session(int16_t(s.exch), s.prctp, basics::ParseTrdtm(s.trdtm.toStdString()));
        const std::vector<int64_t> b = quotes::GetTradingPeriods(tables, s.exch, s.prctp);
        const std::string name = s.trdtm.toStdString();
        // Ends the test on an empty result, since front() and back() below need elements.
        ASSERT_GE(b.size(), 2u) << name;
        EXPECT_EQ(b.size() % 2, 0u) << name;
        // Equality is allowed here because one period may start as the last ends; the next loop
        // demands that each period itself has a length.
        for (size_t i = 0; i + 1 < b.size(); ++i)
            EXPECT_LE(b[i], b[i + 1]) << name << " at " << i;
        for (size_t i = 0; i + 1 < b.size(); i += 2)
            EXPECT_LT(b[i], b[i + 1]) << name << " period " << i / 2;
        EXPECT_GE(b.front(), day) << name;
        EXPECT_LE(b.back() - b.front(), 24 * 3600) << name;
    }
}

TEST(InTradingPeriod, StartCountsEndDoesNot)
{
    // Two periods with a gap: 200 is already out, 250 lies between them, 300 is in again.
    const std::vector<int64_t> b{100, 200, 300, 400};
    struct Case {
        int64_t t;
        bool in;
    } cases[] = {{99, false}, {100, true}, {199, true}, {200, false}, {250, false}, {300, true}, {400, false}};
    for (const Case& c : cases)
        EXPECT_EQ(quotes::InTradingPeriod(b, c.t), c.in) << c.t;
    EXPECT_FALSE(quotes::InTradingPeriod({}, 150));
}

} // namespace
