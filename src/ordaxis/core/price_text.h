#pragma once
// The price texts of the order windows that show foreign, grid and strategy prices: one number
// formatter (NumberText, the basic library's formatter with its unit word) and the price record
// they fill from a commodity, decimal or fractional. A commodity whose Decp is 10 has decimal
// prices; any other Decp is the denominator of its fractional prices, whose numerator the value
// carries in its decimal digits (99.16 with Decp 32 is 99 16/32).

#include "basic/numberformat.h"

#include <cstdint>
#include <string>

namespace ordaxis {

using NumberText = KtNumberFormat;

// The Decp of a commodity with decimal prices.
constexpr std::int32_t kDecimalDecp = 10;
// The field codes a price record carries: any value, or a price that may be fractional.
constexpr std::uint32_t kPlainField = 0, kFractionField = 4;

// The price record of a commodity: field code 0 and its decimals for decimal prices, field
// code 4 with its denominator and the numerator's decimals for fractional ones.
KtFormatValue PriceRecordOf(std::int32_t deciamlPoint, std::int32_t fmtDeciamlPoint, std::int32_t decp,
                            double value = 0);

// The value of the record as the windows show it: grouped decimals, "W N/D" for a fractional
// price, "--" for a value that is not a number.
std::u16string FormatPriceText(const NumberText& format, const KtFormatValue& record);

} // namespace ordaxis
