#pragma once
// The prices of a symbol's ladder from its price-step table: from the limit-up price (or as far
// as the steps go) down to the limit-down price, one price step apart (the market rules'
// PriceStepUp and PriceStepDown). The quick-order window spreads orders over these prices, the
// strategy window shows them as its ladder. Each side stops after 9,999 prices, where the rules
// give no step (a step of 0 or below) and past the last band.

#include <cstdint>
#include <limits>
#include <vector>

namespace ordaxis {

struct LadderLimits {
    double up = std::numeric_limits<double>::quiet_NaN();     // not a number: no limit
    double down = std::numeric_limits<double>::quiet_NaN();
    std::int32_t decimals = 0;
};

// steps: groups of three values (lower bound, upper bound, step), ascending. The reference
// price and the prices below it, down to the last one not below the limit-down price.
void BuildPricesBelow(const std::vector<double>& steps, double reference, const LadderLimits& limits,
                      std::vector<double>& out);
// The prices above the reference up to the first one at or past the limit-up price, highest
// first; none when the limit-up price is not above the reference.
void BuildPricesAbove(const std::vector<double>& steps, double reference, const LadderLimits& limits,
                      std::vector<double>& out);
// The whole ladder: the prices above, highest first, then the reference and those below.
std::vector<double> BuildLadderPrices(const std::vector<double>& steps, double reference, const LadderLimits& limits);

} // namespace ordaxis
