// Overlay moving averages: MA, MA2, HMA, LMA, VMA, BBI, EXPMA, PBX, ENE and XS.
// Relative lines: point a holds bar F + a. Averages use running sums.

#include "plotrix/indicators/indicator_fns.h"

#include <algorithm>

namespace plotrix::ind {

namespace {

// One line per parameter: the running mean of x over P[k] bars, over the visible bars. Writes
// every point of its lines (the points without a value get 0).
template <class X>
void movingAverages(IndInput& in, IndOutput& out, X x)
{
    const int32_t F = in.start, E = in.end();
    const int32_t params = static_cast<int32_t>(in.P.size());
    for (int32_t k = 0; k < out.lines.LineCount; ++k) {
        const int32_t n = k < params ? in.P[k] : 0;
        const int32_t first = n < 1 ? E : std::max(F, n - 1);
        fillPoints(out.lines, k, 0, first - F, 0);
        if (first < E) {
            _INDPOINT* pts = out.lines.Lines[k].data();
            // The sum of the first window afresh, then the newest bar in and the oldest out.
            double sum = windowSum(first, n, x);
            Extent extent = out.extent;
            for (int32_t i = first;;) {
                const double v = sum / n;
                pts[i - F] = {n, v};
                extent.widen(v);
                if (++i == E)
                    break;
                sum = sum + x(i) - x(i - n);
            }
            out.extent = extent;
        }
        fillPoints(out.lines, k, std::max(first, E) - F, out.lines.PointCount, 0);
    }
}

int32_t periodFirst(std::span<const int32_t> P, int32_t line) { return P[line] - 1; }

// Exponential average step with weight 2 / (n + 1).
inline double expStep(double prev, double x, int32_t n) { return prev + 2.0 * (x - prev) / (n + 1); }

} // namespace

void maClose(IndInput& in, IndOutput& out) { movingAverages(in, out, [&](int32_t j) { return in.close(j); }); }
int32_t maCloseFirst(std::span<const int32_t> P, int32_t line) { return periodFirst(P, line); }

void maHigh(IndInput& in, IndOutput& out) { movingAverages(in, out, [&](int32_t j) { return in.high(j); }); }
int32_t maHighFirst(std::span<const int32_t> P, int32_t line) { return periodFirst(P, line); }

void maLow(IndInput& in, IndOutput& out) { movingAverages(in, out, [&](int32_t j) { return in.low(j); }); }
int32_t maLowFirst(std::span<const int32_t> P, int32_t line) { return periodFirst(P, line); }

void maTypical(IndInput& in, IndOutput& out)
{
    movingAverages(in, out, [&](int32_t j) { return (in.high(j) + in.open(j) + in.low(j) + in.close(j)) * 0.25; });
}
int32_t maTypicalFirst(std::span<const int32_t> P, int32_t line) { return periodFirst(P, line); }

// BBI: a quarter of the sum of the averages over every parameter's period (the factor stays
// 0.25 whatever the number of parameters).
void bbi(IndInput& in, IndOutput& out)
{
    const int32_t F = in.start, E = in.end();
    if (std::any_of(in.P.begin(), in.P.end(), [](int32_t n) { return n < 1; }))
        return;
    const int32_t nmax = *std::max_element(in.P.begin(), in.P.end());
    std::vector<RunningSum> sums(in.P.size());
    auto c = [&](int32_t j) { return in.close(j); };
    for (int32_t i = std::max(F, nmax - 1); i < E; ++i) {
        double s = 0;
        for (size_t k = 0; k < in.P.size(); ++k)
            s += sums[k].next(i, in.P[k], c) / in.P[k];
        const double v = 0.25 * s;
        setPoint(out.lines, 0, i - F, v);
        out.extent.widen(v);
    }
}
int32_t bbiFirst(std::span<const int32_t> P, int32_t) { return *std::max_element(P.begin(), P.end()) - 1; }

// EXPMA: absolute lines from bar 0, seeded with the first close. Writes every point of its lines.
void expma(IndInput& in, IndOutput& out)
{
    const int32_t F = in.start, E = in.end();
    const int32_t params = static_cast<int32_t>(in.P.size());
    for (int32_t k = 0; k < out.lines.LineCount; ++k) {
        const int32_t n = k < params ? in.P[k] : 0;
        const int32_t end = n < 1 ? 0 : E;
        _INDPOINT* pts = out.lines.Lines[k].data();
        // The weight is taken once: e + a (x - e) differs from the step with its division by a
        // unit in the last place at most, and the average does not let such errors grow.
        const double a = 2.0 / (n + 1);
        Extent extent = out.extent;
        double e = 0;
        for (int32_t i = 0; i < end; ++i) {
            e = i == 0 ? in.close(0) : e + a * (in.close(i) - e);
            pts[i] = {n, e};
            if (i >= F)
                extent.widen(e);
        }
        out.extent = extent;
        fillPoints(out.lines, k, end, out.lines.PointCount, 0);
    }
}
int32_t expmaFirst(std::span<const int32_t>, int32_t) { return 0; }

// PBX: mean of EMA(N), MA(2N) and MA(4N); the exponential average runs from bar 0.
void pbx(IndInput& in, IndOutput& out)
{
    const int32_t F = in.start, E = in.end();
    const int32_t lines = std::min<int32_t>(out.lines.LineCount, static_cast<int32_t>(in.P.size()));
    auto c = [&](int32_t j) { return in.close(j); };
    for (int32_t k = 0; k < lines; ++k) {
        const int32_t n = in.P[k];
        if (n < 1 || n > INT32_MAX / 4)
            continue;
        RunningSum s2, s4;
        double e = 0;
        for (int32_t i = 0; i < E; ++i) {
            e = i == 0 ? in.close(0) : expStep(e, in.close(i), n);
            if (i < F || i < 4 * n - 1)
                continue;
            const double v = (e + s2.next(i, 2 * n, c) / (2 * n) + s4.next(i, 4 * n, c) / (4 * n)) / 3;
            setPoint(out.lines, k, i - F, v, n);
            out.extent.widen(v);
        }
    }
}
int32_t pbxFirst(std::span<const int32_t> P, int32_t line) { return 4 * P[line] - 1; }

// ENE: envelope of P[1] % above and P[2] % below the N-bar average.
void ene(IndInput& in, IndOutput& out)
{
    const int32_t F = in.start, E = in.end();
    const int32_t n = in.P[0];
    if (n < 1)
        return;
    RunningSum sum;
    for (int32_t i = std::max(F, n - 1); i < E; ++i) {
        const double a = sum.next(i, n, [&](int32_t j) { return in.close(j); }) / n;
        const double upper = a * (1 + in.P[1] / 100.0);
        const double lower = a * (1 - in.P[2] / 100.0);
        const double mid = (upper + lower) * 0.5;
        const double v[3] = {upper, lower, mid};
        for (int32_t k = 0; k < 3; ++k) {
            setPoint(out.lines, k, i - F, v[k], n);
            out.extent.widen(v[k]);
        }
    }
}
int32_t eneFirst(std::span<const int32_t> P, int32_t) { return P[0] - 1; }

// XS: short channel (P[0] bars, P[2] %) and long channel (P[1] bars, P[3] %) around the
// averages of highs and lows.
void xs(IndInput& in, IndOutput& out)
{
    const int32_t F = in.start, E = in.end();
    auto h = [&](int32_t j) { return in.high(j); };
    auto l = [&](int32_t j) { return in.low(j); };
    for (int32_t band = 0; band < 2; ++band) {
        const int32_t n = in.P[band];
        const double pct = in.P[band + 2] / 100.0;
        if (n < 1)
            continue;
        RunningSum hs, ls;
        for (int32_t i = std::max(F, n - 1); i < E; ++i) {
            const double up = (1 + pct) * (hs.next(i, n, h) / n);
            const double dn = (1 - pct) * (ls.next(i, n, l) / n);
            setPoint(out.lines, 2 * band, i - F, up);
            setPoint(out.lines, 2 * band + 1, i - F, dn);
            out.extent.widen(up);
            out.extent.widen(dn);
        }
    }
}
int32_t xsFirst(std::span<const int32_t> P, int32_t line) { return P[line / 2] - 1; }

} // namespace plotrix::ind
