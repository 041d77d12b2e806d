#pragma once
// The texts and fills every quote panel shares: a quote cell's price text (decimal or
// fraction notation through KtNumberFormat), the volume text with the unit word of the index
// symbols, the index-symbol test, and the gradient fills of every background.

#include "plotrix/common/records.h"

#include "basic/numberformat.h"
#include "platform/dc.h"
#include "platform/logfont.h"

#include <string>
#include <string_view>

namespace plotrix {

// 2 for the market indexes "999999" and "999998", 1 for "TWINFE", "2800" and "2300", else 0.
int GetIndexSymbolType(std::u16string_view code);

// The price-format record a cell stands for.
KtFormatValue FormatRecordOf(const _QUOTEDATAN_S& cell);

// The text of a price cell's value: the formatter's rules for the field (fractions for price
// fields with a denominator, the field's decimals otherwise). A null cell gives null.
const char16_t* FormatPrice(const KtNumberFormat& nf, char16_t* out, size_t outSize, const _QUOTEDATAN_S* cell);

// The price-format record's text of `value` (in price notation): the value is stored into the
// record and formatted by its rules (decimals, or fractions for a price field with a
// denominator). The text lives in the formatter until its next use.
const char16_t* FormatPriceValue(KtNumberFormat& nf, double value);

// The text of a volume field. For fields 8, 10 and 48 of the market indexes the value is
// scaled (8 by 100, 10 and 48 by 100000) and the unit word follows; `withUnit` tells whether it
// did. Every other value is a grouped whole number.
std::u16string VolumeText(KtNumberFormat& nf, double value, std::u16string_view symbol, int32_t fieldId,
                          bool* withUnit = nullptr);

// The panels' default font record: face "arial", the given height and weight, character set 100.
platform::LOGFONTW PanelFont(int height, int weight = 400);

// A vertical gradient over r: `top` at its top edge, `bottom` at its bottom edge.
void FillGradientRect(platform::Dc& dc, const QRect& r, platform::COLORREF bottom, platform::COLORREF top);
// The same fill vertical (first colour at the top) or horizontal (first colour at the left).
void FillGradient(platform::Dc& dc, const QRect& r, platform::COLORREF first, platform::COLORREF second,
                  bool vertical);

} // namespace plotrix
