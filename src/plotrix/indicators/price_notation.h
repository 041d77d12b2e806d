#pragma once
// Conversions between a symbol's price notation (decimal or fraction) and decimal values.

#include <cstdint>

namespace plotrix {

// The parts of a price-format record that the conversions read.
struct PriceNotation {
    uint8_t FirstExponent = 0;  // decimal places; first exponent of the fraction conversion
    uint8_t SecondExponent = 0;
    uint8_t Denominator = 0;    // 0: decimal notation, nothing to convert
};

// A price in the symbol's notation as a decimal value: integer part + fraction digits
// x 10^first / 10^second / denominator; unchanged in decimal notation or without a fractional part.
double fracToDecimal(double v, const PriceNotation& n);
// The inverse of fracToDecimal.
double decimalToFrac(double v, const PriceNotation& n);

} // namespace plotrix
