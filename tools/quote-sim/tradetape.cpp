#include "tradetape.h"

#include <algorithm>
#include <array>

namespace quotesim {

namespace {

uint32_t minuteOf(uint32_t hhmmss) { return hhmmss / 100; }

} // namespace

void TradeTape::makeRoom()
{
    // O(trades on the tape), once each time it fills: the newest quarter stays whole, so the
    // trades of the last minutes keep their detail.
    const size_t before = trades_.size();
    const size_t after = thin(before - before / 4);
    // Thinned as far as it goes (every symbol of a crowded day at four trades a minute): the
    // oldest eighth goes, so that adding stays cheap.
    if (before - after < capacity_ / 8)
        trades_.erase(trades_.begin(), trades_.begin() + static_cast<std::ptrdiff_t>(std::max<size_t>(1, capacity_ / 8)));
}

size_t TradeTape::thin(size_t older)
{
    // A symbol's trades of one minute are read as a group and written back, at the place where
    // the next group of that symbol (or the end of the older part) is met, as at most four:
    // first, highest, lowest, last, in the order they were made. Every trade kept gets as its
    // own volume the running volume since the previous one kept, so no volume is lost. Writing
    // never overtakes reading: a group writes at most the trades it read.
    struct Group {
        bool open = false;
        uint32_t minute = 0;
        uint32_t runningBefore = 0;           // the day's volume before the group's first trade
        std::array<Trade, 4> picked{};        // first, highest, lowest, last
        std::array<size_t, 4> order{};        // where each was read, to write them in order
    };
    std::vector<Group> groups;
    size_t out = 0;
    const auto flush = [&](Group& g) {
        std::array<size_t, 4> which = {0, 1, 2, 3};
        std::sort(which.begin(), which.end(), [&](size_t a, size_t b) { return g.order[a] < g.order[b]; });
        uint32_t running = g.runningBefore;
        size_t last = SIZE_MAX;
        for (const size_t w : which) {
            if (g.order[w] == last)
                continue; // the same trade picked twice (the first was the highest, say)
            last = g.order[w];
            Trade t = g.picked[w];
            t.own = t.running - running;
            running = t.running;
            trades_[out++] = t;
        }
        g.open = false;
    };
    for (size_t k = 0; k < older; ++k) {
        const Trade t = trades_[k];
        if (t.symbol >= groups.size())
            groups.resize(t.symbol + 1);
        Group& g = groups[t.symbol];
        if (g.open && g.minute == minuteOf(t.time)) {
            if (t.price > g.picked[1].price)
                g.picked[1] = t, g.order[1] = k;
            if (t.price < g.picked[2].price)
                g.picked[2] = t, g.order[2] = k;
            g.picked[3] = t, g.order[3] = k;
            continue;
        }
        if (g.open)
            flush(g);
        g.open = true;
        g.minute = minuteOf(t.time);
        g.runningBefore = t.running - t.own;
        g.picked.fill(t);
        g.order.fill(k);
    }
    for (Group& g : groups)
        if (g.open)
            flush(g);
    std::copy(trades_.begin() + static_cast<std::ptrdiff_t>(older), trades_.end(),
              trades_.begin() + static_cast<std::ptrdiff_t>(out));
    trades_.resize(out + (trades_.size() - older));
    return trades_.size();
}

std::vector<SimBar> TradeTape::of(uint32_t symbol) const
{
    // O(trades on the tape), acceptable: asked once per history request.
    std::vector<SimBar> out;
    for (const Trade& t : trades_) {
        if (t.symbol != symbol)
            continue;
        SimBar b;
        b.time = static_cast<int>(t.time);
        b.open = b.high = b.low = b.close = t.price;
        b.own = t.own;
        b.volume = t.running;
        b.side = static_cast<int>(t.side);
        b.bid = t.bid;
        b.ask = t.ask;
        out.push_back(b);
    }
    return out;
}

} // namespace quotesim
