#pragma once
// Basics tables with a few symbols, and a registry whose frames are recorded as texts.

#include "quonda/basics/basicstables.h"
#include "quonda/quotes/quoteregistry.h"

#include <string>
#include <vector>

namespace quotestest {

_SINFO* AddSymbol(basics::BasicsTables& t, const char* code, uint16_t exch, uint16_t sExch, const char* name,
                  int32_t prcTp = 1);
_PRCTBL* AddPriceTable(basics::BasicsTables& t, int16_t exch, int32_t prcTp, int16_t dp);
_EXCINFODATE* AddExchangeInfo(basics::BasicsTables& t, int16_t exch, int64_t appDate);

// A frame with its control bytes written as <xx>, the rest as text.
std::string Printable(const uint8_t* frame, int length);

struct RegistryFixture {
    basics::BasicsTables tables;
    std::vector<std::string> frames;
    std::vector<std::string> later;    // the frames sent as FrameOrder::Later, also in frames
    std::vector<std::string> hastened; // the frames told to the hastener
    quotes::QuoteRegistry registry{
        tables,
        [this](const uint8_t* f, int n, quotes::QuoteRegistry::FrameOrder order) {
            frames.push_back(Printable(f, n));
            if (order == quotes::QuoteRegistry::FrameOrder::Later)
                later.push_back(frames.back());
        },
        [this](const uint8_t* f, int n) { hastened.push_back(Printable(f, n)); }};
};

} // namespace quotestest
