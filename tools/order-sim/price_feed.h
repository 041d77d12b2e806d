#pragma once
// The demo server's own prices when it runs alone: a seeded random walk per symbol, in ticks.

#include <cstdint>
#include <map>
#include <random>
#include <string>

namespace ordersim {

class PriceFeed {
public:
    explicit PriceFeed(uint32_t seed = 20240102) : random_(seed) {}

    // The last price of a symbol; a symbol seen for the first time starts at a price of its own.
    double last(const std::string& symbol);
    void set(const std::string& symbol, double price) { prices_[symbol] = price; }
    // Moves every known symbol by -1, 0 or +1 tick (never to 0 or below).
    void step();
    static double tickSize(double price);

private:
    std::mt19937 random_;
    std::map<std::string, double> prices_;
};

} // namespace ordersim
