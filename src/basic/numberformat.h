#pragma once
// KtNumberFormat: prices, volumes and amounts in the house style of the quote windows, never
// in the user's regional style: "." as decimal point, "," between groups of three digits, a
// leading "-" for negative values, rounding half away from zero, "--" for a value that cannot
// be shown, and fraction prices as whole part, space, numerator "/" denominator.

#include "basic/langtext.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The value to format and how: the quote field it belongs to (0 when none), its decimals, and
// for fraction prices the denominator (0: decimal display) and the numerator's decimals.
struct KtFormatValue {
    uint32_t fieldId = 0;
    double value = 0;
    uint8_t decimals = 0;
    uint8_t fractionDigits = 0;
    uint8_t fractionDenominator = 0;
};

// Every text made here fits in this many characters, terminator included.
constexpr size_t kKtNumberTextMax = 64;

class KtNumberFormat {
public:
    KtNumberFormat();

    // Formats r into out (outSize characters, terminator included; the text is cut to fit).
    // A null record, or no room at all, gives null and leaves out untouched.
    char16_t *FormatValue(char16_t *out, size_t outSize, const KtFormatValue *r) const;

    // x with 0 to 16 decimals, grouped; "--" for a value that is not a number, infinite,
    // below -99999999999 or beyond the 64-bit integer range, or for more than 16 decimals.
    static std::u16string FormatFixed(int decimals, double x);

    static double Pow(double base, int exponent);

    // Fraction notation keeps the numerator in the fractional digits: with 2 decimals and
    // denominator 32, 99.16 means 99 16/32. FracToDecimal turns such a value into its decimal
    // value (99.5), DecimalToFrac back. A whole value, or denominator 0, is left unchanged.
    static double FracToDecimal(double value, const KtFormatValue &format);
    static double DecimalToFrac(double value, const KtFormatValue &format);

    // True for the quote fields whose values are prices (and may be shown as fractions).
    static bool IsPriceField(uint32_t fieldId);

    // The unit word for large amounts in the UI language (" billion", "亿", "億"); which power
    // of ten it stands for is the caller's choice.
    const char16_t *UnitWord() { return lang.GetText(0); }

    // The caller's result buffer for FormatValue, and the value it wants formatted.
    char16_t text[1024];
    KtLangText lang;
    KtFormatValue valueRecord;

private:
    std::u16string format(const KtFormatValue &r) const;
    std::u16string formatFraction(const KtFormatValue &r) const;
};

// A plain number text ("-1234.5": optional minus, digits, optional point and digits) with
// `decimals` digits after the point (rounded half up, or padded with zeros), a zero before
// the point, groups of `grouping` digits (0: none) separated by ",", "." as decimal point and
// a leading "-". Empty when the text is not such a number.
std::u16string FormatNumberGrouped(int decimals, int grouping, std::u16string_view number);
