// The indicators' faster forms (running sums and deviations, sliding extremes, lines reused from
// the previous calculation and written once) give the points and ranges of the rules as written,
// on random series with flat runs, gaps and bars without data, at price levels from cents to
// thousands, for any window, one calculation after another on the same object.

#include "plotrix/indicators/overlay.h"
#include "plotrix/indicators/subchart.h"

#include "as_written_indicators.h"
#include "fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace plotrix;

namespace {

// Bars around `level` with flat runs (equal bars, including H = L = C), price gaps and, now and
// then, a bar without data.
std::vector<_KLINEDATA> roughSeries(std::mt19937& rng, int32_t count, double level)
{
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<_KLINEDATA> bars;
    double close = level;
    auto cents = [&](double v) { return std::round(v / level * 10000) / 10000 * level; };
    while (static_cast<int32_t>(bars.size()) < count) {
        const double r = u(rng);
        if (r < 0.06 && !bars.empty()) { // a flat run: suspended or limit-locked
            const _KLINEDATA flat = test::bar(close, close, close, close);
            for (int k = 0, run = 2 + static_cast<int>(u(rng) * 30); k < run; ++k)
                bars.push_back(flat);
            continue;
        }
        if (r < 0.08)
            close *= 1 + (u(rng) - 0.5) * 0.3; // a gap
        if (r > 0.995) { // a bar without data
            _KLINEDATA none = test::bar(NAN, NAN, NAN, NAN);
            bars.push_back(none);
            continue;
        }
        const double open = cents(close * (1 + (u(rng) - 0.5) * 0.01));
        close = cents(open * (1 + (u(rng) - 0.5) * 0.04));
        const double high = cents(std::max(open, close) * (1 + u(rng) * 0.01));
        const double low = cents(std::min(open, close) * (1 - u(rng) * 0.01));
        bars.push_back(test::bar(open, high, low, close));
    }
    bars.resize(static_cast<size_t>(count));
    return bars;
}

struct Form {
    bool overlay;
    int16_t id;
    ComputeFn asWritten;
};

const Form kForms[] = {
    {true, OvMA, test::asWritten::maClose},      {true, OvMA2, test::asWritten::maClose},
    {true, OvHMA, test::asWritten::maHigh},      {true, OvLMA, test::asWritten::maLow},
    {true, OvVMA, test::asWritten::maTypical},   {true, OvEXPMA, test::asWritten::expma},
    {true, OvBOLL_M, test::asWritten::bollM},    {true, OvSAR, test::asWritten::sarOverlay},
    {false, ScCCI, test::asWritten::cci},        {false, ScBOLL, test::asWritten::boll},
    {false, ScMACD, test::asWritten::macd},      {false, ScKDJ, test::asWritten::kdj},
    {false, ScRSI, test::asWritten::rsi},        {false, ScSAR, test::asWritten::sarSub},
};

// The as-written calculation on freshly filled lines, and its range as CalcRange reports it.
IndOutput asWritten(const Form& form, IndParamSet& params, std::vector<_KLINEDATA>& bars, int32_t start, int32_t length)
{
    const IndicatorDef& def = form.overlay ? overlayCatalogue()[form.id] : subChartCatalogue()[form.id];
    const std::vector<int32_t> P = calcParams(params, form.id);
    IndInput in{bars.data(), static_cast<int32_t>(bars.size()), start, length, {}, P, 0};
    IndOutput out;
    out.lines.AllocLines(pointsPerLine(def, start, length), def.LineCount, def.Fill);
    form.asWritten(in, out);
    return out;
}

} // namespace

TEST(FastForms, AgreeWithTheRulesAsWritten)
{
    std::mt19937 rng(20261213);
    const double levels[] = {0.05, 1.37, 10.01, 98.6, 4321.5};
    for (int round = 0; round < 240; ++round) {
        const double level = levels[round % 5];
        const int32_t count = 1 + static_cast<int32_t>(rng() % 700);
        auto bars = roughSeries(rng, count, level);
        for (const Form& form : kForms) {
            OverlayCalc ov;
            SubChartCalc sc;
            ov.m_LineType = static_cast<uint8_t>(form.id);
            sc.m_LineType = form.id;
            IndParamSet& params = form.overlay ? ov.m_Params : sc.m_Params;
            if (round % 4 == 1) { // short periods, so that windows fit short series
                params.Select(form.id);
                const std::vector<_INDPARAM> selection(params.selection().begin(), params.selection().end());
                for (_INDPARAM p : selection) {
                    p.Value = static_cast<float>(p.Lower + rng() % 6);
                    params.Update(p);
                }
            }
            // Two calculations on one object: the second reuses the first one's lines.
            for (int pass = 0; pass < 2; ++pass) {
                const int32_t start = static_cast<int32_t>(rng() % count);
                const int32_t length = 1 + static_cast<int32_t>(rng() % (count + 20));
                ChartWindow w{bars.data(), count, start, length, {}, 0};
                ValueRange range;
                const bool done = form.overlay ? ov.CalcRange(w, &range, true, true) : sc.CalcRange(w, &range, true);
                ASSERT_TRUE(done);
                const IndLineSet& got = form.overlay ? ov.m_Lines : sc.m_Lines;
                const IndOutput want = asWritten(form, params, bars, start, length);
                const auto where = [&] {
                    return ::testing::Message() << (form.overlay ? "overlay " : "sub-chart ") << form.id << " round "
                                                << round << " pass " << pass << " start " << start << " length "
                                                << length << " count " << count;
                };
                ASSERT_EQ(got.LineCount, want.lines.LineCount) << where();
                ASSERT_EQ(got.PointCount, want.lines.PointCount) << where();
                const auto close = [&](double a, double b) {
                    if (std::isnan(a) || std::isnan(b))
                        return std::isnan(a) && std::isnan(b);
                    return std::fabs(a - b) <= 1e-9 * std::max(level, std::fabs(b));
                };
                for (int32_t line = 0; line < got.LineCount; ++line)
                    for (int32_t p = 0; p < got.PointCount; ++p) {
                        const _INDPOINT& a = got.Lines[line][p];
                        const _INDPOINT& b = want.lines.Lines[line][p];
                        ASSERT_TRUE(close(a.PtValue, b.PtValue))
                            << where() << " line " << line << " point " << p << ": " << a.PtValue << " against "
                            << b.PtValue;
                        ASSERT_EQ(a.Period, b.Period) << where() << " line " << line << " point " << p;
                    }
                ASSERT_TRUE(close(range.Max, want.extent.max)) << where() << ": " << range.Max << " against " << want.extent.max;
                ASSERT_TRUE(close(range.Min, want.extent.min)) << where() << ": " << range.Min << " against " << want.extent.min;
            }
        }
    }
}
