#pragma once
// The option chain of one product as the multi-leg window lays it out: its settlement months
// (monthly and weekly series, each a key Setm * 100 + SetmAux, a SetmAux of 0 counting as 99 so
// that the monthly series sorts after the weekly ones of its month), its strikes, and a table
// with one row per strike and a call column and a put column per month holding the option's
// symbol handle (0 where there is none). Months and strikes sort ascending by exact comparison.

#include <QString>

#include <cstdint>
#include <vector>

namespace ordaxis {

struct ChainOption {
    std::int64_t handle = 0;
    double strike = 0;
    std::int32_t setm = 0;
    std::int32_t setmAux = 0;
    bool put = false;
};

class OptionChain {
public:
    static std::int32_t monthKey(std::int32_t setm, std::int32_t setmAux)
    {
        return setm * 100 + (setmAux == 0 ? 99 : setmAux);
    }
    // "202406" for a monthly series, "202406W2" for the week-2 one.
    static QString monthText(std::int32_t key);

    // Lays the product's options out; duplicates of a place keep the last.
    void build(const std::vector<ChainOption>& options);
    void clear();

    const std::vector<std::int32_t>& months() const { return months_; }
    const std::vector<double>& strikes() const { return strikes_; }
    // The option of a strike row and month index, call or put; 0 when none or out of range.
    std::int64_t at(int strikeRow, int monthIndex, bool put) const;

private:
    std::vector<std::int32_t> months_;
    std::vector<double> strikes_;
    std::vector<std::int64_t> table_;   // rows x (2 x months)
};

} // namespace ordaxis
