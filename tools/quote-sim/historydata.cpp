/*
 * Makes day bars by a seeded random walk and folds bars or ticks into coarser ones. DayBars starts
 * at the reference price, walks back in time and then turns the list round, because Aggregate
 * needs its days oldest first. MinuteBars folds the day's trades in the same manner. No state is
 * kept here between calls.
 */
#include "historydata.h"
#include "pricelevels.h"

#include <QDate>
#include <QHash>

#include <algorithm>
#include <random>

namespace quotesim {

namespace {

int Number(const QDate& d)
{
    return d.year() * 10000 + d.month() * 100 + d.day();
}

QDate DateOf(int yyyymmdd)
{
    return QDate(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100);
}

uint32_t Clamp(int64_t price)
{
    return static_cast<uint32_t>(std::clamp<int64_t>(price, 1, 99999999));
}

} // namespace

uint32_t ReferencePrice(uint32_t seed, int exchange, const QByteArray& code)
{
    return PriceLevelOf(seed, exchange, code).reference;
}

std::vector<SimBar> DayBars(uint32_t seed, int exchange, const QByteArray& code, int fromDate, int tradingDate)
{
    const QDate trading = DateOf(tradingDate);
    if (!trading.isValid())
        return {};
    QDate from = DateOf(fromDate);
    const QDate earliest = trading.addYears(-40);
    // An unreadable start such as 0 gives the full 40 years; a start on or after the trading date
    // gives no bars.
    if (!from.isValid() || from < earliest)
        from = earliest;
    // Walk backwards from the reference close so that the newest bar meets the live quotes.
    std::vector<SimBar> bars;
    int64_t close = ReferencePrice(seed, exchange, code);
    // The start date is no part of the seed: an earlier start only adds older bars, while another
    // trading date seeds another walk.
    std::mt19937 r(seed * 2654435761u ^ static_cast<uint32_t>(qHash(code)) ^ static_cast<uint32_t>(tradingDate));
    for (QDate d = trading.addDays(-1); d >= from; d = d.addDays(-1)) {
        if (d.dayOfWeek() > 5)
            continue;
        const int64_t move = static_cast<int64_t>(r() % 401) - 200; // up to 2% per day, in 0.01%
        // Works back from the close to the open: a close of 10000 and a move of 200 give 9800,
        // which is then the close of the weekday before.
        const int64_t open = close - close * move / 10000;
        SimBar b;
        b.date = b.secondDate = Number(d);
        b.open = Clamp(open);
        b.close = Clamp(close);
        const int64_t spread = std::max<int64_t>(1, close * static_cast<int64_t>(r() % 150) / 10000);
        b.high = Clamp(std::max(open, close) + spread);
        b.low = Clamp(std::min(open, close) - spread);
        b.volume = kSessionVolume / 2 + r() % kSessionVolume;
        bars.push_back(b);
        close = open; // the day before closed where this one opened
    }
    std::reverse(bars.begin(), bars.end());
    return bars;
}

std::vector<SimBar> Aggregate(const std::vector<SimBar>& days, int period)
{
    if (period != 17 && period != 18)
        return days;
    std::vector<SimBar> out;
    int current = -1;
    for (const SimBar& d : days) {
        const QDate date = DateOf(d.date);
        // A week goes by its Monday: Thursday 20240627 has the key 20240624, so a week across New
        // Year stays one bar.
        const int key = period == 17 ? Number(date.addDays(1 - date.dayOfWeek())) : date.year() * 100 + date.month();
        if (key != current || out.empty()) {
            current = key;
            out.push_back(d);
            out.back().secondDate = d.date;
            continue;
        }
        SimBar& b = out.back();
        b.date = d.date;
        b.high = std::max(b.high, d.high);
        b.low = std::min(b.low, d.low);
        b.close = d.close;
        b.volume += d.volume;
    }
    return out;
}

std::vector<SimBar> MinuteBars(const std::vector<SimBar>& ticks, int gap)
{
    std::vector<SimBar> out;
    const int length = std::max(1, gap) * 60;
    int slot = -1;
    for (const SimBar& t : ticks) {
        const int s = t.time / 10000 * 3600 + t.time / 100 % 100 * 60 + t.time % 100;
        // Slots count from midnight: 093730 with a gap of 5 is second 34650, its slot starts at
        // 34500 and the bar is stamped 093500.
        const int start = s - s % length;
        if (start != slot || out.empty()) {
            slot = start;
            SimBar b = t;
            b.time = start / 3600 * 10000 + start / 60 % 60 * 100;
            // A tick's volume is the day's running total, so the bar adds up the trades' own
            // volumes instead.
            b.volume = t.own;
            out.push_back(b);
            continue;
        }
        SimBar& b = out.back();
        b.high = std::max(b.high, t.close);
        b.low = std::min(b.low, t.close);
        b.close = t.close;
        b.volume += t.own;
    }
    return out;
}

} // namespace quotesim
