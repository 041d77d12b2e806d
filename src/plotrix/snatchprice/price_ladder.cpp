/*
 * Turns a tick table and a pair of limits into descending price rows, and keeps sizes and marker
 * rows for them. SetPriceTable stores the table and empties everything; BuildRows walks the
 * prices, after which the other methods find their rows through FindRow. prices_ and sizes_ grow
 * together and share one index, which askRow_, bidRow_, lastRow_ and marked_ also use, so all of
 * them are reset when the rows go.
 */
#include "plotrix/snatchprice/price_ladder.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace plotrix {

namespace {

// Absorbs the rounding error of repeated subtraction. It must stay well below the smallest tick
// step, or neighbouring rows would both match a price.
constexpr double kSamePrice = 1e-8;

// A size field as a count: no value or a negative one shows nothing.
uint32_t sizeOf(double v)
{
    // Written as a negation so that NaN is caught too. The upper bound is tested before the cast
    // because converting an out-of-range double to uint32_t is undefined.
    if (!(v > 0))
        return 0;
    return v >= 4294967295.0 ? 4294967295u : uint32_t(v);
}

} // namespace

void PriceLadder::SetPriceTable(const double* values, int count, int decimals)
{
    ticks_.assign(values, values + (values != nullptr && count > 0 ? count : 0));
    prices_.clear();
    sizes_.clear();
    marked_.clear();
    // Makes the next BuildRows walk again even if the limits are the same as before.
    built_ = false;
    askRow_ = bidRow_ = lastRow_ = -1;
    decimals_ = std::clamp(decimals, 0, 16);
}

bool PriceLadder::sameLimits(double upper, double lower) const
{
    // NaN never equals itself, so without the second test missing limits would cause a rebuild on
    // every quote.
    auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    return built_ && same(upper, builtUpper_) && same(lower, builtLower_);
}

bool PriceLadder::BuildRows(double upper, double lower)
{
    if (sameLimits(upper, lower))
        return false;
    built_ = true;
    builtUpper_ = upper;
    builtLower_ = lower;
    // Own quantities are dropped along with the rows and have to be set again after a rebuild.
    prices_.clear();
    sizes_.clear();
    marked_.clear();
    askRow_ = bidRow_ = lastRow_ = -1;
    const int bands = int(ticks_.size() / 3);
    if (bands == 0)
        return true;
    const double e = std::pow(10.0, -(decimals_ + 2));
    int band = bands - 1;
    auto lowerOf = [this](int b) { return ticks_[size_t(3 * b)]; };
    double p = upper;
    // The tolerance lets the lower limit itself become a row despite rounding drift; a NaN limit
    // yields no rows.
    while (p > lower || std::fabs(p - lower) < e) {
        // At a band's lower price the step of the band below applies. With bands {0, 10, 0.01} and
        // {10, 50, 0.05} and limits 10.10 and 9.98, the rows are 10.10, 10.05, 10.00, 9.99 and
        // 9.98.
        while (band > 0 && (lowerOf(band) > p || std::fabs(lowerOf(band) - p) < e))
            --band;
        const double step = ticks_[size_t(3 * band + 2)];
        if (!(step > 0) || std::isinf(step)) {
            qWarning("price ladder: tick step %g below %g is not a positive number; the ladder stops there", step, p);
            break;
        }
        if (int(prices_.size()) >= kMaxRows) {
            qWarning("price ladder: more than %d rows from %g down to %g; the ladder stops at %g", kMaxRows, upper,
                     lower, p);
            break;
        }
        prices_.push_back(p);
        sizes_.push_back({});
        p = p - step + 1e-14;
    }
    return true;
}

int PriceLadder::FindRow(double price) const
{
    // Needed because every comparison with NaN is false: the search would stop at row 0 and the
    // check after it would accept that row.
    if (std::isnan(price))
        return -1;
    // Descending prices: the first row not above price + tolerance.
    auto it = std::lower_bound(prices_.begin(), prices_.end(), price,
                               [](double row, double p) { return row > p + kSamePrice; });
    // With rows 10.05 and 10.00, a price of 10.03 lands on 10.00 and is refused here for being
    // 0.03 away.
    if (it == prices_.end() || std::fabs(*it - price) > kSamePrice)
        return -1;
    return int(it - prices_.begin());
}

bool PriceLadder::MoveDepth(double deepestAsk, double deepestBid)
{
    auto at = [this](int row, double p) { return row >= 0 && std::fabs(prices_[size_t(row)] - p) <= kSamePrice; };
    if (askRow_ != -1 && bidRow_ != -1 && at(askRow_, deepestAsk) && at(bidRow_, deepestBid))
        return false;
    askRow_ = FindRow(deepestAsk);
    bidRow_ = FindRow(deepestBid);
    return (!std::isnan(deepestAsk) && bidRow_ != -1) || (!std::isnan(deepestBid) && askRow_ != -1);
}

bool PriceLadder::MoveLast(bool force, double last, const std::function<void(int)>& repaint)
{
    // A NaN price fails this comparison and is caught by the next test, so the row of the former
    // trade stays highlighted.
    if (!force && lastRow_ != -1 && std::fabs(prices_[size_t(lastRow_)] - last) <= kSamePrice)
        return false;
    if (std::isnan(last))
        return false;
    const int old = lastRow_;
    // Set before the repaints, so that both rows are drawn with the new position.
    lastRow_ = FindRow(last);
    if (lastRow_ >= 0)
        repaint(lastRow_);
    if (old >= 0 && old != lastRow_)
        repaint(old);
    return true;
}

void PriceLadder::SetMarketSizes(CellSource& source, const std::function<void(int)>& repaint)
{
    // Old levels are cleared first; otherwise a level that has moved away would leave its size
    // behind.
    for (int row : marked_)
        if (row < rowCount()) {
            sizes_[size_t(row)][kBid] = 0;
            sizes_[size_t(row)][kAsk] = 0;
            repaint(row);
        }
    marked_.clear();
    // Fields 256-260 are the bid prices of levels 1 to 5 and 261-265 their sizes; 266-275 the asks.
    for (int side = 0; side < 2; ++side)
        for (int16_t n = int16_t(256 + 10 * side); n < 261 + 10 * side; ++n) {
            const double p = source.data(n);
            const int row = FindRow(p);
            if (row < 0)
                continue;
            // A size lies five fields after its price: the third ask, field 268, has its size in
            // 273.
            sizes_[size_t(row)][side == 0 ? kBid : kAsk] = sizeOf(source.data(int16_t(n + 5)));
            marked_.push_back(row);
            repaint(row);
        }
}

bool PriceLadder::SetOwnSize(double price, uint32_t size, bool buy, int* rowOut)
{
    const int row = FindRow(price);
    if (rowOut != nullptr)
        *rowOut = row;
    if (row < 0)
        return false;
    uint32_t& own = sizes_[size_t(row)][buy ? kOwnBuy : kOwnSell];
    if (own == size)
        return false;
    own = size;
    return true;
}

} // namespace plotrix
