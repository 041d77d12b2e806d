// Sub-chart trend indicators over absolute lines: DMA, MACD, TRIX, FSL and DMI.

#include "plotrix/indicators/indicator_fns.h"

#include <algorithm>
#include <cmath>

namespace plotrix::ind {

// DMA: difference of the N1 and N2-bar averages and its M-bar average. A DIF that would need
// bars before the first one (N1 > N2) is left uncomputed.
void dma(IndInput& in, IndOutput& out)
{
    const int32_t n1 = in.P[0], n2 = in.P[1], m = in.P[2], F = in.start;
    if (n1 < 1 || n2 < 1)
        return;
    const int32_t first = std::max(n1, n2) - 1;
    auto c = [&](int32_t j) { return in.close(j); };
    const int32_t e = in.walkEnd(first);
    for (int32_t i = first; i < e; ++i) {
        const double dif = windowSum(i, n1, c) / n1 - windowSum(i, n2, c) / n2;
        putPoint(out, 0, i, dif, i >= F);
        if (i >= F && m >= 1 && i >= m + first)
            putPoint(out, 1, i, lineMean(out.lines, 0, i, m), true);
    }
}
int32_t dmaFirst(std::span<const int32_t> P, int32_t line)
{
    const int32_t first = std::max(P[0], P[1]) - 1;
    return line == 0 ? first : first + P[2];
}

// MACD: the averages start at 0 on bar 0 (not at the first close); MACD = 2 x (DIF - DEA).
// Writes every point of its lines.
void macd(IndInput& in, IndOutput& out)
{
    const int32_t F = in.start;
    const double as = 2.0 / (in.P[0] + 1.0), al = 2.0 / (in.P[1] + 1.0), am = 2.0 / (in.P[2] + 1.0);
    const int32_t E = in.P[0] < 1 || in.P[1] < 1 || in.P[2] < 1 ? 0 : in.end();
    double es = 0, el = 0, dea = 0;
    _INDPOINT* difs = out.lines.Lines[0].data();
    _INDPOINT* deas = out.lines.Lines[1].data();
    _INDPOINT* bars = out.lines.Lines[2].data();
    Extent extent = out.extent;
    int32_t e = 0; // the walk ends at the first bar without data
    for (; e < E && !std::isnan(in.bars[e].Close); ++e) {
        const int32_t i = e;
        double dif = 0;
        if (i >= 1) {
            es = (1 - as) * es + as * in.close(i);
            el = (1 - al) * el + al * in.close(i);
            dif = es - el;
            dea = (1 - am) * dea + am * dif;
        }
        const double bar = (dif - dea) * 2;
        difs[i] = {0, dif};
        deas[i] = {0, dea};
        bars[i] = {0, bar};
        if (i >= F) {
            extent.widen(dif);
            extent.widen(dea);
            extent.widen(bar);
        }
    }
    out.extent = extent;
    for (int32_t line = 0; line < 3; ++line)
        fillPoints(out.lines, line, e, out.lines.PointCount, 0);
}
int32_t macdFirst(std::span<const int32_t>, int32_t) { return 0; }

// TRIX: rate of change of a triple exponential average, from bar 1.
void trix(IndInput& in, IndOutput& out)
{
    const int32_t n = in.P[0], m = in.P[1], F = in.start;
    if (n < 1)
        return;
    const double w = (n - 1.0) / (n + 1.0), a = 2.0 / (n + 1.0);
    double e1 = 0, e2 = 0, e3 = 0;
    const int32_t e = in.walkEnd(1);
    for (int32_t i = 1; i < e; ++i) {
        double t = 0;
        if (i == 1) {
            e1 = e2 = e3 = in.close(1);
        } else {
            const double prev = e3;
            e1 = w * e1 + a * in.close(i);
            e2 = w * e2 + a * e1;
            e3 = w * e3 + a * e2;
            t = (e3 - prev) / prev * 100;
        }
        const bool visible = i >= F && i >= n - 1;
        putPoint(out, 0, i, t, visible);
        if (visible && m >= 1 && i >= n - 1 + m)
            putPoint(out, 1, i, lineMean(out.lines, 0, i, m), true);
    }
}
int32_t trixFirst(std::span<const int32_t> P, int32_t line)
{
    return line == 0 ? 1 : std::max(1, P[0] - 1 + P[1]);
}

// FSL: weighted mix of two exponential averages (weights 1/3 and 2/11); no parameters are read.
void fsl(IndInput& in, IndOutput& out)
{
    double e1 = 0, e2 = 0;
    const int32_t e = in.walkEnd(0);
    for (int32_t i = 0; i < e; ++i) {
        const double c = in.close(i);
        if (i == 0) {
            e1 = e2 = c;
        } else {
            e1 = c / 3 + e1 * 2 / 3;
            e2 = c * 2 / 11 + e2 * 9 / 11;
        }
        putPoint(out, 0, i, (e1 * 7 + e2 * 3) / 10, i >= in.start);
    }
}
int32_t fslFirst(std::span<const int32_t>, int32_t) { return 0; }

// DMI: directional movement with exponential smoothing (weight 2 / (N + 1)). The smoothing starts
// at bar N - 1 from that bar's own true range and qualifying moves. A zero true range gives
// indicators of 0, and DX is 0 when both indicators are 0.
void dmi(IndInput& in, IndOutput& out)
{
    const int32_t n = in.P[0], mm = in.P[1], F = in.start;
    if (n < 2 || mm < 0)
        return;
    const double a = 2.0 / (n + 1.0), b = 2.0 / (mm + 1.0);
    double tr = 0, dp = 0, dm = 0, adx = 0, adxr = 0;
    const int32_t e = in.walkEnd(n - 1);
    for (int32_t i = n - 1; i < e; ++i) {
        const double h = in.high(i), l = in.low(i), pc = in.close(i - 1);
        const double range = std::max({h - l, std::fabs(h - pc), std::fabs(pc - l)});
        const double up = h - in.high(i - 1), down = in.low(i - 1) - l;
        const double plus = up > 0 && up > down ? up : 0;
        const double minus = down > 0 && down > up ? down : 0;
        if (i == n - 1) {
            tr = range, dp = plus, dm = minus;
        } else {
            tr = (1 - a) * tr + a * range;
            dp = (1 - a) * dp + a * plus;
            dm = (1 - a) * dm + a * minus;
        }
        const double pdi = tr == 0 ? 0 : dp * 100 / tr;
        const double mdi = tr == 0 ? 0 : dm * 100 / tr;
        const double dx = pdi + mdi == 0 ? 0 : std::fabs(mdi - pdi) / (mdi + pdi) * 100;
        const bool visible = i >= F;
        putPoint(out, 0, i, pdi, visible && i >= n);
        putPoint(out, 1, i, mdi, visible && i >= n);
        if (i < n - 1 + mm)
            continue;
        adx = i == n - 1 + mm ? dx : (1 - b) * adx + b * dx;
        putPoint(out, 2, i, adx, visible && i >= n + mm);
        if (i < n - 1 + 2 * mm)
            continue;
        adxr = i == n - 1 + 2 * mm ? adx : (1 - b) * adxr + b * adx;
        putPoint(out, 3, i, adxr, visible && i >= n + 2 * mm);
    }
}
int32_t dmiFirst(std::span<const int32_t> P, int32_t line)
{
    return P[0] - 1 + (line < 2 ? 0 : (line - 1) * P[1]);
}

} // namespace plotrix::ind
