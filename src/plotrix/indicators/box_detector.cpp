// XT, the box detector: boxes between confirmed peaks and troughs of the closes, where a peak or
// trough is confirmed by a move of N % away from it.
//
// At every bar without a state change the box top is re-marked from the confirmed peak up to that
// bar (likewise the bottom from the trough and the height from the later of the two), which costs
// O(box length) per bar and O(bars^2) per calculation. The marks of one epoch (the bars during
// which the confirmed peak, trough or pair stays the same) only differ in how far they reach, and
// a later epoch starts no earlier and reaches further than any earlier one; so recording each
// epoch's start, furthest reach and value, and painting the epochs from the last back, each bar
// once, gives the same points in O(bars).

#include "plotrix/indicators/indicator_fns.h"

#include <algorithm>
#include <cfloat>
#include <climits>

namespace plotrix::ind {

namespace {

struct Epoch {
    int32_t key1, key2; // the confirmed bar(s) the value comes from
    int32_t start, end;
    double value;
};

void extend(std::vector<Epoch>& epochs, int32_t key1, int32_t key2, int32_t start, int32_t j, double value)
{
    if (!epochs.empty() && epochs.back().key1 == key1 && epochs.back().key2 == key2)
        epochs.back().end = j;
    else
        epochs.push_back({key1, key2, start, j, value});
}

void paint(const std::vector<Epoch>& epochs, std::vector<_INDPOINT>& line, int32_t first, int32_t end, int32_t period)
{
    int32_t limit = INT32_MAX;
    for (auto e = epochs.rbegin(); e != epochs.rend(); ++e) {
        const int32_t from = std::max(e->start, first);
        const int32_t to = std::min({e->end, limit - 1, end - 1});
        for (int32_t b = from; b <= to; ++b)
            line[b - first] = {period, e->value};
        limit = std::min(limit, e->start);
    }
}

} // namespace

void boxLines(const double* closes, int32_t count, int32_t first, int32_t end, int32_t n, IndLineSet& lines)
{
    int state = 0;
    double hi = -999999999.0, lw = 999999999.0;
    int32_t candPeak = -1, candTrough = -1, peak = -1, trough = -1;
    std::vector<Epoch> tops, bottoms, heights;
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
        const double top = peak != -1 ? closes[peak] * 0.98 : 0;
        const double bottom = trough != -1 ? closes[trough] * 1.02 : 0;
        if (peak != -1)
            extend(tops, peak, -1, peak, j, top);
        if (trough != -1)
            extend(bottoms, trough, -1, trough, j, bottom);
        if (peak != -1 && trough != -1)
            extend(heights, peak, trough, std::max(peak, trough), j, 100 * (top - bottom) / bottom);
    }
    paint(tops, lines.Lines[0], first, end, n);
    paint(bottoms, lines.Lines[1], first, end, n);
    paint(heights, lines.Lines[2], first, end, n);
    // Without a confirmed turn, the candidate marks the box provisionally, with period 0.
    if (peak == -1 && candPeak != -1)
        for (int32_t b = std::max(candPeak, first); b < end; ++b)
            lines.Lines[0][b - first] = {0, closes[candPeak] * 0.98};
    if (trough == -1 && candTrough != -1)
        for (int32_t b = std::max(candTrough, first); b < end; ++b)
            lines.Lines[1][b - first] = {0, closes[candTrough] * 1.02};
}

void boxDetector(IndInput& in, IndOutput& out)
{
    std::vector<double> closes(static_cast<size_t>(in.count));
    for (int32_t j = 0; j < in.count; ++j)
        closes[j] = in.close(j);
    boxLines(closes.data(), in.count, in.start, in.end(), in.P[0], out.lines);
    for (const auto& line : out.lines.Lines)
        for (const _INDPOINT& p : line)
            if (p.PtValue != -1)
                out.extent.widen(p.PtValue);
}
int32_t boxDetectorFirst(std::span<const int32_t>, int32_t) { return 0; }

} // namespace plotrix::ind
