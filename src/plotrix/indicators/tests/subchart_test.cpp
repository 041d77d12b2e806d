#include "calc_helpers.h"
#include "fixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace plotrix;
using namespace plotrix::test;

// Every technical indicator of the sub-chart with its default parameters over 300 bars, seen from
// bar 120: lines of the catalogue's shape, nothing before the first valid index, values there.
TEST(SubChart, EveryIndicatorComputesOverTheFixture)
{
    auto fixture = randomWalk(300, 7);
    const int32_t F = 120, L = 180;
    for (const IndicatorDef& def : subChartCatalogue()) {
        if (!def.Compute)
            continue;
        SCOPED_TRACE(def.Title);
        auto bars = fixture;
        SubChartCalc calc;
        calc.m_LineType = def.Id;
        ValueRange range;
        ASSERT_TRUE(calc.CalcRange(window(bars, F, L), &range, true));
        EXPECT_EQ(calc.m_Calculated, 1);
        EXPECT_EQ(calc.m_NameBase, def.NameBase);
        EXPECT_EQ(calc.m_TitleNo, def.TitleNo);
        ASSERT_EQ(calc.m_Lines.LineCount, def.LineCount);
        EXPECT_EQ(calc.m_Lines.PointCount, def.Absolute ? F + L : L);
        EXPECT_LT(range.Min, range.Max);
        const std::vector<int32_t> P = calc.m_Params.values(def.Id);
        for (int32_t line = 0; line < def.LineCount; ++line) {
            const int32_t first = def.FirstValid(P, line);
            // Moving lines are computed for visible bars only.
            const int32_t from = def.Absolute ? 0 : F;
            int valued = 0;
            for (int32_t bar = from; bar < F + L; ++bar) {
                const double v = calc.m_Lines.Lines[line][bar - (def.Absolute ? 0 : F)].PtValue;
                if (bar < first) {
                    EXPECT_EQ(v, def.Fill) << "line " << line << " bar " << bar;
                    continue;
                }
                ASSERT_TRUE(std::isfinite(v)) << "line " << line << " bar " << bar;
                valued += v != 0;
                if (bar >= F && !def.DirectRange) {
                    EXPECT_GE(v, range.Min) << "line " << line << " bar " << bar;
                    EXPECT_LE(v, range.Max) << "line " << line << " bar " << bar;
                }
            }
            EXPECT_GT(valued, 0) << "line " << line;
        }
    }
}

TEST(SubChart, MarketDataSeriesAreNotComputedHere)
{
    auto bars = randomWalk(20);
    for (int16_t id = ScMarketFirst; id <= ScMarketLast; ++id) {
        SubChartCalc calc;
        calc.m_LineType = id;
        ValueRange range;
        EXPECT_FALSE(calc.CalcRange(window(bars), &range, true));
        EXPECT_EQ(calc.m_Calculated, 0);
    }
}

// The forms that differ from the usual textbook ones.
TEST(SubChart, HouseDefinitions)
{
    auto bars = randomWalk(60, 3);
    auto C = [&](int i) { return bars[i].Close; };

    // ROC is a ratio against the close N - 1 bars back, not a percentage against N bars back.
    const Result roc = subChart(ScROC, bars);
    EXPECT_DOUBLE_EQ(roc.at(0, 11), (C(11) - C(0)) / C(0));
    EXPECT_EQ(roc.at(0, 10), 0);

    // MACD starts from 0 at bar 0 rather than from the first close.
    const Result macd = subChart(ScMACD, bars);
    for (int line = 0; line < 3; ++line)
        EXPECT_EQ(macd.at(line, 0), 0);
    const double es = 2.0 / 13 * C(1), el = 2.0 / 27 * C(1);
    EXPECT_DOUBLE_EQ(macd.at(0, 1), es - el);

    // OSC is the close as a percentage of the close N - 1 bars back.
    const Result osc = subChart(ScOSC, bars);
    EXPECT_DOUBLE_EQ(osc.at(0, 19), C(19) / C(0) * 100);

    // KDJ: a raw value outside 0..100 (a close above the bars' highs) counts as 0.
    auto odd = fromCloses(std::vector<double>(12, 10));
    odd[8].Close = 20; // above every high of the window
    const Result kdj = subChart(ScKDJ, odd);
    const double k8 = 2.0 / 3 * 50;  // RSV 0 at bar N - 1 = 8
    EXPECT_DOUBLE_EQ(kdj.at(0, 8), k8);
}

