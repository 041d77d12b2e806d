#include "ordaxis/foreign/price_ladder.h"

#include <algorithm>
#include <cmath>

namespace ordaxis::foreign {

namespace {

// Whether a price stands on a bound: the prices are sums of ticks, so one that should fall on a
// bound can miss it by a rounding error (100 ticks of 0.1 are not exactly 10). Prices carry
// at most a few decimals, so a few parts in 10^10 of the price are rounding, never a tick.
bool onOrAbove(double x, double bound)
{
    return x >= bound - 1e-10 * std::max(1.0, std::fabs(bound));
}

} // namespace

bool UsableTickTable(const std::vector<double>& ticks)
{
    if (ticks.size() < 3 || ticks.size() % 3 != 0)
        return false;
    for (std::size_t i = 0; i < ticks.size(); ++i)
        if (!std::isfinite(ticks[i]) || (i % 3 == 2 && ticks[i] <= 0))
            return false;
    return true;
}

std::vector<double> PricesAbove(const std::vector<double>& ticks, double x, int count)
{
    std::vector<double> out;
    std::size_t t = 0;
    while (static_cast<int>(out.size()) < count) {
        // A price on a bound steps up by the tick of the triple above it.
        while (t + 2 < ticks.size() && onOrAbove(x, ticks[t + 1]))
            t += 3;
        if (t + 2 >= ticks.size())
            return {};   // past the last triple
        x += ticks[t + 2];
        out.push_back(x);
    }
    std::reverse(out.begin(), out.end());
    return out;
}

std::vector<double> PricesBelow(const std::vector<double>& ticks, double x, int count)
{
    std::vector<double> out;
    if (ticks.size() < 3)
        return out;
    const std::size_t last = (ticks.size() / 3 - 1) * 3;
    while (static_cast<int>(out.size()) < count) {
        // A price on a bound steps down by the tick of the triple below it.
        std::size_t t = last;
        while (t > 0 && onOrAbove(ticks[t], x))
            t -= 3;
        out.push_back(x);
        x -= ticks[t + 2];
    }
    return out;
}

void LadderPrices::centre(const std::vector<double>& ticks, double last)
{
    lower_ = PricesBelow(ticks, last);
    upper_ = PricesAbove(ticks, last);
    join();
}

void LadderPrices::shiftUp(const std::vector<double>& ticks)
{
    if (lower_.empty())
        return;
    std::swap(lower_.front(), lower_.back());
    std::copy_n(upper_.begin(), std::min(upper_.size(), lower_.size()), lower_.begin());
    const double top = lower_.front();
    upper_ = PricesAbove(ticks, top);
    join();
}

void LadderPrices::shiftDown(const std::vector<double>& ticks)
{
    if (lower_.empty())
        return;
    const double bottom = lower_.back();
    std::copy_n(lower_.begin(), std::min(upper_.size(), lower_.size()), upper_.begin());
    lower_ = PricesBelow(ticks, bottom);
    join();
}

bool LadderPrices::follow(const std::vector<double>& ticks, double oldLast, double newLast)
{
    int row = -1;
    for (int r = 0; r < static_cast<int>(rows_.size()); ++r)
        if (rows_[static_cast<std::size_t>(r)] == oldLast)
            row = r;
    if (row < 0)
        return false;
    std::vector<double> above = row ? PricesAbove(ticks, newLast, row) : std::vector<double>();
    if (static_cast<int>(above.size()) != row)
        return false;
    std::vector<double> below = PricesBelow(ticks, newLast, static_cast<int>(rows_.size()) - row);
    above.insert(above.end(), below.begin(), below.end());
    rows_ = std::move(above);
    // Later shifts work from the new rows, split at the centre as a build would leave them.
    const auto centre = rows_.begin() + std::min<std::ptrdiff_t>(kLadderCentre, std::ssize(rows_));
    upper_.assign(rows_.begin(), centre);
    lower_.assign(centre, rows_.end());
    return true;
}

void LadderPrices::clear()
{
    upper_.clear();
    lower_.clear();
    rows_.clear();
}

void LadderPrices::join()
{
    rows_ = upper_;
    rows_.insert(rows_.end(), lower_.begin(), lower_.end());
}

} // namespace ordaxis::foreign
