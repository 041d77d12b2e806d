#pragma once
// A quote field's value as JSON text, as the JSON service writes it on every quote line.

namespace jsonsvc {

// The most text WriteJsonNumber writes.
constexpr int kMaxJsonNumber = 32;

// Writes v at first (room for kMaxJsonNumber) and returns its end: an integer field as an
// integer when it fits 64 bits, any other value as the shortest text that reads back to the
// same double (std::to_chars's text), with ".0" added to a real number written without '.' or
// exponent; NaN is null and the infinities are numbers too
// large for any double, as the JSON library's own writer has them.
char* WriteJsonNumber(char* first, double v, bool isInteger);

// The shortest text that reads back to v, the same text as std::to_chars(first, last, v) writes.
// The values quotes mostly hold (at most four decimals, below 10^15) are written straight from
// their digits; any other value goes to std::to_chars. last - first must be at least 32.
char* WriteShortestDouble(char* first, char* last, double v);

} // namespace jsonsvc
