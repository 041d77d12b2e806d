// The standard indicators against an independent computation in Python (reference_indicators.py,
// beside this file), on 400 bars that look like a year and a half of daily stock prices.

#include "calc_helpers.h"
#include "fixture.h"
#include "scratch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

using namespace plotrix;
using namespace plotrix::test;

namespace {

// Names one line of one indicator as the script prints it. Ordering by name and then line makes it
// usable as a map key.
struct Key {
    std::string name;
    int line;
    bool operator<(const Key& o) const { return std::tie(name, line) < std::tie(o.name, o.line); }
};

// Hands the bars to the script as a CSV file and reads back one "name line bar value" record per
// output line. The map is empty if the pipe cannot be opened.
std::map<Key, std::map<int, double>> runReference(const std::vector<_KLINEDATA>& bars)
{
    const auto dir = scratchDir("reference");
    {
        // The inner block closes the stream, so the whole file is on disk before the script
        // starts.
        std::ofstream csv(dir / "bars.csv");
        // 17 significant digits carry a double through text without loss.
        csv.precision(17);
        for (const _KLINEDATA& b : bars)
            csv << b.Open << "," << b.High << "," << b.Low << "," << b.Close << "," << b.Volume << "\n";
    }
    // The script path is relative, so the test must run from the folder that holds it.
    const std::string cmd = "python3 reference_indicators.py " + (dir / "bars.csv").string();
    std::map<Key, std::map<int, double>> out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return out;
    char buf[256];
    while (fgets(buf, sizeof buf, p)) {
        std::istringstream in(buf);
        Key k;
        int bar;
        double v;
        if (in >> k.name >> k.line >> bar >> v)
            out[k][bar] = v;
    }
    // A failing script fails the test here. EXPECT is used because ASSERT cannot return from a
    // function with a result.
    EXPECT_EQ(pclose(p), 0);
    return out;
}

// Both kinds of name carry a three-character prefix, which is cut off before the title is
// compared.
const IndicatorDef* find(const std::string& name)
{
    const bool overlay = name.rfind("ov:", 0) == 0;
    for (const IndicatorDef& d : overlay ? overlayCatalogue() : subChartCatalogue())
        if (name.substr(3) == d.Title)
            return &d;
    return nullptr;
}

} // namespace

TEST(Reference, StandardIndicatorsAgreeWithAnIndependentComputation)
{
    auto bars = randomWalk(400, 11);
    const auto expected = runReference(bars);
    ASSERT_GE(expected.size(), 30u) << "the reference script gave too few lines";
    for (const auto& [key, values] : expected) {
        SCOPED_TRACE(key.name + " line " + std::to_string(key.line));
        const IndicatorDef* def = find(key.name);
        ASSERT_NE(def, nullptr);
        // A calculation may write into its bars, as the volume one does for missing volumes, so
        // each gets a fresh copy.
        auto copy = bars;
        const Result r = key.name[0] == 'o' ? overlay(def->Id, copy) : subChart(def->Id, copy);
        ASSERT_LT(key.line, r.lines.LineCount);
        // The first bar the reference gives a value for is the line's first valid index.
        OverlayCalc ov;
        SubChartCalc sc;
        const std::vector<int32_t> P =
            key.name[0] == 'o' ? ov.m_Params.values(def->Id) : sc.m_Params.values(def->Id);
        EXPECT_EQ(values.begin()->first, def->FirstValid(P, key.line));
        for (int32_t bar = 0; bar < values.begin()->first; ++bar)
            EXPECT_EQ(r.at(key.line, bar), def->Fill) << "bar " << bar;
        int compared = 0;
        for (const auto& [bar, want] : values) {
            const double got = r.at(key.line, bar);
            // The tolerance is relative above 1 and absolute below: 50 allows 5e-8, while 0.01
            // allows 1e-9.
            ASSERT_NEAR(got, want, 1e-9 * std::max(1.0, std::fabs(want))) << "bar " << bar;
            ++compared;
        }
        EXPECT_GT(compared, 250); // the longest average (144 bars) leaves 256
    }
}
