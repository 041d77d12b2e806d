// The demo server's daily statistics: one text frame per day with the day-bar answers of
// stocks, the same values for the same seed, some days without some values, every frame
// within the size limit.
#include "dailystatsdata.h"
#include "historyserver.h"

#include <gtest/gtest.h>

namespace {

using namespace quotesim;

// The type bytes and items of a statistics frame, or an empty text for another frame.
QByteArray itemsOf(const QByteArray& frame)
{
    // 0xFF, length, 0x00, the code as text, then the main and sub type.
    int at = 3;
    while (at < frame.size() && frame[at] >= 0x20 && frame[at] < 0x7F)
        ++at;
    if (at + 3 >= frame.size() || frame[at] != 19 || frame[at + 1] != 12)
        return {};
    return frame.mid(at + 3, frame.size() - at - 4);
}

TEST(DailyStats, DayBarAnswersOfStocksCarryOneRecordPerDay)
{
    HistoryServer server(7);
    const QList<QByteArray> frames = server.answer({2, 1, "2330,16,1,20240101,0,20240701,240000,0,rdkarg=2,tckflag=1,"});
    const std::vector<SimBar> days = DayBars(7, 1, "2330", 20240101, 20240701);
    QList<QByteArray> stats;
    for (const QByteArray& f : frames) {
        ASSERT_LE(f.size(), kMaxServerFrame);
        if (!itemsOf(f).isEmpty())
            stats.append(itemsOf(f));
    }
    ASSERT_EQ(stats.size(), qsizetype(days.size()));
    EXPECT_TRUE(stats.front().startsWith("clrd=20240101,"));
    EXPECT_TRUE(stats.back().endsWith("e=,"));
    // A long history carries the newest days only.
    int longStats = 0;
    for (const QByteArray& f : server.answer({2, 1, "2330,16,1,19900101,0,20240701,240000,0,"}))
        longStats += !itemsOf(f).isEmpty();
    EXPECT_EQ(longStats, int(kDailyStatsDays));
    // The statistics come before the two end frames.
    EXPECT_FALSE(itemsOf(frames[frames.size() - 3]).isEmpty());

    // Repeatable per seed and day; another seed gives other values.
    EXPECT_EQ(DailyStatsItems(7, 1, "2330", 20240605), DailyStatsItems(7, 1, "2330", 20240605));
    EXPECT_NE(DailyStatsItems(7, 1, "2330", 20240605), DailyStatsItems(8, 1, "2330", 20240605));

    // Over the half year some days lack the margin figures, some lack a light, some have one.
    int noMargin = 0, lights = 0;
    for (const QByteArray& s : stats) {
        noMargin += !s.contains("t_ml=");
        lights += s.contains(",rsk0=");
    }
    EXPECT_GT(noMargin, 0);
    EXPECT_LT(noMargin, stats.size() / 2);
    EXPECT_GT(lights, 0);
    EXPECT_LT(lights, stats.size());
}

TEST(DailyStats, OnlyStocksDayBarsCarryThem)
{
    HistoryServer server(7);
    const struct {
        const char* request;
        int exchange;
    } cases[] = {
        {"999999,16,1,20240101,0,20240701,240000,0,", 1}, // the market index
        {"2330,17,1,20240101,0,20240701,240000,0,", 1},   // week bars
        {"TXF,16,1,20240101,0,20240701,240000,0,", 2},    // a future
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        for (const QByteArray& f : server.answer({2, c.exchange, c.request}))
            EXPECT_TRUE(itemsOf(f).isEmpty());
    }
}

} // namespace
