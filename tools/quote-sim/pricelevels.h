#pragma once
// Where the demo market's prices stand: every symbol's previous close and the size of one
// price move of its stream, in hundredths, the same for the same seed and symbol.
//
// Stocks (and any code the market does not know) close anywhere from 10.00 to 999.99. The
// market indexes stand near the levels their options are struck around (universe.cpp), their
// futures a small basis away in whole points, and an option is worth its value in the money
// plus a time value that fades away from the money, in tenths of a point.

#include <QByteArray>

#include <cstdint>

namespace quotesim {

struct PriceLevel {
    uint32_t reference = 0; // the previous close
    uint32_t move = 1;      // one step of the live price
};

PriceLevel PriceLevelOf(uint32_t seed, int exchange, const QByteArray& code);

// The day's limits: 10 % either side of the previous close, on the grid of its steps, the lower
// one at least a step above zero (the terminal reads a zero price as no value).
struct PriceLimits {
    uint32_t lower = 0, upper = 0;
};
PriceLimits LimitsOf(const PriceLevel& level);

} // namespace quotesim
