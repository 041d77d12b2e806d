#pragma once
// What every indicator calculation reads and writes. All indicators of both catalogues share one
// signature, compute(input, output), and have beside them a function that gives the first bar
// index at which a line holds a value.

#include "plotrix/indicators/bar.h"
#include "plotrix/indicators/price_notation.h"

#include <algorithm>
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

    // Replaces the lines by `lines` lines of `points` points, every point {0, fill}. The storage
    // of the previous lines is reused.
    void AllocLines(int32_t points, int32_t lines, double fill = 0.0);
    // Gives the lines that shape, reusing the storage; the points keep whatever they held. For
    // calculations that write every point themselves.
    void Reshape(int32_t points, int32_t lines);
    void clear() { AllocLines(0, 0); }
};

// The running maximum and minimum that computed values widen. A value that is not finite (a
// division by a zero reference, a bar without data) never widens it: it is shown as missing.
struct Extent {
    double max = -DBL_MAX;
    double min = DBL_MAX;
    void widen(double v)
    {
        // A NaN fails every comparison; the infinities fail the bounds.
        if (v > max && v <= DBL_MAX)
            max = v;
        if (v < min && v >= -DBL_MAX)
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

// A sample standard deviation over a sliding window, kept up to date in constant time per bar
// from the sums of the values and of their squares. The values are taken relative to an anchor
// that moves to the window every n bars (the sums are then built afresh), so the squares stay
// small and carry no cancellation beyond a few units in the last place of the price level. A
// window of equal values is recognised exactly and has no deviation at all. Calls must come for
// consecutive bars; n >= 2.
class RollingDeviation {
public:
    template <class X>
    double next(int32_t i, int32_t n, X value)
    {
        const double in = value(i);
        // Built afresh every n bars, and while the sums are not numbers (a bar without data
        // was in the window: summing afresh ends that as soon as it has left).
        if (!m_Started || i - m_AnchoredAt >= n || !std::isfinite(m_Squares)) {
            m_Anchor = value(i - n + 1);
            m_Sum = m_Squares = 0;
            m_LastChange = i - n + 1;
            double previous = m_Anchor;
            for (int32_t j = i - n + 1; j <= i; ++j) {
                const double v = value(j);
                const double d = v - m_Anchor;
                m_Sum += d;
                m_Squares += d * d;
                if (v != previous) // a NaN differs from everything
                    m_LastChange = j;
                previous = v;
            }
            m_AnchoredAt = i;
            m_Started = true;
            m_PerN = 1.0 / n;
            m_PerN1 = 1.0 / (n - 1);
        } else {
            const double din = in - m_Anchor, dout = value(i - n) - m_Anchor;
            m_Sum += din - dout;
            m_Squares += din * din - dout * dout;
            if (in != m_Last)
                m_LastChange = i;
        }
        m_Last = in;
        if (m_LastChange <= i - n + 1) // no bar of the window differs from the one before it
            return 0;
        const double var = (m_Squares - m_Sum * m_Sum * m_PerN) * m_PerN1;
        return var > 0 ? std::sqrt(var) : 0;
    }
    // The mean of the window of the last call.
    double mean() const { return m_Anchor + m_Sum * m_PerN; }

private:
    double m_Anchor = 0;
    double m_Sum = 0;
    double m_Squares = 0;
    double m_Last = 0;
    double m_PerN = 0, m_PerN1 = 0;
    int32_t m_LastChange = 0; // the last bar that differs from the bar before it
    int32_t m_AnchoredAt = 0;
    bool m_Started = false;
};

// A sliding window's highest and lowest value, as std::max and std::min fold them from the
// given starting values (a NaN value is passed over). Constant time per bar unless the extreme
// leaves the window, when the window is folded afresh. Calls must come for consecutive bars.
class RollingExtremes {
public:
    RollingExtremes(double highStart, double lowStart) : m_HighStart(highStart), m_LowStart(lowStart) {}

    template <class H, class L>
    void next(int32_t i, int32_t n, H high, L low)
    {
        const bool rescanHigh = !m_Started || high(i - n) >= m_High;
        const bool rescanLow = !m_Started || low(i - n) <= m_Low;
        if (rescanHigh) {
            m_High = m_HighStart;
            for (int32_t j = i - n + 1; j <= i; ++j)
                m_High = std::max(m_High, high(j));
        } else {
            m_High = std::max(m_High, high(i));
        }
        if (rescanLow) {
            m_Low = m_LowStart;
            for (int32_t j = i - n + 1; j <= i; ++j)
                m_Low = std::min(m_Low, low(j));
        } else {
            m_Low = std::min(m_Low, low(i));
        }
        m_Started = true;
    }
    double high() const { return m_High; }
    double low() const { return m_Low; }

private:
    double m_HighStart, m_LowStart;
    double m_High = 0, m_Low = 0;
    bool m_Started = false;
};

// Writes {0, fill} into points [from, to) of a line, clamped to the line.
inline void fillPoints(IndLineSet& lines, int32_t line, int32_t from, int32_t to, double fill)
{
    auto& pts = lines.Lines[line];
    const int64_t a = std::clamp<int64_t>(from, 0, static_cast<int64_t>(pts.size()));
    const int64_t b = std::clamp<int64_t>(to, a, static_cast<int64_t>(pts.size()));
    std::fill(pts.begin() + a, pts.begin() + b, _INDPOINT{0, fill});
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
