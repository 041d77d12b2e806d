/*
 * Computes the denominator and the normalised price for fractional quotes, with a small integer
 * power as helper.
 */
#include "ordaxis/foreign/foreign_record.h"

#include "ordaxis/core/price_text.h"

#include <cmath>
#include <cstdlib>

namespace ordaxis::foreign {

double IntPow(double x, int n)
{
    double r = 1;
    for (unsigned b = static_cast<unsigned>(std::abs(n)); b != 0; b >>= 1) {
        if (b & 1)
            r *= x;
        x *= x;
    }
    return n < 0 ? 1 / r : r;
}

std::uint8_t DenominatorOf(std::int32_t decp)
{
    return decp == kDecimalDecp ? 0 : static_cast<std::uint8_t>(decp & 0xFF);
}

double NormaliseFraction(double price, std::uint8_t denominator)
{
    if (denominator == 0 || !std::isfinite(price))
        return price;
    double whole = std::trunc(price);
    const double h = IntPow(10, denominator <= 9 ? 1 : 2);
    // Rounding is needed because 112.35 - 112 is not exactly 0.35 in binary, and cutting could
    // turn 35 into 34.
    double numerator = std::round((price - whole) * h);
    // Whole units at once: a huge numerator costs no loop.
    if (numerator >= denominator) {
        // For 112.99 over 32, 99 / 32 carries 3 units and leaves 3, giving 115.03.
        const double carried = std::floor(numerator / denominator);
        whole += carried;
        numerator -= carried * denominator;
    }
    return numerator / h + whole;
}

} // namespace ordaxis::foreign
