#pragma once
// What building bars asks of the data centre besides the records themselves: quote fields of
// the symbol, whether a date's volume is already in the history, and the exchange's clock.
// The chart reads them through the data centre's Aux objects (DataCentreQuotes); tests may
// answer from a table.

#include <cstdint>

namespace plotrix {

class BarQuoteSource {
public:
    virtual ~BarQuoteSource() = default;
    // Quote field `field` of the symbol (NaN when it has no value).
    virtual double field(int16_t field) = 0;
    // Whether the day volume of `time`'s date is already counted in the history's records.
    virtual bool isTrueVol(int64_t time) = 0;
    // The exchange's clock in seconds since 1970.
    virtual int64_t exchangeTime() = 0;
};

// Quote field codes the bars read.
namespace quotefield {
constexpr int16_t Open = 1, High = 2, Low = 3, Last = 4, Reference = 5, TotalVolume = 8, Change = 18;
}

} // namespace plotrix
