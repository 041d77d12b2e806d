#include "calc_helpers.h"
#include "fixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace plotrix;
using namespace plotrix::test;

namespace {

// The point of a line that holds `bar`, for either index form.
double pointOf(const Result& r, const IndicatorDef& def, int32_t start, int32_t line, int32_t bar)
{
    return r.at(line, def.Absolute ? bar : bar - start);
}

} // namespace

// Every overlay indicator with its default parameters over 300 bars, seen from bar 100: lines of the
// catalogue's shape, nothing before the first valid index, a value at it, values inside the range.
TEST(Overlay, EveryIndicatorComputesOverTheFixture)
{
    auto bars = randomWalk(300);
    const int32_t F = 100, L = 200;
    for (const IndicatorDef& def : overlayCatalogue()) {
        SCOPED_TRACE(def.Title);
        OverlayCalc calc;
        calc.m_LineType = static_cast<uint8_t>(def.Id);
        ValueRange range;
        ASSERT_TRUE(calc.CalcRange(window(bars, F, L), &range, true, true));
        ASSERT_EQ(calc.m_Lines.LineCount, def.LineCount);
        EXPECT_EQ(calc.m_Lines.PointCount, def.Absolute ? F + L : L);
        EXPECT_EQ(calc.m_NameBase, def.NameBase);
        EXPECT_LT(range.Min, range.Max);
        const std::vector<int32_t> P = calc.m_Params.values(def.Id);
        Result r{calc.m_Lines, range, true};
        int valued = 0;
        for (int32_t line = 0; line < def.LineCount; ++line) {
            const int32_t first = std::max(def.FirstValid(P, line), def.Absolute ? 0 : F);
            for (int32_t bar = def.Absolute ? 0 : F; bar < F + L; ++bar) {
                const double v = pointOf(r, def, F, line, bar);
                if (bar < first) {
                    EXPECT_EQ(v, def.Fill) << "line " << line << " bar " << bar;
                    continue;
                }
                if (def.Fill != 0 && v == def.Fill)
                    continue; // the box detector marks only where a box exists
                ++valued;
                ASSERT_TRUE(std::isfinite(v)) << "line " << line << " bar " << bar;
                if (bar >= F) {
                    EXPECT_GE(v, range.Min);
                    EXPECT_LE(v, range.Max);
                }
            }
        }
        EXPECT_GT(valued, 0);
    }
}

TEST(Overlay, FirstPointsFollowThePeriods)
{
    auto bars = randomWalk(120);
    const Result ma = overlay(OvMA, bars, 0, 100);
    EXPECT_EQ(ma.at(3, 58), 0);
    EXPECT_NE(ma.at(3, 59), 0);
    EXPECT_EQ(ma.lines.Lines[3][59].Period, 60);

    const Result pbx = overlay(OvPBX, bars);
    EXPECT_EQ(pbx.at(5, 94), 0);
    EXPECT_NE(pbx.at(5, 95), 0);

    const Result bb = overlay(OvBBIBOLL, bars);
    EXPECT_EQ(bb.at(0, 22), 0);
    EXPECT_NE(bb.at(0, 23), 0);
    EXPECT_EQ(bb.at(1, 32), 0);
    EXPECT_NE(bb.at(1, 33), 0);

    const Result cdp = overlay(OvCDP, bars);
    EXPECT_EQ(cdp.at(0, 0), 0);
    EXPECT_DOUBLE_EQ(cdp.at(0, 1), (bars[0].High + bars[0].Low + 2 * bars[0].Close) / 4);
}

// The exponential average carries every bar from the first, whichever bar is the first visible.
TEST(Overlay, PbxAverageStartsAtTheFirstBar)
{
    auto bars = randomWalk(200);
    const Result all = overlay(OvPBX, bars, 0, 200);
    const Result late = overlay(OvPBX, bars, 100, 100);
    for (int32_t line = 0; line < 6; ++line)
        EXPECT_DOUBLE_EQ(late.at(line, 0), all.at(line, 100)) << line;
    bars[0].Close += 50; // the first close still weighs on bar 100
    EXPECT_NE(overlay(OvPBX, bars, 100, 100).at(5, 0), late.at(5, 0));
}

