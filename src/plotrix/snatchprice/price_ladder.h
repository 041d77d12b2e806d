#pragma once
// PriceLadder: the rows of the price ladder, one per price tick of a symbol from its limit-up
// down to its limit-down price, with the host's own working quantities and the market's bid
// and ask sizes per row, and where the deepest ask, the deepest bid and the last trade stand.
//
// The tick table comes from the data centre as triples {band's lower price, upper price, tick
// step}, ascending. Rows are walked once per change of the limits; a quote update then costs
// a few binary searches over the descending prices. A damaged table (a step that is 0,
// negative or not a number) or a walk past kMaxRows stops the walk with a log line.

#include "plotrix/common/cell_source.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace plotrix {

class PriceLadder {
public:
    // More rows than any real pair of limits gives (limits 2,000 apart at a step of 0.01).
    static constexpr int kMaxRows = 200000;
    enum Column { kOwnBuy = 0, kBid = 1, kAsk = 2, kOwnSell = 3 };
    using Sizes = std::array<uint32_t, 4>;

    // Takes a new tick table and the symbol's decimal places; empties the rows.
    void SetPriceTable(const double* values, int count, int decimals);

    // Walks the rows for the limits (nothing when they are the ones built). True when the rows
    // were rebuilt.
    bool BuildRows(double upper, double lower);

    // The row of a price (equal within 1e-8), or -1.
    int FindRow(double price) const;

    // Finds the deepest ask and bid rows anew when their prices moved; true when the whole
    // ladder should be repainted.
    bool MoveDepth(double deepestAsk, double deepestBid);
    // Moves the last-trade row; the rows to repaint go to `repaint`. False when the last row
    // stays (unforced and unchanged) or the last price is no number.
    bool MoveLast(bool force, double last, const std::function<void(int)>& repaint);

    // Clears the market sizes of the rows marked at the last update, then sets the sizes of
    // the five bid and five ask levels from the source; each row touched goes to `repaint`.
    void SetMarketSizes(CellSource& source, const std::function<void(int)>& repaint);

    // Sets an own quantity at a price's row; false when no row has it or nothing changed.
    bool SetOwnSize(double price, uint32_t size, bool buy, int* rowOut = nullptr);

    int rowCount() const { return int(prices_.size()); }
    double price(int row) const { return prices_[size_t(row)]; }
    const Sizes& sizes(int row) const { return sizes_[size_t(row)]; }
    int askRow() const { return askRow_; }
    int bidRow() const { return bidRow_; }
    int lastRow() const { return lastRow_; }
    int decimals() const { return decimals_; }
    // Whether market sizes show on the row: between the deepest ask and the deepest bid.
    bool inDepth(int row) const { return askRow_ >= 0 && bidRow_ >= 0 && row >= askRow_ && row <= bidRow_; }

private:
    bool sameLimits(double upper, double lower) const;

    std::vector<double> ticks_;
    std::vector<double> prices_;
    std::vector<Sizes> sizes_;
    std::vector<int> marked_;
    double builtUpper_ = 0, builtLower_ = 0;
    bool built_ = false;
    int decimals_ = 0;
    int askRow_ = -1, bidRow_ = -1, lastRow_ = -1;
};

} // namespace plotrix
