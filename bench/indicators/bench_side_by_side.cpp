// The indicators side by side with plain reference loops written here, on the same 100,000 bars:
// the obvious fastest form of each (a running sum for the averages, one pass for the exponential
// ones, sliding extremes for the stochastic, running sums of values and squares for the bands),
// computing the same lines as the indicator with the default parameters. Each pair prints the
// time per bar; the indicator's figure includes its value range and its line records.

#include "plotrix/indicators/overlay.h"
#include "plotrix/indicators/subchart.h"
#include "plotrix/indicators/tests/fixture.h"

#include "../bench_main.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace plotrix;

namespace {

// Times the charting library's calculators and hand-written loops over one shared series and
// reports both as time per bar. The library side calls CalcRange on a window covering the whole
// series. The reference side goes through runReference, which gives each loop the bars and a set
// of output lines that is kept between iterations. The loops run to kBars on their own, so the
// series and every output line must hold that many values. The registrations at the end alternate
// the two sides, so matching figures print together.
constexpr int32_t kBars = 100000;

// The series is built on the first call and then shared, so both sides of a pair read the same
// prices.
std::vector<_KLINEDATA>& bars()
{
    static std::vector<_KLINEDATA> b = test::randomWalk(kBars, 5);
    return b;
}

// The invariant rate multiplies the bars by the iterations and divides by the time, and the invert
// flag turns that into seconds per bar. For example, 1,000 iterations in 0.5 s make 200 million
// bars a second, shown as 5 ns.
void perBar(benchmark::State& state)
{
    state.counters["per_bar"] = benchmark::Counter(static_cast<double>(kBars), benchmark::Counter::kIsIterationInvariantRate |
                                                                                  benchmark::Counter::kInvert);
}

ChartWindow whole()
{
    ChartWindow w;
    w.bars = bars().data();
    w.count = kBars;
    w.start = 0;
    w.length = kBars;
    return w;
}

void BM_Overlay(benchmark::State& state, OverlayId id)
{
    // The calculator is kept across iterations, as the reference side keeps its lines.
    OverlayCalc calc;
    calc.m_LineType = static_cast<uint8_t>(id);
    ValueRange range;
    for (auto _ : state) {
        calc.CalcRange(whole(), &range, true, true);
        benchmark::DoNotOptimize(calc.m_Lines.Lines.data());
    }
    perBar(state);
}

void BM_SubChart(benchmark::State& state, SubChartId id)
{
    SubChartCalc calc;
    calc.m_LineType = id;
    ValueRange range;
    for (auto _ : state) {
        calc.CalcRange(whole(), &range, true);
        benchmark::DoNotOptimize(calc.m_Lines.Lines.data());
    }
    perBar(state);
}

// The reference loops write plain arrays of doubles, one per line, kept between runs.
struct RefLines {
    std::vector<std::vector<double>> lines;
    // Returns the storage of line k, adding lines as needed. Pointers handed out earlier stay
    // valid when the outer vector grows, because moving an inner vector keeps its buffer; the
    // loops that hold three lines at once depend on this. After the first iteration neither resize
    // changes anything.
    double* line(size_t k)
    {
        if (lines.size() <= k)
            lines.resize(k + 1);
        lines[k].resize(kBars);
        return lines[k].data();
    }
};

// The loop is a template parameter, so the compiler sees the lambda's own type and can inline it
// without an indirect call.
template <class Loop>
void runReference(benchmark::State& state, Loop loop)
{
    RefLines out;
    for (auto _ : state) {
        loop(bars().data(), out);
        // Together these two calls make the compiler treat the lines as read, so it cannot drop
        // the loop's writes.
        benchmark::DoNotOptimize(out.lines.data());
        benchmark::ClobberMemory();
    }
    perBar(state);
}

// Keeps one running sum, so the cost per bar does not depend on n. With n = 5, bar 4 gives the
// first average, over bars 0 to 4, and at bar 5 the close of bar 0 leaves the sum. Earlier entries
// are 0.
void refSma(const _KLINEDATA* b, int32_t n, double* out)
{
    double sum = 0;
    for (int32_t i = 0; i < kBars; ++i) {
        sum += b[i].Close;
        if (i >= n)
            sum -= b[i - n].Close;
        out[i] = i >= n - 1 ? sum / n : 0;
    }
}

// Starts from the first close and moves a fraction k of the distance to each new close. With n =
// 12, k is 2/13, about 0.154.
void refEma(const _KLINEDATA* b, int32_t n, double* out)
{
    const double k = 2.0 / (n + 1);
    double e = b[0].Close;
    out[0] = e;
    for (int32_t i = 1; i < kBars; ++i)
        out[i] = e += k * (b[i].Close - e);
}

void refRsi(const _KLINEDATA* b, int32_t n, double* out)
{
    double gain = 0, loss = 0;
    out[0] = 0;
    for (int32_t i = 1; i < kBars; ++i) {
        const double d = b[i].Close - b[i - 1].Close;
        gain = gain * (n - 1.0) / n + (d > 0 ? d : 0) / n;
        loss = loss * (n - 1.0) / n + (d < 0 ? -d : 0) / n;
        // When no price has moved yet, both sums are 0 and the division would be 0/0.
        out[i] = gain + loss == 0 ? 0 : 100 * gain / (gain + loss);
    }
}

void BM_Reference_SMA(benchmark::State& state)
{
    runReference(state, [](const _KLINEDATA* b, RefLines& out) {
        const int32_t periods[] = {5, 10, 20, 60};
        for (size_t k = 0; k < 4; ++k)
            refSma(b, periods[k], out.line(k));
    });
}

void BM_Reference_EMA(benchmark::State& state)
{
    runReference(state, [](const _KLINEDATA* b, RefLines& out) {
        refEma(b, 12, out.line(0));
        refEma(b, 50, out.line(1));
    });
}

void BM_Reference_MACD(benchmark::State& state)
{
    runReference(state, [](const _KLINEDATA* b, RefLines& out) {
        // These are the factors 2/(n + 1) for periods 12, 26 and 9.
        const double ks = 2.0 / 13, kl = 2.0 / 27, km = 2.0 / 10;
        // Both averages start at the first close, so the first difference is 0 and agrees with the
        // signal's start at 0.
        double es = b[0].Close, el = b[0].Close, sig = 0;
        double *macd = out.line(0), *signal = out.line(1), *hist = out.line(2);
        for (int32_t i = 0; i < kBars; ++i) {
            es += ks * (b[i].Close - es);
            el += kl * (b[i].Close - el);
            const double m = es - el;
            sig += km * (m - sig);
            macd[i] = m;
            signal[i] = sig;
            hist[i] = m - sig;
        }
    });
}

void BM_Reference_RSI(benchmark::State& state)
{
    runReference(state, [](const _KLINEDATA* b, RefLines& out) {
        const int32_t periods[] = {6, 12, 24};
        for (size_t k = 0; k < 3; ++k)
            refRsi(b, periods[k], out.line(k));
    });
}

void BM_Reference_Stochastic(benchmark::State& state)
{
    runReference(state, [](const _KLINEDATA* b, RefLines& out) {
        const int32_t n = 9;
        double *ks = out.line(0), *ds = out.line(1), *js = out.line(2);
        // These are the positions of the window's highest high and lowest low, not the prices, so
        // the loop can tell when one has left the window.
        int32_t hiAt = 0, loAt = 0;
        // Both smoothed lines start from the middle of the 0 to 100 scale.
        double k = 50, d = 50;
        for (int32_t i = 0; i < kBars; ++i) {
            // The first bars use a shorter window that starts at bar 0.
            const int32_t from = std::max(0, i - n + 1);
            if (hiAt < from) { // the highest left the window: look again
                hiAt = from;
                for (int32_t j = from + 1; j <= i; ++j)
                    if (b[j].High >= b[hiAt].High)
                        hiAt = j;
            } else if (b[i].High >= b[hiAt].High) {
                // Ties go to the newer bar, which stays in the window longer and puts off the next
                // full search.
                hiAt = i;
            }
            if (loAt < from) {
                loAt = from;
                for (int32_t j = from + 1; j <= i; ++j)
                    if (b[j].Low <= b[loAt].Low)
                        loAt = j;
            } else if (b[i].Low <= b[loAt].Low) {
                loAt = i;
            }
            const double hh = b[hiAt].High, ll = b[loAt].Low;
            // A window without any price range gives 0 instead of dividing by zero.
            const double rsv = hh == ll ? 0 : (b[i].Close - ll) / (hh - ll) * 100;
            k = k * 2 / 3 + rsv / 3;
            // This uses the k just updated. From k = d = 50, an rsv of 80 gives k = 60, d = 53.33
            // and 3k - 2d = 73.33.
            d = d * 2 / 3 + k / 3;
            ks[i] = k;
            ds[i] = d;
            js[i] = 3 * k - 2 * d;
        }
    });
}

void BM_Reference_SAR(benchmark::State& state)
{
    runReference(state, [](const _KLINEDATA* b, RefLines& out) {
        double* sar = out.line(0);
        bool up = true;
        // The run starts as a rise, with the stop s at the first low and the extreme ep at the
        // first high.
        double af = 0.02, ep = b[0].High, s = b[0].Low;
        sar[0] = s;
        for (int32_t i = 1; i < kBars; ++i) {
            // The stop moves towards the extreme by the fraction af: from 100 with an extreme of
            // 110 and af 0.02 it goes to 100.2.
            s += af * (ep - s);
            if (up) {
                // In a rise the stop may not pass the lows of the two bars before. Bar 1 has only
                // one such bar, so its low is used twice.
                s = std::min({s, b[i - 1].Low, i > 1 ? b[i - 2].Low : b[i - 1].Low});
                if (b[i].Low < s) {
                    // On a reversal the old extreme becomes the stop, so s must be set before ep
                    // is overwritten.
                    up = false, s = ep, ep = b[i].Low, af = 0.02;
                } else if (b[i].High > ep) {
                    // The factor grows only on a new extreme, and nine of them take it from 0.02
                    // to its limit of 0.2.
                    ep = b[i].High, af = std::min(af + 0.02, 0.2);
                }
            } else {
                // In a fall the same rules apply mirrored, with highs as the bound.
                s = std::max({s, b[i - 1].High, i > 1 ? b[i - 2].High : b[i - 1].High});
                if (b[i].High > s) {
                    up = true, s = ep, ep = b[i].High, af = 0.02;
                } else if (b[i].Low < ep) {
                    ep = b[i].Low, af = std::min(af + 0.02, 0.2);
                }
            }
            sar[i] = s;
        }
    });
}

void BM_Reference_Bollinger(benchmark::State& state)
{
    runReference(state, [](const _KLINEDATA* b, RefLines& out) {
        const int32_t n = 20;
        double *mid = out.line(0), *upper = out.line(1), *lower = out.line(2);
        double sum = 0, squares = 0;
        for (int32_t i = 0; i < kBars; ++i) {
            sum += b[i].Close;
            squares += b[i].Close * b[i].Close;
            if (i >= n) {
                sum -= b[i - n].Close;
                squares -= b[i - n].Close * b[i - n].Close;
            }
            const double m = sum / n;
            // This is the sample deviation from running sums, without a second pass over the
            // window. For 1, 2, 3 with n = 3 the sums are 6 and 14, so (14 - 6 * 2) / 2 = 1.
            // Rounding can push the difference slightly below 0 on flat prices, and the maximum
            // keeps the root defined.
            const double sd = std::sqrt(std::max(0.0, (squares - sum * m) / (n - 1)));
            mid[i] = m;
            upper[i] = m + 2 * sd;
            lower[i] = m - 2 * sd;
        }
    });
}

void BM_Reference_CCI(benchmark::State& state)
{
    // The typical prices are allocated outside the timed loop. Each entry is written again before
    // it is read, so nothing carries over between iterations.
    std::vector<double> tp(kBars);
    runReference(state, [&](const _KLINEDATA* b, RefLines& out) {
        const int32_t n = 14;
        double* cci = out.line(0);
        double sum = 0;
        for (int32_t i = 0; i < kBars; ++i) {
            tp[i] = (b[i].High + b[i].Low + b[i].Close) / 3;
            sum += tp[i];
            if (i >= n)
                sum -= tp[i - n];
            // The sum is updated before this early exit, so it is complete when bar 13 fills the
            // first window.
            if (i < n - 1) {
                cci[i] = 0;
                continue;
            }
            const double mean = sum / n;
            // The mean changes with every bar, so the deviations are added up afresh over 14 bars
            // and cannot be kept as a running sum.
            double dev = 0;
            for (int32_t j = i - n + 1; j <= i; ++j)
                dev += std::fabs(tp[j] - mean);
            dev /= n;
            // A flat window has no deviation and gives 0. With a mean of 100, a deviation of 2 and
            // a price of 103 the result is 3 / 0.03 = 100.
            cci[i] = dev == 0 ? 0 : (tp[i] - mean) / (0.015 * dev);
        }
    });
}

} // namespace

// The second argument becomes part of the printed name and the third is passed to the function as
// the indicator id.
BENCHMARK_CAPTURE(BM_Overlay, SMA_MA, OvMA)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Reference_SMA)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Overlay, EMA_EXPMA, OvEXPMA)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Reference_EMA)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SubChart, MACD, ScMACD)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Reference_MACD)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SubChart, RSI, ScRSI)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Reference_RSI)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SubChart, Stochastic_KDJ, ScKDJ)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Reference_Stochastic)->Unit(benchmark::kMicrosecond);
// This indicator and the bands below are computed by the sub-chart calculator, not by the overlay
// one.
BENCHMARK_CAPTURE(BM_SubChart, SAR, ScSAR)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Reference_SAR)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SubChart, Bollinger_BOLL, ScBOLL)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Reference_Bollinger)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SubChart, CCI, ScCCI)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Reference_CCI)->Unit(benchmark::kMicrosecond);

TESSEL_BENCHMARK_MAIN()
