#pragma once
// The names of the order combination kinds as the report tables of the order windows show them:
// price spread, time spread, straddle, strangle, conversion/reversal and other combinations,
// then the single order. One set of rows, placed into each table that names them, so that no
// window calls a kind by other words. Header-only: the tables that use it are compile-time.

#include "basic/langtext_rows.h"

#include <array>
#include <cstddef>

namespace ordaxis {

inline constexpr std::array<KtTextRow, 7> kCombinationKindRows = {{
    {u"Price Spread", u"价格价差", u"價格價差"},
    {u"Time Spread", u"时间价差", u"時間價差"},
    {u"Straddle", u"跨式组合", u"跨式組合"},
    {u"Strangle", u"勒式组合", u"勒式組合"},
    {u"Conversion/Reversal", u"转换/逆转组合", u"轉換/逆轉組合"},
    {u"Other Combination", u"其他组合方式", u"其他組合方式"},
    {u"Single", u"单式委托", u"單式委託"},
}};

// One table: the rows `before`, the combination kinds, then the rows `after` (row k is text k).
template <std::size_t B, std::size_t A>
constexpr std::array<KtTextRow, B + kCombinationKindRows.size() + A> WithCombinationKinds(const KtTextRow (&before)[B],
                                                                                        const KtTextRow (&after)[A])
{
    std::array<KtTextRow, B + kCombinationKindRows.size() + A> rows{};
    std::size_t n = 0;
    for (const KtTextRow& r : before)
        rows[n++] = r;
    for (const KtTextRow& r : kCombinationKindRows)
        rows[n++] = r;
    for (const KtTextRow& r : after)
        rows[n++] = r;
    return rows;
}

} // namespace ordaxis
