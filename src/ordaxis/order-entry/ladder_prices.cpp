/*
 * Walks a price-step table outwards from one reference price and returns a single descending list.
 * The downward walk stores the reference itself, the upward walk starts one step above it, so
 * joining the two gives no second reference. Both walks ask the market rules for a new step at
 * each price, because the step changes from band to band.
 */
#include "ordaxis/order-entry/ladder_prices.h"

#include "ordaxis/drivers/market_rules.h"

#include <cmath>

namespace ordaxis {

namespace {

constexpr int kMaxSteps = 9999;
// Each step adds this much so that a sum of binary fractions does not fall a hair short of the
// next band's bound.
constexpr double kNudge = 1e-14;

bool hasValue(double v)
{
    return !std::isnan(v);
}

} // namespace

void BuildPricesBelow(const std::vector<double>& steps, double p, const LadderLimits& limits, std::vector<double>& out)
{
    // Without one full group of three values nothing is added, not even the reference.
    if (steps.size() < 3)
        return;
    for (int n = 0; n < kMaxSteps; ++n) {
        out.push_back(p);
        const double step = PriceStepDown(steps, p, limits.decimals);
        if (step == 0)
            break;
        p = p - step + kNudge;
        // Checked after stepping, so the reference is kept even when it lies below the limit.
        if (hasValue(limits.down) && limits.down > p)
            break;
    }
}

void BuildPricesAbove(const std::vector<double>& steps, double p, const LadderLimits& limits, std::vector<double>& out)
{
    if (hasValue(limits.up) && !(limits.up > p))
        return;
    std::vector<double> kept;
    for (int n = 0; n < kMaxSteps; ++n) {
        const double step = PriceStepUp(steps, p, limits.decimals);
        if (step == 0)
            break;   // past the table's last band
        p += step;
        kept.push_back(p);
        p += kNudge;
        if (hasValue(limits.up) && limits.up < p)
            break;
    }
    // The walk climbs, so 101, 102, 103 is added as 103, 102, 101.
    out.insert(out.end(), kept.rbegin(), kept.rend());
}

std::vector<double> BuildLadderPrices(const std::vector<double>& steps, double reference, const LadderLimits& limits)
{
    std::vector<double> above, below;
    BuildPricesBelow(steps, reference, limits, below);
    BuildPricesAbove(steps, reference, limits, above);
    above.insert(above.end(), below.begin(), below.end());
    return above;
}

} // namespace ordaxis
