// Overlay bands and pivot lines: XSII, BBIBOLL, MIKE, BOLL_M and CDP.

#include "plotrix/indicators/indicator_fns.h"

#include <algorithm>

namespace plotrix::ind {

namespace {

double typical(const IndInput& in, int32_t j) { return (in.high(j) + in.low(j) + 2 * in.close(j)) / 4; }

void put(IndOutput& out, int32_t line, int32_t point, double v) { putPoint(out, line, point, v, true); }

} // namespace

// XSII: 2 % above and below the five-bar mean of (H + L + 2C) / 4.
void xsii(IndInput& in, IndOutput& out)
{
    const int32_t F = in.start, E = in.end();
    for (int32_t i = std::max(F, 4); i < E; ++i) {
        const double aa = windowSum(i, 5, [&](int32_t j) { return typical(in, j); }) / 5;
        put(out, 0, i - F, aa * 102 / 100);
        put(out, 1, i - F, aa * 98 / 100);
    }
}
int32_t xsiiFirst(std::span<const int32_t>, int32_t) { return 4; }

// BBIBOLL: absolute lines. BBI of the 3, 6, 12 and 24-bar averages, with bands of M sample
// deviations of BBI over N bars. BBI is computed from max(23, F - N) so that the first visible
// band has its N values; only visible bars widen the range.
void bbiboll(IndInput& in, IndOutput& out)
{
    const int32_t F = in.start, E = in.end();
    const int32_t n = in.P[0], m = in.P[1];
    const int32_t s0 = std::max(23, F - std::max(n, 0));
    RunningSum ma[4];
    RunningSum w;
    auto c = [&](int32_t j) { return in.close(j); };
    auto bbiAt = [&](int32_t j) { return out.lines.Lines[0][j].PtValue; };
    const int64_t bandFrom = std::max<int64_t>(int64_t{n} + 22, F);
    for (int32_t i = s0; i < E; ++i) {
        double s = 0;
        for (int k = 0; k < 4; ++k) {
            const int32_t period = 3 << k; // 3 x 2^k
            s += ma[k].next(i, period, c) / period;
        }
        const double b = s / 4;
        setPoint(out.lines, 0, i, b);
        if (i >= F)
            out.extent.widen(b);
        if (i < bandFrom)
            continue;
        if (n <= 1) // no deviation over a single value: the calculation ends here
            break;
        const double mean = w.next(i, n, bbiAt) / n;
        const double sd = sampleDeviation(i, n, mean, bbiAt);
        put(out, 1, i, b + m * sd);
        put(out, 2, i, b - m * sd);
    }
}
int32_t bbibollFirst(std::span<const int32_t> P, int32_t line) { return line == 0 ? 23 : P[0] + 22; }

// MIKE: three resistance and three support lines from the typical price and the N-bar extremes.
void mike(IndInput& in, IndOutput& out)
{
    const int32_t F = in.start, E = in.end();
    const int32_t n = in.P[0];
    for (int32_t i = std::max(F, n - 1); i < E; ++i) {
        const double typ = typical(in, i);
        double hh = -999999999.0, ll = 999999999.0;
        for (int32_t j = i - n + 1; j <= i; ++j) {
            hh = std::max(hh, in.high(j));
            ll = std::min(ll, in.low(j));
        }
        const double v[6] = {2 * hh - ll, typ + hh - ll, 2 * typ - ll, 2 * typ - hh, typ - hh + ll, 2 * ll - hh};
        for (int32_t k = 0; k < 6; ++k)
            put(out, k, i - F, v[k]);
    }
}
int32_t mikeFirst(std::span<const int32_t> P, int32_t) { return std::max(P[0] - 1, 0); }

// BOLL_M: M-bar average with bands of N sample deviations. Writes every point of its lines.
void bollM(IndInput& in, IndOutput& out)
{
    const int32_t F = in.start, E = in.end();
    const int32_t m = in.P[0], width = in.P[1];
    const int32_t first = m < 2 ? E : std::max(F, m - 1);
    for (int32_t k = 0; k < 3; ++k)
        fillPoints(out.lines, k, 0, first - F, 0);
    if (first < E) {
        auto c = [&](int32_t j) { return in.close(j); };
        RunningSum sum; // as the moving averages: a bar without data spoils it for good
        RollingDeviation deviation;
        _INDPOINT* mids = out.lines.Lines[0].data();
        _INDPOINT* uppers = out.lines.Lines[1].data();
        _INDPOINT* lowers = out.lines.Lines[2].data();
        Extent extent = out.extent;
        for (int32_t i = first; i < E; ++i) {
            const double mid = sum.next(i, m, c) / m;
            const double sd = deviation.next(i, m, c);
            const double upper = mid + width * sd, lower = mid - width * sd;
            mids[i - F] = {0, mid};
            uppers[i - F] = {0, upper};
            lowers[i - F] = {0, lower};
            extent.widen(mid);
            extent.widen(upper);
            extent.widen(lower);
        }
        out.extent = extent;
    }
    for (int32_t k = 0; k < 3; ++k)
        fillPoints(out.lines, k, std::max(first, E) - F, out.lines.PointCount, 0);
}
int32_t bollMFirst(std::span<const int32_t> P, int32_t) { return P[0] - 1; }

// CDP: pivot levels of each bar from the previous bar.
void cdp(IndInput& in, IndOutput& out)
{
    const int32_t F = in.start, E = in.end();
    for (int32_t i = std::max(F, 1); i < E; ++i) {
        const int32_t p = i - 1;
        const double o = in.open(p), h = in.high(p), l = in.low(p), c = in.close(p);
        const double pt = (o + h + l + c) / 4;
        const double v[5] = {(h + l + 2 * c) / 4, pt + (h - l), pt - (h - l), 2 * pt - l, 2 * pt - h};
        for (int32_t k = 0; k < 5; ++k)
            put(out, k, i - F, v[k]);
    }
}
int32_t cdpFirst(std::span<const int32_t>, int32_t) { return 1; }

} // namespace plotrix::ind
