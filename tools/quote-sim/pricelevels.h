#pragma once
// Where the demo market's prices stand: every symbol's previous close and the size of one
// price move of its stream, in hundredths, the same for the same seed and symbol.
//
// Stocks (and any code the market does not know) close anywhere from 10.00 to 999.99. The
// market indexes stand near the levels their options are struck around (universe.cpp), their
// futures a small basis away in whole points, and an option is worth its value in the money
// plus a time value that fades away from the money, in tenths of a point. The foreign mid-cap
// future has a price table of two steps and walks across the change of step, one step an update.

#include <QByteArray>

#include <cstdint>

namespace quotesim {

struct PriceLevel {
    uint32_t reference = 0; // the previous close
    uint32_t move = 1;      // one step of the live price
    // A price table of two steps: from `stepAt` up a step is `upperMove` (0: one step for all).
    uint32_t stepAt = 0, upperMove = 0;
};

PriceLevel PriceLevelOf(uint32_t seed, int exchange, const QByteArray& code);

// The next price up and down from a price on the level's grid: a price on the change of step
// moves up by the upper step and down by the lower one, as the price table reads.
uint32_t StepAbove(const PriceLevel& level, uint32_t price);
uint32_t StepBelow(const PriceLevel& level, uint32_t price);

// One update of a two-step price: the price walks a step at a time across the change of step,
// between three upper steps above it and six lower steps below it, and turns at either end.
uint32_t WalkStep(const PriceLevel& level, uint32_t last, bool& rising);

// The day's limits: 10 % either side of the previous close, on the grid of its steps, the lower
// one at least a step above zero (the terminal reads a zero price as no value).
struct PriceLimits {
    uint32_t lower = 0, upper = 0;
};
PriceLimits LimitsOf(const PriceLevel& level);

} // namespace quotesim
