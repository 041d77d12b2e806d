// The demo server's history: day bars that end at the live reference price, weeks and months
// made of them, the day's trades as ticks and minute bars, and answers that keep to the frame
// limits.
#include "historyserver.h"
#include "quotefields.h"

#include <gtest/gtest.h>

namespace {

using namespace quotesim;

ClientFrame historyRequest(const QByteArray& text)
{
    return ClientFrame{2, 1, text};
}

TEST(HistoryData, DayBarsEndAtTheReferenceAndAggregate)
{
    const std::vector<SimBar> days = DayBars(1, 1, "2330", 20240101, 20240701);
    ASSERT_FALSE(days.empty());
    EXPECT_EQ(days.front().date, 20240101);
    EXPECT_EQ(days.back().date, 20240628); // a Friday: weekends are skipped
    EXPECT_EQ(days.back().close, ReferencePrice(1, 1, "2330"));
    for (size_t i = 1; i < days.size(); ++i) {
        ASSERT_EQ(days[i].open, days[i - 1].close);
        ASSERT_GE(days[i].high, std::max(days[i].open, days[i].close));
        ASSERT_LE(days[i].low, std::min(days[i].open, days[i].close));
    }
    EXPECT_EQ(DayBars(1, 1, "2330", 20240101, 20240701).back().volume, days.back().volume); // repeatable
    EXPECT_EQ(DayBars(1, 1, "2330", 19700101, 20240701).size(), DayBars(1, 1, "2330", 19840701, 20240701).size());

    const std::vector<SimBar> weeks = Aggregate(days, 17);
    const std::vector<SimBar> months = Aggregate(days, 18);
    ASSERT_EQ(months.size(), 6u);
    EXPECT_EQ(months.back().secondDate, 20240603);
    EXPECT_EQ(months.back().date, 20240628);
    EXPECT_EQ(weeks.back().secondDate, 20240624);
    EXPECT_EQ(weeks.back().close, days.back().close);
    uint32_t volume = 0, high = 0;
    for (const SimBar& d : days)
        if (d.date >= 20240624) volume += d.volume, high = std::max(high, d.high);
    EXPECT_EQ(weeks.back().volume, volume);
    EXPECT_EQ(weeks.back().high, high);
}

TEST(HistoryServerAnswer, FramesOfStartRecordsAndTwoEnds)
{
    HistoryServer server;
    const QList<QByteArray> frames = server.answer(historyRequest("2330,16,1,20230101,240000,20240701,240000,65535,rdkarg=2,tckflag=1,"));
    ASSERT_GE(frames.size(), 4);
    for (const QByteArray& f : frames) {
        ASSERT_FALSE(f.isEmpty());
        EXPECT_EQ(static_cast<uint8_t>(f[1]), f.size());
    }
    EXPECT_EQ(frames.front().mid(3, 5), QByteArray("2330\x07", 5));
    EXPECT_EQ(frames.front().right(4), QByteArray("\x10\x01\xFF\xFE", 4));
    EXPECT_EQ(frames[1].mid(7, 2), QByteArray("\x08\x02", 2));
    EXPECT_EQ(frames[1].right(2), QByteArray("\xEF\xFE", 2));
    EXPECT_EQ(frames.back().mid(7, 2), QByteArray("\x07\xF2", 2));
    EXPECT_EQ(frames[frames.size() - 2], frames.back());
    EXPECT_TRUE(server.answer(historyRequest("")).isEmpty());
    // A week asked from its Thursday comes whole.
    const QList<QByteArray> week = server.answer(historyRequest("2330,17,1,20240627,240000,20240701,240000,65535,rdkarg=2,tckflag=1,"));
    ASSERT_EQ(week.size(), 4);
    EXPECT_TRUE(week[1].contains(QByteArray("\xFB\x01\x34\xD8\xF0", 5))) << "second date 20240624";
}

TEST(HistoryServerAnswer, TicksAreTheDaysTrades)
{
    HistoryServer server;
    for (uint32_t i = 1; i <= 30; ++i)
        server.trade(1, "2330", 50000 + i, 2, 2 * i, 0, 90000 + i);
    const QList<QByteArray> all = server.answer(historyRequest("2330,10,1,20240701,000000,20240701,240000,65535,rdkarg=2,tckflag=1,"));
    const QList<QByteArray> later = server.answer(historyRequest("2330,10,1,20240701,090020,20240701,240000,65535,rdkarg=2,tckflag=1,"));
    EXPECT_GT(all.size(), later.size());
    EXPECT_EQ(all[1].mid(7, 3), QByteArray("\x0C\x02\x02", 3));
    const QList<QByteArray> minutes = server.answer(historyRequest("2330,15,1,20240701,000000,20240701,240000,65535,rdkarg=2,tckflag=1,"));
    EXPECT_EQ(minutes.size(), 4); // one minute bar in one frame

    // A trade with its book sends the bid and ask it left (fields 6 and 7), its side with them.
    server.trade(1, "2330", 50100, 3, 63, 1, 90100, {50090, 50110});
    const QList<QByteArray> last = server.answer(historyRequest("2330,10,1,20240701,090100,20240701,240000,65535,rdkarg=2,tckflag=1,"));
    ASSERT_EQ(last.size(), 4); // start, one tick frame, two ends
    QByteArray fields;
    appendCompactField(fields, 38, 1);
    appendCompactField(fields, 6, 50090);
    appendCompactField(fields, 7, 50110);
    EXPECT_TRUE(last[1].contains(fields));
}

} // namespace
