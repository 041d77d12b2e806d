/*
 * Builds price and volume texts and gradient fills for the panels. Price texts go through the
 * formatter's record, copied from a cell or kept in the formatter itself; volume texts are scaled
 * and given a unit word only for certain fields of type 2 symbols.
 */
#include "plotrix/common/quotetext.h"

#include <cmath>
#include <iterator>

namespace plotrix {

int GetIndexSymbolType(std::u16string_view code)
{
    if (code == u"999999" || code == u"999998")
        return 2;
    if (code == u"TWINFE" || code == u"2800" || code == u"2300")
        return 1;
    return 0;
}

// Reads the value as a price whatever the cell's kind, so it suits price cells only. A negative
// field id becomes 0xFFFFFFFF.
KtFormatValue FormatRecordOf(const _QUOTEDATAN_S& cell)
{
    KtFormatValue r;
    r.fieldId = cell.nFieldID < 0 ? 0xFFFFFFFFu : uint32_t(cell.nFieldID);
    r.value = cell.value.price;
    r.decimals = cell.decimals;
    r.fractionDigits = cell.fracDigits;
    r.fractionDenominator = cell.fracDenominator;
    return r;
}

const char16_t* FormatPrice(const KtNumberFormat& nf, char16_t* out, size_t outSize, const _QUOTEDATAN_S* cell)
{
    if (cell == nullptr)
        return nullptr;
    const KtFormatValue r = FormatRecordOf(*cell);
    return nf.FormatValue(out, outSize, &r);
}

// Overwrites the value and text held by nf but keeps the record's other settings, so the field and
// decimals must be set beforehand.
const char16_t* FormatPriceValue(KtNumberFormat& nf, double value)
{
    nf.valueRecord.value = value;
    return nf.FormatValue(nf.text, std::size(nf.text), &nf.valueRecord);
}

std::u16string VolumeText(KtNumberFormat& nf, double value, std::u16string_view symbol, int32_t fieldId,
                          bool* withUnit)
{
    // Cleared first, so the caller's flag is defined on both return paths.
    if (withUnit != nullptr)
        *withUnit = false;
    if (GetIndexSymbolType(symbol) == 2 && (fieldId == 8 || fieldId == 10 || fieldId == 48)) {
        const double scaled = value / (fieldId == 8 ? 100.0 : 100000.0);
        // Large amounts are rounded to a whole number, small ones go to FormatFixed with 2. For
        // field 8, 1234 scales to 12.34 and shows as 12, while 950 scales to 9.5, where adding 0.5
        // only reaches 10, and keeps its decimals.
        std::u16string text = scaled + 0.5 > 10 ? KtNumberFormat::FormatFixed(0, std::trunc(scaled + 0.5))
                                                : KtNumberFormat::FormatFixed(2, scaled);
        if (withUnit != nullptr)
            *withUnit = true;
        return text + nf.UnitWord();
    }
    return KtNumberFormat::FormatFixed(0, value);
}

platform::LOGFONTW PanelFont(int height, int weight)
{
    platform::LOGFONTW lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = 100;
    platform::setFaceName(lf, QStringLiteral("arial"));
    return lf;
}

// Takes the bottom colour first, whereas FillGradient wants the top one first, hence the swap.
void FillGradientRect(platform::Dc& dc, const QRect& r, platform::COLORREF bottom, platform::COLORREF top)
{
    FillGradient(dc, r, top, bottom, true);
}

void FillGradient(platform::Dc& dc, const QRect& r, platform::COLORREF first, platform::COLORREF second,
                  bool vertical)
{
    if (first == second)
        dc.fillSolidRect(r, first); // the common case of plain rows costs no gradient set-up
    else
        dc.fillGradient(r, first, second, vertical);
}

} // namespace plotrix
