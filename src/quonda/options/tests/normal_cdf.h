#pragma once
// The standard normal distribution function, for checking option prices by their formulas.

#include <cmath>

namespace optiontest {

inline double N(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

} // namespace optiontest
