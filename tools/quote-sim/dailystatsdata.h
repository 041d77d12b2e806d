#pragma once
// The demo server's daily statistics of a stock: margin and short buys, sells and balances,
// trust, dealer and institutional buys and sells, shares issued and still open to foreign
// investment, foreign holdings and a risk-light text, one record per trading day. They go
// with the answers to day-bar requests as text items (main type 19, sub type 12), one day
// per frame. Every value is a function of the seed, the symbol and the date, so two requests
// over overlapping days agree; some days lack some values, as real statistics do.

#include "historydata.h"

#include <QByteArray>
#include <QList>

#include <vector>

namespace quotesim {

// Whether a symbol has daily statistics: the stocks of the stock exchange.
bool HasDailyStats(int exchange, const QByteArray& code);

// The text items of one day ("clrd=20240627,t_mb=...,e=,").
QByteArray DailyStatsItems(uint32_t seed, int exchange, const QByteArray& code, int date);

// Days of statistics sent at most, the newest.
constexpr size_t kDailyStatsDays = 400;

// The frames of the newest days of `days` (at most kDailyStatsDays), each within the frame size.
QList<QByteArray> DailyStatsFrames(uint32_t seed, int exchange, const QByteArray& code, const std::vector<SimBar>& days);

} // namespace quotesim
