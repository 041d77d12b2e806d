#pragma once
// The texts the spreadsheet link writes into cells (prices in decimal or fraction notation,
// grouped integers, times and dates) and the checks it makes on the texts of an order row.
// Pure functions: the link's tests run them as tables.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plotrix::dde {

// "1,234,567"; a leading "-" for negatives.
std::u16string Grouped(int64_t n);

// v truncated toward zero; nothing for NaN, infinity or a value beyond the 64-bit integers.
std::optional<int64_t> WholeValue(double v);

// The price text of v: "--" for NaN, infinity, a value beyond the 64-bit integers or a format
// whose fraction does not fit them; the fraction form "i q/D" when the denominator
// is not 0 and the field is a fraction price field; else v with `decimals` places (2 for the
// change percent field), grouped.
std::u16string PriceText(double v, int32_t fieldCode, uint8_t decimals, uint8_t fracDigits, uint8_t fracDenominator);
// "--" for 0 or a value WholeValue refuses, else the integer grouped.
std::u16string IntegerText(double v);
// "--" for 0 or a value WholeValue refuses; "yyyy-mm-dd" above 235959, else "hh:mm:ss".
std::u16string TimeText(double v);

// Whether the field's price is shown as a fraction when the symbol's prices are.
bool IsFractionPriceField(int32_t fieldCode);

// The text up to its first carriage return or apostrophe (a cell read back: the link marks its
// text cells with a trailing apostrophe, a read answer may end in a line break).
std::u16string_view CutCellText(std::u16string_view text);
// Latin letters in upper case.
std::u16string UpperLatin(std::u16string_view text);

// The order row's number check: thousands separators stand every three digits left of the
// decimal point (or the end), none is first and none stands right of a point; on success they
// are removed. Beyond that, the text must be a number: digits, at most one decimal point, and
// a volume has none (a hand-typed word in an order cell must not become an order).
bool CheckOrderNumber(std::u16string& text, bool allowPoint);
// Whether a number that passed the number check names no finer price than `decimals` places
// (digits past them may only be zeros: "900.550" is 900.55, "900.555" is finer).
bool WithinDecimals(std::u16string_view number, uint8_t decimals);
// An order row's volume: a text that passes the number check without a point and is a whole
// number from 1 to 2,147,483,647; nothing otherwise.
std::optional<int32_t> OrderVolume(std::u16string text);

} // namespace plotrix::dde
