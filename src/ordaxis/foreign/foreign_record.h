#pragma once
// What the foreign futures windows put into the order record beside the plain fields: the
// denominator of a commodity's fractional prices and the normalised value of a fractional
// price, whose numerator sits in its decimal digits (one digit for denominators up to 9, two
// above: 112.35 with denominator 32 is 112 35/32, that is 113 3/32, written 113.03).

#include <cstdint>

namespace ordaxis::foreign {

// x to the power n by squaring; a negative n gives 1 / x^|n|.
double IntPow(double x, int n);

// The record's Denominator for a commodity's Decp: 0 for decimal prices (Decp 10), else its
// low byte.
std::uint8_t DenominatorOf(std::int32_t decp);

// The fractional price with its numerator below the denominator: the numerator is rounded to a
// whole number first, and a numerator equal to the denominator carries a whole unit too
// (112.32 over 32 is 113).
double NormaliseFraction(double price, std::uint8_t denominator);

} // namespace ordaxis::foreign
