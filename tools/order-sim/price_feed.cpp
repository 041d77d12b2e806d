/*
 * Keeps a last price per symbol and works out the day's limits around it. With a quote tap set,
 * watch and step fetch prices and limits through ask; without one, step moves the known prices at
 * random inside the limits. Both ways write the same price map, so last and limits serve callers
 * alike in either mode.
 */
#include "price_feed.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace ordersim {

double FractionFromDigits(double price, int denominator) {
    if (denominator <= 0) return price;
    const double whole = std::trunc(price);
    const double h = denominator <= 9 ? 10 : 100;
    // Rounding is needed because a product such as 0.05 * 100 may miss the whole numerator by a
    // binary error.
    return whole + std::round((price - whole) * h) / denominator;
}

double PriceFeed::tickSize(double price) {
    if (price < 10) return 0.01;
    if (price < 50) return 0.05;
    if (price < 100) return 0.1;
    if (price < 500) return 0.5;
    if (price < 1000) return 1;
    return 5;
}

namespace {

double rounded(double price) { return std::round(price * 10000) / 10000; }

} // namespace

double PriceFeed::last(const std::string& symbol) {
    auto it = prices_.find(symbol);
    if (it != prices_.end()) return it->second;
    // A stable start between 10 and 1000, on the tick grid.
    const double start = 10 + static_cast<double>(std::hash<std::string>{}(symbol) % 990);
    const double tick = tickSize(start);
    const double price = std::round(start / tick) * tick;
    prices_[symbol] = price;
    references_.emplace(symbol, price);
    return price;
}

void PriceFeed::set(const std::string& symbol, double price) {
    prices_[symbol] = price;
    references_.emplace(symbol, price);
}

PriceFeed::Limits PriceFeed::limits(const std::string& symbol) {
    if (auto quoted = quotedLimits_.find(symbol); quoted != quotedLimits_.end()) return quoted->second;
    auto known = references_.find(symbol);
    // A price stored by ask brings no reference with it, so the first call that needs one fixes
    // the price of that moment as the reference.
    if (known == references_.end()) known = references_.emplace(symbol, last(symbol)).first;
    const double reference = known->second;
    const double tick = tickSize(reference);
    // The band in whole ticks, as an exchange rounds it: 10 % of 105.5 with ticks of 0.5 is 10.5.
    const double band = std::max(std::floor(reference / 10 / tick + 1e-9), 1.0) * tick;
    return {reference > band ? rounded(reference - band) : tick, rounded(reference + band)};
}

void PriceFeed::watch(const std::string& symbol, int market, int denominator) {
    Watched& w = watched_[symbol];
    w = {market, denominator};
    if (quotes_)
        ask({{symbol, w}});
    else
        last(symbol);
}

void PriceFeed::ask(const std::map<std::string, Watched>& symbols) {
    std::vector<QuoteTap::Ask> asks;
    for (const auto& [symbol, w] : symbols) asks.push_back({w.market, symbol});
    const auto answers = quotes_->last(asks);
    std::size_t i = 0;
    // Answers are matched by position, so this loop must walk the same map as the one that built
    // the asks, and i must advance even past an empty answer.
    for (const auto& [symbol, w] : symbols) {
        // A price the quote server does not give (no answer, or none yet) leaves the last one.
        if (answers[i] && answers[i]->last > 0) prices_[symbol] = FractionFromDigits(answers[i]->last, w.denominator);
        if (answers[i] && answers[i]->upper > 0)
            quotedLimits_[symbol] = {FractionFromDigits(answers[i]->lower, w.denominator),
                                     FractionFromDigits(answers[i]->upper, w.denominator)};
        ++i;
    }
}

void PriceFeed::step() {
    if (quotes_) {
        ask(watched_);
        return;
    }
    std::uniform_int_distribution<int> move(-1, 1);
    for (auto& [symbol, price] : prices_) {
        const int ticks = move(random_);
        // Rounding to cents stops binary errors from piling up over many passes.
        const double next = std::round((price + ticks * tickSize(price)) * 100) / 100;
        // A price set outside the limits may only come back towards them.
        const Limits band = limits(symbol);
        // Each limit only blocks moves away from the band: above the upper limit a step down still
        // passes, a step up does not.
        if (next > 0 && (ticks < 0 || next <= band.upper) && (ticks > 0 || next >= band.lower)) price = next;
    }
}

} // namespace ordersim
