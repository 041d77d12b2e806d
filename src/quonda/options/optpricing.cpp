// The pricing model of the option lists.
#include "quonda/options/optauxlist.h"

#include <algorithm>
#include <cmath>

namespace KtOPTAux {

namespace {

constexpr double kTwoPi = 6.28318530717958;

double Density(double x)
{
    return std::exp(-x * x / 2.0) / std::sqrt(kTwoPi);
}

bool Expired(double T, double sigma)
{
    // The negated comparisons make a NaN time or volatility count as expired too. This guard keeps
    // terms from dividing by zero.
    return !(T > 0.0) || !(sigma > 0.0);
}

} // namespace

double OPTAuxInfoList::NormalCdf(double x)
{
    if (std::isnan(x)) return 0.0;
    // The polynomial below serves x >= 0 only; negative arguments go through the symmetry N(x) = 1
    // - N(-x).
    if (x < 0.0) return 1.0 - NormalCdf(-x);
    const double t = 1.0 / (1.0 + 0.33267 * x);
    // At x = 0, t is 1 and the bracket sums to 1.253314; times the density 0.398942 that is 0.5,
    // so the result is 0.5.
    return 1.0 - Density(x) * (0.4361836 * t - 0.1201676 * t * t + 0.937298 * t * t * t);
}

OPTAuxInfoList::D OPTAuxInfoList::terms(double X, double K, double T, double sigma) const
{
    // Needs T and sigma above zero, so callers test Expired first. With X = K = 100, T = 1 and
    // sigma = 0.1, d1 is (0.005 + 0.01875) / 0.1 = 0.2375 and d2 is 0.1375.
    const double sqrtT = std::sqrt(T);
    const double d1 = (std::log(X / K) + (sigma * sigma / 2.0 + rate - dividend) * T) / (sigma * sqrtT);
    return {d1, d1 - sigma * sqrtT, sqrtT};
}

double OPTAuxInfoList::Price(double X, double K, double T, double sigma, int type) const
{
    if (type != kPut && type != kCall) return 0.0;
    // A volatility of exactly 0 stands for the list's own, so it cannot be used to ask for a price
    // without volatility.
    if (sigma == 0.0) sigma = Volatility();
    if (Expired(T, sigma)) return type == kCall ? std::max(X - K, 0.0) : std::max(K - X, 0.0);
    const D d = terms(X, K, T, sigma);
    // The sign flips both arguments and the result, so one formula serves calls and puts.
    const double m = type == kPut ? -1.0 : 1.0;
    return m * (X * std::exp(-dividend * T) * NormalCdf(m * d.d1) - K * std::exp(-rate * T) * NormalCdf(m * d.d2));
}

double OPTAuxInfoList::ImpliedVolatility(double price, double X, double K, double T, int type) const
{
    if (price < 1e-8 || X < 1e-8 || K < 1e-8 || !(T > 0.0)) return kNaN;
    // Prices outside what volatilities of about 1 % and 150 % would give have no answer. The
    // bounds lie inside the search interval below.
    if (price < Price(X, K, T, static_cast<double>(0.01f), type) || price > Price(X, K, T, 1.5, type)) return kNaN;
    double low = 0.0001, high = 2.0, sigma = (low + high) / 2.0;
    // Bisection works because the price rises with sigma. The interval starts 1.9999 wide and
    // halves each time, so it takes at most 15 rounds to get to 0.0001 or less.
    while (high - low > 0.0001) {
        sigma = (low + high) / 2.0;
        const double p = Price(X, K, T, sigma, type);
        if (std::fabs(p - price) < 1e-8) return sigma;
        if (price >= p) low = sigma;
        else high = sigma;
    }
    return sigma;
}

double OPTAuxInfoList::Delta(int type, double X, double K, double T) const
{
    if (type != kPut && type != kCall) return 0.0;
    const double sigma = Volatility();
    if (Expired(T, sigma)) {
        // At expiry a price equal to the strike gives delta 0 for both types.
        if (type == kCall) return X > K ? 1.0 : 0.0;
        return X < K ? -1.0 : 0.0;
    }
    const double n1 = NormalCdf(terms(X, K, T, sigma).d1);
    return std::exp(-dividend * T) * (type == kCall ? n1 : n1 - 1.0);
}

double OPTAuxInfoList::Gamma(double X, double K, double T) const
{
    const double sigma = Volatility();
    if (Expired(T, sigma)) return 0.0;
    const D d = terms(X, K, T, sigma);
    return std::exp(-dividend * T) * Density(d.d1) / (X * sigma * d.sqrtT);
}

double OPTAuxInfoList::Vega(double X, double K, double T) const
{
    const double sigma = Volatility();
    if (Expired(T, sigma)) return 0.0;
    const D d = terms(X, K, T, sigma);
    // Divided by 100: the change in price for one percentage point of volatility, not for a whole
    // unit.
    return X * std::exp(-dividend * T) * Density(d.d1) * d.sqrtT / 100.0;
}

double OPTAuxInfoList::Theta(int type, double X, double K, double T) const
{
    const double sigma = Volatility();
    if ((type != kPut && type != kCall) || Expired(T, sigma)) return 0.0;
    const D d = terms(X, K, T, sigma);
    const double xq = X * std::exp(-dividend * T);
    const double kr = K * std::exp(-rate * T);
    const double decay = xq * Density(d.d1) * sigma / (2.0 * d.sqrtT);
    if (type == kCall) return (dividend * xq * NormalCdf(d.d1) - decay - rate * kr * NormalCdf(d.d2)) / 365.0;
    return (rate * kr * NormalCdf(-d.d2) - decay - dividend * xq * NormalCdf(-d.d1)) / 365.0;
}

double OPTAuxInfoList::Rho(double X, double K, double T, int type) const
{
    const double sigma = Volatility();
    if ((type != kPut && type != kCall) || Expired(T, sigma)) return 0.0;
    if (std::fabs(rate - dividend) < 1e-8) return -T * Price(X, K, T, sigma, type) / 100.0;
    const D d = terms(X, K, T, sigma);
    const double kr = K * T * std::exp(-rate * T);
    // Per percentage point of the rate; a put loses value as the rate rises, hence the minus sign.
    return type == kCall ? kr * NormalCdf(d.d2) / 100.0 : -kr * NormalCdf(-d.d2) / 100.0;
}

double OPTAuxInfoList::HistoricalVolatility(int n, const double* prices, double& value)
{
    if (n <= 20 || prices == nullptr) return value;
    // Twenty returns need 21 prices. With n = 21 this checks indexes 0 to 20, and the first return
    // is prices[1] over prices[0].
    for (int i = n - 21; i < n; ++i) {
        // Written as a negation so that NaN is refused along with zero and negative prices.
        if (!(prices[i] > 0.0)) return value;
    }
    double returns[20];
    double mean = 0.0;
    for (int k = 0; k < 20; ++k) {
        const int i = n - 20 + k;
        returns[k] = std::log(prices[i] / prices[i - 1]);
        mean += returns[k];
    }
    mean /= 20.0;
    double sum = 0.0;
    for (const double r : returns) sum += (r - mean) * (r - mean);
    // Dividing by 19 gives the sample variance of 20 returns; the root of 252 trading days scales
    // the daily figure to a year.
    value = std::sqrt(sum / 19.0) * std::sqrt(252.0);
    return value;
}

} // namespace KtOPTAux
