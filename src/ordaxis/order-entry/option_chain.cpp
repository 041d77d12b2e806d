/*
 * Arranges a flat list of options into a strike-by-month grid of handles held in one vector.
 * build() collects the distinct months and strikes first, since their counts fix the table's size
 * and their sorted positions are its indexes; at() repeats the same index arithmetic to read a
 * cell.
 */
#include "ordaxis/order-entry/option_chain.h"

#include <algorithm>
#include <cmath>

namespace ordaxis {

QString OptionChain::monthText(std::int32_t key)
{
    // Undoes monthKey(): 20240699 gives "202406", 20240602 gives "202406W2".
    if (key % 100 == 99)
        return QString::number(key / 100);
    return QStringLiteral("%1W%2").arg(key / 100).arg(key % 100);
}

void OptionChain::clear()
{
    months_.clear();
    strikes_.clear();
    table_.clear();
}

// O(n log n): the distinct keys are sorted once and each option is placed by binary search.
void OptionChain::build(const std::vector<ChainOption>& options)
{
    clear();
    months_.reserve(options.size());
    strikes_.reserve(options.size());
    for (const ChainOption& o : options) {
        if (!std::isfinite(o.strike))
            continue;   // a record without a strike has no row
        months_.push_back(monthKey(o.setm, o.setmAux));
        strikes_.push_back(o.strike);
    }
    std::sort(months_.begin(), months_.end());
    months_.erase(std::unique(months_.begin(), months_.end()), months_.end());
    std::sort(strikes_.begin(), strikes_.end());
    strikes_.erase(std::unique(strikes_.begin(), strikes_.end()), strikes_.end());

    // Calls fill the first half of a row, puts the second: with 3 months, the put of month 1 is in
    // column 4.
    const std::size_t columns = 2 * months_.size();
    table_.assign(strikes_.size() * columns, 0);
    for (const ChainOption& o : options) {
        if (!std::isfinite(o.strike))
            continue;
        // The search finds an exact match, because the first pass stored this same strike.
        const auto row = std::lower_bound(strikes_.begin(), strikes_.end(), o.strike) - strikes_.begin();
        const auto month = std::lower_bound(months_.begin(), months_.end(), monthKey(o.setm, o.setmAux)) - months_.begin();
        const std::size_t column = static_cast<std::size_t>(month) + (o.put ? months_.size() : 0);
        table_[static_cast<std::size_t>(row) * columns + column] = o.handle;
    }
}

std::int64_t OptionChain::at(int strikeRow, int monthIndex, bool put) const
{
    // An empty chain has no valid index, so it also ends here.
    if (strikeRow < 0 || monthIndex < 0 || strikeRow >= int(strikes_.size()) || monthIndex >= int(months_.size()))
        return 0;
    const std::size_t columns = 2 * months_.size();
    return table_[std::size_t(strikeRow) * columns + std::size_t(monthIndex) + (put ? months_.size() : 0)];
}

} // namespace ordaxis
