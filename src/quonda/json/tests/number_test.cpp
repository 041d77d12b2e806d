// Field values as the JSON service writes them: the quick path for price-like values writes
// exactly what std::to_chars writes, whichever form (fixed or scientific) that takes.
#include "quonda/json/jsonnumber.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace {

std::string ToCharsText(double v)
{
    char text[64];
    return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
}

std::string ShortestText(double v)
{
    char text[32];
    return std::string(text, jsonsvc::WriteShortestDouble(text, text + sizeof text, v));
}

TEST(JsonNumber, WritesTheSameTextAsToCharsForEdgeValues)
{
    const double values[] = {
        0.0, -0.0, 1, -1, 12, 502.5, 0.5, 0.05, 0.0012, 0.001, 0.0001, 0.00012, 0.00001,
        1000, 10000, 100000, 120000, 1200000, 12000000, 10000000, -100000, 1e14, 1e15, 1e16,
        123456789012345.0, 999999999999999.0, 99999999999999.99, 12345678901.2345, 0.1 + 0.2, 1.0 / 3,
        2.675, 1.005, 4.35, 0.0005, 0.0025, 9007199254740993.0, 5e-324, std::numeric_limits<double>::max(),
        std::numeric_limits<double>::min(), 1e-5, 123.456789,
    };
    for (double v : values) {
        EXPECT_EQ(ShortestText(v), ToCharsText(v)) << v;
        EXPECT_EQ(ShortestText(-v), ToCharsText(-v)) << -v;
    }
}

// Prices, volumes and ratios of every size with zero to six decimals, and neighbours of them
// one step away (which need all seventeen digits).
TEST(JsonNumber, WritesTheSameTextAsToCharsForManyQuoteValues)
{
    std::mt19937_64 random(84);
    for (int i = 0; i < 200000; ++i) {
        const int digits = 1 + static_cast<int>(random() % 16);
        const int decimals = static_cast<int>(random() % 7);
        const auto n = static_cast<int64_t>(random() % static_cast<uint64_t>(std::pow(10.0, digits)));
        double v = static_cast<double>(n) / std::pow(10.0, decimals);
        if (i % 5 == 0) v = std::nextafter(v, 1e300);
        if (i % 2 == 0) v = -v;
        ASSERT_EQ(ShortestText(v), ToCharsText(v)) << n << " / 10^" << decimals;
    }
}

TEST(JsonNumber, RealNumbersStayRealAndIntegersFitOrAreWrittenAsReal)
{
    struct Case {
        double value;
        bool integer;
        const char* text;
    };
    const Case cases[] = {
        {12, false, "12.0"},
        {12, true, "12"},
        {502.25, false, "502.25"},
        {1e20, false, "1e+20"},
        {-1e20, true, "-1e+20"},     // beyond 64 bits: written as a real number
        {9e18, true, "9000000000000000000"},
        {100000, false, "1e+05"},
        {NAN, false, "null"},
        {INFINITY, false, "1e+9999"},
        {-INFINITY, true, "-1e+9999"},
    };
    for (const Case& c : cases) {
        char text[jsonsvc::kMaxJsonNumber];
        EXPECT_EQ(std::string(text, jsonsvc::WriteJsonNumber(text, c.value, c.integer)), c.text) << c.value;
    }
}

} // namespace
