// Every indicator of both catalogues on short, flat, silent and gappy series, with parameters far
// outside their bounds and windows that reach past the bars: no crash, no read outside the bars
// (the sanitizers watch), and only finite values on series that have data.

#include "calc_helpers.h"
#include "fixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

using namespace plotrix;
using namespace plotrix::test;

namespace {

struct Series {
    const char* what;
    std::vector<_KLINEDATA> bars;
    bool allFinite; // every computed point must be a finite number
};

std::vector<Series> series()
{
    std::vector<Series> s;
    s.push_back({"one bar", randomWalk(1), true});
    s.push_back({"three bars", randomWalk(3), true});
    auto flat = fromCloses(std::vector<double>(40, 25));
    for (auto& b : flat)
        b.Open = b.High = b.Low = 25;
    s.push_back({"flat", flat, true});
    auto silent = randomWalk(40);
    for (auto& b : silent)
        b.Volume = 0, b.Amount = 0;
    s.push_back({"no volume", silent, true});
    auto missing = randomWalk(40);
    for (auto& b : missing)
        b.Volume = kMissingVolume, b.Amount = missingAmount();
    s.push_back({"volume missing", missing, true});
    auto gap = randomWalk(60);
    gap[30].Close = std::nan("");
    s.push_back({"bar without data", gap, false});
    return s;
}

const std::vector<std::vector<float>> kParamSets = {
    {}, {0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1}, {-5, -5, -5, -5, -5, -5}, {1e6f, 1e6f, 1e6f, 1e6f, 1e6f, 1e6f},
    {2147483647.0f, 2147483647.0f, 2147483647.0f, 2147483647.0f, 2147483647.0f, 2147483647.0f},
    {3, 1e6f, 2, 0, 7, 1}};

void check(const Result& r, bool allFinite, const std::string& where)
{
    if (!r.computed || !allFinite)
        return;
    for (int32_t line = 0; line < r.lines.LineCount; ++line)
        for (int32_t p = 0; p < r.lines.PointCount; ++p)
            ASSERT_TRUE(std::isfinite(r.at(line, p))) << where << " line " << line << " point " << p;
}

} // namespace

TEST(Robustness, DegenerateSeriesParametersAndWindows)
{
    for (const Series& s : series()) {
        const int32_t n = static_cast<int32_t>(s.bars.size());
        const std::pair<int32_t, int32_t> windows[] = {{0, n}, {n - 1, 1}, {0, n + 20}, {n / 2, n}};
        for (const auto& params : kParamSets)
            for (auto [start, length] : windows) {
                for (const IndicatorDef& def : overlayCatalogue()) {
                    auto bars = s.bars;
                    const std::string where = std::string(s.what) + " overlay " + def.Title + " window " +
                                              std::to_string(start) + "+" + std::to_string(length);
                    // Parameters outside the bounds only count where they stand; the test sets
                    // them directly, as a damaged store could hold them.
                    check(overlay(def.Id, bars, start, length, params), s.allFinite, where);
                }
                for (const IndicatorDef& def : subChartCatalogue()) {
                    if (!def.Compute)
                        continue;
                    for (int kind : {0, 2}) {
                        auto bars = s.bars;
                        const std::string where = std::string(s.what) + " sub-chart " + def.Title + " window " +
                                                  std::to_string(start) + "+" + std::to_string(length);
                        check(subChart(def.Id, bars, start, length, params, kind), s.allFinite, where);
                    }
                }
            }
    }
}

TEST(Robustness, EmptyBarArrayComputesNothing)
{
    std::vector<_KLINEDATA> none;
    OverlayCalc ov;
    ValueRange range{5, 1};
    EXPECT_FALSE(ov.CalcRange(window(none), &range, false, true));
    EXPECT_EQ(range.Max, 5);
    SubChartCalc sc;
    EXPECT_FALSE(sc.CalcRange(window(none), &range, false));
    EXPECT_EQ(sc.m_Calculated, 0);
    EXPECT_EQ(range.Max, 5);
}
