// The price comparison of the strategy order window.
#include "ordaxis/windows/price_diff.h"

#include <algorithm>
#include <cmath>

namespace ordaxis {

namespace {

// Indexed by the number of decimals: entry d is a tenth of the last decimal, so 2 decimals give
// 0.001.
constexpr double kTolerance[10] = {1e-1, 1e-2, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7, 1e-8, 1e-9, 1e-10};

} // namespace

bool CheckPriceDiff(const QString& text1, const QString& text2, double price1, double price2, bool above,
                    short decimals)
{
    return CheckPriceDiff(std::u16string_view(reinterpret_cast<const char16_t*>(text1.utf16()), std::size_t(text1.size())),
                          std::u16string_view(reinterpret_cast<const char16_t*>(text2.utf16()), std::size_t(text2.size())),
                          price1, price2, above, decimals);
}

bool CheckPriceDiff(std::u16string_view text1, std::u16string_view text2, double price1, double price2, bool above,
                    short decimals)
{
    if (text1 == text2)
        return true;
    const double diff = price2 - price1;
    // A NaN price, or two equal infinities subtracted, reaches no level.
    if (std::isnan(diff))
        return false;
    const double tolerance = kTolerance[std::clamp<int>(decimals, 0, 9)];
    // With 2 decimals, a level of 10.00 and above set, 10.01 reaches it (0.01 > 0.001); with above
    // clear, 9.99 does (-0.01 < 0.001).
    return above ? diff > tolerance : diff < tolerance;
}

} // namespace ordaxis
