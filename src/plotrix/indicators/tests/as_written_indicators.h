/*
 * Each function reads bars and parameters from an IndInput, writes points into the lines of an
 * IndOutput and widens its extent with the visible values. Bars without a full window are skipped,
 * so their points keep the value the lines were filled with beforehand. The windowed indicators
 * place bar i at point i - F, where F is the first visible bar. The recursive ones (expma, kdj,
 * rsi, macd and the SAR pair) place it at point i and walk from their earliest bar whatever F is,
 * because each value depends on the ones before it.
 */
#pragma once
// The indicators that have a faster form in the library, as their rules read: every window summed
// afresh, every line filled before the calculation, one division per step. Kept as the yardstick
// for the running sums, sliding extremes and reused lines of the library.

#include "plotrix/indicators/calc.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace plotrix::test::asWritten {

// Draws one line per period; x maps a bar index to the price averaged. The smaller of the line and
// parameter counts is the limit, and a period below 1 leaves its line as filled.
template <class X>
void movingAverages(IndInput& in, IndOutput& out, X x)
{
    const int32_t F = in.start, E = in.end();
    const int32_t lines = std::min<int32_t>(out.lines.LineCount, static_cast<int32_t>(in.P.size()));
    for (int32_t k = 0; k < lines; ++k) {
        const int32_t n = in.P[k];
        if (n < 1)
            continue;
        RunningSum sum;
        // The first bar must be visible and have n bars up to and including itself: with n = 5 and
        // F = 0 it is bar 4, with F = 100 it is bar 100, written at point 0.
        for (int32_t i = std::max(F, n - 1); i < E; ++i) {
            const double v = sum.next(i, n, x) / n;
            setPoint(out.lines, k, i - F, v, n);
            out.extent.widen(v);
        }
    }
}

inline void maClose(IndInput& in, IndOutput& out) { movingAverages(in, out, [&](int32_t j) { return in.close(j); }); }
inline void maHigh(IndInput& in, IndOutput& out) { movingAverages(in, out, [&](int32_t j) { return in.high(j); }); }
inline void maLow(IndInput& in, IndOutput& out) { movingAverages(in, out, [&](int32_t j) { return in.low(j); }); }
// The mean of four prices, open included, whereas cci averages only high, low and close.
inline void maTypical(IndInput& in, IndOutput& out)
{
    movingAverages(in, out, [&](int32_t j) { return (in.high(j) + in.open(j) + in.low(j) + in.close(j)) * 0.25; });
}

inline void expma(IndInput& in, IndOutput& out)
{
    const int32_t F = in.start, E = in.end();
    const int32_t lines = std::min<int32_t>(out.lines.LineCount, static_cast<int32_t>(in.P.size()));
    for (int32_t k = 0; k < lines; ++k) {
        const int32_t n = in.P[k];
        if (n < 1)
            continue;
        double e = 0;
        for (int32_t i = 0; i < E; ++i) {
            // The first close seeds the average. With n = 3 and closes 10 and 12 the second value
            // is 10 + 2 * 2 / 4 = 11.
            e = i == 0 ? in.close(0) : e + 2.0 * (in.close(i) - e) / (n + 1);
            setPoint(out.lines, k, i, e, n);
            if (i >= F)
                out.extent.widen(e);
        }
    }
}

inline void bollM(IndInput& in, IndOutput& out)
{
    const int32_t F = in.start, E = in.end();
    const int32_t m = in.P[0], width = in.P[1];
    // A sample deviation needs at least two values; below that even the middle line is left out.
    if (m < 2)
        return;
    RunningSum sum;
    auto c = [&](int32_t j) { return in.close(j); };
    for (int32_t i = std::max(F, m - 1); i < E; ++i) {
        const double mid = sum.next(i, m, c) / m;
        const double sd = sampleDeviation(i, m, mid, c);
        putPoint(out, 0, i - F, mid, true);
        putPoint(out, 1, i - F, mid + width * sd, true);
        putPoint(out, 2, i - F, mid - width * sd, true);
    }
}

