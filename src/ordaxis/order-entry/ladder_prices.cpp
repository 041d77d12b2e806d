#include "ordaxis/order-entry/ladder_prices.h"

#include "ordaxis/order-entry/quick_records.h"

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
    const std::size_t groups = steps.size() / 3;
    if (groups == 0)
        return;
    for (int n = 0; n < kMaxSteps; ++n) {
        // The last band whose lower bound lies below p, else the first.
        std::size_t g = 0;
        for (std::size_t i = groups; i-- > 0;)
            if (steps[3 * i] < p && !IsPriceEqual(steps[3 * i], p, limits.decimals)) {
                g = i;
                break;
            }
        out.push_back(p);
        if (!(steps[3 * g + 2] > 0))
            break;   // a step of 0 or below would never leave the price
        p = p - steps[3 * g + 2] + kNudge;
        if (hasValue(limits.down) && limits.down > p)
            break;
    }
}

void BuildPricesAbove(const std::vector<double>& steps, double p, const LadderLimits& limits, std::vector<double>& out)
{
    if (hasValue(limits.up) && !(limits.up > p))
        return;
    const std::size_t groups = steps.size() / 3;
    std::vector<double> kept;
    for (int n = 0; n < kMaxSteps; ++n) {
        // The first band whose upper bound lies above p.
        std::size_t g = groups;
        for (std::size_t i = 0; i < groups; ++i)
            if (!(steps[3 * i + 1] < p) && !IsPriceEqual(steps[3 * i + 1], p, limits.decimals)) {
                g = i;
                break;
            }
        if (g == groups || !(steps[3 * g + 2] > 0))
            break;   // past the table's last band, or a step that would never leave the price
        p += steps[3 * g + 2];
        kept.push_back(p);
        p += kNudge;
        if (hasValue(limits.up) && limits.up < p)
            break;
    }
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
