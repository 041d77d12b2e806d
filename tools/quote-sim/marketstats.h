#pragma once
// The whole-market statistics symbols of the demo exchange: per market (the main board, sub
// exchange 0, and the second board, 1) its order and trade totals ("899999", "899998"), its
// counts of rising, falling, flat, unmatched, limit-up and limit-down stocks ("89999t",
// "89999o"), and five statistics groups each ("8999t1".."8999t5", "8999o1".."8999o5").
//
// They stream like any symbol of exchange 1 but carry counts, with no decimals: they start from
// a market of the size below and move on by every update, the totals only growing and the
// counts always adding up to the stocks of their market or group.

#include "quotestream.h"

#include <QByteArray>


namespace quotesim {

struct MarketStatisticsSymbol {
    const char* code;
    int sexc;
};
inline constexpr MarketStatisticsSymbol kMarketStatistics[] = {
    {"899999", 0}, {"89999t", 0}, {"8999t1", 0}, {"8999t2", 0}, {"8999t3", 0}, {"8999t4", 0}, {"8999t5", 0},
    {"899998", 1}, {"89999o", 1}, {"8999o1", 1}, {"8999o2", 1}, {"8999o3", 1}, {"8999o4", 1}, {"8999o5", 1},
};

// Whether code (of exchange 1) is one of the statistics symbols.
bool IsMarketStatistics(int exchange, const QByteArray& code);

// The statistics symbol's first values (the day's opening totals, all counts flat).
void StartMarketStatistics(QuoteStream::Symbol& s);
// One update: new orders and trades added to the totals, some stocks moving between the counts.
void StepMarketStatistics(QuoteStream::Symbol& s, Twister& random);

} // namespace quotesim
