// The demo server's trade tape: a tape that fills keeps every symbol's day from the open, with
// the same minute bars, and still keeps its newest trades whole.
#include "tradetape.h"

#include "twister.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace quotesim;

uint32_t hhmmss(int secondOfDay) { return uint32_t(secondOfDay / 3600 * 10000 + secondOfDay / 60 % 60 * 100 + secondOfDay % 60); }

void expectSameBars(const std::vector<SimBar>& got, const std::vector<SimBar>& want, uint32_t symbol)
{
    ASSERT_EQ(got.size(), want.size()) << "symbol " << symbol;
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "symbol " << symbol << ", minute " << want[i].time);
        EXPECT_EQ(got[i].time, want[i].time);
        EXPECT_EQ(got[i].open, want[i].open);
        EXPECT_EQ(got[i].high, want[i].high);
        EXPECT_EQ(got[i].low, want[i].low);
        EXPECT_EQ(got[i].close, want[i].close);
        EXPECT_EQ(got[i].volume, want[i].volume);
    }
}

TEST(TradeTape, AFullTapeKeepsEverySymbolsDayFromTheOpenWithItsMinuteBars)
{
    // Forty symbols a trade every second or two from 09:00, far more than the tape holds: as in
    // the demo, where every symbol the terminal registers streams all day.
    constexpr uint32_t kSymbols = 40;
    TradeTape tape(40000);
    std::map<uint32_t, std::vector<SimBar>> all;
    std::vector<uint32_t> running(kSymbols, 0), price(kSymbols, 10000);
    Twister random(3);
    size_t added = 0;
    for (int t = 9 * 3600; t < 11 * 3600; t += 1 + int(random() % 2)) {
        for (uint32_t s = 0; s < kSymbols; ++s) {
            price[s] = price[s] + random() % 21 - 10;
            const uint32_t own = 1 + random() % 50;
            running[s] += own;
            tape.add(s, hhmmss(t), price[s], own, running[s], int(random() % 2));
            SimBar b;
            b.time = int(hhmmss(t));
            b.open = b.high = b.low = b.close = price[s];
            b.own = own;
            b.volume = running[s];
            all[s].push_back(b);
            ++added;
        }
    }
    ASSERT_GT(added, 3u * 40000) << "the tape filled many times";
    ASSERT_LE(tape.size(), 40000u);
    for (uint32_t s = 0; s < kSymbols; ++s) {
        const std::vector<SimBar> kept = tape.of(s);
        ASSERT_FALSE(kept.empty());
        EXPECT_EQ(kept.front().time, 90000) << "the day from the open, symbol " << s;
        EXPECT_EQ(kept.back().volume, running[s]) << "the day's volume";
        expectSameBars(MinuteBars(kept, 1), MinuteBars(all[s], 1), s);
        // The newest trades are all there, in order.
        const std::vector<SimBar>& whole = all[s];
        for (size_t k = 1; k <= 10; ++k) {
            EXPECT_EQ(kept[kept.size() - k].time, whole[whole.size() - k].time);
            EXPECT_EQ(kept[kept.size() - k].own, whole[whole.size() - k].own);
        }
    }
}

TEST(TradeTape, ATapeTooSmallForADayOfMinutesDropsItsOldestTradesAndKeepsTaking)
{
    // Two symbols, a trade a second for an hour: 120 minutes of four trades do not fit in 300.
    TradeTape tape(300);
    uint32_t running[2] = {};
    for (int t = 9 * 3600; t < 10 * 3600; ++t)
        for (uint32_t s = 0; s < 2; ++s)
            tape.add(s, hhmmss(t), 100 + uint32_t(t % 7), 1, ++running[s], 0);
    ASSERT_LE(tape.size(), 300u);
    const std::vector<SimBar> kept = tape.of(1);
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.back().time, 95959) << "the last trade is there";
    EXPECT_GT(kept.front().time, 90000) << "the oldest went";
}

} // namespace
