#pragma once
// The demo server's prices. Beside the demo quote server it follows that server's last prices
// and day's limits (quote_tap.h), so that its fills are at prices the terminal shows; alone it
// walks prices of its own: a seeded random walk per symbol, in ticks, within limits 10 % either
// side of the symbol's first price.

#include "quote_tap.h"

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>

namespace ordersim {

// A price whose decimal digits carry the numerator of a fraction over `denominator` (one digit
// up to 9ths, two above: 112.05 over 32 is 112 5/32) as its value; a denominator of 0 or less
// leaves it as it is.
double FractionFromDigits(double price, int denominator);

class PriceFeed {
public:
    explicit PriceFeed(uint32_t seed = 20240102) : random_(seed) {}

    // From now on the prices of the symbols it watches are the quote server's.
    void follow(std::unique_ptr<QuoteTap> quotes) { quotes_ = std::move(quotes); }
    bool following() const { return quotes_ != nullptr; }
    // A symbol of an order, on its market (the quote server's exchange of the same number), its
    // prices fractions over `denominator` when that is above 0. While following, its price is
    // asked at once.
    void watch(const std::string& symbol, int market, int denominator = 0);
    // The last price of a symbol; a symbol without one starts at a price of its own.
    double last(const std::string& symbol);
    // Sets a price (a symbol without one takes it as its reference, where its limits are reckoned
    // from).
    void set(const std::string& symbol, double price);
    // The day's limit-up and limit-down prices of a symbol: the quote server's while it tells
    // them, else 10 % either side of the symbol's reference, on its tick grid (at least a tick
    // apart from it, the lower one at least a tick above 0).
    struct Limits {
        double lower = 0, upper = 0;
    };
    Limits limits(const std::string& symbol);
    // The next pass: while following, every watched symbol's price is asked again; else every
    // known symbol moves by -1, 0 or +1 tick (never to 0 or below, nor past its limits).
    void step();
    static double tickSize(double price);

private:
    struct Watched {
        int market = 0;
        int denominator = 0;
    };
    void ask(const std::map<std::string, Watched>& symbols);

    std::mt19937 random_;
    std::map<std::string, double> prices_;
    std::map<std::string, double> references_;     // the first price of each symbol
    std::map<std::string, Limits> quotedLimits_;   // as the quote server last told them
    std::map<std::string, Watched> watched_;
    std::unique_ptr<QuoteTap> quotes_;
};

} // namespace ordersim
