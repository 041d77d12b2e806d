/*
 * Compares prices within a tolerance and finds the step that moves a price up or down in its band
 * table. Both lookups read triples of low, high and step, one from the first band upward, the
 * other from the last band downward, and use IsPriceEqual at the bounds.
 */
#include "ordaxis/drivers/market_rules.h"

#include <algorithm>
#include <cmath>

namespace ordaxis {

namespace {

// A band's step when it moves a price, else 0.
double usableStep(double step)
{
    return step > 0 ? step : 0;
}

} // namespace

bool IsPriceEqual(double a, double b, int decimals)
{
    // The clamp keeps the index within the nine entries, so the two must change together.
    static constexpr double kTolerance[] = {1e-2, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7, 1e-8, 1e-9, 1e-10};
    return std::fabs(a - b) < kTolerance[std::clamp(decimals, 0, 8)];
}

// O(bands) per step; a table holds a handful of bands.
double PriceStepUp(std::span<const double> steps, double price, int decimals)
{
    // With bands {0, 10, 0.01} and {10, 50, 0.05}, price 10 equals the first high, so the search
    // moves on and answers 0.05.
    for (std::size_t band = 0; band + 3 <= steps.size(); band += 3) {
        const double high = steps[band + 1];
        if (!(high < price) && !IsPriceEqual(high, price, decimals))
            return usableStep(steps[band + 2]);
    }
    return 0;
}

double PriceStepDown(std::span<const double> steps, double price, int decimals)
{
    const std::size_t bands = steps.size() / 3;
    if (bands == 0)
        return 0;
    // On the same two bands, price 10 is not above the second low, so the first band answers 0.01.
    for (std::size_t band = bands; band-- > 0;) {
        const double low = steps[3 * band];
        if (low < price && !IsPriceEqual(low, price, decimals))
            return usableStep(steps[3 * band + 2]);
    }
    return usableStep(steps[2]);
}

} // namespace ordaxis