inline void cci(IndInput& in, IndOutput& out)
{
    const int32_t n = in.P[0], F = in.start;
    if (n < 1 || n > in.count)
        return;
    auto tp = [&](int32_t j) { return (in.high(j) + in.low(j) + in.close(j)) / 3; };
    const int32_t e = in.walkEnd(F);
    for (int32_t i = std::max(F, n - 1); i < e; ++i) {
        const double a = windowSum(i, n, tp) / n;
        const double d = windowSum(i, n, [&](int32_t j) { return std::fabs(tp(j) - a); });
        // Equal prices are tested exactly, because a rounding error in a would otherwise survive:
        // d would be n times |tp - a| and the quotient about 66.7 or -66.7 instead of 0.
        bool equal = true;
        for (int32_t j = i - n + 1; j < i && equal; ++j)
            equal = tp(j) == tp(i);
        // d is the sum of the absolute deviations, hence the division by n. For n = 3 and prices
        // 1, 2, 3: a = 2, d = 2, and the result is 1 / (2 * 0.015 / 3) = 100.
        putPoint(out, 0, i - F, equal || d == 0 ? 0 : (tp(i) - a) / (d * 0.015 / n), true);
    }
}

inline void boll(IndInput& in, IndOutput& out)
{
    const int32_t n = in.P[0], F = in.start;
    auto c = [&](int32_t j) { return in.close(j); };
    const int32_t e = in.walkEnd(F);
    for (int32_t i = F; i < e; ++i) {
        // The bars' own highs and lows count towards the range, even where the window is still too
        // short for a band.
        out.extent.widen(in.high(i));
        out.extent.widen(in.low(i));
        if (n < 2 || i < n - 1)
            continue;
        const double mid = windowSum(i, n, c) / n;
        const double s = sampleDeviation(i, n, mid, c);
        // The middle line need not widen the range, since the two bands enclose it.
        putPoint(out, 0, i - F, mid, false);
        putPoint(out, 1, i - F, mid + 2 * s, true);
        putPoint(out, 2, i - F, mid - 2 * s, true);
    }
}

inline void kdj(IndInput& in, IndOutput& out)
{
    const int32_t n = in.P[0], m1 = in.P[1], m2 = in.P[2], F = in.start;
    if (n < 1 || m1 < 1 || m2 < 1)
        return;
    const double w1 = (m1 - 1.0) / m1, w2 = (m2 - 1.0) / m2;
    double k = 0, d = 0;
    const int32_t e = in.walkEnd(n - 1);
    for (int32_t i = n - 1; i < e; ++i) {
        double hh = 0, ll = 9999999999999.0;
        for (int32_t j = i - n + 1; j <= i; ++j) {
            // The running extreme must stay the first argument: std::max and std::min return the
            // first one when the other is NaN, so a bar without data leaves hh and ll alone.
            hh = std::max(hh, in.high(j));
            ll = std::min(ll, in.low(j));
        }
        double rsv = hh == ll ? 0 : (in.close(i) - ll) / (hh - ll) * 100;
        // A close outside the window's low and high gives 0; it is not clamped to the nearer
        // bound.
        if (rsv < 0 || rsv > 100)
            rsv = 0;
        // The first full window acts as if the previous k and d were 50. With m1 = m2 = 3 and rsv
        // = 80, k = 33.33 + 26.67 = 60 and d = 20 + 33.33 = 53.33.
        if (i == n - 1) {
            k = w1 * 50 + rsv / m1;
            d = k / m2 + w2 * 50;
        } else {
            k = w1 * k + rsv / m1;
            d = w2 * d + k / m2;
        }
        if (k > 100 || k < 0)
            k = 0;
        if (d > 100 || d < 0)
            d = 0;
        const bool visible = i >= F;
        putPoint(out, 0, i, k, visible);
        putPoint(out, 1, i, d, visible);
        // This line is not held within 0 to 100: k = 90 and d = 60 give 150.
        putPoint(out, 2, i, 3 * k - 2 * d, visible);
    }
}

inline void rsi(IndInput& in, IndOutput& out)
{
    const int32_t F = in.start;
    for (int32_t line = 0; line < 3; ++line) {
        const int32_t n = in.P[line];
        if (n < 1)
            continue;
        const double keep = 1 - 1.0 / n;
        double u = 0, a = 0;
        // A change needs a previous bar, so even n = 1 starts at bar 1.
        const int32_t first = std::max(n - 1, 1);
        const int32_t e = in.walkEnd(first);
        for (int32_t i = first; i < e; ++i) {
            const double d = in.close(i) - in.close(i - 1);
            // The first change enters whole, not divided by n. With n = 5, a change of +2 gives u
            // = a = 2 and the value 100; a following -1 gives u = 1.6, a = 1.8 and 88.9.
            if (i == first) {
                u = d >= 0 ? d : 0;
                a = std::fabs(d);
            } else {
                u = keep * u + (d >= 0 ? d / n : 0);
                a = std::fabs(keep * a) + std::fabs(d / n);
            }
            putPoint(out, line, i, a == 0 ? 0 : u / a * 100, i >= F);
        }
    }
}

