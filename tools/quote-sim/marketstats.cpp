#include "marketstats.h"

#include <algorithm>

namespace quotesim {

namespace {

// Field ids: the board totals ("899999", "899998") use 11/12 for the pending buy and sell
// orders, 8 the matched lots and 10 the matched orders; the groups 31/32 pending buy
// and sell lots, 22/30 matched lots and orders and 55/56 pending buy and sell orders; the count
// fields are shared: 2 rising, 3 falling, 8 flat, 10 unmatched, 1 limit-up, 4 limit-down.
enum class Role { Totals, Counts, Group };

Role roleOf(const QByteArray& code)
{
    if (code == "899999" || code == "899998")
        return Role::Totals;
    if (code == "89999t" || code == "89999o")
        return Role::Counts;
    return Role::Group;
}

// The stocks a count symbol spans: the whole board or one group of it.
uint32_t stocksOf(const QByteArray& code)
{
    const bool mainBoard = code.contains('t') || code == "899999";
    return code.size() == 6 && code.startsWith("8999") && code[4] != '9' ? (mainBoard ? 180 : 140)
                                                                          : (mainBoard ? 900 : 700);
}

uint32_t draw(Twister& random, uint32_t below) { return below == 0 ? 0 : random() % below; }

// Moves a few stocks between rising, falling, flat and unmatched, keeping their sum, and the
// limit counts within the rising and falling ones. No count falls below one: the terminal
// reads a zero count field as no value.
void moveCounts(QuoteStream::Symbol& s, Twister& random)
{
    uint32_t* counts[] = {&s.high, &s.low, &s.volume, &s.tickVolume}; // rising, falling, flat, unmatched
    for (int k = 0; k < 3; ++k) {
        uint32_t& from = *counts[random() % 4];
        uint32_t& to = *counts[random() % 4];
        const uint32_t n = std::min(from > 1 ? from - 1 : 0, draw(random, 6));
        from -= n;
        to += n;
    }
    const auto limit = [&](uint32_t count, uint32_t within) {
        const uint32_t moved = count + draw(random, 3) - std::min(count, draw(random, 3));
        return std::clamp<uint32_t>(moved, 1, std::max<uint32_t>(1, within));
    };
    s.open = limit(s.open, s.high);
    s.last = limit(s.last, s.low);
}

} // namespace

bool IsMarketStatistics(int exchange, const QByteArray& code)
{
    return exchange == 1 && std::any_of(std::begin(kMarketStatistics), std::end(kMarketStatistics),
                                        [&](const MarketStatisticsSymbol& m) { return code == m.code; });
}

void StartMarketStatistics(QuoteStream::Symbol& s)
{
    s.statistics = true;
    s.decimals = 0;
    s.reference = s.upper = s.lower = 0;
    s.bid = s.ask = 0;
    s.bidSize = s.askSize = 0;
    const uint32_t stocks = stocksOf(s.code);
    switch (roleOf(s.code)) {
    case Role::Totals:
        s.open = s.high = s.low = s.last = 0;
        s.volume = s.tickVolume = 0;
        break;
    case Role::Counts:
    case Role::Group:
        // A market under way: most stocks have traded, a few at their limits.
        s.high = stocks * 40 / 100;
        s.low = stocks * 35 / 100;
        s.volume = stocks * 15 / 100;
        s.tickVolume = stocks - s.high - s.low - s.volume;
        s.open = stocks / 60 + 1;
        s.last = stocks / 90 + 1;
        break;
    }
}

void StepMarketStatistics(QuoteStream::Symbol& s, Twister& random)
{
    const uint32_t buyOrders = 5 + draw(random, 60), sellOrders = 5 + draw(random, 50);
    const uint32_t matchedOrders = 3 + draw(random, 40);
    switch (roleOf(s.code)) {
    case Role::Totals:
        s.bidSize += buyOrders;
        s.askSize += sellOrders;
        s.tickVolume += matchedOrders;
        s.volume += matchedOrders * (2 + draw(random, 8));
        break;
    case Role::Group:
        s.pendingBuyOrders += buyOrders;
        s.pendingSellOrders += sellOrders;
        s.pendingBuyLots += buyOrders * (2 + draw(random, 10));
        s.pendingSellLots += sellOrders * (2 + draw(random, 8));
        s.matchedOrders += matchedOrders;
        s.matchedLots += matchedOrders * (2 + draw(random, 8));
        moveCounts(s, random);
        break;
    case Role::Counts:
        moveCounts(s, random);
        break;
    }
}

} // namespace quotesim
