// Sub-chart oscillators and bands: PSY, WR, MTM, CCI, ROC, BOLL, BRAR, KDJ, RSI, CR and OSC.
// Windows are summed afresh per bar, except where a running form is said.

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
// average of equal values rounds and leaves a residue that would pass for a deviation. The
// average is a running sum (built afresh while it is not a number); the mean deviation needs
// the window's values around the newest average and is summed over the window, from typical
// prices computed once per bar. Writes every point of its line.
void cci(IndInput& in, IndOutput& out)
{
    const int32_t n = in.P[0], F = in.start;
    const int32_t e = in.walkEnd(F);
    const int32_t first = n < 1 || n > in.count ? e : std::max(F, n - 1);
    fillPoints(out.lines, 0, 0, first - F, 0);
    if (first < e) {
        const int32_t base = first - n + 1;
        thread_local std::vector<double> scratch;
        scratch.resize(static_cast<size_t>(e - base));
        for (int32_t j = base; j < e; ++j)
            scratch[j - base] = (in.high(j) + in.low(j) + in.close(j)) / 3;
        const double* tp = scratch.data();
        auto at = [&](int32_t j) { return tp[j - base]; };
        double sum = 0;
        int32_t changes = 0; // window bars whose typical price differs from the bar before
        for (int32_t j = base; j < first; ++j) {
            sum += at(j);
            changes += j > base && at(j) != at(j - 1);
        }
        _INDPOINT* pts = out.lines.Lines[0].data();
        Extent extent = out.extent;
        for (int32_t i = first; i < e; ++i) {
            sum += at(i);
            if (i > first) {
                sum -= at(i - n);
                changes -= at(i - n + 1) != at(i - n);
            }
            changes += i > base && at(i) != at(i - 1);
            if (!std::isfinite(sum))
                sum = windowSum(i, n, at);
            double v = 0;
            if (changes != 0) {
                const double a = sum / n;
                const double* w = tp + (i - n + 1 - base);
                double d0 = 0, d1 = 0, d2 = 0, d3 = 0;
                int32_t j = 0;
                for (; j + 4 <= n; j += 4) {
                    d0 += std::fabs(w[j] - a);
                    d1 += std::fabs(w[j + 1] - a);
                    d2 += std::fabs(w[j + 2] - a);
                    d3 += std::fabs(w[j + 3] - a);
                }
                for (; j < n; ++j)
                    d0 += std::fabs(w[j] - a);
                const double d = (d0 + d1) + (d2 + d3);
                v = d == 0 ? 0 : (at(i) - a) / (d * 0.015 / n);
            }
            pts[i - F] = {0, v};
            extent.widen(v);
        }
        out.extent = extent;
    }
    fillPoints(out.lines, 0, std::max(first, e) - F, out.lines.PointCount, 0);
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
// the range because the pane draws the price bars too. One pass: the average and deviation are
// kept up to date bar by bar. Writes every point of its lines.
void boll(IndInput& in, IndOutput& out)
{
    const int32_t n = in.P[0], F = in.start, E = in.end();
    const int32_t first = n < 2 ? INT32_MAX : std::max(F, n - 1);
    // The walk reads the bars through local copies: the points written below could otherwise
    // alias the input record, and every bar would read its fields through it again.
    const _KLINEDATA* const bars = in.bars;
    const PriceNotation notation = in.notation;
    _INDPOINT* mids = out.lines.Lines[0].data();
    _INDPOINT* uppers = out.lines.Lines[1].data();
    _INDPOINT* lowers = out.lines.Lines[2].data();
    Extent extent = out.extent;
    int32_t e = F; // the walk ends at the first bar without data
    const auto walk = [&](auto price) {
        auto c = [&](int32_t j) { return price(bars[j].Close); };
        RollingDeviation deviation;
        for (; e < E && !std::isnan(bars[e].Close); ++e) {
            const int32_t i = e;
            extent.widen(price(bars[i].High));
            extent.widen(price(bars[i].Low));
            if (i < first)
                continue;
            const double s = deviation.next(i, n, c);
            const double mid = deviation.mean();
            mids[i - F] = {0, mid};
            uppers[i - F] = {0, mid + 2 * s};
            lowers[i - F] = {0, mid - 2 * s};
            extent.widen(mid + 2 * s);
            extent.widen(mid - 2 * s);
        }
    };
    if (notation.Denominator == 0)
        walk([](double v) { return v; });
    else
        walk([&](double v) { return fracToDecimal(v, notation); });
    out.extent = extent;
    const bool computed = first < e; // points [first, e) hold values
    for (int32_t k = 0; k < 3; ++k) {
        fillPoints(out.lines, k, 0, computed ? first - F : out.lines.PointCount, 0);
        if (computed)
            fillPoints(out.lines, k, e - F, out.lines.PointCount, 0);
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

// KDJ: K and D smooth the raw stochastic value from 50; values outside 0..100 become 0. The
// window's extremes slide (folded afresh only when one leaves). Writes every point of its lines.
void kdj(IndInput& in, IndOutput& out)
{
    const int32_t n = in.P[0], m1 = in.P[1], m2 = in.P[2], F = in.start;
    const bool valid = n >= 1 && m1 >= 1 && m2 >= 1;
    const int32_t first = valid ? n - 1 : 0;
    const int32_t e = valid ? in.walkEnd(n - 1) : 0;
    for (int32_t line = 0; line < 3; ++line)
        fillPoints(out.lines, line, 0, first, 0);
    if (valid && first < e) {
        const double w1 = (m1 - 1.0) / m1, w2 = (m2 - 1.0) / m2;
        double k = 0, d = 0;
        RollingExtremes window(0, 9999999999999.0);
        auto high = [&](int32_t j) { return in.high(j); };
        auto low = [&](int32_t j) { return in.low(j); };
        _INDPOINT* ks = out.lines.Lines[0].data();
        _INDPOINT* ds = out.lines.Lines[1].data();
        _INDPOINT* js = out.lines.Lines[2].data();
        Extent extent = out.extent;
        for (int32_t i = n - 1; i < e; ++i) {
            window.next(i, n, high, low);
            const double hh = window.high(), ll = window.low();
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
            const double j = 3 * k - 2 * d;
            ks[i] = {0, k};
            ds[i] = {0, d};
            js[i] = {0, j};
            if (i >= F) {
                extent.widen(k);
                extent.widen(d);
                extent.widen(j);
            }
        }
        out.extent = extent;
    }
    for (int32_t line = 0; line < 3; ++line)
        fillPoints(out.lines, line, std::max(first, e), out.lines.PointCount, 0);
}
int32_t kdjFirst(std::span<const int32_t> P, int32_t) { return P[0] - 1; }

// RSI: smoothed rises over smoothed absolute changes, one line per parameter, seeded with the
// change at the first bar of the line. Writes every point of its lines.
void rsi(IndInput& in, IndOutput& out)
{
    const int32_t F = in.start;
    for (int32_t line = 0; line < 3; ++line) {
        const int32_t n = in.P[line];
        const int32_t first = std::max(n - 1, 1);
        const int32_t e = n < 1 ? 0 : in.walkEnd(first);
        fillPoints(out.lines, line, 0, first, 0);
        const double keep = 1 - 1.0 / n;
        double u = 0, a = 0;
        _INDPOINT* pts = out.lines.Lines[line].data();
        Extent extent = out.extent;
        for (int32_t i = first; i < e; ++i) {
            const double d = in.close(i) - in.close(i - 1);
            if (i == first) {
                u = d >= 0 ? d : 0;
                a = std::fabs(d);
            } else {
                u = keep * u + (d >= 0 ? d / n : 0);
                a = std::fabs(keep * a) + std::fabs(d / n);
            }
            const double v = a == 0 ? 0 : u / a * 100;
            pts[i] = {0, v};
            if (i >= F)
                extent.widen(v);
        }
        out.extent = extent;
        fillPoints(out.lines, line, std::max(first, e), out.lines.PointCount, 0);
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