inline void macd(IndInput& in, IndOutput& out)
{
    const int32_t F = in.start;
    const double as = 2.0 / (in.P[0] + 1.0), al = 2.0 / (in.P[1] + 1.0), am = 2.0 / (in.P[2] + 1.0);
    if (in.P[0] < 1 || in.P[1] < 1 || in.P[2] < 1)
        return;
    double es = 0, el = 0, dea = 0;
    const int32_t e = in.walkEnd(0);
    for (int32_t i = 0; i < e; ++i) {
        double dif = 0;
        // Bar 0 yields zeros and its close is not used; both averages start from 0. With periods
        // 12, 26, 9 and close(1) = 100, es = 15.38, el = 7.41, dif = 7.98 and dea = 1.60.
        if (i >= 1) {
            es = (1 - as) * es + as * in.close(i);
            el = (1 - al) * el + al * in.close(i);
            dif = es - el;
            dea = (1 - am) * dea + am * dif;
        }
        putPoint(out, 0, i, dif, i >= F);
        putPoint(out, 1, i, dea, i >= F);
        putPoint(out, 2, i, (dif - dea) * 2, i >= F);
    }
}

// Fills sar with one stop value per bar, carrying trend, extremes and acceleration af from bar to
// bar. A negative end gives an empty vector.
inline void sarSeries(const IndInput& in, int32_t end, std::vector<double>& sar)
{
    sar.assign(static_cast<size_t>(std::max(end, 0)), -1.0);
    double eh = -9999999999.0, el = 9999999999.0;
    double peh = -999999999.0, pel = 999999999.0;
    double af = 0.02;
    bool up = true, prevUp = true;
    for (int32_t i = 0; i < end; ++i) {
        const double h = in.high(i), l = in.low(i);
        eh = std::max(eh, h);
        el = std::min(el, l);
        if (i == 0) {
            sar[0] = l;
            up = true;
        } else {
            const double prev = sar[i - 1];
            // Touching the previous stop is enough to turn the trend, hence the comparisons that
            // include equality.
            if (up && l <= prev)
                up = false;
            else if (!up && h >= prev)
                up = true;
            double s;
            if (!up) {
                if (!prevUp) {
                    // The stop moves before af grows, so a new extreme speeds it up only from the
                    // next bar on; af rises in steps of 0.02 up to 0.2.
                    s = prev + af * (el - prev);
                    if (el < pel && af < 0.2)
                        af += std::min(0.02, 0.2 - af);
                } else {
                    // On a turn the stop jumps to the highest high of the ended rise, this bar
                    // included. It must be read before eh and el restart from this bar.
                    s = eh, af = 0.02, eh = h, el = l;
                }
                // A falling trend's stop may not lie below the high of this bar or the previous
                // one; the rising branch mirrors this with the lows.
                s = std::max({s, h, in.high(i - 1)});
            } else {
                if (prevUp) {
                    s = prev + af * (eh - prev);
                    if (eh > peh && af < 0.2)
                        af += std::min(0.02, 0.2 - af);
                } else {
                    s = el, af = 0.02, el = l, eh = h;
                }
                s = std::min({s, in.low(i - 1), l});
            }
            sar[i] = s;
        }
        prevUp = up;
        // After a turn these hold the restarted extremes, so af next grows only when a bar goes
        // beyond the turning bar.
        peh = eh;
        pel = el;
    }
}

inline void sarOverlay(IndInput& in, IndOutput& out)
{
    std::vector<double> sar;
    sarSeries(in, in.end(), sar);
    for (int32_t i = 0; i < static_cast<int32_t>(sar.size()); ++i) {
        setPoint(out.lines, 0, i, sar[i]);
        if (i >= in.start && sar[i] != -1)
            out.extent.widen(sar[i]);
    }
}

// Unlike sarOverlay, this also widens the range by the highs and lows of the visible bars.
inline void sarSub(IndInput& in, IndOutput& out)
{
    std::vector<double> sar;
    sarSeries(in, in.walkEnd(0), sar);
    for (int32_t i = 0; i < static_cast<int32_t>(sar.size()); ++i) {
        setPoint(out.lines, 0, i, sar[i]);
        if (i >= in.start && sar[i] != -1) {
            out.extent.widen(sar[i]);
            out.extent.widen(in.high(i));
            out.extent.widen(in.low(i));
        }
    }
}

} // namespace plotrix::test::asWritten
