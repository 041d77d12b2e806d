// Volume-based sub-chart indicators: VOLUME, AMO, VR, OBV and EMV. A missing volume (the all-bits
// marker, or any value negative as a signed number) counts as 0, and a missing amount as 0.

#include "plotrix/indicators/indicator_fns.h"

#include <algorithm>
#include <cmath>

namespace plotrix::ind {

namespace {

double vol(const IndInput& in, int32_t j) { return usableVolume(in.bars[j].Volume); }
double amount(const IndInput& in, int32_t j)
{
    const double a = in.bars[j].Amount;
    return std::isnan(a) ? 0 : a;
}

} // namespace

// AMO: averages of the turnover, one line per parameter, over the visible bars. A bar without
// turnover (or without data) is skipped, leaving each running sum as it was.
void amo(IndInput& in, IndOutput& out)
{
    const int32_t F = in.start, E = in.end();
    const int32_t lines = std::min<int32_t>(out.lines.LineCount, static_cast<int32_t>(in.P.size()));
    std::vector<RunningSum> sums(static_cast<size_t>(std::max(lines, 0)));
    auto a = [&](int32_t j) { return amount(in, j); };
    for (int32_t i = F; i < E; ++i) {
        if (!(in.bars[i].Amount > 0) || std::isnan(in.bars[i].Close))
            continue;
        out.extent.widen(in.bars[i].Amount);
        for (int32_t k = 0; k < lines; ++k) {
            const int32_t n = in.P[k];
            if (n >= 1 && i >= n - 1)
                putPoint(out, k, i - F, sums[k].next(i, n, a) / n, true);
        }
    }
}
int32_t amoFirst(std::span<const int32_t> P, int32_t line) { return P[line] - 1; }

// VOLUME: the bars' volumes and their averages; on an index symbol, the averages of the turnover.
// A missing volume of a visible bar is stored back into the bar as 0.
void volume(IndInput& in, IndOutput& out)
{
    if (in.symbolKind == 2) {
        amo(in, out);
        return;
    }
    const int32_t F = in.start, E = in.end();
    const int32_t lines = std::min<int32_t>(out.lines.LineCount, static_cast<int32_t>(in.P.size()));
    for (int32_t i = F; i < E; ++i) {
        if (static_cast<int32_t>(in.bars[i].Volume) < 0)
            in.bars[i].Volume = 0;
        out.extent.widen(in.bars[i].Volume);
        for (int32_t k = 0; k < lines; ++k) {
            const int32_t n = in.P[k];
            if (n >= 1 && i >= n - 1)
                putPoint(out, k, i - F, windowSum(i, n, [&](int32_t j) { return vol(in, j); }) / n, true);
        }
    }
}
int32_t volumeFirst(std::span<const int32_t> P, int32_t line) { return P[line] - 1; }

// VR: volume on rising closes against volume on falling ones (unchanged closes count half to
// each), in percent; 100 when there is no volume to compare.
void vr(IndInput& in, IndOutput& out)
{
    const int32_t n = in.P[0], m = in.P[1], F = in.start;
    if (n < 1)
        return;
    const int32_t e = in.walkEnd(n);
    for (int32_t i = n; i < e; ++i) {
        double uv = 0, dv = 0, ev = 0;
        for (int32_t j = i - n + 1; j <= i; ++j) {
            const double c = in.rawClose(j), pc = in.rawClose(j - 1);
            (c > pc ? uv : c < pc ? dv : ev) += vol(in, j);
        }
        const double denom = 2 * dv + ev;
        putPoint(out, 0, i, denom == 0 ? 100 : (2 * uv + ev) * 100 / denom, i >= F);
        if (i >= F && m >= 1 && i >= n - 1 + m)
            putPoint(out, 1, i, lineMean(out.lines, 0, i, m), true);
    }
}
int32_t vrFirst(std::span<const int32_t> P, int32_t line) { return P[0] + (line ? P[1] - 1 : 0); }

// OBV: running sum of volumes signed by the close's direction (an unchanged close adds nothing),
// and its N-bar average. An index symbol counts volume in thousands.
void obv(IndInput& in, IndOutput& out)
{
    const int32_t n = in.P[0], F = in.start;
    const int32_t e = in.walkEnd(0);
    double total = 0;
    for (int32_t i = 1; i < e; ++i) {
        uint32_t v = usableVolume(in.bars[i].Volume);
        if (in.symbolKind == 2)
            v /= 1000;
        const double c = in.rawClose(i), pc = in.rawClose(i - 1);
        if (c != pc)
            total += c <= pc ? -static_cast<double>(v) : static_cast<double>(v);
        putPoint(out, 0, i, total, i >= F);
    }
    if (n < 1)
        return;
    for (int32_t i = n; i < e; ++i)
        putPoint(out, 1, i, lineMean(out.lines, 0, i, n), i >= F);
}
int32_t obvFirst(std::span<const int32_t> P, int32_t line) { return line ? P[0] : 0; }

// EMV: ease of movement, averaged over N bars whose window sums carry over from one inner window
// to the next (as the terms are divided by N twice); a bar without volume or range adds nothing.
void emv(IndInput& in, IndOutput& out)
{
    const int32_t n = in.P[0], m = in.P[1], F = in.start;
    if (n < 1)
        return;
    auto hl = [&](int32_t j) { return in.high(j) + in.low(j); };
    const int32_t first = 2 * n - 1;
    const int32_t e = in.walkEnd(first);
    for (int32_t g = first; g < e; ++g) {
        double shl = 0, sv = 0, acc = 0;
        for (int32_t k = 0; k < n; ++k) {
            const int32_t j = g - k;
            for (int32_t x = j - n + 1; x <= j; ++x) {
                shl += in.high(x) - in.low(x);
                sv += vol(in, x);
            }
            const double vj = vol(in, j);
            double term = 0;
            if (shl != 0 && vj != 0 && hl(j) != 0)
                term = 100 * (hl(j) - hl(j - 1)) / hl(j) * ((sv / n) / vj) * (in.high(j) - in.low(j)) / (shl / n);
            acc += term / n;
        }
        putPoint(out, 0, g, acc / n, g >= F);
        if (g >= F && m >= 1 && g >= m + 2 * n - 1)
            putPoint(out, 1, g, lineMean(out.lines, 0, g, m), true);
    }
}
int32_t emvFirst(std::span<const int32_t> P, int32_t line) { return 2 * P[0] - 1 + (line ? P[1] : 0); }

} // namespace plotrix::ind
