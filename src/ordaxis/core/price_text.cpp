/*
 * Fills a price record from a commodity's decimal or fractional settings and turns such a record
 * into display text, with "--" when the formatter refuses the value.
 */
#include "ordaxis/core/price_text.h"

namespace ordaxis {

KtFormatValue PriceRecordOf(std::int32_t deciamlPoint, std::int32_t fmtDeciamlPoint, std::int32_t decp, double value)
{
    KtFormatValue r;
    r.value = value;
    r.decimals = static_cast<std::uint8_t>(deciamlPoint);
    if (decp == kDecimalDecp)
        return r;   // field 0, no denominator
    r.fieldId = kFractionField;
    // For 99.16 with Decp 32 the record gets denominator 32, and fmtDeciamlPoint says how many
    // decimal digits hold the numerator 16.
    r.fractionDigits = static_cast<std::uint8_t>(fmtDeciamlPoint);
    r.fractionDenominator = static_cast<std::uint8_t>(decp);
    return r;
}

std::u16string FormatPriceText(const NumberText& format, const KtFormatValue& record)
{
    char16_t text[kKtNumberTextMax];
    if (!format.FormatValue(text, kKtNumberTextMax, &record))
        return u"--";
    return text;
}

} // namespace ordaxis
