#pragma once
// The demo server's past prices: day bars of any symbol for as many years back as asked,
// week and month bars made from them, and minute bars made from the day's ticks. Every
// series is the same for the same seed, symbol and dates, and the day bars close, on the day
// before the trading date, at the reference price the live quotes start from.
//
// Prices are in hundredths; dates yyyymmdd, times hhmmss.

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace quotesim {

struct SimBar {
    int date = 0;
    int time = 0;        // minute bars and ticks only
    int secondDate = 0;  // week and month bars: the first trading day they hold
    uint32_t open = 0, high = 0, low = 0, close = 0;
    uint32_t volume = 0;  // of the bar; ticks: running volume of the day
    uint32_t own = 0;     // ticks: the trade's volume
    int side = 0;         // ticks: 1 a trade at the bid
    uint32_t bid = 0, ask = 0; // ticks: the best bid and ask the trade left; 0 when not known
};

// A day's volume in the day bars is about what the live stream trades in a session at the
// demo's pace (4 updates a second of 1 to 50 each, 09:00 to 13:30 at the wall clock's speed),
// so that today's bar stands among the days before it.
constexpr uint32_t kSessionVolume = 4 * (13 * 3600 + 30 * 60 - 9 * 3600) * 51 / 2;

// The reference price of a symbol (the previous close), as the live quotes use it.
uint32_t ReferencePrice(uint32_t seed, int exchange, const QByteArray& code);

// Weekday bars from fromDate up to the day before tradingDate, at most 40 years back.
std::vector<SimBar> DayBars(uint32_t seed, int exchange, const QByteArray& code, int fromDate, int tradingDate);
// Day bars joined into week (period 17) or month (period 18) bars; others are copied.
std::vector<SimBar> Aggregate(const std::vector<SimBar>& days, int period);
// Minute bars of `gap` minutes made from ticks.
std::vector<SimBar> MinuteBars(const std::vector<SimBar>& ticks, int gap);

} // namespace quotesim
