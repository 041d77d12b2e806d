// The pricing model against values computed here with the exact normal distribution.
#include "quonda/options/optauxlist.h"
#include "quonda/options/tests/normal_cdf.h"

#include <gtest/gtest.h>

#include <cmath>

using KtOPTAux::OPTAuxInfoList;

namespace {

using optiontest::N;
double phi(double x) { return std::exp(-x * x / 2) / std::sqrt(2 * M_PI); }

// X = K = 100, T = 1, sigma = 0.1, r = 0.01875, q = 0: d1 = 0.2375, d2 = 0.1375.
TEST(OptionModel, AtTheMoneyCallAndPutAgainstTheClosedForm)
{
    OPTAuxInfoList list;
    const double r = 0.01875, d1 = 0.2375, d2 = 0.1375, disc = std::exp(-r);
    const double call = 100 * N(d1) - 100 * disc * N(d2);
    const double put = 100 * disc * N(-d2) - 100 * N(-d1);
    ASSERT_DOUBLE_EQ(list.Volatility(), 0.1);
    ASSERT_DOUBLE_EQ(list.Rate(), r);

    EXPECT_NEAR(list.Price(100, 100, 1, 0, KtOPTAux::kCall), call, 1e-3);
    EXPECT_NEAR(list.Price(100, 100, 1, 0.1, KtOPTAux::kPut), put, 1e-3);
    EXPECT_NEAR(list.Delta(KtOPTAux::kCall, 100, 100, 1), N(d1), 2e-5);
    EXPECT_NEAR(list.Delta(KtOPTAux::kPut, 100, 100, 1), N(d1) - 1, 2e-5);
    EXPECT_NEAR(list.Gamma(100, 100, 1), phi(d1) / (100 * 0.1), 1e-9);
    EXPECT_NEAR(list.Vega(100, 100, 1), 100 * phi(d1) / 100, 1e-9);
    EXPECT_NEAR(list.Theta(KtOPTAux::kCall, 100, 100, 1), (-100 * phi(d1) * 0.1 / 2 - r * 100 * disc * N(d2)) / 365, 1e-6);
    EXPECT_NEAR(list.Theta(KtOPTAux::kPut, 100, 100, 1), (r * 100 * disc * N(-d2) - 100 * phi(d1) * 0.1 / 2) / 365, 1e-6);
    EXPECT_NEAR(list.Rho(100, 100, 1, KtOPTAux::kCall), 100 * disc * N(d2) / 100, 1e-5);
    EXPECT_NEAR(list.Rho(100, 100, 1, KtOPTAux::kPut), -100 * disc * N(-d2) / 100, 1e-5);
    // Put-call parity holds for the model's own prices.
    EXPECT_NEAR(list.Price(100, 100, 1, 0, 2) - list.Price(100, 100, 1, 0, 1), 100 - 100 * disc, 1e-9);
    // Other types are worth nothing.
    EXPECT_EQ(list.Price(100, 100, 1, 0, 3), 0.0);
    EXPECT_EQ(list.Delta(0, 100, 100, 1), 0.0);
}

TEST(OptionModel, NormalDistributionApproximation)
{
    EXPECT_NEAR(OPTAuxInfoList::NormalCdf(0), 0.5, 1e-5);
    for (double x : {0.1, 0.5, 1.0, 1.96, 3.0, 6.0}) {
        EXPECT_NEAR(OPTAuxInfoList::NormalCdf(x), N(x), 2e-5) << x; // the approximation's error
        EXPECT_DOUBLE_EQ(OPTAuxInfoList::NormalCdf(-x), 1 - OPTAuxInfoList::NormalCdf(x)) << x;
    }
    EXPECT_EQ(OPTAuxInfoList::NormalCdf(NAN), 0.0);
}

TEST(OptionModel, ImpliedVolatilityFindsTheModelsVolatility)
{
    OPTAuxInfoList list;
    for (int type : {KtOPTAux::kPut, KtOPTAux::kCall}) {
        for (double K : {90.0, 100.0, 110.0}) {
            const double price = list.Price(100, K, 0.5, 0.25, type);
            EXPECT_NEAR(list.ImpliedVolatility(price, 100, K, 0.5, type), 0.25, 1e-4) << type << " " << K;
        }
    }
    // Prices the range of volatilities cannot give, and unusable inputs.
    EXPECT_TRUE(std::isnan(list.ImpliedVolatility(list.Price(100, 100, 1, 1.6, 2), 100, 100, 1, 2)));
    EXPECT_TRUE(std::isnan(list.ImpliedVolatility(0.001, 100, 100, 1, 2)));
    EXPECT_TRUE(std::isnan(list.ImpliedVolatility(5, 0, 100, 1, 2)));
    EXPECT_TRUE(std::isnan(list.ImpliedVolatility(5, 100, 100, -0.1, 2)));
}

TEST(OptionModel, ExpiredOptionsAreWorthTheirIntrinsicValue)
{
    OPTAuxInfoList list;
    EXPECT_EQ(list.Price(110, 100, 0, 0, KtOPTAux::kCall), 10.0);
    EXPECT_EQ(list.Price(110, 100, 0, 0, KtOPTAux::kPut), 0.0);
    EXPECT_EQ(list.Delta(KtOPTAux::kCall, 110, 100, 0), 1.0);
    EXPECT_EQ(list.Delta(KtOPTAux::kPut, 90, 100, 0), -1.0);
    EXPECT_EQ(list.Gamma(110, 100, 0), 0.0);
    EXPECT_EQ(list.Theta(KtOPTAux::kCall, 110, 100, 0), 0.0);
}

TEST(OptionModel, HistoricalVolatilityOfTheLast21Prices)
{
    double prices[30];
    double value = 0.5;
    for (double& p : prices) p = 42.0;
    EXPECT_EQ(OPTAuxInfoList::HistoricalVolatility(21, prices, value), 0.0);
    value = 0.5;
    EXPECT_EQ(OPTAuxInfoList::HistoricalVolatility(20, prices, value), 0.5);

    // Log returns of +a and -a in turn: mean 0, sample deviation a * sqrt(20 / 19). The first
    // prices lie outside the window and do not count.
    const double a = 0.02;
    prices[0] = 1;
    for (int i = 1; i < 30; ++i) prices[i] = 100 * std::exp(i % 2 ? a : 0);
    EXPECT_NEAR(OPTAuxInfoList::HistoricalVolatility(30, prices, value), a * std::sqrt(20.0 / 19.0) * std::sqrt(252.0), 1e-12);
    prices[15] = 0; // a price that is not positive leaves the value alone
    value = 0.3;
    EXPECT_EQ(OPTAuxInfoList::HistoricalVolatility(30, prices, value), 0.3);
}

} // namespace