TEST(Overlay, ExpmaOfAConstantIsTheConstant)
{
    auto bars = fromCloses(std::vector<double>(80, 42.5));
    const Result r = overlay(OvEXPMA, bars);
    for (int32_t i = 0; i < 80; ++i)
        EXPECT_DOUBLE_EQ(r.at(0, i), 42.5);
    EXPECT_EQ(r.lines.Lines[0][10].Period, 12);
}

// BBI keeps its factor 0.25 with any number of periods (here two).
TEST(Overlay, BbiFactorIsFixed)
{
    auto bars = randomWalk(40);
    OverlayCalc calc;
    calc.m_LineType = OvBBI;
    calc.m_Params.Free();
    calc.m_Params.Add(makeParam({OvBBI, 0, u"M1", 3, 2, 100}));
    calc.m_Params.Add(makeParam({OvBBI, 1, u"M2", 6, 2, 100}));
    ValueRange range;
    ASSERT_TRUE(calc.CalcRange(window(bars), &range, true, true));
    auto ma = [&](int i, int n) {
        double s = 0;
        for (int j = i - n + 1; j <= i; ++j)
            s += bars[j].Close;
        return s / n;
    };
    EXPECT_EQ(calc.m_Lines.Lines[0][4].PtValue, 0);
    EXPECT_NEAR(calc.m_Lines.Lines[0][20].PtValue, 0.25 * (ma(20, 3) + ma(20, 6)), 1e-9);
}

TEST(Overlay, BbibollWithOnePeriodStopsAtTheFirstBand)
{
    auto bars = randomWalk(60);
    const Result r = overlay(OvBBIBOLL, bars, 0, 60, {1, 6});
    EXPECT_NE(r.at(0, 23), 0);
    EXPECT_EQ(r.at(0, 24), 0);
    EXPECT_EQ(r.at(1, 23), 0);
    EXPECT_EQ(r.range.Max, r.at(0, 23));
    EXPECT_EQ(r.range.Min, r.at(0, 23));
}

struct BoxCase {
    const char* what;
    std::vector<double> closes;
    std::vector<_INDPOINT> top, bottom, height;
};

TEST(Overlay, BoxDetectorCases)
{
    const _INDPOINT none{0, -1};
    const BoxCase cases[] = {
        // Rise of 11 % at bar 1, fall of 10.8 % confirms the peak at bar 2; the trough stays a candidate.
        {"worked example", {100, 111, 99, 100},
         {none, {10, 108.78}, {10, 108.78}, {10, 108.78}},
         {none, none, {0, 100.98}, {0, 100.98}},
         {none, none, none, none}},
        {"never moves 10 %", {100, 105, 96, 100, 104},
         {none, none, none, none, none}, {none, none, none, none, none}, {none, none, none, none, none}},
        // Peak at 1 (120) confirmed at 2, trough at 2 (100) confirmed at 3; a higher peak at 4 moves the
        // candidate only; the top box then reaches the end, the bottom likewise, the height from bar 2.
        {"peak and trough", {100, 120, 100, 115, 118},
         {none, {10, 117.6}, {10, 117.6}, {10, 117.6}, {10, 117.6}},
         {none, none, {10, 102}, {10, 102}, {10, 102}},
         {none, none, {10, 100 * (117.6 - 102) / 102}, {10, 100 * (117.6 - 102) / 102},
          {10, 100 * (117.6 - 102) / 102}}},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto bars = fromCloses(c.closes);
        const Result r = overlay(OvXT, bars);
        const std::vector<_INDPOINT>* want[3] = {&c.top, &c.bottom, &c.height};
        for (int line = 0; line < 3; ++line)
            for (size_t i = 0; i < c.closes.size(); ++i) {
                EXPECT_NEAR(r.at(line, static_cast<int32_t>(i)), (*want[line])[i].PtValue, 1e-9)
                    << "line " << line << " bar " << i;
                EXPECT_EQ(r.lines.Lines[line][i].Period, (*want[line])[i].Period) << "line " << line << " bar " << i;
            }
    }
}

TEST(Overlay, SarStartAndFirstReversal)
{
    auto one = fromCloses({50});
    const Result single = overlay(OvSAR, one);
    EXPECT_EQ(single.at(0, 0), one[0].Low);

    std::vector<_KLINEDATA> bars = {bar(10, 12, 9, 11), bar(11, 11.5, 8.5, 9)};
    const Result r = overlay(OvSAR, bars);
    EXPECT_EQ(r.at(0, 0), 9);
    EXPECT_EQ(r.at(0, 1), 12); // turned down: max(H0, H1)

    // The window may reach past the last bar: the points there stay -1.
    const Result past = overlay(OvSAR, bars, 0, 5);
    EXPECT_EQ(past.lines.PointCount, 5);
    EXPECT_EQ(past.at(0, 4), -1);
}

