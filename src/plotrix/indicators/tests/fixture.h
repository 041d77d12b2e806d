#pragma once
// Bar fixtures for the indicator tests.

#include "plotrix/indicators/bar.h"

#include <cstdint>
#include <vector>

namespace plotrix::test {

inline _KLINEDATA bar(double o, double h, double l, double c, uint32_t v = 1000, double amount = -1)
{
    _KLINEDATA b{};
    b.Open = o, b.High = h, b.Low = l, b.Close = c;
    b.Volume = v;
    b.Amount = amount < 0 ? c * v : amount;
    b.Trend = barTrend(o, c);
    return b;
}

// Bars with the given closes; open = previous close, high and low 1 around the body.
inline std::vector<_KLINEDATA> fromCloses(const std::vector<double>& closes)
{
    std::vector<_KLINEDATA> bars;
    double prev = closes.empty() ? 0 : closes[0];
    for (double c : closes) {
        bars.push_back(bar(prev, std::max(prev, c) + 1, std::min(prev, c) - 1, c));
        prev = c;
    }
    return bars;
}

// A reproducible random walk that looks like daily stock bars: prices near 100 with a drift that
// turns now and then, volumes in the thousands, amounts = volume x close.
inline std::vector<_KLINEDATA> randomWalk(int n, uint64_t seed = 1)
{
    uint64_t s = seed * 6364136223846793005ull + 1442695040888963407ull;
    auto next = [&]() {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(s >> 11) / 9007199254740992.0; // [0, 1)
    };
    std::vector<_KLINEDATA> bars;
    double close = 100, drift = 0.001;
    for (int i = 0; i < n; ++i) {
        if (next() < 0.03)
            drift = (next() - 0.5) * 0.01;
        const double open = close * (1 + (next() - 0.5) * 0.01);
        close = open * (1 + drift + (next() - 0.5) * 0.04);
        const double high = std::max(open, close) * (1 + next() * 0.015);
        const double low = std::min(open, close) * (1 - next() * 0.015);
        const uint32_t vol = static_cast<uint32_t>(1000 + next() * 9000);
        bars.push_back(bar(std::round(open * 100) / 100, std::round(high * 100) / 100, std::round(low * 100) / 100,
                           std::round(close * 100) / 100, vol));
    }
    return bars;
}

} // namespace plotrix::test
