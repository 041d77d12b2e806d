#pragma once
// KtOPTAux::OPTAuxInfoList: the options whose analytics a host asked for, each paired with its
// underlying, and one analytics record per option (model price, greeks, implied and historical
// volatility). Registrations are the data centre's quote registrations, by address.
//
// The pricing model is Black-Scholes-Merton with the list's volatility, rate r = 0.01875 and
// dividend yield q = 0. At or after expiry (T = 0) an option is worth its intrinsic value and
// its sensitivities are those of that value (delta 0 or +-1, the others 0).
//
// Every operation takes the list's lock; the lock may be taken again by its owner.

#include "quonda/quotes/regquote.h"

#include <atomic>
#include <cstdint>
#include <limits>
#include <map>
#include <mutex>
#include <vector>

namespace KtOPTAux {

// A field with no value.
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct _OPTINFO {
    _REGQUOTE* Option;
    _REGQUOTE* Underlying;
};

// All values NaN (no value) except the historical volatility, 0.1, in a new record.
struct _OPTBUFFER {
    _REGQUOTE* Option;
    double OptionPrice;     // quote field 4 of the option
    double UnderlyingPrice; // quote field 4 of the underlying
    double Field6;          // quote field 6 of the option
    double Field7;          // quote field 7 of the option
    double Intrinsic;       // 2006
    double TimeValue;       // 2007
    double ModelPrice;      // 2008
    double Reserved;        // 2009: never computed
    double Delta;           // 2010
    double Gamma;           // 2011
    double Vega;            // 2012
    double Theta;           // 2013, per calendar day
    double Rho;             // 2014
    double ImpliedVol;      // 2015 (served in per cent)
    double HistoricalVol;   // 2016 (served in per cent)
};
static_assert(sizeof(_OPTBUFFER) == 128);

enum OptionType : int { kPut = 1, kCall = 2 };

class OPTAuxInfoList {
public:
    static constexpr double kStartVolatility = 0.1;

    _REGQUOTE* FindUnderlying(const _REGQUOTE* option) const;
    // Every listed option of an underlying, in option order.
    std::vector<_REGQUOTE*> FindOptions(const _REGQUOTE* underlying) const;
    _OPTBUFFER* FindBuffer(const _REGQUOTE* option);
    // Lists the pair with a new analytics record; an option listed already keeps its pair.
    void AddOption(_REGQUOTE* underlying, _REGQUOTE* option);
    // Removes exactly this option's pair and its analytics record; false when not listed.
    bool RemoveOption(const _REGQUOTE* option);
    int Count() const;
    // True while no option is listed; takes no lock (every quote asks).
    bool Empty() const { return listed.load(std::memory_order_relaxed) == 0; }
    // A new trading day: the option's analytics go back to no value (the historical volatility
    // of its underlying stays) until the new day's quotes recompute them; false when the
    // option has no record.
    bool ResetBuffer(const _REGQUOTE* option);

    // Recomputes the analytics of an option (registration is the option, or an underlying and
    // then one of its options). now is the current time (seconds since 1970). Returns the
    // option whose record was recomputed, or null.
    _REGQUOTE* Recompute(_REGQUOTE* registration, int64_t now, bool force);

    void SetVolatility(double v) { std::lock_guard g(lock); volatility = v; }
    double Volatility() const { std::lock_guard g(lock); return volatility; }
    double Rate() const { return rate; }
    double DividendYield() const { return dividend; }

    // The model (X underlying price, K strike, T years).
    static double NormalCdf(double x);
    double Price(double X, double K, double T, double sigma, int type) const;
    double ImpliedVolatility(double price, double X, double K, double T, int type) const;
    double Delta(int type, double X, double K, double T) const;
    double Gamma(double X, double K, double T) const;
    double Vega(double X, double K, double T) const;
    double Theta(int type, double X, double K, double T) const;
    double Rho(double X, double K, double T, int type) const;
    // Annualised volatility of the last 21 prices (20 daily log returns); with 20 prices or
    // fewer, or a price that is not positive, value is returned unchanged.
    static double HistoricalVolatility(int n, const double* prices, double& value);

private:
    struct D {
        double d1, d2, sqrtT;
    };
    D terms(double X, double K, double T, double sigma) const;

    mutable std::recursive_mutex lock;
    std::vector<_OPTINFO> byOption;     // ordered by option
    std::vector<_OPTINFO> byUnderlying; // ordered by underlying, then option
    std::atomic<size_t> listed{0};      // byOption's size
    std::map<const _REGQUOTE*, _OPTBUFFER> buffers;
    double volatility = kStartVolatility;
    const double rate = 0.01875;
    const double dividend = 0.0;
};

} // namespace KtOPTAux
