// Sub-chart oscillators and bands: PSY, WR, MTM, CCI, ROC, BOLL, BRAR, KDJ, RSI, CR and OSC.
// Windows are summed afresh per bar.

#include "plotrix/indicators/indicator_fns.h"

#include <algorithm>
#include <cmath>

namespace plotrix::ind {

// PSY: share of rising closes among the last N, and its M-bar average.
void psy(IndInput& in, IndOutput& out)
{
    const int32_t n = in.P[0], m = in.P[1], F = in.start;
    if (n < 1)
        return;
    const int32_t e = in.walkEnd(n - 1);
    for (int32_t i = n - 1; i < e; ++i) {
        int32_t rises = 0;
        for (int32_t j = 0; j < n && i - j > 0; ++j)
            if (in.rawClose(i - j - 1) < in.rawClose(i - j))
                ++rises;
        putPoint(out, 0, i, static_cast<double>(rises) / n * 100, i >= F);
        if (i >= F && m >= 1 && i >= n - 1 + m)
            putPoint(out, 1, i, lineMean(out.lines, 0, i, m), true);
    }
}
int32_t psyFirst(std::span<const int32_t> P, int32_t line) { return P[0] - 1 + (line ? P[1] : 0); }

// WR: where the close lies below the highest high of the period, one line per parameter.
void wr(IndInput& in, IndOutput& out)
{
    const int32_t F = in.start;
    const int32_t e = in.walkEnd(F);
    for (int32_t i = F; i < e; ++i)
        for (int32_t k = 0; k < 2; ++k) {
            const int32_t n = in.P[k];
            if (n < 1 || n > i + 1)
                continue;
            double hh = 0, ll = 9999999999999.0;
            for (int32_t j = i - n + 1; j <= i; ++j) {
                hh = std::max(hh, in.high(j));
                ll = std::min(ll, in.low(j));
            }
            putPoint(out, k, i - F, hh == ll ? 0 : (hh - in.close(i)) / (hh - ll) * 100, true);
        }
}
int32_t wrFirst(std::span<const int32_t> P, int32_t line) { return P[line] - 1; }

// MTM: the close against the close N bars back, and the mean of the last M such differences.
void mtm(IndInput& in, IndOutput& out)
{
    const int32_t n = in.P[0], m = in.P[1], F = in.start;
    if (n < 0)
        return;
    const int32_t e = in.walkEnd(F);
    for (int32_t i = std::max(F, n); i < e; ++i) {
        putPoint(out, 0, i - F, in.close(i) - in.close(i - n), true);
        if (m >= 1 && i >= n + m - 1) {
            const double s = windowSum(i, m, [&](int32_t j) { return in.close(j) - in.close(j - n); });
            putPoint(out, 1, i - F, s / m, true);
        }
    }
}
int32_t mtmFirst(std::span<const int32_t> P, int32_t line) { return P[0] + (line ? P[1] - 1 : 0); }

// CCI: distance of the typical price from its average, in units of 0.015 mean deviations. A
// window of equal typical prices has no deviation and gives 0: it is recognised exactly, as the
// average of equal values rounds and leaves a residue that would pass for a deviation.
void cci(IndInput& in, IndOutput& out)
{
    const int32_t n = in.P[0], F = in.start;
    if (n < 1 || n > in.count)
        return;
    auto tp = [&](int32_t j) { return (in.high(j) + in.low(j) + in.close(j)) / 3; };
    const int32_t e = in.walkEnd(F);
    for (int32_t i = std::max(F, n - 1); i < e; ++i) {
        const double a = windowSum(i, n, tp) / n;
        const double d = windowSum(i, n, [&](int32_t j) { return std::fabs(tp(j) - a); });
        bool equal = true;
        for (int32_t j = i - n + 1; j < i && equal; ++j)
            equal = tp(j) == tp(i);
        putPoint(out, 0, i - F, equal || d == 0 ? 0 : (tp(i) - a) / (d * 0.015 / n), true);
    }
}
int32_t cciFirst(std::span<const int32_t> P, int32_t) { return P[0] - 1; }

// ROC: change against the close N - 1 bars back, as a ratio (not in percent).
void roc(IndInput& in, IndOutput& out)
{
    const int32_t n = in.P[0], m = in.P[1], F = in.start;
    if (n < 1)
        return;
    const int32_t e = in.walkEnd(n - 1);
    for (int32_t i = n - 1; i < e; ++i) {
        const double ref = in.close(i - n + 1);
        putPoint(out, 0, i, (in.close(i) - ref) / ref, i >= F);
        if (i >= F && m >= 1 && i >= n + m - 1)
            putPoint(out, 1, i, lineMean(out.lines, 0, i, m), true);
    }
}
int32_t rocFirst(std::span<const int32_t> P, int32_t line) { return line ? P[0] + P[1] - 1 : P[0] - 1; }

// BOLL: N-bar average with bands of two sample deviations; the bars' highs and lows are part of
// the range because the pane draws the price bars too.
void boll(IndInput& in, IndOutput& out)
{
    const int32_t n = in.P[0], F = in.start;
    auto c = [&](int32_t j) { return in.close(j); };
    const int32_t e = in.walkEnd(F);
    for (int32_t i = F; i < e; ++i) {
        out.extent.widen(in.high(i));
        out.extent.widen(in.low(i));
        if (n < 2 || i < n - 1)
            continue;
        const double mid = windowSum(i, n, c) / n;
        const double s = sampleDeviation(i, n, mid, c);
        putPoint(out, 0, i - F, mid, false);
        putPoint(out, 1, i - F, mid + 2 * s, true);
        putPoint(out, 2, i - F, mid - 2 * s, true);
    }
}
int32_t bollFirst(std::span<const int32_t> P, int32_t) { return P[0] - 1; }

// BRAR: BR compares highs and lows with the previous close, AR with the open. BR needs the close
// before its window, so it starts one bar after AR.
void brar(IndInput& in, IndOutput& out)
{
    const int32_t n = in.P[0], F = in.start;
    if (n < 1)
        return;
    const int32_t e = in.walkEnd(F);
    for (int32_t i = std::max(F, n - 1); i < e; ++i) {
        double up = 0, down = 0, hi = 0, lo = 0;
        for (int32_t j = i - n + 1; j <= i; ++j) {
            hi += in.high(j) - in.open(j);
            lo += in.open(j) - in.low(j);
            if (j >= 1) {
                up += in.high(j) - in.close(j - 1);
                down += in.close(j - 1) - in.low(j);
            }
        }
        if (i >= n) {
            const double br = down == 0 ? 0 : up / down * 100;
            putPoint(out, 0, i - F, br < 0 ? 0 : br, true);
        }
        putPoint(out, 1, i - F, lo == 0 ? 0 : hi / lo * 100, true);
    }
}
int32_t brarFirst(std::span<const int32_t> P, int32_t line) { return line == 0 ? P[0] : P[0] - 1; }

// KDJ: K and D smooth the raw stochastic value from 50; values outside 0..100 become 0.
void kdj(IndInput& in, IndOutput& out)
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
            hh = std::max(hh, in.high(j));
            ll = std::min(ll, in.low(j));
        }
        double rsv = hh == ll ? 0 : (in.close(i) - ll) / (hh - ll) * 100;
        if (rsv < 0 || rsv > 100)
            rsv = 0;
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
        putPoint(out, 2, i, 3 * k - 2 * d, visible);
    }
}
int32_t kdjFirst(std::span<const int32_t> P, int32_t) { return P[0] - 1; }