TEST(SubChart, KdjOnFlatPricesDecays)
{
    auto bars = fromCloses(std::vector<double>(20, 10));
    for (auto& b : bars)
        b.High = b.Low = b.Open = 10;
    const Result r = subChart(ScKDJ, bars);
    double k = 100.0 / 3, d = k / 3 + 2.0 / 3 * 50;
    for (int i = 8; i < 20; ++i) {
        if (i > 8)
            k = 2.0 / 3 * k, d = 2.0 / 3 * d + k / 3;
        EXPECT_NEAR(r.at(0, i), k, 1e-12) << i;
        EXPECT_NEAR(r.at(1, i), d, 1e-12) << i;
        EXPECT_NEAR(r.at(2, i), 3 * k - 2 * d, 1e-12) << i;
    }
    EXPECT_EQ(r.at(0, 7), 0);
}

TEST(SubChart, ZeroDenominators)
{
    auto flat = fromCloses(std::vector<double>(40, 10));
    for (auto& b : flat)
        b.High = b.Low = b.Open = 10;

    EXPECT_EQ(subChart(ScROC, flat).at(0, 30), 0);
    EXPECT_EQ(subChart(ScWR, flat).at(0, 30), 0);   // highest equals lowest
    EXPECT_EQ(subChart(ScCCI, flat).at(0, 30), 0);  // no deviation
    EXPECT_EQ(subChart(ScRSI, flat).at(0, 30), 0);  // no change at all
    EXPECT_EQ(subChart(ScCR, flat).at(0, 30), 0);
    EXPECT_EQ(subChart(ScBRAR, flat).at(1, 30), 0);
    const Result dmi = subChart(ScDMI, flat);
    for (int line = 0; line < 4; ++line)
        EXPECT_EQ(dmi.at(line, 39), 0) << line;

    // A zero reference close gives an infinity, which stays out of the range.
    auto zero = fromCloses({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
    const Result roc = subChart(ScROC, zero);
    EXPECT_TRUE(std::isinf(roc.at(0, 11)));
    EXPECT_TRUE(std::isfinite(roc.range.Max));
}

// A suspended or limit-locked stretch: N equal typical prices leave no deviation at all, however
// the level rounds in binary and whatever moved before the window.
TEST(SubChart, CciOfAnEqualWindowIsZero)
{
    for (const double level : {10.01, 0.07, 33.33, 1234.56, 98765.4321}) {
        auto bars = randomWalk(30, 3);
        for (int i = 0; i < 14; ++i) {
            _KLINEDATA b = bar(level, level, level, level);
            bars.push_back(b);
        }
        const Result r = subChart(ScCCI, bars, 0, -1, {14});
        EXPECT_EQ(r.at(0, 43), 0) << level;
        EXPECT_NE(r.at(0, 42), 0) << level; // the window still holds a moving bar
        auto alone = std::vector<_KLINEDATA>(bars.end() - 14, bars.end());
        EXPECT_EQ(subChart(ScCCI, alone, 0, -1, {14}).at(0, 13), 0) << level;
    }
}

TEST(SubChart, WindowEdges)
{
    auto bars = randomWalk(10);
    // CCI with a period longer than the series computes nothing.
    const Result cci = subChart(ScCCI, bars, 0, 10, {20});
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(cci.at(0, i), 0);

    // PSY at bar N - 1 counts only the pairs that exist.
    auto up = fromCloses({1, 2, 3, 4, 5, 6});
    const Result psy = subChart(ScPSY, up, 0, 6, {4, 2});
    EXPECT_DOUBLE_EQ(psy.at(0, 3), 3.0 / 4 * 100);
    EXPECT_DOUBLE_EQ(psy.at(0, 4), 100);

    // SAR over one bar is that bar's low; the window past the end stays -1 and out of the range.
    auto one = fromCloses({5});
    const Result sar = subChart(ScSAR, one, 0, 3);
    EXPECT_EQ(sar.at(0, 0), one[0].Low);
    EXPECT_EQ(sar.at(0, 2), -1);
    EXPECT_EQ(sar.range.Max, one[0].High);
    EXPECT_EQ(sar.range.Min, one[0].Low);

    // BOLL's range holds the bars' highs and lows.
    auto wide = randomWalk(40);
    wide[30].High = 1000;
    EXPECT_EQ(subChart(ScBOLL, wide).range.Max, 1000);
}

TEST(SubChart, NanCloseEndsTheWalk)
{
    auto bars = randomWalk(80);
    bars[50].Close = std::nan("");
    for (int16_t id : {ScMACD, ScRSI, ScKDJ, ScSAR, ScOBV, ScTRIX}) {
        const Result r = subChart(id, bars);
        EXPECT_NE(r.at(0, 49), 0) << id;
        for (int i = 50; i < 80; ++i)
            ASSERT_EQ(r.at(0, i), subChartCatalogue()[id].Fill) << id << " bar " << i;
        EXPECT_TRUE(std::isfinite(r.range.Max)) << id;
    }
}

TEST(SubChart, VolumeMendsMissingVolumes)
{
    auto bars = randomWalk(30);
    bars[25].Volume = kMissingVolume;
    bars[3].Volume = kMissingVolume; // before the window, read by the averages
    SubChartCalc calc;
    ValueRange range;
    ASSERT_TRUE(calc.CalcRange(window(bars, 20, 10), &range, true));
    EXPECT_EQ(bars[25].Volume, 0u); // stored back into the shared bars
    EXPECT_EQ(bars[3].Volume, kMissingVolume);
    double sum = 0;
    for (int j = 16; j <= 25; ++j)
        sum += j == 25 ? 0 : bars[j].Volume;
    EXPECT_DOUBLE_EQ(calc.m_Lines.Lines[1][5].PtValue, sum / 10);
    EXPECT_LT(range.Max, 10000); // the marker is not a large volume
    EXPECT_EQ(range.Min, 0);

    // The pane's range only widens without reset.
    range = {1e9, 5};
    ASSERT_TRUE(calc.CalcRange(window(bars, 20, 10), &range, false));
    EXPECT_EQ(range.Max, 1e9);
    EXPECT_EQ(range.Min, 0);
}

TEST(SubChart, TurnoverAveragesAndIndexSymbols)
{
    std::vector<_KLINEDATA> bars;
    const double amounts[] = {10, 20, 30, 0, 50, 60};
    for (double a : amounts)
        bars.push_back(bar(1, 1, 1, 1, 100, a));

    // A bar without turnover is skipped; the running sum keeps going from where it was.
    const Result amo = subChart(ScAMO, bars, 0, 6, {2, 2, 2});
    EXPECT_EQ(amo.at(0, 1), 15);
    EXPECT_EQ(amo.at(0, 2), 25);
    EXPECT_EQ(amo.at(0, 3), 0);
    EXPECT_EQ(amo.at(0, 4), (50 + 50 - 30) / 2.0); // the sum after bar 2, + A(4) - A(2)
    EXPECT_EQ(amo.at(0, 5), (70 + 60 - 0) / 2.0);
    EXPECT_EQ(amo.range.Max, 65);

    // VOLUME on an index symbol shows the turnover averages.
    const Result vol = subChart(ScVOL, bars, 0, 6, {2, 3}, 2);
    EXPECT_EQ(vol.at(0, 1), 15);
    EXPECT_EQ(vol.at(1, 2), 20);

    // OBV counts an index symbol's volume in thousands.
    auto rising = fromCloses({1, 2, 3});
    for (auto& b : rising)
        b.Volume = 5500;
    EXPECT_EQ(subChart(ScOBV, rising, 0, 3, {2}, 2).at(0, 2), 10);
    EXPECT_EQ(subChart(ScOBV, rising, 0, 3, {2}, 0).at(0, 2), 11000);
}

TEST(SubChart, VolumeIndicatorsOnFlatOrEmptyVolume)
{
    auto flat = fromCloses(std::vector<double>(40, 10));
    EXPECT_EQ(subChart(ScVR, flat).at(0, 30), 100);  // all volume unchanged
    const Result obv = subChart(ScOBV, flat);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(obv.at(0, i), 0);

    auto quiet = randomWalk(40);
    for (auto& b : quiet)
        b.Volume = 0;
    EXPECT_EQ(subChart(ScVR, quiet).at(0, 30), 100); // no volume to compare
    const Result emv = subChart(ScEMV, quiet);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(emv.at(0, i), 0);
}
