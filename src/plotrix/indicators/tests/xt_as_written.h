#pragma once
// The box detector exactly as its rules read: at every bar without a state change, every visible bar
// from the confirmed peak (trough, later of the two) up to that bar is marked again. Quadratic in the
// box length; kept as the yardstick for the linear version in the library.

#include "plotrix/indicators/calc.h"

#include <algorithm>
#include <cfloat>

namespace plotrix::test {

inline void boxLinesAsWritten(const double* closes, int32_t count, int32_t first, int32_t end, int32_t n,
                              IndLineSet& lines)
{
    int state = 0;
    double hi = -999999999.0, lw = 999999999.0;
    int32_t candPeak = -1, candTrough = -1, peak = -1, trough = -1;
    auto mark = [&](int line, int32_t from, int32_t to, double v, int32_t period) {
        for (int32_t b = std::max(from, first); b <= std::min(to, end - 1); ++b)
            lines.Lines[line][b - first] = {period, v};
    };
    for (int32_t j = 0; j < count; ++j) {
        const double c = closes[j];
        if (state == 0) {
            hi = std::max(hi, c);
            lw = std::min(lw, c);
            if ((c - lw) / lw * 100 >= n) {
                state = 1, candPeak = j, hi = c, lw = DBL_MAX;
                continue;
            }
            if ((hi - c) / hi * 100 >= n) {
                state = 2, candTrough = j, lw = c, hi = DBL_MAX;
                continue;
            }
        } else if (state == 1) {
            if (c > hi)
                candPeak = j, hi = c;
            if ((hi - c) / hi * 100 >= n) {
                peak = candPeak, lw = c, hi = -999999999.0, candTrough = j, state = 2;
                continue;
            }
        } else {
            if (c < lw)
                candTrough = j, lw = c;
            if ((c - lw) / lw * 100 >= n) {
                trough = candTrough, hi = c, lw = DBL_MAX, candPeak = j, state = 1;
                continue;
            }
        }
        if (peak != -1)
            mark(0, peak, j, closes[peak] * 0.98, n);
        if (trough != -1)
            mark(1, trough, j, closes[trough] * 1.02, n);
        if (peak != -1 && trough != -1) {
            const double top = closes[peak] * 0.98, bottom = closes[trough] * 1.02;
            mark(2, std::max(peak, trough), j, 100 * (top - bottom) / bottom, n);
        }
    }
    if (peak == -1 && candPeak != -1)
        mark(0, candPeak, count - 1, closes[candPeak] * 0.98, 0);
    if (trough == -1 && candTrough != -1)
        mark(1, candTrough, count - 1, closes[candTrough] * 1.02, 0);
}

} // namespace plotrix::test
