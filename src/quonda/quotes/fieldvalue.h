#pragma once
// The value of a quote registration by field code: codes 0-254 are the fields of kind 0 by
// id, 256-509 those of kind 1 (id = code - 255); a field's integer is its value unless it is
// -1, then its double. Codes whose field is absent may be derived (price change 18 and its
// per cent 19, last date 28/2003, ratios 335 and 336) or come from the symbol record (2001
// strike, 2002 unit, 2004 first settlement month, 2005 weight). A value that cannot be given
// is kEmptyValue, the double whose bits are all set.

#include "quonda/quotes/regquote.h"

#include <bit>
#include <cstdint>
#include <span>

namespace quotes {

inline const double kEmptyValue = std::bit_cast<double>(~uint64_t{0});
inline bool IsEmptyValue(double v) { return std::bit_cast<uint64_t>(v) == ~uint64_t{0}; }

// isInteger (when given) is written only for a field found in its table: 1 when the value
// came from the field's integer, 0 from its double.
double GetFieldValue(const _REGQUOTE* reg, uint16_t code, uint8_t* isInteger = nullptr);

// The record of field id in field table kind, through its index map; null when absent.
const _QTEFIELD* FindField(const _REGQUOTE* reg, int kind, int id);

// Writes byCode[code] = GetFieldValue(reg, code) for every code below byCode.size() that
// GetFieldValue answers from a field table, in one pass over the tables; every other entry
// (derived codes, codes without a field) is left as it was. A reader that needs several fields
// of one registration at once pays for the tables once, not per code. Where `isInteger` is given
// (as long as byCode), it gets GetFieldValue's isInteger for each code written.
void PlainFieldValues(const _REGQUOTE* reg, std::span<double> byCode, std::span<uint8_t> isInteger = {});

} // namespace quotes
