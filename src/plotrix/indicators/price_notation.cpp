/*
 * Converts prices between a symbol's fraction notation and decimal values, scaling only the
 * fractional part, so that each function undoes the other up to rounding.
 */
#include "plotrix/indicators/price_notation.h"

#include <cmath>

namespace plotrix {

namespace {
double pow10(int e) { return std::pow(10.0, e); }
}

double fracToDecimal(double v, const PriceNotation& n)
{
    if (n.Denominator == 0 || !std::isfinite(v))
        return v;
    const double whole = std::trunc(v);
    const double frac = v - whole;
    if (frac == 0)
        return v;
    // With exponents 2 and 0 and denominator 32, 99.16 becomes 99 + 0.16 x 100 / 32 = 99.5.
    return whole + frac * pow10(n.FirstExponent) / pow10(n.SecondExponent) / n.Denominator;
}

double decimalToFrac(double v, const PriceNotation& n)
{
    if (n.Denominator == 0 || !std::isfinite(v))
        return v;
    const double whole = std::trunc(v);
    const double frac = v - whole;
    if (frac == 0)
        return v;
    return whole + pow10(n.SecondExponent) * (frac * n.Denominator) / pow10(n.FirstExponent);
}

} // namespace plotrix