// A bar without data inside a window makes that line's values NaN from there on; NaN widens nothing.
TEST(Overlay, NanCloseSpoilsTheRunningSumButNotTheRange)
{
    auto bars = randomWalk(40);
    bars[20].Close = std::nan("");
    const Result r = overlay(OvMA, bars, 0, 40, {5, 10, 20, 30});
    EXPECT_TRUE(std::isfinite(r.at(0, 19)));
    for (int32_t i = 20; i < 40; ++i)
        EXPECT_TRUE(std::isnan(r.at(0, i))) << i;
    EXPECT_TRUE(std::isfinite(r.range.Max));
    EXPECT_TRUE(std::isfinite(r.range.Min));
}

TEST(Overlay, SharedRangeHandling)
{
    auto bars = randomWalk(50);
    OverlayCalc calc;
    calc.m_LineType = OvMA;
    const ChartWindow w = window(bars);

    ValueRange range{1, 0};
    ASSERT_TRUE(calc.CalcRange(w, &range, true, false));
    EXPECT_EQ(range.Max, -DBL_MAX); // reset without sharing leaves the reset range
    EXPECT_EQ(range.Min, DBL_MAX);
    EXPECT_LT(calc.m_OwnMin, calc.m_OwnMax);

    range = {1000, 999};
    ASSERT_TRUE(calc.CalcRange(w, &range, false, false));
    EXPECT_EQ(range.Max, 1000); // not shared: untouched
    EXPECT_EQ(calc.m_OwnMax, 1000); // own range starts from the shared one

    range = {1000, 999};
    ASSERT_TRUE(calc.CalcRange(w, &range, false, true));
    EXPECT_EQ(range.Max, 1000);
    EXPECT_LT(range.Min, 200); // widened down to the averages

    EXPECT_FALSE(calc.CalcRange(w, nullptr, true, true));
    EXPECT_FALSE(calc.CalcRange(window(bars, 50, 10), &range, true, true)); // start past the bars
}

// Prices in fraction notation (32nds: 101.16 is 101 16/32) are computed in decimal and the range is
// given back in the notation.
TEST(Overlay, FractionNotation)
{
    std::vector<_KLINEDATA> bars(5, bar(101.16, 101.16, 101.16, 101.16));
    OverlayCalc calc;
    calc.m_LineType = OvMA;
    setParams(calc, OvMA, {2, 3, 4, 5});
    ChartWindow w = window(bars);
    w.notation = {2, 0, 32};
    ValueRange range;
    ASSERT_TRUE(calc.CalcRange(w, &range, true, true));
    EXPECT_DOUBLE_EQ(calc.m_Lines.Lines[0][4].PtValue, 101.5);
    EXPECT_NEAR(range.Max, 101.16, 1e-9);
    EXPECT_NEAR(range.Min, 101.16, 1e-9);
}

// Too few parameter records (a file that lacks some): nothing is computed, no line is kept.
TEST(Overlay, MissingParametersComputeNothing)
{
    auto bars = randomWalk(50);
    OverlayCalc calc;
    calc.m_LineType = OvMA;
    ValueRange range;
    ASSERT_TRUE(calc.CalcRange(window(bars), &range, true, true));
    ASSERT_EQ(calc.m_Lines.LineCount, 4);

    IndParamSet partial;
    partial.Add(makeParam({OvMA, 0, u"M1", 5, 2, 1000}));
    calc.m_Params = partial;
    range = {7, 3};
    ASSERT_TRUE(calc.CalcRange(window(bars), &range, false, true));
    EXPECT_EQ(calc.m_Lines.LineCount, 0);
    EXPECT_EQ(range.Max, 7);
    EXPECT_EQ(range.Min, 3);

    // Indicators without parameters still compute.
    calc.m_LineType = OvCDP;
    ASSERT_TRUE(calc.CalcRange(window(bars), &range, true, true));
    EXPECT_EQ(calc.m_Lines.LineCount, 5);
}
