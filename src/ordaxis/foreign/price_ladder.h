#pragma once
// The prices of the foreign futures window's ladder: 101 rows, highest on top, row 50 the centre,
// computed from a commodity's tick table (consecutive triples of lower bound, upper bound and
// tick size, ascending). The ladder centres on a last price, shifts by a half page when the user
// scrolls past either end, and follows a new last price on the row where the old one stood.
// Pure arithmetic: the window reads the quote and the table and writes the rows.

#include <vector>

namespace ordaxis::foreign {

constexpr int kLadderRows = 101;
constexpr int kLadderCentre = 50;

// Whether the tick table can build a ladder: a multiple of three values, all numbers, at least
// one triple, every tick size above 0.
bool UsableTickTable(const std::vector<double>& ticks);

// `count` prices above x, highest first; empty when the triples run out before that (a price at
// or above the last triple's upper bound gives none).
std::vector<double> PricesAbove(const std::vector<double>& ticks, double x, int count = kLadderCentre);
// x and `count` - 1 prices below it, descending; empty with fewer than three values.
std::vector<double> PricesBelow(const std::vector<double>& ticks, double x, int count = kLadderRows - kLadderCentre);

class LadderPrices {
public:
    // Centres on a last price: rows 0-49 the prices above it, row 50 the price itself.
    void centre(const std::vector<double>& ticks, double last);
    // The user went above row 0: the old rows 0-50 become rows 50-100.
    void shiftUp(const std::vector<double>& ticks);
    // The user went below row 100: the old rows 50-100 become rows 0-50.
    void shiftDown(const std::vector<double>& ticks);
    // A new last price lands on the row of the old one (the last such row); false when the old
    // one is on no row or the prices above the new one run out (the rows stay as they are).
    bool follow(const std::vector<double>& ticks, double oldLast, double newLast);
    // Every row without a price (a commodity without a last price).
    void clear();

    const std::vector<double>& rows() const { return rows_; }

private:
    void join();

    std::vector<double> upper_;   // the prices above the centre, highest first
    std::vector<double> lower_;   // the centre and the prices below it, descending
    std::vector<double> rows_;
};

} // namespace ordaxis::foreign