// RSI: smoothed rises over smoothed absolute changes, one line per parameter, seeded with the
// change at the first bar of the line.
void rsi(IndInput& in, IndOutput& out)
{
    const int32_t F = in.start;
    for (int32_t line = 0; line < 3; ++line) {
        const int32_t n = in.P[line];
        if (n < 1)
            continue;
        const double keep = 1 - 1.0 / n;
        double u = 0, a = 0;
        const int32_t first = std::max(n - 1, 1);
        const int32_t e = in.walkEnd(first);
        for (int32_t i = first; i < e; ++i) {
            const double d = in.close(i) - in.close(i - 1);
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
int32_t rsiFirst(std::span<const int32_t> P, int32_t line) { return std::max(P[line] - 1, 1); }

// CR: strength of highs and lows against the previous bar's middle price, with four averages.
void cr(IndInput& in, IndOutput& out)
{
    const int32_t n = in.P[0], F = in.start;
    if (n < 1)
        return;
    const int32_t e = in.walkEnd(n - 1);
    for (int32_t i = n - 1; i < e; ++i) {
        double p1 = 0, p2 = 0;
        for (int32_t j = i - n + 2; j <= i; ++j) {
            const double mid = (in.high(j - 1) + in.low(j - 1)) * 0.5;
            p1 += std::max(in.high(j) - mid, 0.0);
            p2 += std::max(mid - in.low(j), 0.0);
        }
        putPoint(out, 0, i, p2 == 0 ? 0 : p1 / p2 * 100, i >= F);
        if (i < F)
            continue;
        for (int32_t k = 1; k <= 4; ++k) {
            const int32_t m = in.P[k];
            if (m >= 1 && i >= n - 1 + m)
                putPoint(out, k, i, lineMean(out.lines, 0, i, m), true);
        }
    }
}
int32_t crFirst(std::span<const int32_t> P, int32_t line) { return P[0] - 1 + (line ? P[line] : 0); }

// OSC: the close as a percentage of the close N - 1 bars back, and its M-bar average.
void osc(IndInput& in, IndOutput& out)
{
    const int32_t n = in.P[0], m = in.P[1], F = in.start;
    if (n < 1)
        return;
    const int32_t e = in.walkEnd(n - 1);
    for (int32_t i = n - 1; i < e; ++i) {
        putPoint(out, 0, i, in.close(i) / in.rawClose(i - n + 1) * 100, i >= F);
        if (i >= F && m >= 1 && i >= n - 1 + m)
            putPoint(out, 1, i, lineMean(out.lines, 0, i, m), true);
    }
}
int32_t oscFirst(std::span<const int32_t> P, int32_t line) { return P[0] - 1 + (line ? P[1] : 0); }

} // namespace plotrix::ind
