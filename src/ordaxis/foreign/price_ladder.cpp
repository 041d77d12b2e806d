#include "ordaxis/foreign/price_ladder.h"

#include <algorithm>
#include <cmath>

namespace ordaxis::foreign {

namespace {

// Each step carries this much, so that a price on a bound moves on into the next triple.
constexpr double kNudge = 1e-14;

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
        while (t + 2 < ticks.size() && ticks[t + 1] <= x)
            t += 3;
        if (t + 2 >= ticks.size())
            return {};   // past the last triple
        x += ticks[t + 2];
        out.push_back(x);
        x += kNudge;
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
        std::size_t t = last;
        while (t > 0 && ticks[t] >= x)
            t -= 3;
        out.push_back(x);
        x = x - ticks[t + 2] + kNudge;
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
