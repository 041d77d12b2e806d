#pragma once
// The related symbols of a symbol: its contract's underlying text ("udlystk") is a list of
// entries each ended by ';', each four items separated by ':': main exchange, sub exchange,
// code and weight. Every entry whose code is followed by a weight gives (symbol record or null
// when the symbol is unknown, weight). A text without any such ';' entry is read once as a
// single entry.

#include "quonda/basics/basicstables.h"

#include <utility>
#include <vector>

namespace quotes {

// stock: the contract record to read, or null for the one of the symbol's commodity.
std::vector<std::pair<_SINFO*, double>> GetRelatedSymbols(const basics::BasicsTables& tables, const _STKR* stock,
                                                          const _SINFO* symbol);

} // namespace quotes
