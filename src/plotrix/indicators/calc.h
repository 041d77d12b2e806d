#pragma once
// What every indicator calculation reads and writes. All indicators of both catalogues share one
// signature, compute(input, output), and have beside them a function that gives the first bar
// index at which a line holds a value.

#include "plotrix/indicators/bar.h"
#include "plotrix/indicators/price_notation.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace plotrix {

struct _INDPOINT {
    int32_t Period = 0;   // the period that produced the value, where the indicator records it
    double PtValue = 0;   // decimal notation
};
static_assert(sizeof(_INDPOINT) == 16);

// The output lines of one calculation: LineCount lines of PointCount points each.
struct IndLineSet {
    int32_t LineCount = 0;
    int32_t PointCount = 0;
    std::vector<std::vector<_INDPOINT>> Lines;

    // Replaces the lines by `lines` lines of `points` points, every point {0, fill}.
    void AllocLines(int32_t points, int32_t lines, double fill = 0.0);
    void clear() { AllocLines(0, 0); }
};

// The running maximum and minimum that computed values widen. A value that is not finite (a
// division by a zero reference, a bar without data) never widens it: it is shown as missing.
struct Extent {
    double max = -DBL_MAX;
    double min = DBL_MAX;
    void widen(double v)
    {
        if (!std::isfinite(v))
            return;
        if (v > max)
            max = v;
        if (v < min)
            min = v;
    }
    // Takes in another extent's maximum and minimum.
    void merge(const Extent& o)
    {
        if (o.max > max)
            max = o.max;
        if (o.min < min)
            min = o.min;
    }
};

struct IndInput {
    // The bar array. Only the sub-chart volume indicator writes to it (missing volumes become 0).
    _KLINEDATA* bars = nullptr;
    int32_t count = 0;     // bars in the array
    int32_t start = 0;     // first visible bar (F)
    int32_t length = 0;    // visible bars (L); the window may reach past the last bar
    PriceNotation notation;
    std::span<const int32_t> P;  // the current indicator's parameters, in store order
    int symbolKind = 0;    // 2: index symbol

    int32_t end() const;   // min(F + L, count), one past the last visible bar that exists
    double open(int32_t i) const { return conv(bars[i].Open); }
    double high(int32_t i) const { return conv(bars[i].High); }
    double low(int32_t i) const { return conv(bars[i].Low); }
    double close(int32_t i) const { return conv(bars[i].Close); }
    double rawClose(int32_t i) const { return bars[i].Close; }
    double conv(double v) const { return notation.Denominator == 0 ? v : fracToDecimal(v, notation); }
    // First bar in [from, end()) whose stored close is NaN, or end(): the end of a sub-chart walk.
    int32_t walkEnd(int32_t from) const;
};

struct IndOutput {
    IndLineSet lines;
    Extent extent;  // decimal notation (the volume indicators: their own units)
};

using ComputeFn = void (*)(IndInput& in, IndOutput& out);
// First bar index whose point of line `line` carries a value, given the parameters; the
// path-dependent indicators mark missing points themselves and give 0.
using FirstValidFn = int32_t (*)(std::span<const int32_t> P, int32_t line);

// A window sum kept up to date by adding the newest value and subtracting the one that left.
// The first call builds it from the whole window; calls must come for consecutive bars.
class RunningSum {
public:
    template <class X>
    double next(int32_t i, int32_t n, X value)
    {
        if (!m_Started) {
            m_Sum = 0;
            for (int32_t j = i - n + 1; j <= i; ++j)
                m_Sum += value(j);
            m_Started = true;
        } else {
            m_Sum = m_Sum + value(i) - value(i - n);
        }
        return m_Sum;
    }

private:
    double m_Sum = 0;
    bool m_Started = false;
};

// The sum of value(j) over the n bars ending at i, summed afresh.
template <class X>
double windowSum(int32_t i, int32_t n, X value)
{
    double s = 0;
    for (int32_t j = i - n + 1; j <= i; ++j)
        s += value(j);
    return s;
}

// Sample standard deviation of value(j) over the n bars ending at i around `mean` (n >= 2).
template <class X>
double sampleDeviation(int32_t i, int32_t n, double mean, X value)
{
    double s = 0;
    for (int32_t j = i - n + 1; j <= i; ++j) {
        const double d = value(j) - mean;
        s += d * d;
    }
    return std::sqrt(s / (n - 1));
}

// Stores a point of an absolute line (point i is bar i) or a visible line (point i - F).
inline void setPoint(IndLineSet& lines, int32_t line, int32_t point, double v, int32_t period = 0)
{
    _INDPOINT& p = lines.Lines[line][point];
    p.PtValue = v;
    p.Period = period;
}

// Stores a point and, when asked, lets it widen the output's extent.
inline void putPoint(IndOutput& out, int32_t line, int32_t point, double v, bool widen, int32_t period = 0)
{
    setPoint(out.lines, line, point, v, period);
    if (widen)
        out.extent.widen(v);
}

// Mean of the last m points of an absolute line, ending at point i.
inline double lineMean(const IndLineSet& lines, int32_t line, int32_t i, int32_t m)
{
    const auto& pts = lines.Lines[line];
    return windowSum(i, m, [&](int32_t j) { return pts[j].PtValue; }) / m;
}

} // namespace plotrix
