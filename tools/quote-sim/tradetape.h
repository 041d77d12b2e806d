#pragma once
// The trades of the day of every symbol, in the order they were made: one tape, so a trade
// costs one append at its end whatever the number of symbols (per-symbol lists would touch a
// different cold line of memory for every update). A symbol's trades are picked from the tape
// when someone asks for them.
//
// Bounded. A tape that fills is thinned: in its older part each symbol keeps, of every minute,
// only its first, highest, lowest and last trade, the volumes of the others carried on to the
// next trade kept. So every symbol keeps its day from the open (its minute bars the same)
// however many symbols stream; only the detail of its older minutes goes. Only when thinning
// frees too little do the oldest trades go.

#include "historydata.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quotesim {

// The best bid and ask just after a trade; 0 when not known.
struct TradeBook {
    uint32_t bid = 0, ask = 0;
};

class TradeTape {
public:
    explicit TradeTape(size_t capacity = 4u << 20) : capacity_(capacity) {}
    // One trade: its time (hhmmss), price, its own volume and the day's running volume, 1 for a
    // trade at the bid, and the book it left.
    void add(uint32_t symbol, uint32_t time, uint32_t price, uint32_t own, uint32_t running, int side, TradeBook book = {})
    {
        if (trades_.size() >= capacity_)
            makeRoom();
        trades_.push_back({symbol, time, price, own, running, static_cast<uint32_t>(side), book.bid, book.ask});
    }
    // The trades of one symbol, oldest first, as tick records.
    std::vector<SimBar> of(uint32_t symbol) const;
    size_t size() const { return trades_.size(); }

private:
    struct Trade {
        uint32_t symbol, time, price, own, running, side, bid, ask;
    };
    void makeRoom();
    // Thins the first `older` trades to four a symbol and minute; the trades now on the tape.
    size_t thin(size_t older);

    std::vector<Trade> trades_;
    size_t capacity_;
};

} // namespace quotesim
